#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Pointer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEventHandler.h"
#include "engine/ui/UiRaycast.h"

using namespace stage;
using stage::testing::UiFixture;

namespace {

// A findable object in the world: notes its collider press and whether the pointer was over
// the interface at that moment, as the game's finds ask.
class WorldProbe : public Component {
public:
    explicit WorldProbe(std::vector<std::string>* journal) : _journal(journal) {}

protected:
    void OnPointerDown(const Pointer& p) override {
        _journal->push_back(std::string("world:Down") +
                            (UiRaycast::IsPointerOverUIObject(p.position.XY()) ? " over UI" : ""));
    }
    void OnPointerUp(const Pointer&) override { _journal->push_back("world:Up"); }

private:
    std::vector<std::string>* _journal;
};

// An interface element that takes presses and drags, like the tool panel's drag element.
class DragProbe : public Component, public UiEventHandler {
public:
    explicit DragProbe(std::vector<std::string>* journal) : _journal(journal) {}
    unsigned HandledUiEvents() const override { return POINTER_DOWN | POINTER_UP | DRAG; }
    void OnUiPointerDown(const UiPointerEvent&) override { _journal->push_back("ui:Down"); }
    void OnUiPointerUp(const UiPointerEvent&) override { _journal->push_back("ui:Up"); }
    void OnUiBeginDrag(const UiPointerEvent& e) override {
        _journal->push_back("ui:BeginDrag from " + std::to_string(int(e.pressPosition.x)));
    }
    void OnUiDrag(const UiPointerEvent& e) override {
        _journal->push_back("ui:Drag " + std::to_string(int(e.delta.x)));
    }
    void OnUiEndDrag(const UiPointerEvent&) override { _journal->push_back("ui:EndDrag"); }

private:
    std::vector<std::string>* _journal;
};

constexpr Vec2 CENTRE{960, 540};

}  // namespace

class UiPointerDispatchTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeCamera();
        // A 3 × 3 collider in the world under the middle of the screen.
        Object* findable = Object::Create("Findable");
        findable->AddComponent<BoxCollider2D>()->SetSize({3, 3});
        findable->AddComponent<WorldProbe>(&journal);
        Canvas* canvas = MakeCanvas("Episode UI", Canvas::RenderMode::CAMERA);
        element = MakeImage("Tool slot", canvas->GetObject(), {200, 200});
        element->GetObject()->AddComponent<DragProbe>(&journal);
        StepFrames(1);
    }
    UiImage* element = nullptr;
};

TEST_F(UiPointerDispatchTest, InterfaceEventsFollowColliderEventsAndNeverBlockThem) {
    Tap(CENTRE);
    EXPECT_EQ(journal, (std::vector<std::string>{"world:Down over UI", "ui:Down", "world:Up", "ui:Up"}));
    // With the element hidden only the world hears the tap, and it is not over the interface.
    journal.clear();
    element->GetObject()->SetActive(false);
    Tap(CENTRE);
    EXPECT_EQ(journal, (std::vector<std::string>{"world:Down", "world:Up"}));
}

TEST_F(UiPointerDispatchTest, DragBeginsPastTheThresholdAndEndsWithTheRelease) {
    InputQueue::PushMouseDown(CENTRE);
    StepFrames(1);
    // 8 pixels: still a press.
    InputQueue::PushMouseMove(CENTRE + Vec2(8, 0));
    StepFrames(1);
    // A still frame sends no drag.
    StepFrames(1);
    InputQueue::PushMouseMove(CENTRE + Vec2(20, 0));
    StepFrames(1);
    InputQueue::PushMouseMove(CENTRE + Vec2(50, 0));
    StepFrames(1);
    // The release goes to the element even though the pointer left it.
    InputQueue::PushMouseUp(CENTRE + Vec2(400, 0));
    StepFrames(1);
    const std::vector<std::string> ui = [&] {
        std::vector<std::string> out;
        for (const std::string& line : journal) {
            if (line.rfind("ui:", 0) == 0) out.push_back(line);
        }
        return out;
    }();
    EXPECT_EQ(ui, (std::vector<std::string>{"ui:Down", "ui:BeginDrag from 960", "ui:Drag 12", "ui:Drag 30",
                                            "ui:Drag 350", "ui:Up", "ui:EndDrag"}));
}
