// The content check's rules over fixtures: references to absent sprites and clips (also from
// downloadable folders), localized assets missing in a language, and characters the game's
// fonts cannot draw. The fonts are the pipeline's, from the build's generated resources.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/ContentFixture.h"

using namespace stage;
using namespace stage::testing;

namespace {

// Fixtures are read from the source tree and the pipeline's output from the build tree, so the
// generated resources must have been built before these tests run.
const std::filesystem::path FIXTURES = std::filesystem::path(HOG_SOURCE_DIR) / "tests/data/tools/content-check";
const std::filesystem::path GENERATED = std::filesystem::path(HOG_BINARY_DIR) / "generated/resources";

class ContentRulesTest : public ContentFixture {
protected:
    // `quiet` lives until the return, so log lines written during the run are captured and the
    // tests judge only by the returned report. With `withFonts` false the list of roots stays
    // empty, which leaves the check without the generated resources and therefore without fonts.
    ContentCheck::Result Check(const std::string& fixture, bool withFonts = true) {
        LogCapture quiet;
        std::vector<std::filesystem::path> roots;
        if (withFonts) roots.push_back(GENERATED);
        return ContentCheck::Run(FIXTURES / fixture, roots);
    }
};

// The problems whose file ends with `fileEnd`, as "pointer: reason".
std::vector<std::string> ProblemsOf(const std::vector<ContentError>& list, const std::string& fileEnd) {
    // Matching by the end of the path keeps the expectations free of the machine's own folders.
    std::vector<std::string> out;
    for (const ContentError& e : list) {
        // The size test has to come first: for a path shorter than `fileEnd` the unsigned
        // subtraction would wrap and `compare` would throw. For a 14-character path and a
        // 12-character ending, the comparison starts at position 2.
        if (e.file.size() >= fileEnd.size() && e.file.compare(e.file.size() - fileEnd.size(), fileEnd.size(), fileEnd) == 0) {
            out.push_back(e.pointer + ": " + e.reason);
        }
    }
    // Sorting makes the result independent of the order in which the check visits files, so
    // expected lists must be written in sorted order too: "/children" comes before "/components".
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(ContentRulesTest, ReferencesToAbsentSpritesAndClipsAreNamed) {
    const ContentCheck::Result result = Check("rules");
    EXPECT_FALSE(result.Ok());
    // References that lead nowhere are looked for among the warnings, while the missing languages
    // and characters in the later tests are looked for among the errors.
    EXPECT_EQ(ProblemsOf(result.report.Warnings(), "resources/Rooms/Hall.template.json"),
              (std::vector<std::string>{"/children/1/components/0/sprite: no stage::Sprite at 'no_such_picture'",
                                        "/components/0/clip: no stage::AudioClip at 'sounds/sfx/no_such_clip'"}))
        << "'anchor' is an atlas frame of the pipeline and is found";
    EXPECT_EQ(ProblemsOf(result.report.Warnings(), "downloadable/part_1_chapter_4/Chapter_4.template.json"),
              (std::vector<std::string>{"/children/2/components/0/sprite: no stage::Sprite at 'Chapter_4_vase'"}))
        << "a downloadable folder is checked over the installed resources";
}

TEST_F(ContentRulesTest, ALocalizedAssetMissingInALanguageIsNamedForThatLanguage) {
    const ContentCheck::Result result = Check("rules");
    std::vector<std::string> missing;
    for (const ContentError& e : result.report.Errors()) {
        // The same report also holds errors of other kinds, so the reason's wording picks out the
        // missing translations. Rewording that message means changing this filter.
        if (e.reason.find("all ten languages") == std::string::npos) continue;
        // The path is cut to start at "languages/". If that text were absent, `find` would give
        // `npos` and `substr` would throw, which fails the test.
        const std::string tail = e.file.substr(e.file.find("languages/"));
        missing.push_back(tail);
    }
    std::sort(missing.begin(), missing.end());
    // Ten entries are expected: the chapter asset missing in Korean alone, and the clue asset
    // missing in the nine languages listed below, which leave out "en".
    std::vector<std::string> expected{"languages/ko/Chapters/Chapter 4.asset.json"};
    for (const char* code : {"fr", "it", "es", "de", "ru", "pt", "ko", "ja", "zh"}) {
        expected.push_back(std::string("languages/") + code + "/Clues/Old Key.asset.json");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(missing, expected);
    // The problem concerns a whole folder and has an empty pointer, so the joined text begins with
    // the colon.
    EXPECT_EQ(ProblemsOf(result.report.Errors(), "languages/xx"),
              (std::vector<std::string>{": 'xx' is not one of the game's languages"}));
}

TEST_F(ContentRulesTest, CharactersNoFontDrawsAreReportedWhereTheyAppear) {
    const ContentCheck::Result result = Check("rules");
    EXPECT_TRUE(result.glyphsChecked);
    // The list must match exactly, so any further character reported at this file would fail the
    // test as well. The escaped bytes are the UTF-8 form of the code point named before them.
    EXPECT_EQ(ProblemsOf(result.report.Errors(), "languages/ja/Chapters/Chapter 4.asset.json"),
              (std::vector<std::string>{"/text: U+1F99C '\xF0\x9F\xA6\x9C' is in none of the game's fonts"}))
        << "kana and the CJK characters of the game's texts are in the subset";
    EXPECT_EQ(ProblemsOf(result.report.Errors(), "languages/zh/Chapters/Chapter 4.asset.json"),
              (std::vector<std::string>{"/text: U+946B '\xE9\x91\xAB' is in none of the game's fonts"}));
    EXPECT_TRUE(ProblemsOf(result.report.Errors(), "languages/ru/Chapters/Chapter 4.asset.json").empty())
        << "Cyrillic comes from Noto Sans itself";
    EXPECT_TRUE(ProblemsOf(result.report.Errors(), "languages/en/Clues/Old Key.asset.json").empty())
        << "tags and line breaks are not drawn";
}

TEST_F(ContentRulesTest, CompleteContentPassesAndWithoutFontsTheCharactersAreNotChecked) {
    const ContentCheck::Result clean = Check("clean");
    // Reporting each problem as its own failure tells which file broke the fixture, where `Ok()`
    // alone would give only a yes or no.
    for (const ContentError& e : clean.report.Errors()) ADD_FAILURE() << e.ToString();
    for (const ContentError& e : clean.report.Warnings()) ADD_FAILURE() << e.ToString();
    EXPECT_TRUE(clean.Ok());
    EXPECT_TRUE(clean.glyphsChecked);
    // The exact count shows that the files were really visited and not skipped. Adding a file to
    // this fixture may change it.
    EXPECT_EQ(clean.filesChecked, 10);

    const ContentCheck::Result noFonts = Check("rules", false);
    EXPECT_FALSE(noFonts.glyphsChecked);
    // This is the fixture that gives font errors when the roots are passed, so their absence here
    // comes from the missing fonts. Errors of other kinds may still be in the list.
    for (const ContentError& e : noFonts.report.Errors()) {
        EXPECT_EQ(e.reason.find("none of the game's fonts"), std::string::npos) << e.ToString();
    }
}

}  // namespace
