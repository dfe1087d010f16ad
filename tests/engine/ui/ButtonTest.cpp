/*
 * Checks which handlers a button click runs and in what order, which conditions stop a click, and
 * how a press tints the button's graphic. Scenes are built in code or loaded from content, then
 * stepped one frame so that layout has placed the button before the pointer acts at the screen
 * centre. Handlers leave their trace in local counters or, for methods bound by content, in a
 * static call list that the tests compare with the expected order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using namespace stage;
using stage::testing::UiFixture;

// A content-bindable receiver of button clicks.
class TestShop : public Component {
public:
    // These strings are the method half of names such as "TestShop.Buy" in the content below, so
    // renaming one here breaks the binding there.
    static void Describe(Schema<TestShop>& s) {
        s.Method("Buy", &TestShop::Buy);
        s.Method("Close", &TestShop::Close);
    }
    // The content's "arg": 2 arrives as pack and is recorded as "Buy 2".
    void Buy(int pack) { calls.push_back("Buy " + std::to_string(pack)); }
    void Close() { calls.push_back("Close"); }
    // Static because the loader creates the component: the test needs no instance to read it, and
    // it can still be read after the shop is destroyed. It also outlives a test, so clear it
    // before use.
    static inline std::vector<std::string> calls;
};

STAGE_REGISTER_TYPE(TestShop, "TestShop")

class ButtonTest : public UiFixture {
protected:
    // A 200×100 button in the middle of the reference screen, with a label child that is a
    // raycast target of its own.
    Button* MakeButton() {
        Canvas* canvas = MakeCanvas("Canvas");
        UiImage* image = MakeImage("Button", canvas->GetObject(), {200, 100});
        MakeImage("Label", image->GetObject(), {150, 50});
        auto* button = image->GetObject()->AddComponent<Button>();
        StepFrames(1);
        return button;
    }
    // Half of 1920×1080. The button covers x 860..1060 and y 490..590 around it, and the label
    // covers this point too, so a tap here must count for the button although the label lies over
    // it.
    static constexpr Vec2 CENTRE{960, 540};
};

TEST_F(ButtonTest, BoundHandlersRunFirstThenRunTimeOnesInOrder) {
    // A shop dialog as content writes it: the button's click is bound to two methods.
    ContentReport report;
    std::unique_ptr<Object> loaded = ContentLoader::LoadObjectTree("Shop.template.json", R"({
        "id": "canvas", "name": "Canvas",
        "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 1}],
        "children": [
            {"id": "shop", "name": "Shop", "components": [{"type": "TestShop"}]},
            {"id": "buy", "name": "Buy", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 100]},
                {"type": "Image", "color": [200, 120, 40, 255]},
                {"type": "Button", "onClick": [
                    {"target": "#shop", "method": "TestShop.Buy", "arg": 2},
                    {"target": "#shop", "method": "TestShop.Close"}]}]}]
    })", report);
    // The report is asked for its first error only if it has one, as a load can fail the check
    // with an empty error list.
    ASSERT_TRUE(loaded) << (report.HasErrors() ? report.Errors().front().ToString() : "");
    Object* canvas = World::Adopt(std::move(loaded));
    Button* button = canvas->FindChild("Buy")->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->GetBoundHandlers().size(), 2u);
    std::vector<std::string>& calls = TestShop::calls;
    calls.clear();
    button->AddListener([&] { calls.push_back("run-time 1"); });
    const int second = button->AddListener([&] { calls.push_back("run-time 2"); });
    StepFrames(1);
    Tap(CENTRE);
    EXPECT_EQ(calls, (std::vector<std::string>{"Buy 2", "Close", "run-time 1", "run-time 2"}));

    calls.clear();
    button->RemoveListener(second);
    Tap(CENTRE);
    EXPECT_EQ(calls, (std::vector<std::string>{"Buy 2", "Close", "run-time 1"}));

    // Removing every run-time handler keeps the bound ones; a bound target that is gone is
    // reported and skipped.
    calls.clear();
    // Only the run-time list is emptied. The bound handlers still fire on the next tap, which is
    // why their missing target gets reported.
    button->RemoveAllListeners();
    World::Destroy(canvas->FindChild("Shop"));
    StepFrames(1);
    // Capturing starts after the destroy and the frame that follows, so the message looked for
    // below comes from the tap.
    LogCapture log;
    Tap(CENTRE);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains("CONTENT", "TestShop.Buy"));
}

TEST_F(ButtonTest, HandlerThatRemovesItselfRunsOnce) {
    Button* button = MakeButton();
    int selfRemoving = 0, oneShot = 0, after = 0;
    // Declared before the listener is added because the lambda captures it by reference: the click
    // reads the id that AddListener has returned by then.
    int id = 0;
    id = button->AddListener([&] {
        ++selfRemoving;
        button->RemoveListener(id);
    });
    button->AddOneShotListener([&] { ++oneShot; });
    button->AddListener([&] { ++after; });
    Tap(CENTRE);
    Tap(CENTRE);
    Tap(CENTRE);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(after, 3);
    // The first tap takes the list from three handlers to one while it is being run, and the last
    // handler must still get its turn on that tap.
    EXPECT_EQ(button->ListenerCount(), 1u);
}

TEST_F(ButtonTest, ClickNeedsInteractableReleaseOverTheButtonAndNoDrag) {
    struct Case {
        const char* name;
        std::function<void(Button&)> change;
        Vec2 release;
        bool clicked;
    };
    const Case cases[] = {
        {"plain tap", [](Button&) {}, CENTRE, true},
        {"released inside after a small move", [](Button&) {}, CENTRE + Vec2(40, 0), true},
        {"released outside", [](Button&) {}, CENTRE + Vec2(300, 0), false},
        {"not interactable", [](Button& b) { b.SetInteractable(false); }, CENTRE, false},
        {"group not interactable",
         [](Button& b) { b.GetObject()->GetParent()->AddComponent<CanvasGroup>()->SetInteractable(false); }, CENTRE,
         false},
        {"component disabled", [](Button& b) { b.SetEnabled(false); }, CENTRE, false},
        {"object hidden", [](Button& b) { b.GetObject()->SetActive(false); }, CENTRE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* button = MakeButton();
        int clicks = 0;
        // The lambda refers to this iteration's counter, so the button must get no click once the
        // iteration is over.
        button->AddListener([&] { ++clicks; });
        // The change comes after the laid-out frame and right before the press, so it has to count
        // without a layout pass of its own.
        c.change(*button);
        // Offsets are judged against the half width of 100: a release 40 to the right is still
        // inside, one 300 to the right is outside.
        Drag(CENTRE, c.release, 2);
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        FrameLoop::ResetForTests();
        Input::Install();
    }
}

TEST_F(ButtonTest, PressTintsTheTargetGraphicUntilRelease) {
    Button* button = MakeButton();
    UiGraphic* target = button->GetTargetGraphic();
    ASSERT_NE(target, nullptr);
    InputQueue::PushMouseDown(CENTRE);
    // Pushed input is only queued; the tint changes when the frame handles it.
    StepFrames(1);
    EXPECT_EQ(target->GetStateTint(), button->GetPressedTint());
    InputQueue::PushMouseUp(CENTRE);
    StepFrames(1);
    EXPECT_EQ(target->GetStateTint(), Color::White());
    button->SetInteractable(false);
    // No frame is stepped here: SetInteractable must change the tint by itself.
    EXPECT_EQ(target->GetStateTint(), button->GetDisabledTint());
}
