/*
 * Checks the texts, closing and drawing of the dialogs shown at the end of an episode, using the
 * real templates and language assets. The text tests first look for gaps in each language's asset,
 * then store a language, play an episode and read the labels the dialogs show. The drawing test
 * starts a headless renderer, lets the dialogs animate, reads the frame back and compares a few
 * pixels. In each case the language has to be stored before the episode is played and the dialogs
 * are shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/text/TextMesh.h"
#include "game/episode/EpisodeEndTexts.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "tests/game/enddialogs/EndDialogsFixture.h"

namespace hog {
namespace {

// These are the lower-case codes that lead to the language folders; the preference in the tests
// below holds upper-case codes. A language added to the game is checked for missing texts only
// once it is listed here.
constexpr const char* LANGUAGES[] = {"en", "fr", "it", "es", "de", "ru", "pt", "ko", "ja", "zh"};

class EndDialogTemplatesTest : public testing::EndDialogsFixture {
protected:
    void TearDown() override {
        // The glyph pictures belong to the renderer the backend is about to close.
        stage::ReleaseGlyphCache(stage::Graphics::GetRenderer());
        EndDialogsFixture::TearDown();
    }
};

TEST_F(EndDialogTemplatesTest, EveryLanguageHasEveryDialogText) {
    for (const char* language : LANGUAGES) {
        SCOPED_TRACE(language);
        const auto texts = stage::Resources::Load<EpisodeEndTexts>(ContentPaths::LanguageFolder(language) +
                                                                   EpisodeEndTexts::RESOURCE_NAME);
        ASSERT_NE(texts, nullptr);
        // The list holds pointers to the fields, so no text is copied. It is written by hand: a
        // field added to EpisodeEndTexts stays unchecked until it is added here too.
        for (const std::string* text :
             {&texts->victoryTitle, &texts->victoryReward, &texts->victoryButton, &texts->failedTitle,
              &texts->failedOffer, &texts->failedAddTime, &texts->failedLeave, &texts->pauseTitle,
              &texts->pauseContinue, &texts->pausePackages, &texts->skipButton, &texts->skipTitle,
              &texts->skipOffer, &texts->skipWithCoins, &texts->skipWithAd, &texts->skipClose, &texts->clueTitle,
              &texts->clueButton}) {
            EXPECT_FALSE(text->empty());
        }
    }
}

TEST_F(EndDialogTemplatesTest, TheDialogsSpeakThePlayersLanguageOrEnglish) {
    struct Case {
        const char* stored;
        const char* victoryTitle;
        const char* failedLeave;
        const char* skipButton;
    };
    const Case cases[] = {
        {"EN", "Well done!", "Give up", "Skip"},
        {"DE", "Gut gemacht!", "Aufgeben", "Überspringen"},
        {"RU", "Отлично!", "Сдаться", "Пропустить"},
        {"JA", "よくできました！", "あきらめる", "スキップ"},
        {"KO", "잘했어요!", "포기", "건너뛰기"},
        // A language the game does not have.
        {"NL", "Well done!", "Give up", "Skip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The language is stored before the episode is played, so the dialogs shown afterwards
        // pick it up. Each case plays the episode again, because the store and the dialogs carry
        // over from the case before.
        GamePreferences::Set(PrefKeys::LANGUAGE, std::string(c.stored));
        PlayEpisode(1, 1);
        // The three dialogs are asked for together, so one pass of frames is enough to read a
        // label from each.
        dialogs->ShowLevelCompletedDialog(true);
        dialogs->ShowLevelFailedDialog(true);
        dialogs->ShowSkipMinigameButton(true);
        StepFrames(2, FRAME);
        EXPECT_EQ(TextAt("DialogsCanvas/EpisodeCompletedDialog/Body/Title"), c.victoryTitle);
        EXPECT_EQ(TextAt("DialogsCanvas/EpisodeFailedDialog/Body/LeaveButton/Label"), c.failedLeave);
        // The skip button has separate objects for its disabled and active states, each with its
        // own label, so both must be translated.
        EXPECT_EQ(TextAt("DialogsCanvas/SkipMinigameDialog/DisabledSkipButton/Label"), c.skipButton);
        EXPECT_EQ(TextAt("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton/Label"), c.skipButton);
    }
}

TEST_F(EndDialogTemplatesTest, TheClueDialogClosesThroughTheDialogManager) {
    PlayEpisode(1, 1);
    dialogs->ShowClueFoundedDialog(true, "Old Key", 1);
    // About one second of frames passes, so the dialog is counted as open and can take the tap.
    StepFrames(int(1 / FRAME), FRAME);
    ASSERT_EQ(dialogs->GetOpenedDialogsCount(), 1);
    EXPECT_EQ(TextAt("DialogsCanvas/ClueFoundedDialog/Body/Title"), "Clue found!");
    Tap("DialogsCanvas/ClueFoundedDialog/Body/CloseButton");
    // Closing must do both things: take the dialog off the manager's count and switch its object
    // off. A dialog that merely hid itself would still be counted as open.
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 0);
    EXPECT_FALSE(Find("DialogsCanvas/ClueFoundedDialog")->IsActiveSelf());
}

// The victory and failure dialogs drawn headless on a 960×540 screen; the pictures are kept in
// the build folder for a look.
TEST_F(EndDialogTemplatesTest, TheVictoryAndFailureDialogsDrawTheirFrameButtonsAndFigures) {
    // The backend starts before anything is shown, and its size matters: the pixel positions below
    // hold for a 960×540 frame only.
    ASSERT_TRUE(stage::Backend::Start({stage::BackendOptions::Kind::HEADLESS, 960, 540}));
    const std::filesystem::path out = std::filesystem::path(HOG_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(out);
    struct Case {
        const char* name;
        const char* language;
        bool victory;
    };
    const Case cases[] = {{"victory_en", "EN", true}, {"failure_en", "EN", false}, {"victory_ja", "JA", true},
                          {"failure_ru", "RU", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GamePreferences::Set(PrefKeys::LANGUAGE, std::string(c.language));
        PlayEpisode(2, 3);
        // The result is filled in after PlayEpisode and before the dialog is shown, so that the
        // victory dialog has a remaining time and a star to count up.
        episodeEnd->timeRemaining = 47.9f;
        episodeEnd->starGranted = true;
        c.victory ? dialogs->ShowLevelCompletedDialog(true) : dialogs->ShowLevelFailedDialog(true);
        // Past the entrance, and for the victory past the last figure of the count-up.
        StepFrames(int((c.victory ? 3.5f : 1.2f) / FRAME), FRAME);
        stage::Image frame;
        ASSERT_TRUE(stage::Graphics::ReadPixels(frame));
        ASSERT_EQ(frame.Width(), 960);
        // The picture is saved before the pixel checks, so it is there to look at when one of them
        // fails.
        frame.SavePng((out / (std::string("enddialog_") + c.name + ".png")).string());

        // The dialog's frame covers the middle; the dimmed scene shows at the corners.
        uint8_t middle[4], corner[4], button[4];
        frame.GetPixel(480, 200, middle);
        frame.GetPixel(20, 20, corner);
        // The bytes are promoted to int before they are added, so the sums cannot wrap. Each lies
        // between 0 and 765, and the frame must be brighter than the dimmed corner by more than
        // 150.
        EXPECT_GT(middle[0] + middle[1] + middle[2], corner[0] + corner[1] + corner[2] + 150);
        // The green button of the victory dialog and of the bought time.
        c.victory ? frame.GetPixel(420, 382, button) : frame.GetPixel(310, 380, button);
        EXPECT_GT(button[1], button[0]);
        EXPECT_GT(button[1], button[2]);
    }
}

}  // namespace
}  // namespace hog
