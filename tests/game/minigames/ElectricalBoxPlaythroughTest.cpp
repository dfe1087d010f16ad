#include <gtest/gtest.h>

#include <string>

#include "DownloadedMinigamePlaythrough.h"
#include "engine/physics/Collider2D.h"
#include "game/cutscenes/Cutscene.h"
#include "game/episode/Timer.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/minigames/electricalbox/ElectricalBoxController.h"
#include "game/minigames/electricalbox/ElectricalBoxSwitch.h"

namespace hog {
namespace {

constexpr const char* CUTSCENE = "Chapter_6/Cutscenes/LampsGoOut";
constexpr const char* ROOT = "Chapter_6/Cutscenes/LampsGoOut/ElectricalBoxMinigame";

// Chapter 6 episode 2: the lamplighter puts the street's lamps out, a circle of light shows the
// switch box on the lamp post, and its five wired switches bring the lights back.
class ElectricalBoxPlaythroughTest : public testing::DownloadedMinigamePlaythrough {
protected:
    // The episode up to the open box: both conversations of the lights going out pressed through.
    void Open() {
        for (int c = 4; c <= 6; ++c) ASSERT_TRUE(CacheChapter(c));
        ASSERT_TRUE(OpenEpisode(1280, 720, 6, 2)) << Lines(quiet);
        for (int i = 0; i < 3 && !Shown(ROOT); ++i) {
            stage::FrameLoop::RunUntil([] { return DialogSystemController::isConversationShows || Shown(ROOT); }, int(8 / FRAME), FRAME);
            TapThroughConversation();
        }
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(ROOT); }, int(8 / FRAME), FRAME)) << Lines(quiet);
        stage::FrameLoop::Advance(0.5, FRAME);
        box = stage::World::FindObjectOfType<ElectricalBoxController>();
        ASSERT_TRUE(box);
        ASSERT_TRUE(Cutscene::sIsCutsceneStarted);
        ASSERT_TRUE(GameController::Instance->IsMinigameRunning());
    }
    static std::string SwitchPath(const char* numeral) { return std::string(ROOT) + "/Switches/Switch_" + numeral; }
    void Press(const char* numeral) {
        TapObject(SwitchPath(numeral));
        stage::FrameLoop::Advance(0.2, FRAME);
    }
    std::string State() const {
        std::string s;
        for (int i = 0; i < box->GetBoard().Count(); ++i) s += box->GetBoard().IsOn(i) ? '1' : '0';
        return s;
    }
    // The lights are back and the episode's search goes on.
    void ExpectPlayGivenBack() {
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return !Cutscene::sIsCutsceneStarted; }, int(3 / FRAME), FRAME)) << Lines(quiet);
        GameController& game = *GameController::Instance;
        EXPECT_FALSE(Shown(ROOT));
        EXPECT_FALSE(Shown(std::string(CUTSCENE) + "/Darkness"));
        EXPECT_FALSE(game.IsMinigameRunning());
        EXPECT_TRUE(game.IsWordPanelVisible());
        const Timer* timer = stage::World::FindObjectOfType<Timer>();
        ASSERT_TRUE(timer);
        EXPECT_TRUE(timer->GetTimerRunningState());
        EXPECT_TRUE(GamePreferences::Has(PrefKeys::SURGERY_MINIGAME_IS_PASSED));
    }

    stage::LogCapture quiet;
    ElectricalBoxController* box = nullptr;
};

TEST_F(ElectricalBoxPlaythroughTest, TheWiredSwitchesTurnedAllOnBringTheLightsBackAndAreRemembered) {
    Open();
    EXPECT_EQ(State(), "10101");
    EXPECT_EQ(box->GetBoard().FewestPressesToSolve(), 3) << "the box as drawn takes three presses";
    EXPECT_TRUE(Shown(std::string(ROOT) + "/Darkness"));
    Screenshot("electrical_box_start");
    // A wrong first try: the end switch takes its neighbour along, twice is undone.
    Press("V");
    EXPECT_EQ(State(), "10110");
    Press("V");
    EXPECT_EQ(State(), "10101");
    Press("I");
    EXPECT_EQ(State(), "01101");
    Press("II");
    EXPECT_EQ(State(), "10001");
    EXPECT_FALSE(GamePreferences::Has(PrefKeys::SURGERY_MINIGAME_IS_PASSED));
    Press("III");
    EXPECT_EQ(State(), "11111");
    ASSERT_TRUE(box->IsCompleted());
    // At once: the box is lit, the flag stored, the switches dead; the cutscene waits a second.
    EXPECT_FALSE(Shown(std::string(ROOT) + "/Darkness"));
    EXPECT_TRUE(GamePreferences::Has(PrefKeys::SURGERY_MINIGAME_IS_PASSED));
    EXPECT_TRUE(Shown(ROOT));
    EXPECT_TRUE(Cutscene::sIsCutsceneStarted);
    for (const char* n : {"I", "II", "III", "IV", "V"}) {
        EXPECT_FALSE(stage::World::FindByPath(SwitchPath(n), true)->GetComponent<stage::Collider2D>()->IsEnabled()) << n;
    }
    Screenshot("electrical_box_solved");
    ExpectPlayGivenBack();
    EXPECT_EQ(State(), "11111");
    // The search goes on as usual.
    GameController& game = *GameController::Instance;
    stage::Object* target = NextTarget(game);
    ASSERT_TRUE(target);
    TapWorld(target->GetTransform().GetPosition());
    EXPECT_TRUE(target->GetComponent<FindableObject>()->IsFounded());
}

TEST_F(ElectricalBoxPlaythroughTest, SkippingFromAnyStateRunsTheSameClosingOnce) {
    Open();
    Press("IV");
    const std::string before = State();
    ASSERT_EQ(before, "10010");
    SkipWithCoins();
    ASSERT_TRUE(box->IsCompleted());
    // The switches stay where they were; the lights come back all the same.
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(GamePreferences::Has(PrefKeys::SURGERY_MINIGAME_IS_PASSED));
    EXPECT_FALSE(Shown(std::string(ROOT) + "/Darkness"));
    ExpectPlayGivenBack();
    // Nothing is told twice: no second end, no second start of play.
    stage::FrameLoop::Advance(2.0, FRAME);
    EXPECT_FALSE(Cutscene::sIsCutsceneStarted);
    EXPECT_EQ(State(), before);
}

TEST_F(ElectricalBoxPlaythroughTest, AReplayOfTheEpisodeAfterTheBoxWasSolvedKeepsTheLampsLit) {
    GamePreferences::Mark(PrefKeys::SURGERY_MINIGAME_IS_PASSED);
    for (int c = 4; c <= 6; ++c) ASSERT_TRUE(CacheChapter(c));
    ASSERT_TRUE(OpenEpisode(1280, 720, 6, 2)) << Lines(quiet);
    stage::FrameLoop::Advance(1.0, FRAME);
    EXPECT_FALSE(Cutscene::sIsCutsceneStarted);
    EXPECT_FALSE(Shown(ROOT));
    EXPECT_FALSE(Shown(std::string(CUTSCENE) + "/JacobMarr"));
    EXPECT_FALSE(GameController::Instance->IsMinigameRunning());
    EXPECT_TRUE(GameController::Instance->IsWordPanelVisible());
}

}  // namespace
}  // namespace hog
