#include <gtest/gtest.h>

#include <string>

#include "PartTwoMinigamePlaythrough.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/minigames/morse/HarrisMessage.h"
#include "game/minigames/morse/Symbol.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_1/MorseMinigame";
constexpr const char* KEY = "Chapter_1/MorseMinigame/TelegraphKey";

// Part two, chapter 1 episode 2: the harbour telegraph. The strip of Marr's name slides under
// the arrow; the key is pressed while each mark's start is under the arrow's head.
class MorseTelegraphPlaythroughTest : public testing::PartTwoMinigamePlaythrough {
protected:
    enum class When { FIRST_INSIDE, LAST_INSIDE, MIDDLE, FRAME_BEFORE, FRAME_AFTER };

    void Open() {
        ASSERT_TRUE(OpenMinigame(1, 2, ROOT)) << Lines(quiet);
        morse = stage::World::FindObjectOfType<HarrisMessage>();
        ASSERT_TRUE(morse);
        ASSERT_TRUE(GameController::Instance->IsMinigameRunning());
        ASSERT_TRUE(DialogSystemController::isConversationShows) << "the strip waits for the start conversation";
        EXPECT_EQ(morse->GetSymbolCount(), 10) << "M A R R";
    }
    // Closes the start conversation and waits until the strip moves (2.4 s later).
    void StartStrip() {
        const float x = StripX();
        TapThroughConversation();
        stage::FrameLoop::Advance(2.3, FRAME);
        EXPECT_FLOAT_EQ(StripX(), x) << "the strip waits 2.4 s after the conversation";
        stage::FrameLoop::Advance(0.2, FRAME);
        EXPECT_LT(StripX(), x);
    }
    float StripX() const { return stage::World::FindByPath(std::string(ROOT) + "/Tape/MorseText", true)->GetTransform().GetLocalPosition().x; }
    stage::Bounds StartOf(int i) const { return morse->GetSymbol(i)->GetStartCollider()->GetBounds(); }
    float Head() const { return morse->GetArrowHeadPosition().x; }
    bool Under(int i) const {
        const stage::Bounds b = StartOf(i);
        return b.Min().x <= Head() && Head() <= b.Max().x;
    }
    // Steps to the frame at which a press lands at the asked moment of the symbol's window.
    void StepTo(int i, When when) {
        const int limit = int(70 / FRAME);
        // How far the strip moves in one frame, in the world.
        const float before = StartOf(i).Max().x;
        stage::FrameLoop::Step(FRAME);
        const float d = before - StartOf(i).Max().x;
        ASSERT_GT(d, 0) << "the strip runs";
        auto until = [&](auto&& condition) { ASSERT_TRUE(stage::FrameLoop::RunUntil(condition, limit, FRAME)) << "symbol " << i; };
        switch (when) {
            case When::FRAME_BEFORE: until([&] { return StartOf(i).Min().x - d <= Head(); }); break;
            case When::FIRST_INSIDE: until([&] { return Under(i); }); break;
            case When::MIDDLE: until([&] { return StartOf(i).Center().x <= Head(); }); break;
            case When::LAST_INSIDE: until([&] { return StartOf(i).Max().x - d < Head(); }); break;
            case When::FRAME_AFTER: until([&] { return StartOf(i).Max().x < Head(); }); break;
        }
    }
    static void PressKey() {
        stage::Object* key = stage::World::FindByPath(KEY, true);
        const stage::Vec2 at = ScreenOf(key->GetTransform().GetPosition() + stage::Vec3{0.3f, 0, 0});
        stage::InputQueue::PushMouseDown(at);
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseUp(at);
        stage::FrameLoop::Step(FRAME);
    }
    void HitAll(int from, int to) {
        for (int i = from; i < to; ++i) {
            StepTo(i, When::MIDDLE);
            PressKey();
            ASSERT_TRUE(morse->GetSymbol(i)->IsSelected) << "symbol " << i;
        }
    }
    bool LampShown(const std::string& name) const { return Shown(std::string(ROOT) + "/" + name); }

    stage::LogCapture quiet;
    HarrisMessage* morse = nullptr;
};

TEST_F(MorseTelegraphPlaythroughTest, HittingEveryMarkPlaysTheReplyBackAndHandsOverTheTelegram) {
    Open();
    Screenshot("morse_start");
    StartStrip();
    HitAll(0, 5);
    EXPECT_TRUE(LampShown("GreenLight")) << "a hit lights the green lamp for 0.2 s";
    EXPECT_NEAR(morse->GetSymbol(4)->GetObject()->GetComponent<stage::SpriteRenderer>()->GetColor().a, Symbol::HIT_ALPHA, 1e-4f);
    stage::FrameLoop::Advance(0.25, FRAME);
    EXPECT_FALSE(LampShown("GreenLight"));
    Screenshot("morse_midway");
    HitAll(5, 10);
    EXPECT_EQ(morse->GetWrongClickes(), 0);
    EXPECT_EQ(morse->GetCurrentSymbol(), -1);
    EXPECT_FALSE(morse->CanTouch()) << "the key is dead once the last mark is hit";
    EXPECT_TRUE(morse->IsWinAnimationRunning());
    // 3 s, then the room darkens over 0.6 s and the reply is played back for 5 s.
    stage::FrameLoop::Advance(2.9, FRAME);
    EXPECT_FALSE(Shown(std::string(ROOT) + "/Darkness"));
    stage::FrameLoop::Advance(1.0, FRAME);
    EXPECT_TRUE(Shown(std::string(ROOT) + "/ReceivedMessage"));
    stage::FrameLoop::Advance(2.0, FRAME);
    Screenshot("morse_reply");
    EXPECT_FALSE(morse->IsCompleted());
    // The backdrop lifts, the telegram's lines come in, and the telegram is collected.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return morse->IsCompleted(); }, int(8 / FRAME), FRAME)) << Lines(quiet);
    Screenshot("morse_solved");
    EXPECT_FALSE(Shown(ROOT));
    ExpectVictory(quiet);
}

TEST_F(MorseTelegraphPlaythroughTest, TheKeyCountsOnlyWhileAMarksStartIsUnderTheArrowAndTheThirdMissRewinds) {
    Open();
    StartStrip();
    struct Case { int symbol; When when; bool strayFirst; bool pressAgain; int misses; };
    const Case cases[] = {
        {0, When::FIRST_INSIDE, false, false, 0},  // the frame the start reaches the arrow
        {1, When::LAST_INSIDE, false, false, 0},   // the last frame before it leaves
        {2, When::FRAME_BEFORE, true, false, 1},   // a frame early is a stray press; then hit
        {3, When::MIDDLE, false, true, 2},         // a mark hit twice: the second press misses
    };
    for (const Case& c : cases) {
        StepTo(c.symbol, c.when);
        PressKey();
        if (c.strayFirst) {
            EXPECT_FALSE(morse->GetSymbol(c.symbol)->IsSelected) << c.symbol;
            EXPECT_TRUE(LampShown("RedLight"));
            StepTo(c.symbol, When::MIDDLE);
            PressKey();
        }
        EXPECT_TRUE(morse->GetSymbol(c.symbol)->IsSelected) << c.symbol;
        if (c.pressAgain) PressKey();
        EXPECT_EQ(morse->GetWrongClickes(), c.misses) << c.symbol;
        EXPECT_EQ(morse->GetCurrentSymbol(), c.symbol + 1);
        EXPECT_EQ(LampShown("WrongLight_1"), c.misses >= 1);
        EXPECT_EQ(LampShown("WrongLight_2"), c.misses >= 2);
    }
    // A press just after the fifth mark has gone: the pass and the stray press; the third miss
    // shows the message at once.
    StepTo(4, When::FRAME_AFTER);
    PressKey();
    EXPECT_EQ(morse->GetWrongClickes(), 3);
    EXPECT_TRUE(LampShown("WrongLight_3"));
    EXPECT_FALSE(morse->CanCallDialog());
    ASSERT_TRUE(DialogSystemController::isConversationShows);
    EXPECT_EQ(DialogSystemController::Instance->GetCurrConversation()->GetTexts().size(), 1u);
    Screenshot("morse_three_misses");
    // Presses while the message shows neither hit nor miss, whether a mark is under the arrow
    // (the strip has not yet been rewound) or not.
    const bool markUnder = Under(5);
    PressKey();
    EXPECT_EQ(morse->GetSymbol(5)->IsSelected, markUnder) << "a mark greys, but counts for nothing";
    EXPECT_EQ(morse->GetWrongClickes(), 3);
    EXPECT_FALSE(LampShown("GreenLight"));
    // Half a second after the third miss the strip is back at its start, everything reset.
    stage::FrameLoop::Advance(0.5, FRAME);
    EXPECT_TRUE(morse->IsRestarting());
    EXPECT_FLOAT_EQ(StripX(), 10.0f);
    EXPECT_EQ(morse->GetWrongClickes(), 0);
    EXPECT_FALSE(LampShown("WrongLight_3"));
    for (int i = 0; i < morse->GetSymbolCount(); ++i) EXPECT_FALSE(morse->GetSymbol(i)->IsSelected) << i;
    stage::FrameLoop::Advance(3.0, FRAME);
    EXPECT_FLOAT_EQ(StripX(), 10.0f) << "the strip waits for the message to close";
    TapThroughConversation();
    EXPECT_TRUE(morse->CanCallDialog());
    stage::FrameLoop::Advance(1.3, FRAME);
    EXPECT_FLOAT_EQ(StripX(), 10.0f);
    stage::FrameLoop::Advance(0.2, FRAME);
    EXPECT_LT(StripX(), 10.0f) << "1.4 s after the message the strip runs again";
    EXPECT_FALSE(morse->IsRestarting());
    // And the second run can still be won.
    HitAll(0, 10);
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return morse->IsCompleted(); }, int(14 / FRAME), FRAME)) << Lines(quiet);
    ExpectVictory(quiet);
}

// The last mark let slide past: the pass is one more miss, a win after one earlier miss and the
// third miss (a rewind) after two.
class MorseLastMarkTest : public MorseTelegraphPlaythroughTest {
public:
    void Run(int earlierMisses, bool wins) {
        Open();
        StartStrip();
        for (int i = 0; i < 9; ++i) {
            if (i >= 2 && i < 2 + earlierMisses) continue;  // these slide past
            StepTo(i, When::MIDDLE);
            PressKey();
        }
        EXPECT_EQ(morse->GetWrongClickes(), earlierMisses);
        StepTo(9, When::FRAME_AFTER);
        stage::FrameLoop::Step(FRAME);
        if (wins) {
            EXPECT_EQ(morse->GetWrongClickes(), earlierMisses + 1);
            EXPECT_TRUE(morse->IsWinAnimationRunning());
            EXPECT_FALSE(DialogSystemController::isConversationShows);
            ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return morse->IsCompleted(); }, int(14 / FRAME), FRAME)) << Lines(quiet);
            ExpectVictory(quiet);
        } else {
            EXPECT_TRUE(DialogSystemController::isConversationShows) << "the third miss";
            stage::FrameLoop::Advance(3.5, FRAME);
            EXPECT_FALSE(morse->IsWinAnimationRunning()) << "the rewind undoes the win";
            EXPECT_FALSE(Shown(std::string(ROOT) + "/Darkness"));
            EXPECT_FALSE(morse->IsCompleted());
            EXPECT_FLOAT_EQ(StripX(), 10.0f);
        }
    }
};

TEST_F(MorseLastMarkTest, PassingAfterOneMissWins) { Run(1, true); }
TEST_F(MorseLastMarkTest, PassingAfterTwoMissesRewinds) { Run(2, false); }

// Skipping is the completion from any state: the telegram and its word, as a solve gives them.
class MorseSkipTest : public MorseTelegraphPlaythroughTest {
public:
    enum class State { MIDWAY_WITH_A_MISS, DURING_THE_MESSAGE, DURING_THE_PLAYBACK };
    void Run(State state) {
        Open();
        StartStrip();
        if (state == State::MIDWAY_WITH_A_MISS) {
            HitAll(0, 2);
            PressKey();
            EXPECT_EQ(morse->GetWrongClickes(), 1);
        } else if (state == State::DURING_THE_MESSAGE) {
            for (int i = 0; i < 3; ++i) PressKey();
            ASSERT_TRUE(DialogSystemController::isConversationShows);
        } else {
            HitAll(0, 10);
            stage::FrameLoop::Advance(4.0, FRAME);
            ASSERT_TRUE(Shown(std::string(ROOT) + "/ReceivedMessage"));
        }
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton"); },
                                               int(22 / FRAME), FRAME));
        CurrenciesController* wallet = CurrenciesController::Instance.Get();
        const int coins = wallet->GetCoinsCount();
        SkipWithCoins();
        // Paid for (the episode's own reward may come in the same frame).
        EXPECT_LT(wallet->GetCoinsCount(), coins);
        EXPECT_TRUE(morse->IsCompleted());
        EXPECT_FALSE(DialogSystemController::isConversationShows) << "a message on screen goes with the skip";
        EXPECT_FALSE(Shown(ROOT));
        ExpectVictory(quiet);
        EXPECT_NE(AnalyticsEvents().find("minigame_skipped_with_coins"), std::string::npos);
    }
};

TEST_F(MorseSkipTest, MidwayWithAMiss) { Run(State::MIDWAY_WITH_A_MISS); }
TEST_F(MorseSkipTest, WhileTheThreeMissesMessageShows) { Run(State::DURING_THE_MESSAGE); }
TEST_F(MorseSkipTest, WhileTheReplyPlaysBack) { Run(State::DURING_THE_PLAYBACK); }

}  // namespace
}  // namespace hog
