/*
 * Drives the Animator through real frames and checks what it writes to a small object tree and
 * which event methods it calls. The fixture writes clips and their controller as JSON into a
 * temporary folder. MakeChest then loads the controller, builds the objects the tracks name, and
 * activates the root so that the chosen state begins. From there the tests alternate Play,
 * enabling or disabling, and frame steps, reading transforms, sprites and a recorded list of
 * events. Expected values follow from the frame length, 0.1 s unless a test passes another. The
 * last test also feeds malformed clips straight to the parser.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace stage;
using stage::testing::AnimFixture;

namespace {

// Hears the animation events of its object and keeps what they said.
class AnimEventEar : public Component {
public:
    // Clip events address these methods by text such as "AnimEventEar.Count", so a method must be
    // listed here before a clip may name it. Sing is absent, and the broken-clip test relies on
    // that to get its "no bindable method" error. The parameter types matter too: Count refuses a
    // string and Shrug refuses an argument.
    static void Describe(Schema<AnimEventEar>& s) {
        s.Method("Count", &AnimEventEar::Count);
        s.Method("Say", &AnimEventEar::Say);
        s.Method("Shrug", &AnimEventEar::Shrug);
        s.Method("Weigh", &AnimEventEar::Weigh);
    }
    // The entry is stored before onHeard runs, so the event that triggers a handler stays in the
    // list even when that handler switches the animator to another state.
    void Count(int n) { heard.push_back("count " + std::to_string(n) + " at " + Frame()); if (onHeard) onHeard(); }
    void Say(const std::string& s) { heard.push_back("say " + s + " at " + Frame()); if (onHeard) onHeard(); }
    void Shrug() { heard.push_back("shrug at " + Frame()); if (onHeard) onHeard(); }
    // The weight is kept as whole tenths, which avoids comparing float text: the clip's argument 2
    // becomes "weigh 20". The whole number in the JSON also shows that an integer is accepted for
    // a float parameter.
    void Weigh(float w) { heard.push_back("weigh " + std::to_string(int(std::lround(w * 10))) + " at " + Frame()); }

    std::vector<std::string> heard;
    // Empty by default; a test sets it to act in the middle of event delivery, while the animator
    // is still working through a step.
    std::function<void()> onHeard;

private:
    // Stamping entries with the frame counter lets one list check both the order of events and the
    // frame that delivered them. The expected strings count the first stepped frame as 1.
    static std::string Frame() { return std::to_string(Time::FrameCount()); }
};

// A tint another subsystem adds to the keyable properties, as the interface's image will.
class AnimTestTint : public Component {
public:
    Color tint = Color::White();
};

// The bool exists so that Add runs during static initialisation, before any test parses a clip.
// The first two arguments form the property name "AnimTestTint.color" used in the fade clip, and
// the lambda is the sole place where the sampled colour reaches the component.
[[maybe_unused]] const bool sTintWriter = AnimatedProperties::Add<AnimTestTint>(
    "AnimTestTint", "color", AnimatedKind::COLOR, [](AnimTestTint& t, const AnimatedValue& v) { t.tint = v.color; });

}  // namespace

// This name is what event strings and the template's "type" entry resolve to; without it the pulse
// and open clips would be refused for naming no registered component.
STAGE_REGISTER_TYPE(AnimEventEar, "AnimEventEar")

class AnimatorTest : public AnimFixture {
protected:
    // The base set-up goes first because it resets the resource layer and points it at the
    // temporary folder. The files must then exist before MakeChest loads the controller.
    void SetUp() override {
        AnimFixture::SetUp();
        const uint8_t red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255};
        // The two pictures are told apart by texture name, not by pixels, so their size and
        // colours do not affect the results here.
        WriteSquare("art/closed", red, 8);
        WriteSquare("art/open", blue, 8);
        // Off the 0.1 s frame grid, so no step lands on a key.
        WriteResource("Anim/Chest/move.anim.json", R"({
          "length": 1,
          "tracks": [
            {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]},
            {"property": "localScale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 1, "value": [3, 2]}]},
            {"property": "localRotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
            {"property": "SpriteRenderer.color", "keys": [{"time": 0, "value": "#FF000000"}, {"time": 1, "value": "#FF0000FF"}]},
            {"path": "Glow", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.45, "value": true}]},
            {"path": "Lid", "property": "SpriteRenderer.enabled",
             "keys": [{"time": 0, "value": true}, {"time": 0.25, "value": false}, {"time": 0.55, "value": true}]},
            {"path": "Lid", "property": "SpriteRenderer.sprite", "keys": [{"time": 0, "value": "art/closed"}, {"time": 0.65, "value": "art/open"}]},
            {"path": "Lid", "property": "SpriteRenderer.alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.5}]}
          ]})");
        // The events are deliberately out of time order in the text, 0.95 before 0 and 0.25, while
        // the tests expect delivery by time. One event sits on the very start and one near the
        // end, so a wrap has to deliver both in the same frame.
        WriteResource("Anim/Chest/pulse.anim.json", R"({
          "length": 1, "loop": true,
          "tracks": [{"property": "localPosition.y", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}],
          "events": [{"time": 0.95, "method": "AnimEventEar.Say", "arg": "end"},
                     {"time": 0, "method": "AnimEventEar.Count", "arg": 0},
                     {"time": 0.25, "method": "AnimEventEar.Count", "arg": 1}]})");
        // The clip's own name differs from its file name, and its state is found as "chestOpen".
        // The clip has no tracks, and one event lies exactly on its end, the time a clip that does
        // not loop reaches and then holds.
        WriteResource("Anim/Chest/open.anim.json", R"({
          "name": "chestOpen", "length": 0.5,
          "events": [{"time": 0.5, "method": "AnimEventEar.Shrug"}, {"time": 0.15, "method": "AnimEventEar.Weigh", "arg": 2}]})");
        // The order counts: "move" comes first, which makes it the state that plays when the
        // animator has no default.
        WriteResource("Anim/Chest.asset.json",
                      R"({"type": "AnimatorController", "states": ["Anim/Chest/move", "Anim/Chest/pulse", "Anim/Chest/open"]})");
    }

    // A chest with a lid and a glow, animated by the chest controller.
    Animator* MakeChest(const std::string& defaultState) {
        // The child names must match the "path" values in the move clip, and tracks without a path
        // act on this root. The method also fills `ear` and `lid`, so a test may use them only
        // after calling it.
        Object* chest = Object::Create("Chest");
        chest->AddComponent<SpriteRenderer>();
        ear = chest->AddComponent<AnimEventEar>();
        Object::Create("Glow", chest);
        lid = Object::Create("Lid", chest)->AddComponent<SpriteRenderer>();
        // Added inactive so that its fields are in place before it first plays.
        chest->SetActive(false);
        auto* animator = chest->AddComponent<Animator>();
        animator->controller = Resources::Load<AnimatorController>("Anim/Chest");
        animator->defaultState = defaultState;
        // Activation starts the default state and applies its first keys at once, so callers can
        // check the pose before stepping a frame.
        chest->SetActive(true);
        return animator;
    }

    AnimEventEar* ear = nullptr;
    SpriteRenderer* lid = nullptr;
};

TEST_F(AnimatorTest, KeysAreSampledAtTheFrameTimeAndHoldAfterTheEnd) {
    Animator* animator = MakeChest("move");
    ASSERT_NE(animator->controller, nullptr);
    Object* chest = animator->GetObject();
    Object* glow = chest->FindChild("Glow");
    auto* body = chest->GetComponent<SpriteRenderer>();
    ASSERT_EQ(animator->GetCurrentStateName(), "move");
    // Glow was created active, so finding it inactive here proves that the key at time 0 has
    // already been written.
    EXPECT_FALSE(glow->IsActiveSelf()) << "the first key shows before the first frame";
    // The clip lasts ten frames; frames 11 to 13 run past its end and check that the last values
    // hold instead of wrapping.
    for (int frame = 1; frame <= 13; ++frame) {
        StepFrames(1);
        const float t = std::min(1.0f, frame * 0.1f);
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_NEAR(chest->GetTransform().GetLocalPosition().x, 10 * t, 1e-4);
        EXPECT_NEAR(chest->GetTransform().GetLocalScale().x, 1 + 2 * t, 1e-4);
        EXPECT_NEAR(chest->GetTransform().GetLocalScale().y, 1 + t, 1e-4);
        EXPECT_NEAR(chest->GetTransform().GetLocalScale().z, 1, 1e-6) << "two numbers key x and y and keep z at 1";
        EXPECT_NEAR(chest->GetTransform().GetLocalRotation(), 90 * t, 1e-3);
        // The two colour keys differ in alpha alone, 00 to FF, so alpha equals the clip time while
        // red stays at 1.
        EXPECT_NEAR(body->GetColor().a, t, 1e-4);
        EXPECT_NEAR(body->GetColor().r, 1, 1e-6);
        // Values that cannot be blended switch on the first frame at or after their key. Glow
        // appears in frame 5 (0.5 s, key at 0.45), the lid is off in frames 3 to 5, and its
        // picture changes in frame 7 (0.7 s, key at 0.65).
        EXPECT_EQ(glow->IsActiveSelf(), t >= 0.45f);
        EXPECT_EQ(lid->IsEnabled(), t < 0.25f || t >= 0.55f);
        ASSERT_NE(lid->GetSprite(), nullptr);
        EXPECT_EQ(lid->GetSprite()->GetTexture()->GetName(), t >= 0.65f ? "art/open" : "art/closed");
        EXPECT_NEAR(lid->GetColor().a, 1 - 0.5f * t, 1e-4) << "alpha alone leaves the rest of the tint";
        EXPECT_NEAR(animator->GetNormalizedTime(), t, 1e-4);
    }
    EXPECT_NEAR(animator->GetCurrentClipLength(), 1, 1e-6);
}

TEST_F(AnimatorTest, EventsFireOnceWhenTheirTimeIsCrossedAlsoAcrossLoops) {
    Animator* animator = MakeChest("pulse");
    // Eighths of a second add up exactly, so frame n ends at n / 8 s and frame 8 ends the pass.
    StepFrames(20, 0.125f);
    // The event at 0 fires with the first frame and with the frame that reaches each wrap.
    const std::vector<std::string> expected = {
        "count 0 at 1",  "count 1 at 2",  "say end at 8", "count 0 at 8", "count 1 at 10",
        "say end at 16", "count 0 at 16", "count 1 at 18",
    };
    // A step includes its end time: the event at 0.25 s fires in frame 2, which ends exactly
    // there. Frame 8 goes from 0.875 to 1 s, so it passes 0.95 and then reaches the wrap, giving
    // "say end" before "count 0".
    EXPECT_EQ(ear->heard, expected);
    // For a looping clip the normalised time keeps counting passes: 20 steps of 0.125 s give 2.5,
    // not 0.5.
    EXPECT_NEAR(animator->GetNormalizedTime(), 2.5f, 1e-3);

    // One step longer than two passes: each event once, in the order the step meets them.
    Time::SetMaximumDeltaTime(10);
    animator->Play("pulse");
    ear->heard.clear();
    // The raised limit lets the whole 2.5 s through as one delta. Two wraps are crossed, yet the
    // repeated passes are not replayed: three entries are expected, not the eight that the small
    // steps gave.
    FrameLoop::Step(2.5f);
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"count 0 at 21", "count 1 at 21", "say end at 21"}));
    // GetTime is the position within the pass, so 2.5 s into a one-second loop reads 0.5, unlike
    // the normalised time above.
    EXPECT_NEAR(animator->GetTime(), 0.5f, 1e-4);
}

TEST_F(AnimatorTest, EventsOfAClipThatEndsFireOnceAndAStatePlayedByAHandlerStopsTheRest) {
    Animator* animator = MakeChest("chestOpen");
    StepFrames(20, 0.125f);
    // The event at 0.15 s falls in frame 2 (0.125 to 0.25 s) and the one at 0.5 s is reached by
    // frame 4. The remaining 16 frames stay at the end and must not fire it again.
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"weigh 20 at 2", "shrug at 4"})) << "the end event fires once";
    EXPECT_NEAR(animator->GetNormalizedTime(), 1, 1e-6);

    // A handler that starts another state ends the events of the old one.
    Time::SetMaximumDeltaTime(10);
    ear->heard.clear();
    animator->Play("pulse");
    ear->onHeard = [&] {
        ear->onHeard = nullptr;
        animator->Play("chestOpen");
    };
    // This step covers the pulse events at 0 and 0.25 s. The handler leaves pulse during the
    // first, so "count 1" is dropped.
    FrameLoop::Step(0.5f);
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"count 0 at 21"}));
    EXPECT_EQ(animator->GetCurrentStateName(), "chestOpen");
    // The new state does not inherit the rest of the interrupted step; it waits at 0 for the next
    // frame.
    EXPECT_NEAR(animator->GetTime(), 0, 1e-6);
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndEnablingPlaysTheDefaultStateFromTheStart) {
    Animator* animator = MakeChest("move");
    Transform& t = animator->GetTransform();
    StepFrames(3);
    animator->Play("pulse");
    StepFrames(2);
    // Two frames of pulse have brought y to 0.2, a value that would visibly change if the five
    // disabled frames still advanced the clip.
    const Vec3 frozen = t.GetLocalPosition();
    animator->SetEnabled(false);
    StepFrames(5);
    EXPECT_NEAR(t.GetLocalPosition().y, frozen.y, 1e-6) << "disabled: nothing moves";
    // Disabling keeps the current state's name; it is the later enabling that replaces it with the
    // default.
    EXPECT_EQ(animator->GetCurrentStateName(), "pulse");

    animator->SetEnabled(true);
    EXPECT_EQ(animator->GetCurrentStateName(), "move") << "enabling plays the default state";
    // No frame has run since enabling, so the first keys are written immediately. Pulse has no
    // track for x, which means this 0 comes from move starting over.
    EXPECT_NEAR(t.GetLocalPosition().x, 0, 1e-6) << "from its start";
    StepFrames(2);
    EXPECT_NEAR(t.GetLocalPosition().x, 2, 1e-4);

    // Hiding and showing the object does the same.
    animator->Play("pulse");
    animator->GetObject()->SetActive(false);
    animator->GetObject()->SetActive(true);
    EXPECT_EQ(animator->GetCurrentStateName(), "move");
    EXPECT_NEAR(t.GetLocalPosition().x, 0, 1e-6);
}

TEST_F(AnimatorTest, PlayStartsTheStateOverAndUnknownStatesChangeNothing) {
    Animator* animator = MakeChest("");
    EXPECT_EQ(animator->GetCurrentStateName(), "move") << "no default: the controller's first state";
    StepFrames(5);
    animator->Play("move");
    // Playing the state that is already current is a restart, not a no-op: five frames had moved x
    // to 5, and it is back at 0 before the next frame.
    EXPECT_NEAR(animator->GetTransform().GetLocalPosition().x, 0, 1e-6);
    EXPECT_NEAR(animator->GetNormalizedTime(), 0, 1e-6);
    StepFrames(1);
    EXPECT_NEAR(animator->GetTransform().GetLocalPosition().x, 1, 1e-4);

    animator->Play("chestOpen");
    EXPECT_NEAR(animator->GetCurrentClipLength(), 0.5f, 1e-6) << "a clip's own name names its state";

    LogCapture log;
    // The capture has to exist before this call to catch its message. An unknown name is logged
    // and otherwise ignored, so the state played just before stays current.
    animator->Play("dance");
    EXPECT_TRUE(log.Contains("ANIM", "dance"));
    EXPECT_EQ(animator->GetCurrentStateName(), "chestOpen");

    // Bound calls reach Play too.
    Binding(animator->GetObject()->GetRef(), "Animator.Play", std::string("pulse")).Invoke();
    EXPECT_TRUE(animator->IsPlaying("pulse"));
}

TEST_F(AnimatorTest, PropertiesAddedByOtherSubsystemsAreKeyedWithoutAnimatorChanges) {
    WriteResource("Anim/Fade/fade.anim.json", R"({"length": 1, "tracks": [
        {"path": "Panel", "property": "AnimTestTint.color", "keys": [{"time": 0, "value": [255, 255, 255, 255]}, {"time": 1, "value": "#00000000"}]}]})");
    WriteResource("Anim/Fade.asset.json", R"({"type": "AnimatorController", "states": ["Anim/Fade/fade"]})");
    Object* root = Object::Create("Dialog");
    auto* tint = Object::Create("Panel", root)->AddComponent<AnimTestTint>();
    root->SetActive(false);
    // The controller is assigned while the root is inactive, so that it is there when activation
    // picks the state to play. No default is set, and the controller's single state starts.
    root->AddComponent<Animator>()->controller = Resources::Load<AnimatorController>("Anim/Fade");
    root->SetActive(true);
    StepFrames(4);
    // The clip gives its two colours in different notations, a list of bytes and a hex string.
    // After 0.4 s the blend from 1 to 0 leaves 0.6 in all four channels.
    EXPECT_EQ(tint->tint, Color(0.6f, 0.6f, 0.6f, 0.6f));
}

TEST_F(AnimatorTest, AnimatorAndControllerLoadFromContent) {
    WriteResource("Templates/Pulser.template.json", R"({"name": "Pulser", "components": [
        {"type": "AnimEventEar"}, {"type": "Animator", "controller": "Anim/Chest", "defaultState": "pulse"}]})");
    Object* pulser = Resources::Instantiate("Templates/Pulser");
    ASSERT_NE(pulser, nullptr);
    StepFrames(5);
    EXPECT_NEAR(pulser->GetTransform().GetLocalPosition().y, 0.5f, 1e-4);
    // The field is read back as JSON text, which is why the expected string carries its own
    // quotation marks.
    EXPECT_EQ(TypeRegistry::ReadFieldJson(*pulser, "Animator.currentState"), std::optional<std::string>("\"pulse\""));
    // Half a second reaches the events at 0 and 0.25 s but not the one at 0.95 s.
    EXPECT_EQ(pulser->GetComponent<AnimEventEar>()->heard.size(), 2u);
}

TEST_F(AnimatorTest, BrokenClipsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each entry pairs a clip with a fragment of the message it must cause. Unknown keys are
    // errors too, so a misspelt "length" is reported rather than silently ignored. Keep a single
    // mistake per clip, otherwise another check may answer first.
    const Case cases[] = {
        {"[]", "JSON object"},
        {"{\"lenght\": 1}", "unknown key 'lenght'"},
        {R"({"tracks": [{"property": "wobble", "keys": [{"time": 0, "value": 1}]}]})", "unknown property 'wobble'"},
        {R"({"tracks": [{"property": "Nothing.enabled", "keys": [{"time": 0, "value": true}]}]})", "unknown component type 'Nothing'"},
        {R"({"tracks": [{"property": "SpriteRenderer.glow", "keys": [{"time": 0, "value": 1}]}]})", "not a property clips can key"},
        {R"({"tracks": [{"property": "active", "keys": []}]})", "non-empty \"keys\""},
        {R"({"tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})", "true or false"},
        {R"({"tracks": [{"property": "localPosition", "keys": [{"time": 0, "value": [1]}]}]})", "[x, y]"},
        {R"({"tracks": [{"property": "SpriteRenderer.color", "keys": [{"time": 0, "value": "red"}]}]})", "#RRGGBB"},
        {R"({"tracks": [{"property": "SpriteRenderer.sprite", "keys": [{"time": 0, "value": "../x"}]}]})", "unsafe resource path"},
        {R"({"tracks": [{"property": "localRotation", "keys": [{"time": -1, "value": 0}]}]})", "negative time"},
        {R"({"length": 0.5, "tracks": [{"property": "localRotation", "keys": [{"time": 1, "value": 0}]}]})", "past the clip's length"},
        {R"({"events": [{"time": 0, "method": "Nobody.Home"}]})", "names no registered component"},
        {R"({"events": [{"time": 0, "method": "AnimEventEar.Sing"}]})", "no bindable method 'Sing'"},
        {R"({"events": [{"time": 0, "method": "AnimEventEar.Count", "arg": "two"}]})", "takes a whole number"},
        {R"({"events": [{"time": 0, "method": "AnimEventEar.Shrug", "arg": 1}]})", "takes no argument"},
        {"{\"tracks\": [", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AnimationClip::Parse(c.json, "broken", &error), nullptr) << c.json;
        // The fragment is searched for within the message, so the wording around it can change
        // without breaking the test. The full message is printed on a mismatch.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    }

    // Through the resource layer a broken clip loads as nothing, and its state is missing.
    WriteResource("Anim/Bad/broken.anim.json", "{\"loop\": 3}");
    WriteResource("Anim/Bad.asset.json", R"({"type": "AnimatorController", "states": ["Anim/Bad/broken"]})");
    LogCapture log;
    auto controller = Resources::Load<AnimatorController>("Anim/Bad");
    // One bad clip does not sink the controller: it still loads, and FindState returns null for
    // the state that clip would have provided.
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->FindState("broken"), nullptr);
    EXPECT_TRUE(log.Contains("ANIM", "/loop must be true or false"));
}
