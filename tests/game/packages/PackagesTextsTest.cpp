/*
 * Boots the packages screen and checks its translated text in two ways. One test measures the
 * strings of ten languages against the boxes of the live labels, loading each language's resources
 * directly and leaving the current language alone. The other switches the language while the
 * screen is running and reads back what the labels show. Both start from the same stored progress,
 * written before the boot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/flow/ChapterInfo.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/localization/LanguagesController.h"
#include "game/localization/LocalizedText.h"
#include "game/economy/EnergyAutoRecharge.h"
#include "engine/services/StringTable.h"
#include "game/menus/PackagesTexts.h"
#include "game/tutorials/TutorialDialogInfo.h"
#include "tests/game/packages/PackagesSceneFixture.h"

namespace hog {
namespace {

// Each code picks a content folder. A new entry needs its own texts, string table, chapter infos
// and tutorial dialogs, or the ASSERTs below stop the test at that language.
constexpr const char* LANGUAGES[] = {"en", "ru", "it", "de", "pt", "es", "ja", "zh", "ko", "fr"};
constexpr const char* TUTORIALS[] = {"refill_tutorial_0", "refill_tutorial_1", "refill_tutorial_2", "play_btn_tutorial_1"};
// Chapter indexes 0 to 3 are loaded; raising this demands a ChapterInfo for the new chapter in all
// ten languages.
constexpr int BUILT_CHAPTERS = 4;

class PackagesTextsTest : public testing::PackagesSceneFixture {
protected:
    // True when the label holds the text inside its box at the label's smallest allowed size.
    static ::testing::AssertionResult Fits(const std::string& where, stage::Object* o, const std::string& text) {
        // A missing object and an object without a Text component end in the same "no label"
        // failure, so a wrong path is reported instead of crashing the test.
        stage::Text* label = o ? o->GetComponent<stage::Text>() : nullptr;
        if (!label) return ::testing::AssertionFailure() << "no label at " << where;
        // An empty string would fit any box, so a missing translation has to fail here before it
        // is measured.
        if (text.empty()) return ::testing::AssertionFailure() << "empty text for " << where;
        // The text is measured on the real label and then put back, so one measurement does not
        // change what later checks see on the screen.
        const std::string before = label->GetText();
        label->SetText(text);
        const bool fits = label->GetLayout().fits;
        label->SetText(before);
        if (fits) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "'" << text << "' overflows " << where;
    }
    // Stores the progress first and boots last, so the screen starts from it: chapter 2 is the
    // furthest reached, with episode 2 in chapter 0 and episode 5 in chapter 1. The return type is
    // void because ASSERT_TRUE requires it.
    void BootWithEveryFace() {
        ProgressManager::SetReachedEpisodeNumber(0, 2, part1Package.get());
        ProgressManager::SetReachedChapterNumber(2, part1Package.get());
        ProgressManager::SetReachedEpisodeNumber(1, 5, part1Package.get());
        ASSERT_TRUE(BootToPackages());
    }
};

TEST_F(PackagesTextsTest, EveryLabelHoldsItsLongestTranslation) {
    BootWithEveryFace();
    // The measure itself: a label far too long for the button is caught.
    EXPECT_FALSE(Fits("play", Card(1, "Available/PlayButton/Label"), "Investigate the whole hotel right now"));
    for (const char* language : LANGUAGES) {
        // The same checks run for ten languages, so the trace adds the language code to a failure
        // message.
        SCOPED_TRACE(language);
        const std::string folder = ContentPaths::LanguageFolder(language);
        const auto texts = stage::Resources::Load<PackagesTexts>(folder + PackagesTexts::RESOURCE_NAME);
        ASSERT_NE(texts, nullptr);
        EXPECT_TRUE(Fits("menu title", Find("PackagesCanvas/MainMenuPage/Title/Text"), texts->menuTitle));
        EXPECT_TRUE(Fits("part one entry", Find("PackagesCanvas/MainMenuPage/Part one/Label"), texts->part1Entry));
        EXPECT_TRUE(Fits("cases entry", Find("PackagesCanvas/MainMenuPage/Cases/Label"), texts->casesEntry));
        EXPECT_TRUE(Fits("part two entry", Find("PackagesCanvas/MainMenuPage/Part two/Label"), texts->part2Entry));
        EXPECT_TRUE(Fits("teaser", Find("PackagesCanvas/MainMenuPage/Part3Teaser/Label"), texts->comingSoonEntry));
        EXPECT_TRUE(Fits("agency", Find("PackagesCanvas/MetaGamePanel/Label"), texts->agency));
        // No label is measured for this text; it only has to exist.
        EXPECT_FALSE(texts->back.empty());
        // The full-bar text lives in the language's string table, not in PackagesTexts, and is
        // looked up by the key that EnergyAutoRecharge defines.
        const auto strings = stage::StringTable::Load(folder + "/" + LocalizedText::DEFAULT_TABLE);
        ASSERT_NE(strings, nullptr);
        const std::string* full = strings->Find(EnergyAutoRecharge::FULL_TEXT_KEY);
        ASSERT_NE(full, nullptr);
        EXPECT_TRUE(Fits("full bar", Find("PackagesCanvas/EnergyPanel/Timer"), *full));
        EXPECT_TRUE(Fits("play", Card(1, "Available/PlayButton/Label"), texts->play));
        EXPECT_TRUE(Fits("locked hint", Card(2, "Locked/UnlockDescription/Text"), texts->lockedHint));
        EXPECT_TRUE(Fits("coming soon", Card(0, "ComingSoon/Text"), texts->comingSoon));
        // All four chapter names are measured in the name label of card 1, so that one box has to
        // hold the longest of them.
        for (int chapter = 0; chapter < BUILT_CHAPTERS; ++chapter) {
            const auto info = stage::Resources::Load<ChapterInfo>(ContentPaths::ChapterInfo(*part1Package, chapter, language));
            ASSERT_NE(info, nullptr) << chapter;
            EXPECT_TRUE(Fits("chapter name", Card(1, "Available/NameGroup/Name"), info->GetChapterName()));
        }
        for (const char* tutorial : TUTORIALS) {
            const auto bubble = stage::Resources::Load<TutorialDialogInfo>(folder + PackagesScreen::TUTORIALS_FOLDER + tutorial);
            ASSERT_NE(bubble, nullptr) << tutorial;
            EXPECT_TRUE(Fits(tutorial, Find("PackagesCanvas/TutorialDialog/Text"), bubble->GetDialogText()));
        }
    }
    // The case card's own labels, with the widest case number.
    Tap("PackagesCanvas/LeftCornerButtons/Market");  // nothing opens yet, and nothing breaks
    const auto caseCard = stage::Resources::LoadTemplate("Menus/CaseItem");
    ASSERT_NE(caseCard, nullptr);
    stage::Object* holder = Find("PackagesCanvas/CasesChapters/Scroll/Content");
    // The test puts a case card under the scroll content itself, so the CaseItem paths below have
    // something to find. It must stay alive until the language loop is done.
    stage::Object* card = stage::Resources::Instantiate(*caseCard, holder);
    for (const char* language : LANGUAGES) {
        SCOPED_TRACE(language);
        const auto texts = stage::Resources::Load<PackagesTexts>(ContentPaths::LanguageFolder(language) +
                                                                 PackagesTexts::RESOURCE_NAME);
        ASSERT_NE(texts, nullptr);
        // The number is joined to the translated word with a space: a caseLabel of "Case" is
        // measured as "Case 6".
        EXPECT_TRUE(Fits("case number", stage::World::FindByPath("PackagesCanvas/CasesChapters/Scroll/Content/CaseItem/Number", true),
                         texts->caseLabel + " 6"));
        EXPECT_TRUE(Fits("start", stage::World::FindByPath(
                                      "PackagesCanvas/CasesChapters/Scroll/Content/CaseItem/Available/StartButton/Label", true),
                         texts->start));
        // The same comingSoon string was measured on chapter card 0 above; the case card has its
        // own box, so it must fit there too.
        EXPECT_TRUE(Fits("case coming soon", stage::World::FindByPath(
                                                 "PackagesCanvas/CasesChapters/Scroll/Content/CaseItem/Locked/ComingSoon", true),
                         texts->comingSoon));
    }
    stage::World::Destroy(card);
}

TEST_F(PackagesTextsTest, ALanguageChangeRenamesTheCardsAndTheMenu) {
    BootWithEveryFace();
    EXPECT_EQ(CardText(1, "Available/NameGroup/Name"), "A Letter Without a Sender");
    EXPECT_EQ(CardText(1, "Available/PlayButton/Label"), "Play");
    // stored is what ChangeLanguage receives, code is the content folder expected to serve it, and
    // the remaining fields are the texts the labels should then show.
    struct Case {
        const char* stored;
        const char* code;
        const char* play;
        const char* title;
        const char* full;
    };
    // NL is not among the supported languages and is expected to fall back to English. It comes
    // after JA on purpose of order: the labels hold Japanese text by then, so reading "Play"
    // proves they were really rewritten.
    const Case cases[] = {{"DE", "de", "Spielen", "Wähle eine Geschichte", "Voll"},
                          {"JA", "ja", "プレイ", "物語を選ぶ", "満タン"},
                          {"NL", "en", "Play", "Choose a story", "Full"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(LanguagesController::Instance);
        LanguagesController::Instance->ChangeLanguage(c.stored);
        // The labels get a single frame to take the new language before they are read.
        stage::FrameLoop::Step(FRAME);
        // The expected chapter name comes from the content of the expected language, so rewording
        // a translated name does not break this check, unlike the literal texts in the table.
        const auto info = stage::Resources::Load<ChapterInfo>(ContentPaths::ChapterInfo(*part1Package, 1, c.code));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(CardText(1, "Available/NameGroup/Name"), info->GetChapterName());
        EXPECT_EQ(CardText(1, "Available/PlayButton/Label"), c.play);
        EXPECT_EQ(TextAt("PackagesCanvas/MainMenuPage/Title/Text"), c.title);
        EXPECT_EQ(TextAt("PackagesCanvas/EnergyPanel/Timer"), c.full);
    }
}

}  // namespace
}  // namespace hog
