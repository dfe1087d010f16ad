/*
 * Checks that RichText cuts marked-up text into runs with their own style, keeps unknown tags as
 * text and records where each run began in the source.
 */
#include "engine/text/RichText.h"

#include <gtest/gtest.h>

using namespace stage;

TEST(RichText, TagsBecomeRunsAndAreNeverText) {
    const auto runs = RichText::Parse("Key <sprite=2><color=#FF000080>red <b>bold</b></color> end");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Key ");
    EXPECT_EQ(runs[1].sprite, 2);
    EXPECT_EQ(runs[2].text, "red ");
    // Hex 80 is 128 out of 255, slightly more than one half.
    EXPECT_EQ(runs[2].color, Color(1, 0, 0, 128.0f / 255));
    EXPECT_EQ(runs[3].text, "bold");
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(runs[3].color, runs[2].color) << "colour nests around bold";
    EXPECT_EQ(runs[4].text, " end");
    EXPECT_FALSE(runs[4].bold);
    EXPECT_EQ(runs[4].color, Color::White());
    // Source positions count code points with the tags.
    EXPECT_EQ(runs[1].sourceStart, 4u);
    // "Key " has 4 code points, the sprite tag 10 and the colour tag 17, so "red " starts at 31.
    EXPECT_EQ(runs[2].sourceStart, 4u + 10 + 17);
}

TEST(RichText, AnythingThatIsNotAKnownTagStaysText) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"a < b", "a < b"},
        {"<unknown>x", "<unknown>x"},
        {"<sprite=x>", "<sprite=x>"},
        {"<color=#GG0000>no</color>", "<color=#GG0000>no"},  // a lone closing tag is still a tag
        {"<<b>x</b>", "<x"},
        {"Привет <i>мир</i>", "Привет мир"},
        {"trailing <", "trailing <"},
    };
    // In "<<b>x</b>" the first bracket opens no known tag and stays, while the second still starts
    // a bold tag.
    for (const Case& c : cases) EXPECT_EQ(RichText::StripTags(c.text), c.shown) << c.text;
}

TEST(RichText, TransparentTailIsAColourRunLikeAnyOther) {
    const auto runs = RichText::Parse("Hello<color=#00000000>, world</color>");
    // Text with zero alpha still makes a run of its own, so later steps can give it its place.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].text, ", world");
    EXPECT_EQ(runs[1].color.a, 0.0f);
    EXPECT_EQ(runs[1].sourceStart, 5u + 17);
}
