/*
 * Plays text reveals on a world text label by stepping frames by hand, then checks what the label
 * showed along the way. Reveal builds and starts an action, Run steps the frame loop and records
 * the label after each frame, and the completion callback raises the counter that ends Run. The
 * frame loop and the reveal registry are static state shared by the tests, so the fixture resets
 * both before and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Object.h"
#include "engine/render/WorldText.h"
#include "game/story/TextRevealExtensions.h"

namespace hog {
namespace {

// A world text revealed frame by frame, with every state the label went through kept.
class TextRevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::FrameLoop::ResetForTests();
        TextRevealExtensions::Reset();
        label = stage::Object::Create("Line")->AddComponent<stage::WorldText>();
    }
    void TearDown() override {
        TextRevealExtensions::Reset();
        stage::FrameLoop::ResetForTests();
    }

    std::shared_ptr<TextRevealAction> Reveal(const std::string& text, float delay) {
        auto action = TextRevealExtensions::ShowText(label, text, delay, ShowTextMode::CharacterFixedPosition);
        TextRevealExtensions::SetActionMode(action, ActionMode::Linear);
        // Attached before Invoke because a one-character text completes inside that call, with no
        // frame stepped, and the count must already be listening.
        TextRevealExtensions::OnComplete(action, [this] { ++completions; });
        action->Invoke();
        return action;
    }
    // Steps frames until the reveal completes (or the bound), keeping each frame's label text.
    int Run(float frame, int bound = 10000) {
        // Returns the frames stepped, which is 0 if completions is already above zero. Reaching
        // the bound is not reported as a failure, so callers check completions themselves.
        int frames = 0;
        while (completions == 0 && frames < bound) {
            stage::FrameLoop::Step(frame);
            states.push_back(label->GetText());
            ++frames;
        }
        return frames;
    }

    stage::WorldText* label = nullptr;
    int completions = 0;
    std::vector<std::string> states;
};

TEST_F(TextRevealTest, AOneCharacterTextCompletesAtOnce) {
    Reveal("A", 0.03f);
    EXPECT_EQ(label->GetText(), "A");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(TextRevealExtensions::GetActions(label).empty()) << "the completion leaves the registry";
}

TEST_F(TextRevealTest, DelaysGiveTheRightPaceAndBadDelaysUseThePlainOne) {
    struct Case {
        float delay;
        float frame;
        int framesAtMost;
        int framesAtLeast;
    };
    // 30 characters: 29 steps at the delay, whatever the frame length.
    const std::string text(30, 'x');
    // The limits come from 29 steps times the delay, divided by the frame: 29 * 0.03 is 0.87 s, or
    // 8.7 frames of 0.1 s, hence 8 to 9. Zero, negative and non-finite delays share those numbers
    // because they must run at 0.03 s.
    const Case cases[] = {
        {0.03f, 0.1f, 9, 8},                                       // three characters a frame
        {0.05f, 0.05f, 29, 28},                                    // one a frame
        {0, 0.1f, 9, 8},                                           // a zero-length clip: 0.03 s
        {-1, 0.1f, 9, 8},                                          // negative
        {std::numeric_limits<float>::quiet_NaN(), 0.1f, 9, 8},     // not a number
        {std::numeric_limits<float>::infinity(), 0.1f, 9, 8},      // infinite
        {1e-30f, 0.1f, 1, 1},                                      // tiny: whole text in one step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        // Without this, the count left by the previous case would end Run before its first frame.
        completions = 0;
        states.clear();
        Reveal(text, c.delay);
        const int frames = Run(c.frame, 200);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(label->GetText(), text);
        // One spare frame absorbs rounding in the summed frame times.
        EXPECT_LE(frames, c.framesAtMost + 1);
        EXPECT_GE(frames, c.framesAtLeast);
    }
}

TEST_F(TextRevealTest, TheHiddenRestKeepsTheLayoutAndTagsAreNeverSplit) {
    const std::string text = "Hi <b>bold</b> end";
    Reveal(text, 0.05f);
    Run(0.05f);
    ASSERT_EQ(completions, 1);
    for (const std::string& s : states) {
        if (s == text) continue;
        const size_t hidden = s.find(TextRevealExtensions::HIDDEN_OPEN);
        ASSERT_NE(hidden, std::string::npos) << s;
        // What is shown plus what is hidden is the whole line.
        const std::string shown = s.substr(0, hidden);
        const std::string rest = s.substr(hidden + std::string(TextRevealExtensions::HIDDEN_OPEN).size());
        EXPECT_EQ(shown + rest.substr(0, rest.size() - std::string(TextRevealExtensions::HIDDEN_CLOSE).size()), text);
        // The split never falls inside a tag.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '<'), std::count(shown.begin(), shown.end(), '>')) << s;
    }
    // While the index passes over "<b>" (characters 3 to 5) the label keeps its last state.
    const auto seen = [&](size_t index) {
        return std::find(states.begin(), states.end(), TextRevealExtensions::PartlyShown(text, index)) != states.end();
    };
    // Delay and frame are both 0.05 s, so the index moves about one character a frame. A missing
    // state therefore means the label was held back, not that a long frame jumped over it.
    EXPECT_TRUE(seen(2));
    EXPECT_FALSE(seen(3));
    EXPECT_FALSE(seen(4));
    EXPECT_FALSE(seen(5));
    EXPECT_TRUE(seen(6));
}

TEST_F(TextRevealTest, ALongFrameJumpingOverATagStillNeverSplitsIt) {
    // At 0.1 s a frame the index moves about three characters, so it lands inside the 17-character
    // opening tag on several frames in a row, yet can leap over most of "<i>" in one.
    const std::string text = "<color=#FF0000FF>red</color> and <i>slanted</i> words";
    Reveal(text, 0.03f);
    Run(0.1f);
    ASSERT_EQ(completions, 1);
    for (const std::string& s : states) {
        const size_t hidden = s.find(TextRevealExtensions::HIDDEN_OPEN);
        // The finished text carries no hidden part, so there is no split to check.
        if (hidden == std::string::npos) continue;
        const std::string shown = s.substr(0, hidden);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '<'), std::count(shown.begin(), shown.end(), '>')) << s;
    }
}

TEST_F(TextRevealTest, KillActionsStopsWithoutCompletionAndKeepsTheLastState) {
    Reveal("A rather long line of text", 0.05f);
    stage::FrameLoop::Step(0.05f);
    stage::FrameLoop::Step(0.05f);
    const std::string shown = label->GetText();
    TextRevealExtensions::KillActions(label);
    // 40 frames make 2 s, while the 26 characters need 25 steps of 0.05 s, or 1.25 s. A reveal
    // still running would have completed by now.
    for (int i = 0; i < 40; ++i) stage::FrameLoop::Step(0.05f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(label->GetText(), shown);
    EXPECT_EQ(TextRevealExtensions::GetActions(label).size(), 1u) << "a stopped reveal stays registered";
    // A later reveal on the label drops it.
    Reveal("Next", 0.05f);
    // The new reveal has not been stepped yet, so it is the one entry; a count of 2 would mean the
    // stopped one was kept.
    EXPECT_EQ(TextRevealExtensions::GetActions(label).size(), 1u);
}

TEST_F(TextRevealTest, OnlyTheFixedPositionModeReveals) {
    // Built by hand because Reveal always asks for the fixed-position mode. The 2 s stepped below
    // would be ample for ten characters at 0.03 s.
    auto action = TextRevealExtensions::ShowText(label, "Some words", 0.03f, ShowTextMode::Default);
    TextRevealExtensions::OnComplete(action, [this] { ++completions; });
    action->Invoke();
    for (int i = 0; i < 20; ++i) stage::FrameLoop::Step(0.1f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(label->GetText(), "");
}

}  // namespace
}  // namespace hog
