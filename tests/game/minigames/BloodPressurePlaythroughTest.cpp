#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CaseMinigamePlaythrough.h"
#include "engine/physics/Collider2D.h"
#include "game/minigames/bpm/BPM.h"
#include "game/minigames/bpm/BPM_MiniGame.h"
#include "game/minigames/bpm/DoneButton.h"
#include "game/minigames/bpm/ListSlot.h"
#include "game/minigames/bpm/PaperList.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_1/BloodPressureMinigame";

// Case 1 episode 3: the pressure meter in the office opens Otto's blood pressure reading. The
// needle pumped to the top sinks in steps; the first heartbeat shows at 160 on the dial and the
// last at 100, the pair to tick on the paper list.
class BloodPressurePlaythroughTest : public testing::CaseMinigamePlaythrough {
protected:
    void Open() {
        ASSERT_TRUE(OpenCaseMinigame(1, 3, ROOT)) << Lines(quiet);
        game = stage::World::FindObjectOfType<BPM_MiniGame>();
        ASSERT_TRUE(game);
        ASSERT_TRUE(game->IsStarted());
        meter = Find("Meter")->GetComponent<BPM>();
        list = Find("PaperList")->GetComponent<PaperList>();
        ASSERT_TRUE(meter && list);
    }
    static stage::Object* Find(const std::string& path) {
        stage::Object* o = stage::World::FindByPath(std::string(ROOT) + "/" + path, true);
        EXPECT_TRUE(o) << path;
        return o;
    }
    // The closed meter opens over the darkened table.
    void OpenMeter() {
        TapWorld(Find("ClosedMeter")->GetTransform().GetPosition());
        stage::FrameLoop::Advance(0.7, FRAME);
        ASSERT_TRUE(Shown(std::string(ROOT) + "/Meter"));
    }
    stage::Vec3 Bulb() const { return meter->GetComponent<stage::Collider2D>()->GetBounds().Center(); }
    void Squeeze() {
        stage::InputQueue::PushMouseDown(ScreenOf(Bulb()));
        stage::FrameLoop::Step(FRAME);
    }
    void LetGo() {
        stage::InputQueue::PushMouseUp(ScreenOf(Bulb()));
        stage::FrameLoop::Step(FRAME);
    }
    // One squeeze held for `held` seconds, then the bulb let go for `gap` seconds.
    void Pump(float held, float gap) {
        Squeeze();
        stage::FrameLoop::Advance(held - FRAME, FRAME);
        LetGo();
        stage::FrameLoop::Advance(gap - FRAME, FRAME);
    }
    // Pumps steadily until the measurement starts; the squeezes it took.
    int PumpToTheTop(int limit = 12) {
        for (int n = 1; n <= limit; ++n) {
            Pump(1.0f, 2 * FRAME);
            if (meter->IsMeasuring()) return n;
        }
        return 0;
    }
    // From the start of the measurement until the paper list has opened.
    void WaitForTheList() {
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(std::string(ROOT) + "/PaperList"); }, int(30 / FRAME), FRAME));
        stage::FrameLoop::Advance(0.7, FRAME);
    }
    void Tick(int value) { TapWorld(Find("PaperList/Slot_" + std::to_string(value))->GetTransform().GetPosition()); }
    ListSlot* Slot(int value) { return Find("PaperList/Slot_" + std::to_string(value))->GetComponent<ListSlot>(); }
    DoneButton* Done() { return Find("PaperList/DoneButton")->GetComponent<DoneButton>(); }
    void PressDone() {
        TapWorld(Find("PaperList/DoneButton")->GetTransform().GetPosition());
        stage::FrameLoop::Advance(0.8, FRAME);
    }

    stage::LogCapture quiet;
    BPM_MiniGame* game = nullptr;
    BPM* meter = nullptr;
    PaperList* list = nullptr;
};

TEST_F(BloodPressurePlaythroughTest, ASqueezeLiftsTheNeedleSmoothlyAndTheLeakLowersItTenDegreesASecond) {
    Open();
    Screenshot("blood_pressure_start");
    EXPECT_FALSE(Shown(std::string(ROOT) + "/Meter"));
    OpenMeter();
    EXPECT_FLOAT_EQ(meter->GetArrowAngle(), BPM::REST_ANGLE);
    EXPECT_FALSE(meter->IsLampOn());
    EXPECT_FALSE(Find("ClosedMeter")->GetComponent<stage::Collider2D>()->IsEnabled());
    Screenshot("blood_pressure_meter_open");

    // Held down, one squeeze: 3t² − 2t³ of 31.5 degrees over a second, and nothing leaks while held.
    Squeeze();
    struct At {
        float seconds;
        float angle;
    };
    const At squeeze[] = {{0.25f, 360 - 31.5f * 0.15625f}, {0.5f, 360 - 15.75f}, {1.0f, 328.5f}, {2.0f, 328.5f}};
    // (within a frame of the curve: at its steepest it moves 0.8 degrees a frame)
    float t = FRAME;
    for (const At& at : squeeze) {
        stage::FrameLoop::Advance(at.seconds - t, FRAME);
        t = at.seconds;
        EXPECT_NEAR(meter->GetArrowAngle(), at.angle, 0.85f) << at.seconds;
    }
    // Let go: 10 degrees a second back to rest.
    LetGo();
    const At leak[] = {{1.0f, 338.5f}, {2.0f, 348.5f}, {3.3f, 360}};
    t = FRAME;
    for (const At& at : leak) {
        stage::FrameLoop::Advance(at.seconds - t, FRAME);
        t = at.seconds;
        EXPECT_NEAR(meter->GetArrowAngle(), at.angle, 0.3f) << at.seconds;
    }
    EXPECT_FALSE(meter->IsMeasuring());
}

TEST_F(BloodPressurePlaythroughTest, PumpingSlowerThanTheLeakNeverReachesTheTopButASteadyPaceDoes) {
    Open();
    OpenMeter();
    // One squeeze every 3.5 s: each gains 31.5 degrees and the pause loses 25.
    for (int i = 0; i < 12; ++i) Pump(1.0f, 2.5f);
    EXPECT_FALSE(meter->IsMeasuring());
    EXPECT_GT(meter->GetArrowAngle(), 260.0f);
    stage::FrameLoop::Advance(12, FRAME);
    EXPECT_FLOAT_EQ(meter->GetArrowAngle(), BPM::REST_ANGLE) << "the needle sinks back to rest";

    const int squeezes = PumpToTheTop();
    EXPECT_GE(squeezes, 8);
    EXPECT_LE(squeezes, 9);
    EXPECT_TRUE(meter->IsLampOn());
    EXPECT_FALSE(meter->CanTouch());
}

// What the dial shows at a needle angle (the drawing's scale).
float DialReading(float angle) { return (360 - angle) * 36 / 35 - 92.0f / 7; }

TEST_F(BloodPressurePlaythroughTest, TheMeasurementSinksInStepsWithHeartbeatsFrom160To100AndIgnoresTheBulb) {
    Open();
    OpenMeter();
    ASSERT_GT(PumpToTheTop(), 0);
    EXPECT_FLOAT_EQ(meter->GetArrowAngle(), BPM::TOP_ANGLE);
    // Frame by frame until the list opens: every heartbeat pulse sets the needle back to where
    // the beat began, the only moments it turns away from rest.
    std::vector<float> beats;
    float previous = meter->GetArrowAngle();
    float atThreeSeconds = 0;
    int frames = 0;
    for (; frames < int(30 / FRAME) && !Shown(std::string(ROOT) + "/PaperList"); ++frames) {
        if (frames == int(1.0f / FRAME)) {
            // A squeeze while the measurement runs does nothing.
            Squeeze();
            LetGo();
            frames += 2;
            EXPECT_FALSE(meter->CanTouch());
        } else if (frames == int(4.8f / FRAME)) {
            Screenshot("blood_pressure_measuring");
        } else {
            stage::FrameLoop::Step(FRAME);
        }
        if (!Shown(std::string(ROOT) + "/Meter")) continue;
        const float angle = meter->GetArrowAngle();
        if (angle < previous - 0.5f && (beats.empty() || std::fabs(beats.back() - angle) > 0.5f)) beats.push_back(angle);
        if (frames == int(3.05f / FRAME)) atThreeSeconds = angle;
        previous = angle;
    }
    EXPECT_NEAR(atThreeSeconds, 180, 1.5f) << "3 s down to where the steps begin";
    // Six heartbeats, 12 apart on the dial: the first at 160, the last at 100.
    const float expected[] = {160, 148, 136, 124, 112, 100};
    ASSERT_EQ(beats.size(), 6u);
    for (size_t i = 0; i < beats.size(); ++i) EXPECT_NEAR(DialReading(beats[i]), expected[i], 0.3f) << i;
    // 3 s, six steps of 2.4 s, six heartbeats of 0.6 s, 1.5 s back to rest, 0.6 s to close.
    EXPECT_NEAR(frames * FRAME, 23.1f, 0.6f);
    EXPECT_FALSE(meter->IsMeasuring());
    stage::FrameLoop::Advance(0.7, FRAME);
    Screenshot("blood_pressure_list_open");
    EXPECT_FALSE(Shown(std::string(ROOT) + "/Meter")) << "the meter closes after the measurement";
    EXPECT_FALSE(Done()->CanClick());
}

TEST_F(BloodPressurePlaythroughTest, AWrongPairReopensTheMeterAndOnly160Over100HandsOverTheReading) {
    Open();
    OpenMeter();
    ASSERT_GT(PumpToTheTop(), 0);
    WaitForTheList();
    Screenshot("blood_pressure_list");

    // A second lower value replaces the first; Done waits for one of each kind.
    Tick(90);
    EXPECT_TRUE(Slot(90)->IsTicked());
    EXPECT_FALSE(Done()->CanClick());
    Tick(100);
    EXPECT_FALSE(Slot(90)->IsTicked());
    EXPECT_TRUE(Slot(100)->IsTicked());
    EXPECT_FALSE(Done()->CanClick());
    PressDone();
    EXPECT_TRUE(Shown(std::string(ROOT) + "/PaperList")) << "Done does nothing before both values are ticked";
    Tick(170);
    EXPECT_TRUE(Done()->CanClick());
    Tick(160);
    EXPECT_FALSE(Slot(170)->IsTicked());
    EXPECT_EQ(list->GetTopValue(), Slot(160));
    EXPECT_EQ(list->GetBottomValue(), Slot(100));
    Screenshot("blood_pressure_ticked");

    // Wrong pairs: the list closes and the meter opens for a new measurement.
    struct Pair {
        int top;
        int bottom;
    };
    const Pair wrong[] = {{170, 100}, {160, 90}, {150, 110}};
    for (const Pair& pair : wrong) {
        if (!Shown(std::string(ROOT) + "/PaperList")) {
            ASSERT_GT(PumpToTheTop(), 0);
            WaitForTheList();
        }
        Tick(pair.top);
        Tick(pair.bottom);
        ASSERT_TRUE(Done()->CanClick()) << pair.top << "/" << pair.bottom;
        PressDone();
        EXPECT_FALSE(Shown(std::string(ROOT) + "/PaperList")) << pair.top << "/" << pair.bottom;
        EXPECT_TRUE(Shown(std::string(ROOT) + "/Meter")) << pair.top << "/" << pair.bottom;
        EXPECT_FLOAT_EQ(meter->GetArrowAngle(), BPM::REST_ANGLE);
        EXPECT_TRUE(meter->CanTouch());
        EXPECT_FALSE(meter->IsLampOn());
        EXPECT_FALSE(game->IsCompleted());
    }
    ASSERT_GT(PumpToTheTop(), 0);
    WaitForTheList();
    EXPECT_EQ(list->GetTopValue(), nullptr) << "a list opened again starts blank";
    EXPECT_FALSE(Slot(160)->IsTicked());
    EXPECT_FALSE(Done()->CanClick());
    Tick(160);
    Tick(100);
    PressDone();
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return game->IsCompleted(); }, int(2 / FRAME), FRAME)) << Lines(quiet);
    Screenshot("blood_pressure_solved");
    EXPECT_FALSE(Shown(ROOT));
    ExpectVictory(quiet);
}

// The skip hands over the reading from every stage: the meter still closed, the needle being
// pumped, the measurement running, the paper list open.
class BloodPressureSkipTest : public BloodPressurePlaythroughTest, public ::testing::WithParamInterface<int> {};

TEST_P(BloodPressureSkipTest, SkippingCompletesTheMinigameAndTheEpisode) {
    Open();
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton"); },
                                           int(22 / FRAME), FRAME));
    const int stage = GetParam();
    if (stage >= 1) OpenMeter();
    if (stage == 1) {
        Pump(1.0f, 0.1f);
        Pump(0.5f, 0.1f);
    }
    if (stage >= 2) {
        ASSERT_GT(PumpToTheTop(), 0);
    }
    if (stage == 2) stage::FrameLoop::Advance(5, FRAME);
    if (stage == 3) WaitForTheList();
    SkipWithCoins();
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return game->IsCompleted(); }, int(2 / FRAME), FRAME)) << Lines(quiet);
    EXPECT_FALSE(Shown(ROOT));
    stage::Object* reading = stage::World::FindByPath("Chapter_1/Pressure Reading", true);
    ASSERT_TRUE(reading) << "the reading stays in the scene";
    EXPECT_TRUE(reading->GetComponent<FindableObject>()->IsFounded());
    ExpectVictory(quiet);
}

INSTANTIATE_TEST_SUITE_P(FromEveryStage, BloodPressureSkipTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace hog
