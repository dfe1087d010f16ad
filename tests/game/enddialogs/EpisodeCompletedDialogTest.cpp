/*
 * Plays an episode, opens the victory dialog and samples it frame by frame to check the coin
 * count-up, the icon's pulse, the star and the way out. Time left and the star flag are set on the
 * fake episode before the dialog is opened, and the expected coins follow from that time: the base
 * reward plus one for each ten whole seconds. WatchCoins reduces the frames to the distinct
 * figures shown, so tests compare short lists instead of every frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"
#include "game/episode/EpisodeCompletedDialog.h"
#include "tests/game/enddialogs/EndDialogsFixture.h"

namespace hog {
namespace {

constexpr const char* VICTORY = "DialogsCanvas/EpisodeCompletedDialog";

class EpisodeCompletedDialogTest : public testing::EndDialogsFixture {
protected:
    // The figures the dialog shows, each with the time since the dialog was opened.
    struct Figure {
        std::string text;
        double at;
    };
    std::vector<Figure> WatchCoins(float seconds) {
        std::vector<Figure> figures;
        // The times are measured from this call, so it has to follow the opening of the dialog
        // with no frames stepped in between.
        const double opened = stage::Time::TimeSinceStart();
        for (float t = 0; t < seconds; t += FRAME) {
            StepFrames(1, FRAME);
            const std::string text = TextAt(std::string(VICTORY) + "/Body/CoinsCount");
            // Only a change from the last figure is stored, so a figure that stays for many frames
            // appears once, with the time of the first frame that showed it.
            if (figures.empty() || figures.back().text != text) {
                figures.push_back({text, stage::Time::TimeSinceStart() - opened});
            }
        }
        return figures;
    }
    static std::vector<std::string> Texts(const std::vector<Figure>& figures) {
        std::vector<std::string> texts;
        for (const Figure& f : figures) texts.push_back(f.text);
        return texts;
    }
};

TEST_F(EpisodeCompletedDialogTest, TheCountUpEndsAtTheCoinsTheEpisodeGranted) {
    struct Case {
        bool hasTimer;
        float timeRemaining;
        std::vector<std::string> figures;
    };
    // The figures start at 20 and the last one is the full amount, not one more equal step. For
    // 125 seconds the step is 17 / 3, or 5 in whole numbers, giving 20, 25, 30 and then 37 where a
    // third step would give 35.
    const Case cases[] = {
        // 47 whole seconds: 25 + 4 coins granted; pulses of (4 + 5) / 3.
        {true, 47.9f, {"+20", "+23", "+26", "+29"}},
        // 125 seconds: 25 + 12; pulses of 17 / 3.
        {true, 125.0f, {"+20", "+25", "+30", "+37"}},
        // Under ten seconds left, and no timer at all: the base reward of 25.
        {true, 9.99f, {"+20", "+21", "+22", "+25"}},
        {false, 0, {"+20", "+21", "+22", "+25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeRemaining);
        PlayEpisode(2, 3);
        episodeEnd->hasTimer = c.hasTimer;
        episodeEnd->timeRemaining = c.timeRemaining;
        dialogs->ShowLevelCompletedDialog(true);
        const std::vector<Figure> figures = WatchCoins(5);
        EXPECT_EQ(Texts(figures), c.figures);
        // Stops the test before figures[1] is read if the count-up showed fewer figures than
        // expected.
        ASSERT_EQ(figures.size(), 4u);
        // The first figure after 2 s and a smooth 0.25 s growth of the coin icon.
        EXPECT_NEAR(figures[1].at, 2.25, 2.5 * FRAME);
        EXPECT_EQ(episodeEnd->conversions, 1);
        const auto* dialog = Find(VICTORY)->GetComponent<EpisodeCompletedDialog>();
        // The cast applies before the division, so 47.9 becomes 47 and then 4 extra coins, while
        // 9.99 gives none.
        EXPECT_EQ(dialog->GetCoins(), EpisodeCompletedDialog::BASE_REWARD + (c.hasTimer ? int(c.timeRemaining) / 10 : 0));
    }
}

TEST_F(EpisodeCompletedDialogTest, TheCoinIconPulsesAndComesBackToItsSize) {
    PlayEpisode(1, 1);
    episodeEnd->timeRemaining = 60;
    dialogs->ShowLevelCompletedDialog(true);
    const stage::Object* icon = Find(std::string(VICTORY) + "/Body/CoinIcon");
    ASSERT_NE(icon, nullptr);
    float largest = 0;
    // Five seconds outlast the whole count-up, so the loop sees the icon at its peak and the scale
    // read afterwards is the resting one.
    for (int i = 0; i < int(5 / FRAME); ++i) {
        StepFrames(1, FRAME);
        largest = std::max(largest, icon->GetTransform().GetLocalScale().x);
    }
    EXPECT_NEAR(largest, 1 + EpisodeCompletedDialog::PULSE_GROWTH, 1e-4f);
    EXPECT_NEAR(icon->GetTransform().GetLocalScale().x, 1, 1e-4f);
    // 60 seconds left add 6 coins to the base of 25.
    EXPECT_EQ(TextAt(std::string(VICTORY) + "/Body/CoinsCount"), "+31");
}

TEST_F(EpisodeCompletedDialogTest, TheStarShowsExactlyWhenThisCompletionGrantedOne) {
    // Both values are tried, so a star that is permanently shown or permanently hidden fails one
    // of the rounds.
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        PlayEpisode(3, 2);
        episodeEnd->starGranted = granted;
        dialogs->ShowLevelCompletedDialog(true);
        StepFrames(2, FRAME);
        EXPECT_EQ(Find(std::string(VICTORY) + "/Body/StarReward")->IsActiveSelf(), granted);
    }
}

TEST_F(EpisodeCompletedDialogTest, TheButtonClosesTheDialogAndLeavesForThePackagesScreen) {
    PlayEpisode(2, 3);
    episodeEnd->timeRemaining = 30;
    dialogs->ShowLevelCompletedDialog(true);
    StepFrames(int(1 / FRAME), FRAME);
    // Asserting one open dialog first makes the zero after the tap a result of the press.
    ASSERT_EQ(dialogs->GetOpenedDialogsCount(), 1);
    Tap(std::string(VICTORY) + "/Body/ContinueButton");
    EXPECT_EQ(dialogs->GetOpenedDialogsCount(), 0);
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return stage::World::SceneName() == "PackagesScene"; }, 200, FRAME));
}

}  // namespace
}  // namespace hog
