#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PartTwoMinigamePlaythrough.h"
#include "engine/audio/AudioSource.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/minigames/radio/Radio.h"
#include "game/minigames/radio/RadioButton.h"
#include "game/minigames/radio/RollerSpinAnimation.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_2/RadioMinigame";
constexpr float START_NEEDLE = -0.6f;
constexpr float FM_STATION = 1.5f;

// Part two, chapter 2 episode 3: the harbour master's wireless. A band button and the tuning
// knob move the needle; the folk song and the organ each bring a word the first time, the
// harbour station on the third band wins, and the sheet music comes after the end conversation.
class RadioPlaythroughTest : public testing::PartTwoMinigamePlaythrough {
protected:
    void Open() {
        ASSERT_TRUE(OpenMinigame(2, 3, ROOT)) << Lines(quiet);
        radio = stage::World::FindObjectOfType<Radio>();
        ASSERT_TRUE(radio);
        ASSERT_TRUE(GameController::Instance->IsMinigameRunning());
        EXPECT_FALSE(DialogSystemController::isConversationShows) << "the radio has no start conversation";
    }
    RadioButton* Button(const std::string& band) const {
        return stage::World::FindByPath(std::string(ROOT) + "/Buttons/Button_" + band, true)->GetComponent<RadioButton>();
    }
    void Press(const std::string& band) {
        TapWorld(Button(band)->GetTransform().GetPosition());
        stage::FrameLoop::Advance(0.1, FRAME);
    }
    // Turns a knob by so many degrees (anticlockwise positive) with a finger going round it in
    // small steps, starting where the knob points; the finger stays down when asked.
    static void Turn(RollerSpinAnimation* knob, float degrees, bool release = true) {
        const stage::Vec3 centre = knob->GetTransform().GetPosition();
        const float radius = 0.45f * stage::World::FindByPath("Chapter_2", true)->GetTransform().GetLocalScale().x;
        const float start = knob->GetCurrentRotation() + 90.0f;
        auto at = [&](float angle) {
            const float a = angle * 3.14159265f / 180.0f;
            return ScreenOf(centre + stage::Vec3{radius * std::cos(a), radius * std::sin(a), 0});
        };
        const int steps = std::max(1, int(std::ceil(std::fabs(degrees) / 10.0f)));
        stage::InputQueue::PushMouseDown(at(start));
        stage::FrameLoop::Step(FRAME);
        for (int i = 1; i <= steps; ++i) {
            stage::InputQueue::PushMouseMove(at(start + degrees * float(i) / float(steps)));
            stage::FrameLoop::Step(FRAME);
        }
        if (!release) return;
        stage::InputQueue::PushMouseUp(at(start + degrees));
        stage::FrameLoop::Step(FRAME);
    }
    static void Release(RollerSpinAnimation* knob) {
        stage::InputQueue::PushMouseUp(ScreenOf(knob->GetTransform().GetPosition()));
        stage::FrameLoop::Step(FRAME);
    }
    // The knob turned until the needle stands at x (each degree moves it 0.001 the other way).
    void TuneTo(float x, bool release = true) { Turn(radio->GetTuneRoller(), (radio->GetNeedle() - x) / Radio::NEEDLE_PER_DEGREE, release); }
    bool Lightning() const { return Shown(std::string(ROOT) + "/Lightning"); }
    bool MusicPlays() const { return radio->GetMusicSource()->IsPlaying(); }

    stage::LogCapture quiet;
    Radio* radio = nullptr;
};

TEST(RollerSpinAnimation, AStepIsWrappedIntoAHalfTurnEitherWay) {
    struct Case { float from, to, delta; };
    const Case cases[] = {
        {0, 30, 30}, {30, 0, -30}, {350, 10, 20}, {10, 350, -20}, {-80, 280, 0}, {-80, 260, -20}, {0, 180, 180}, {0, 181, -179}, {-90, 100, -170},
    };
    for (const Case& c : cases) EXPECT_NEAR(RollerSpinAnimation::WrapDelta(c.from, c.to), c.delta, 1e-4f) << c.from << " to " << c.to;
}

TEST_F(RadioPlaythroughTest, TheAmButtonPressesItselfAndTheKnobsMoveTheNeedleAndTheVolumeWithinTheirLimits) {
    Open();
    Screenshot("radio_start");
    EXPECT_TRUE(Button("AM")->IsPressed()) << "the AM button presses itself a frame after the start";
    ASSERT_TRUE(radio->GetCurrentWave());
    EXPECT_EQ(radio->GetCurrentWave()->RadioWave, WaveNames::AM);
    EXPECT_NEAR(radio->GetNeedle(), START_NEEDLE, 1e-5f);
    EXPECT_TRUE(radio->IsStaticClip(radio->GetTuneSource())) << "at rest off station the radio hisses";
    EXPECT_TRUE(radio->GetTuneSource()->IsPlaying());
    EXPECT_FALSE(MusicPlays());
    EXPECT_TRUE(Lightning());

    struct Case { float degrees; float needle; };
    const Case turns[] = {
        {90, START_NEEDLE - 0.09f},   // +90 degrees: 0.09 to the left
        {-45, START_NEEDLE - 0.045f}, // back a little
        {3000, -2.0f},                // never past the left end
    };
    for (const Case& c : turns) {
        Turn(radio->GetTuneRoller(), c.degrees);
        EXPECT_NEAR(radio->GetNeedle(), c.needle, 2e-3f) << c.degrees;
    }
    // The volume knob: clockwise raises the music, never above 0.2, anticlockwise lowers it.
    stage::AudioSource* music = radio->GetMusicSource();
    Turn(radio->GetVolumeRoller(), -900);
    EXPECT_NEAR(music->GetVolume(), Radio::MAX_MUSIC_VOLUME, 1e-5f);
    Turn(radio->GetVolumeRoller(), 100);
    EXPECT_NEAR(music->GetVolume(), Radio::MAX_MUSIC_VOLUME - 0.1f, 2e-3f);
    EXPECT_NEAR(radio->GetTuneSource()->GetVolume(), 0.9f, 2e-3f);
    Turn(radio->GetVolumeRoller(), -300);
    EXPECT_NEAR(music->GetVolume(), Radio::MAX_MUSIC_VOLUME, 1e-5f);

    // Towards the AM station at 0: on it the folk song plays, the notes dance and the heroes
    // talk, with every control blocked, so the rest of the turn does nothing.
    TuneTo(0.0f);
    ASSERT_TRUE(DialogSystemController::isConversationShows) << Lines(quiet);
    const float on = radio->GetNeedle();
    EXPECT_GT(on, -0.1f);
    EXPECT_LT(on, 0.1f);
    EXPECT_TRUE(radio->AreNotesRunning());
    EXPECT_TRUE(MusicPlays());
    EXPECT_FALSE(radio->GetTuneSource()->IsPlaying());
    EXPECT_FALSE(Lightning());
    EXPECT_TRUE(RollerSpinAnimation::BlockTouches);
    stage::FrameLoop::Advance(1.0, FRAME);
    Screenshot("radio_folk_station");
    Turn(radio->GetTuneRoller(), -200);
    EXPECT_FLOAT_EQ(radio->GetNeedle(), on) << "blocked while the heroes talk";
    Press("FM");
    EXPECT_TRUE(Button("AM")->IsPressed());
    TapThroughConversation();
    EXPECT_FALSE(RollerSpinAnimation::BlockTouches);
    // Off the station and back: the music goes and comes back, the conversation never again.
    Turn(radio->GetTuneRoller(), -400, false);
    EXPECT_FALSE(radio->AreNotesRunning());
    EXPECT_TRUE(Lightning());
    EXPECT_FALSE(MusicPlays());
    EXPECT_TRUE(radio->IsTuneClip(radio->GetTuneSource())) << "turning off station: the sweep";
    Release(radio->GetTuneRoller());
    EXPECT_TRUE(radio->IsStaticClip(radio->GetTuneSource())) << "let go: steady static";
    Turn(radio->GetTuneRoller(), 400);
    EXPECT_TRUE(radio->AreNotesRunning());
    EXPECT_TRUE(MusicPlays());
    EXPECT_FALSE(DialogSystemController::isConversationShows);
    EXPECT_TRUE(radio->GetWave(WaveNames::AM)->WasShown);
}

TEST_F(RadioPlaythroughTest, OnTheFmBandTheMusicComesThroughTheStaticNearTheStationAndClearOnIt) {
    Open();
    Press("FM");
    EXPECT_TRUE(Button("FM")->IsPressed());
    EXPECT_FALSE(Button("AM")->IsPressed()) << "the AM button springs back";
    EXPECT_EQ(radio->GetCurrentWave()->RadioWave, WaveNames::FM);
    struct Case { float needle; bool music, staticOn, sweep, lightning, conversation; };
    const Case cases[] = {
        {1.0f, false, false, true, true, false},   // far: only the tuning sweep
        {1.35f, true, true, false, true, false},   // near: the music through static
        {1.45f, true, false, false, false, true},  // on: clear, with the notes and the organ's words
    };
    for (const Case& c : cases) {
        TuneTo(c.needle, false);
        if (c.conversation) {
            // Blocked at the first step inside the station's tenth.
            EXPECT_GT(radio->GetNeedle(), FM_STATION - 0.1f);
            EXPECT_LT(radio->GetNeedle(), FM_STATION - 0.09f);
        } else {
            EXPECT_NEAR(radio->GetNeedle(), c.needle, 2e-3f);
        }
        EXPECT_EQ(MusicPlays(), c.music) << c.needle;
        const bool tunePlays = radio->GetTuneSource()->IsPlaying();
        EXPECT_EQ(tunePlays && radio->IsStaticClip(radio->GetTuneSource()), c.staticOn) << c.needle;
        EXPECT_EQ(tunePlays && radio->IsTuneClip(radio->GetTuneSource()), c.sweep) << c.needle;
        EXPECT_EQ(Lightning(), c.lightning) << c.needle;
        EXPECT_EQ(DialogSystemController::isConversationShows, c.conversation) << c.needle;
        Release(radio->GetTuneRoller());
    }
    EXPECT_TRUE(radio->GetWave(WaveNames::FM)->WasShown);
    EXPECT_FALSE(radio->GetWave(WaveNames::AM)->WasShown);
    TapThroughConversation();
    EXPECT_FALSE(radio->IsWon());
}

TEST_F(RadioPlaythroughTest, TheHarbourStationWinsWithinATenthAndTheSheetMusicComesAfterTheEndConversation) {
    Open();
    // Silent radio: it behaves the same.
    GamePreferences::Set(PrefKeys::SOUND_STATE, 0);
    Press("RadioST");
    TuneTo(0.38f);
    EXPECT_FALSE(radio->IsWon()) << "0.12 from the station";
    EXPECT_TRUE(Lightning());
    Screenshot("radio_near_station");
    TuneTo(0.6f);
    EXPECT_TRUE(radio->IsWon());
    EXPECT_GT(radio->GetNeedle(), 0.4f);
    EXPECT_LT(radio->GetNeedle(), 0.42f) << "won at the first step inside";
    EXPECT_FALSE(MusicPlays()) << "silent";
    EXPECT_TRUE(radio->AreNotesRunning());
    ASSERT_TRUE(DialogSystemController::isConversationShows) << "the end conversation";
    EXPECT_FALSE(Shown(std::string(ROOT) + "/Sheet Music")) << "handed over only when it closes";
    stage::FrameLoop::Advance(1.0, FRAME);
    Screenshot("radio_solved");
    GamePreferences::Set(PrefKeys::SOUND_STATE, 1);
    TapThroughConversation();
    EXPECT_FALSE(Shown(ROOT));
    ExpectVictory(quiet);
}

// Skipping is the completion from any state: the end conversation, then the sheet music.
class RadioSkipTest : public RadioPlaythroughTest {
public:
    enum class State { FOLK_CONVERSATION, NEAR_FM, HARBOUR_BAND_PRESSED };
    void Run(State state) {
        Open();
        if (state == State::FOLK_CONVERSATION) {
            TuneTo(0.0f);
            ASSERT_TRUE(DialogSystemController::isConversationShows);
        } else if (state == State::NEAR_FM) {
            Press("FM");
            TuneTo(1.3f);
            ASSERT_TRUE(MusicPlays());
        } else {
            Press("RadioST");
        }
        SkipWithCoins();
        EXPECT_TRUE(radio->IsWon());
        EXPECT_TRUE(RollerSpinAnimation::BlockTouches) << "nothing turns after the skip";
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return DialogSystemController::isConversationShows; }, int(3 / FRAME), FRAME));
        EXPECT_EQ(DialogSystemController::Instance->GetCurrConversation()->GetTexts().size(), 3u) << "the end conversation";
        TapThroughConversation();
        ExpectVictory(quiet);
        EXPECT_FALSE(RollerSpinAnimation::BlockTouches);
    }
};

TEST_F(RadioSkipTest, WhileTheFolkStationsConversationShows) { Run(State::FOLK_CONVERSATION); }
TEST_F(RadioSkipTest, NearTheFmStation) { Run(State::NEAR_FM); }
TEST_F(RadioSkipTest, WithTheHarbourBandPressed) { Run(State::HARBOUR_BAND_PRESSED); }

}  // namespace
}  // namespace hog
