/*
 * Checks which object receives a pointer event, in what order events arrive, and when they stop.
 * Targets with a 2 × 2 collider and a probe are placed in front of a test camera, then mouse or
 * touch events are pushed and frames stepped. The probes write to one shared journal, so comparing
 * it with an expected list proves both what was delivered and that nothing else was. The object
 * that takes the press keeps receiving drags and the release until it goes away.
 */
#include <gtest/gtest.h>

#include "../render/RenderFixture.h"
#include "engine/core/Transform.h"
#include "engine/input/InputQueue.h"
#include "engine/input/Pointer.h"
#include "engine/input/PointerDispatch.h"
#include "engine/physics/BoxCollider2D.h"

using namespace stage;
using stage::testing::RenderFixture;

namespace {

// Writes "name:Down" and the like for every collider pointer event its object receives.
class PointerProbe : public Component {
public:
    // The journal is borrowed and shared by all probes of a test, so it must outlive them. Entries
    // from different objects then stand in the order they happened.
    PointerProbe(std::vector<std::string>* journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    // Holds the pointer data of the latest event, for tests that check positions, deltas or ids
    // after the fact.
    Pointer last;

protected:
    void OnPointerDown(const Pointer& p) override { Note("Down", p); }
    void OnPointerDrag(const Pointer& p) override { Note("Drag", p); }
    void OnPointerUp(const Pointer& p) override { Note("Up", p); }
    void OnPointerExit(const Pointer& p) override { Note("Exit", p); }

private:
    void Note(const char* what, const Pointer& p) {
        last = p;
        _journal->push_back(_name + ":" + what);
    }
    std::vector<std::string>* _journal;
    std::string _name;
};

// Screen centre: world (0, 0) for the test camera; 108 pixels per world unit.
constexpr Vec2 CENTRE{960, 540};

}  // namespace

class PointerDispatchTest : public RenderFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, since the camera and the texture are made on top of
        // it.
        RenderFixture::SetUp();
        MakeCamera();
        const uint8_t white[4] = {255, 255, 255, 255};
        sprite = Sprite::FromTexture(MakeTexture(10, 10, white));
    }

    // A 2 × 2 box at `position`, with a renderer in `layer` at `order` when `layer` is given.
    Object* Target(const std::string& name, Vec3 position, const char* layer = nullptr, int order = 0,
                   Object* parent = nullptr) {
        // Creation order matters to callers: it decides the place in the hierarchy, which settles
        // full ties. The position is set after parenting and is a world position, so a nested
        // target does not shift with its parent.
        Object* o = Object::Create(name, parent);
        o->GetTransform().SetPosition(position);
        // Without a layer the target has a collider but nothing drawn, which is how the tests make
        // unrendered candidates.
        if (layer) {
            auto* r = o->AddComponent<SpriteRenderer>();
            r->SetSprite(sprite);
            r->SetSortingLayerName(layer);
            r->SetSortingOrder(order);
        }
        o->AddComponent<BoxCollider2D>()->SetSize({2, 2});
        o->AddComponent<PointerProbe>(&journal, name);
        return o;
    }

    std::shared_ptr<Sprite> sprite;
};

TEST_F(PointerDispatchTest, PressGoesToExactlyOneTopmostCollider) {
    struct Candidate {
        const char* name;
        const char* layer;  // null: no renderer
        int order;
        float z;
        // The parent must come earlier in the list, because it is looked up among the objects
        // already made.
        int parent;  // index of an earlier candidate to nest under, or -1
    };
    struct Case {
        const char* what;
        std::vector<Candidate> candidates;
        const char* winner;
    };
    // The rules apply in turn: layer, order within the layer, nearness to the camera (smaller z),
    // then the later place in the hierarchy. In the depth-first case the creation order is r1, r2,
    // r1child but the hierarchy reads r1, r1child, r2, so r2 wins; going by creation order,
    // r1child would.
    const Case cases[] = {
        {"layer beats order", {{"a", "Default", 100, 0, -1}, {"b", "canvas", 0, 0, -1}}, "b"},
        {"higher order in one layer", {{"a", "miniGame", 2, 0, -1}, {"b", "miniGame", 1, 0, -1}}, "a"},
        {"layer beats nearness", {{"a", "Default", 0, -5, -1}, {"b", "canvas", 0, 3, -1}}, "b"},
        {"nearer the camera on a tie", {{"a", "Default", 0, -1, -1}, {"b", "Default", 0, 2, -1}}, "a"},
        {"later in the hierarchy on a full tie", {{"a", "Default", 0, 0, -1}, {"b", "Default", 0, 0, -1}}, "b"},
        {"a child comes after its parent", {{"root", "Default", 0, 0, -1}, {"child", "Default", 0, 0, 0}}, "child"},
        {"depth-first: a later root after an earlier root's child",
         {{"r1", "Default", 0, 0, -1}, {"r2", "Default", 0, 0, -1}, {"r1child", "Default", 0, 0, 0}},
         "r2"},
        {"unrendered sorts below rendered", {{"shown", "Default", -100, 50, -1}, {"hidden", nullptr, 0, -9, -1}}, "shown"},
        {"unrendered among themselves by nearness", {{"far", nullptr, 0, 4, -1}, {"near", nullptr, 0, 1, -1}}, "near"},
    };
    for (const Case& c : cases) {
        std::vector<Object*> made;
        for (const Candidate& k : c.candidates) {
            Object* parent = k.parent >= 0 ? made[size_t(k.parent)] : nullptr;
            // The small offset keeps the screen centre inside the box, which reaches 1 unit each
            // way, so all candidates are hit and only their ranking decides.
            Vec3 position{0.2f, -0.1f, k.z};
            made.push_back(Target(k.name, position, k.layer, k.order, parent));
            if (parent) made.back()->GetTransform().SetPosition(position);
        }
        journal.clear();
        // Press and release fall in the same frame, and both must still reach the winner. The
        // losers must leave no entry at all.
        InputQueue::PushMouseDown(CENTRE);
        InputQueue::PushMouseUp(CENTRE);
        StepFrames(1);
        EXPECT_EQ(journal, (std::vector<std::string>{std::string(c.winner) + ":Down", std::string(c.winner) + ":Up"}))
            << c.what;
        for (Object* o : made) {
            // Destroying the roots is enough, as children go with their parents. The extra frame
            // runs before the next case builds its own targets at the same spot.
            if (!o->GetParent()) World::Destroy(o);
        }
        StepFrames(1);
    }
}

TEST_F(PointerDispatchTest, DisabledCollidersAndInactiveObjectsAreNotPicked) {
    // All three targets share one spot, so position cannot rule any of them out; the other two
    // drop out because one collider is disabled and one object is inactive.
    Target("under", {0, 0, 0}, "Default", 0);
    Target("off", {0, 0, 0}, "UI", 0)->GetComponent<BoxCollider2D>()->SetEnabled(false);
    Target("gone", {0, 0, 0}, "UI", 1)->SetActive(false);
    InputQueue::PushMouseDown(CENTRE);
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"under:Down"}));
}

TEST_F(PointerDispatchTest, DragAndReleaseGoToThePressReceiverAndExitFiresOnLeaving) {
    Target("piece", {0, 0, 0}, "miniGame", 0);
    Target("hole", {5, 0, 0}, "miniGame", 5);
    // Five units to the right is 960 + 540 = 1500 pixels, the middle of the hole and well outside
    // the piece, whose box ends at 1 unit.
    const Vec2 overHole{CENTRE.x + 5 * 108, CENTRE.y};

    InputQueue::PushMouseDown(CENTRE);
    StepFrames(1);
    // Moving 20 pixels is about 0.19 units, still inside the piece, so this frame gives a drag and
    // no exit.
    InputQueue::PushMouseMove({CENTRE.x + 20, CENTRE.y});
    StepFrames(1);
    InputQueue::PushMouseMove(overHole);
    StepFrames(1);
    StepFrames(1);  // held without moving: still dragged, no second exit
    InputQueue::PushMouseUp(overHole);
    StepFrames(1);
    StepFrames(1);
    // Frame by frame: down, drag, drag with exit, drag, up, then nothing. The release frame adds
    // no drag of its own. The hole has the higher order and lies under the pointer at the end, yet
    // receives nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"piece:Down", "piece:Drag", "piece:Drag", "piece:Exit", "piece:Drag",
                                                 "piece:Up"}));
    auto* probe = World::FindByPath("piece")->GetComponent<PointerProbe>();
    EXPECT_EQ(probe->last.position, Vec3(overHole, 0)) << "the release carries where it happened";
    EXPECT_EQ(probe->last.pressPosition, Vec3(CENTRE, 0));
}

TEST_F(PointerDispatchTest, PointerDeltaIsTheMoveSinceTheLastFrame) {
    Target("knob", {0, 0, 0}, "Default", 0);
    InputQueue::PushMouseDown(CENTRE);
    StepFrames(1);
    // Both moves belong to one frame, so the delta runs from the press position to the last move:
    // (12, -3).
    InputQueue::PushMouseMove({CENTRE.x + 5, CENTRE.y});
    InputQueue::PushMouseMove({CENTRE.x + 12, CENTRE.y - 3});
    StepFrames(1);
    EXPECT_EQ(World::FindByPath("knob")->GetComponent<PointerProbe>()->last.delta, Vec3(12, -3, 0));
}

TEST_F(PointerDispatchTest, ReceiverThatGoesAwayGetsNothingMore) {
    Object* piece = Target("piece", {0, 0, 0}, "Default", 0);
    InputQueue::PushMouseDown(CENTRE);
    StepFrames(1);
    // The button stays held while the piece is switched off and later destroyed. Neither a drag
    // nor the final release may reach it, and the dispatcher must not keep a pointer to its
    // collider.
    piece->SetActive(false);
    StepFrames(1);
    piece->SetActive(true);
    World::Destroy(piece);
    StepFrames(1);
    InputQueue::PushMouseUp(CENTRE);
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"piece:Down"}));
    EXPECT_EQ(PointerDispatch::PressedCollider(), nullptr);
}

TEST_F(PointerDispatchTest, FirstTouchIsThePrimaryPointerAndLaterFingersDoNotPress) {
    Target("left", {-3, 0, 0}, "Default", 0);
    Target("right", {3, 0, 0}, "Default", 0);
    InputQueue::PushTouchDown(7, {CENTRE.x - 3 * 108, CENTRE.y});
    StepFrames(1);
    // The second finger lands squarely on the right target while the first is still down, so the
    // missing entry for that target shows that later fingers are ignored. The left target gets its
    // one drag in this frame.
    InputQueue::PushTouchDown(8, {CENTRE.x + 3 * 108, CENTRE.y});
    StepFrames(1);
    // Finger 8 lifts first, but the release that the left target sees belongs to finger 7, as the
    // id below confirms.
    InputQueue::PushTouchUp(8, {CENTRE.x + 3 * 108, CENTRE.y});
    InputQueue::PushTouchUp(7, {CENTRE.x - 3 * 108, CENTRE.y});
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"left:Down", "left:Drag", "left:Up"}));
    auto* probe = World::FindByPath("left")->GetComponent<PointerProbe>();
    EXPECT_EQ(probe->last.id, 7);
    EXPECT_TRUE(probe->last.isTouch);
}

TEST_F(PointerDispatchTest, HookAfterColliderDispatchRunsInTheInputPhaseBeforeUpdate) {
    Target("piece", {0, 0, 0}, "Default", 0);
    auto* probe = Object::Create("Updater")->AddComponent<stage::testing::Probe>(&journal, "updater");
    probe->onUpdate = [this](stage::testing::Probe&) { journal.push_back("update"); };
    StepFrames(1);
    // Drops what the first frame wrote, so the journal holds one frame's order only.
    journal.clear();
    const int hook = Input::AddAfterColliderHook([this] { journal.push_back("ui"); });
    InputQueue::PushMouseDown(CENTRE);
    StepFrames(1);
    // The hook captures this fixture, so it must be removed before the test ends or a later frame
    // would call into a destroyed object.
    Input::RemoveAfterColliderHook(hook);
    EXPECT_EQ(journal, (std::vector<std::string>{"piece:Down", "ui", "update"}));
}
