/*
 * Checks that Blanks splits, replaces and trims by Unicode white space and not just by the ASCII
 * blanks.
 */
#include "engine/text/Blanks.h"

#include <gtest/gtest.h>

using stage::Blanks;

// A run of blanks is one separator and blanks at the ends make no empty words, so a text of blanks
// alone gives an empty list.
TEST(Blanks, SplitOnRunsOfAnyUnicodeBlank) {
    using Words = std::vector<std::string>;
    struct Case { const char* text; Words words; };
    const Case cases[] = {
        {"old brass key", {"old", "brass", "key"}},
        {"  old   key  ", {"old", "key"}},
        {"старый\tключ\n", {"старый", "ключ"}},
        {"古い\u3000鍵", {"古い", "鍵"}},                 // ideographic space
        {"vieille\u00A0clé", {"vieille", "clé"}},        // no-break space
        {"one\u2009two\u2028three", {"one", "two", "three"}},
        {"", {}},
        {" \t ", {}},
        {"single", {"single"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Blanks::Split(c.text), c.words) << c.text;
}

TEST(Blanks, ReplaceTurnsEveryBlankCharacterIntoTheReplacement) {
    EXPECT_EQ(Blanks::Replace("old brass key"), "old_brass_key");
    // Unlike Split, Replace does not merge runs: two blanks become two underscores.
    EXPECT_EQ(Blanks::Replace("a  b"), "a__b");
    EXPECT_EQ(Blanks::Replace("古い\u3000鍵"), "古い_鍵");
    EXPECT_EQ(Blanks::Replace("ключ\tот двери"), "ключ_от_двери");
    EXPECT_EQ(Blanks::Replace("a b", ""), "ab");
    EXPECT_EQ(Blanks::Replace("a\xFF b"), "a\xFF_b");  // damaged bytes are kept as they are
}

TEST(Blanks, TrimAndIsBlank) {
    // The no-break space between the ordinary ones has to go too, while blanks between words stay.
    EXPECT_EQ(Blanks::Trim(" \u00A0 clé \n"), "clé");
    EXPECT_EQ(Blanks::Trim("   "), "");
    EXPECT_EQ(Blanks::Trim("a b"), "a b");
    EXPECT_TRUE(Blanks::IsBlank(U' '));
    EXPECT_TRUE(Blanks::IsBlank(0x3000));
    EXPECT_FALSE(Blanks::IsBlank(0x200B));  // zero-width space is not white space
    EXPECT_FALSE(Blanks::IsBlank(U'_'));
}
