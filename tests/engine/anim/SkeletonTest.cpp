/*
 * Checks a skeletal rig from its JSON text to posed bones and running animations. A helper parses
 * one small letter rig, which a test then poses directly at a chosen time, while others play it
 * through an animation state whose tracks move on with each Update. The last test feeds the parser
 * broken rigs and looks at the messages. Order matters when playing: an entry has to be set before
 * its completion callback can be attached, and events are heard as Update carries time past them.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/core/Log.h"

using namespace stage;

namespace {

// A letter with a flap on a hinge, a seal that changes picture, skins per language.
constexpr const char* kLetter = R"({
  "bones": [
    {"name": "root"},
    {"name": "flap", "parent": "root", "x": 0, "y": 1, "rotation": 0},
    {"name": "tip", "parent": "flap", "x": 2, "y": 0}
  ],
  "slots": [
    {"name": "paper", "bone": "root", "attachment": "paper"},
    {"name": "seal", "bone": "flap", "attachment": "seal_closed", "color": "#FFFFFFFF"}
  ],
  "skins": {
    "default": {"paper": {"paper": {"sprite": "art/letter/paper"}},
                "seal": {"seal_closed": {"sprite": "art/letter/seal"}, "seal_open": {"sprite": "art/letter/seal_open"}}},
    "ru": {"paper": {"paper": {"sprite": "art/letter/paper_ru"}}}
  },
  "animations": {
    "open": {"bones": {"flap": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}},
             "slots": {"seal": {"attachment": [{"time": 0.5, "name": "seal_open"}],
                                "color": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 1, "color": "#FFFFFF00"}]}},
             "events": [{"time": 0.5, "name": "crack"}]},
    "idle": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 1}]}}},
    "close": {"duration": 0.25}
  }
})";

// Parses a fresh rig on each call, so tests share no data. The check is an EXPECT because gtest's
// fatal ASSERT needs a function returning void; on failure the null pointer still goes back to the
// caller, with the parser's message in the output.
std::shared_ptr<SkeletonData> Letter() {
    std::string error;
    auto data = SkeletonData::Parse(kLetter, &error);
    EXPECT_NE(data, nullptr) << error;
    return data;
}

}  // namespace

// Indices follow the order in the JSON: slot 0 is the paper, slot 1 the seal and bone 2 the tip.
// Until a skin is chosen, pictures come from the default one.
TEST(Skeleton, PosesBonesSlotsAndSkinsFromTheAnimation) {
    auto data = Letter();
    SkeletonPose pose(data);
    EXPECT_EQ(pose.AttachmentOf(0)->sprite, "art/letter/paper");
    ASSERT_TRUE(pose.SetSkin("ru"));
    EXPECT_EQ(pose.AttachmentOf(0)->sprite, "art/letter/paper_ru");
    EXPECT_EQ(pose.AttachmentOf(1)->sprite, "art/letter/seal") << "slots the skin lacks use the default skin";
    EXPECT_FALSE(pose.SetSkin("xx"));

    // At one second the flap has turned 90 degrees, so the tip's local offset (2, 0) becomes (0,
    // 2), and adding the flap's own (0, 1) gives (0, 3). The seal's alpha has run from FF to 00 by
    // then.
    pose.Apply(*data->FindAnimation("open"), 1.0f);
    const Vec2 tip = pose.BoneToFigure(2, {0, 0});
    EXPECT_NEAR(tip.x, 0, 1e-5);
    EXPECT_NEAR(tip.y, 3, 1e-5) << "the tip swings up with the flap";
    EXPECT_EQ(pose.Slots()[1].attachment, "seal_open");
    EXPECT_NEAR(pose.Slots()[1].color.a, 0, 1e-5);

    // Takes back what Apply changed: with the flap at 0 degrees again the tip lies at (2, 1).
    pose.SetToSetupPose();
    EXPECT_EQ(pose.Slots()[1].attachment, "seal_closed");
    EXPECT_NEAR(pose.BoneToFigure(2, {0, 0}).x, 2, 1e-5);
}

TEST(Skeleton, TrackReplacesQueuesAndCompletesOnce) {
    auto data = Letter();
    AnimationState state(data);
    std::vector<std::string> heard;
    state.onEvent = [&](const std::string& e) { heard.push_back("event:" + e); };

    TrackEntry* open = state.SetAnimation(0, "open", false);
    ASSERT_NE(open, nullptr);
    open->onComplete = [&] { heard.push_back("open done"); };
    state.AddAnimation(0, "idle", true);
    // 0.6 passes the event key at 0.5 but not the last key at 1, so comparing the whole list also
    // proves that completion has not fired early.
    state.Update(0.6f);
    EXPECT_EQ(heard, (std::vector<std::string>{"event:crack"}));
    state.Update(0.6f);  // past the end: completes and the queued loop takes the rest of the step
    EXPECT_EQ(heard.back(), "open done");
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "idle");
    // 1.2 seconds played, less the 1 second the first animation lasts, leaves 0.2.
    EXPECT_NEAR(state.GetCurrent(0)->time, 0.2f, 1e-5);
    // Three more seconds take the half-second loop round several times, and the finished entry
    // must not report again.
    for (int i = 0; i < 10; ++i) state.Update(0.3f);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "open done"), 1);

    // Setting replaces the current entry and drops the queue.
    state.AddAnimation(0, "open", false);
    // The animation queued just above has to vanish here. Had it stayed, it would take over once
    // this one ends and the name check below would fail.
    state.SetAnimation(0, "close", false);
    int closes = 0;
    state.GetCurrent(0)->onComplete = [&] { ++closes; };
    // The rig gives this animation no keys, only a duration of 0.25, which the third step of 0.1
    // passes. The two steps after that run on a finished entry and must not complete it again.
    for (int i = 0; i < 5; ++i) state.Update(0.1f);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "close") << "a finished entry holds its last pose";

    // A completion may start the next animation itself.
    TrackEntry* again = state.SetAnimation(0, "close", false);
    // The callback replaces the very entry that is completing, so Update has to cope with the
    // track changing while it calls out.
    again->onComplete = [&] { state.SetAnimation(0, "idle", true); };
    state.Update(0.3f);
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "idle");

    // Has to exist before the failing call, or the message would not be caught.
    LogCapture log;
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "idle") << "an unknown name changes nothing";
    EXPECT_TRUE(log.Contains("ANIM", "dance"));
    state.ClearTracks();
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST(Skeleton, TimeScaleSlowsTheTrack) {
    auto data = Letter();
    AnimationState state(data);
    state.SetAnimation(0, "open", false);
    state.timeScale = 0.5f;
    // One second at half speed moves the entry by 0.5, halfway through its length.
    state.Update(1.0f);
    EXPECT_NEAR(state.GetCurrent(0)->time, 0.5f, 1e-6);
}

TEST(Skeleton, RejectsRigsThatDoNotHoldTogether) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason is a fragment to be found in the message, not its full text. The faults lie at
    // different depths, from a wrong top-level type to a bone track that names no bone.
    const Case cases[] = {
        {"[1,2]", "JSON object"},
        {"{\"bones\": []}", "at least one bone"},
        {"{\"bones\": [{\"name\": \"a\", \"parent\": \"b\"}]}", "parent"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"x\"}]}", "unknown bone"},
        {"{\"bones\": [{\"name\": \"a\", \"x\": \"far\"}]}", "'x' must be a number"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"go\": {\"bones\": {\"zz\": {}}}}}", "unknown bone 'zz'"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"go\": {\"bones\": {\"a\": {\"rotate\": [{\"time\": -1}]}}}}}",
         "negative time"},
        {"{\"bones\": [{\"name\": \"a\"", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(c.json, &error), nullptr) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    }
}
