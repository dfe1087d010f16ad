/*
 * Turns one frame of primary pointer input into handler calls on the components of a single
 * collider's object. Run replays the frame's presses and releases in order, then sends a drag, and
 * an exit if needed, for a press carried over from an earlier frame. The press is kept between
 * frames in file-level state, and every send may run game code that changes it. The collider is
 * therefore held through a Ref and read again after the drag, before the exit test touches it.
 */
#include "engine/input/PointerDispatch.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"

namespace stage {

namespace {

// The press in progress: the collider that took it, whether the pointer is still over it, and
// where it began.
Ref<Collider2D> sPressed;
// Has meaning only while sPressed is set: a release leaves it as it was, and the next press that
// hits a collider sets it to true.
bool sInside = false;
Vec3 sPressPosition;

// How a pick candidate ranks; larger wins.
struct Rank {
    bool rendered = false;
    int layer = 0;
    int order = 0;
    float distance = 0;
    size_t hierarchyIndex = 0;

    // Layer and order count only between two rendered candidates, so layer 1 order 0 beats layer 0
    // order 50 at any distance. Two unrendered ones go straight to distance, then to the index.
    bool Above(const Rank& o) const {
        if (rendered != o.rendered) return rendered;
        if (rendered) {
            if (layer != o.layer) return layer > o.layer;
            if (order != o.order) return order > o.order;
        }
        if (distance != o.distance) return distance < o.distance;
        return hierarchyIndex > o.hierarchyIndex;
    }
};

}  // namespace

Collider2D* PointerDispatch::Pick(Vec2 screenPoint, const Camera& camera) {
    const Vec2 world = camera.ScreenToWorld(Vec3(screenPoint, 0)).XY();
    const float cameraZ = camera.GetTransform().GetPosition().z;
    const std::vector<Collider2D*> all = Physics2D::AllColliders();
    Collider2D* best = nullptr;
    Rank bestRank;
    for (size_t i = 0; i < all.size(); ++i) {
        Collider2D* c = all[i];
        if (!c->OverlapPoint(world)) continue;
        Rank rank;
        if (const Drawable* renderer = c->GetObject()->GetComponent<Drawable>()) {
            rank.rendered = true;
            rank.layer = renderer->GetSortingLayerOrder();
            rank.order = renderer->GetSortingOrder();
        }
        // Measured along z only, so a sideways offset from the camera does not affect the ranking.
        rank.distance = c->GetTransform().GetPosition().z - cameraZ;
        rank.hierarchyIndex = i;
        // The first hit must be taken without comparing: an unrendered collider at distance 10
        // would lose to the default rank, whose distance is 0.
        if (!best || rank.Above(bestRank)) {
            best = c;
            bestRank = rank;
        }
    }
    return best;
}

// The position is that of the event, while the delta covers the whole frame. sPressPosition must
// already be set when a DOWN is built.
Pointer PointerDispatch::MakePointer(Vec2 position) {
    Pointer p;
    p.id = Input::PointerId();
    p.isTouch = Input::PointerIsTouch();
    p.position = Vec3(position, 0);
    p.delta = Input::PointerDelta();
    p.pressPosition = sPressPosition;
    return p;
}

void PointerDispatch::Send(Collider2D* target, Event event, const Pointer& pointer) {
    Object* object = target ? target->GetObject() : nullptr;
    if (!object || !object->IsActiveInHierarchy()) return;
    // Handlers may add, remove or destroy components: hold handles, not the live list.
    std::vector<Ref<Component>> receivers;
    for (size_t i = 0; i < object->GetComponentCount(); ++i) receivers.emplace_back(object->GetComponentAt(i));
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        // Checked just before each delivery, so a component that an earlier receiver disabled or
        // destroyed is skipped.
        if (!c || !c->IsActiveAndEnabled()) continue;
        switch (event) {
        case Event::DOWN: c->OnPointerDown(pointer); break;
        case Event::DRAG: c->OnPointerDrag(pointer); break;
        case Event::UP: c->OnPointerUp(pointer); break;
        case Event::EXIT: c->OnPointerExit(pointer); break;
        }
    }
}

// Without a main camera a press finds no collider, but a press already held still gets its drags
// and its release.
void PointerDispatch::Run() {
    const Camera* camera = Camera::Main();
    bool pressedThisFrame = false;
    for (const Input::Transition& t : Input::PointerTransitions()) {
        if (t.down) {
            // A press that follows another without a release replaces it, and the old collider
            // gets no UP.
            sPressed = nullptr;
            sPressPosition = Vec3(t.position, 0);
            Collider2D* hit = camera ? Pick(t.position, *camera) : nullptr;
            if (!hit) continue;
            // Set before the send, so PressedCollider() already names this collider inside the
            // DOWN handlers.
            sPressed = hit;
            sInside = true;
            pressedThisFrame = true;
            Send(hit, Event::DOWN, MakePointer(t.position));
        } else if (Collider2D* pressed = sPressed.Get()) {
            // Cleared before the send, so the UP handlers see no press in progress.
            sPressed = nullptr;
            Send(pressed, Event::UP, MakePointer(t.position));
        }
    }
    Collider2D* pressed = sPressed.Get();
    // A press whose object was deactivated is over: it does not resume when the object returns.
    // (A collider disabled during its own drag keeps the press, so its release still arrives.)
    if (pressed && !pressed->GetObject()->IsActiveInHierarchy()) {
        sPressed = nullptr;
        return;
    }
    // The frame of the press sends DOWN only; drags begin with the next frame.
    if (!pressed || !Input::PointerHeld() || pressedThisFrame) return;
    const Vec2 position = Input::PointerPosition().XY();
    Send(pressed, Event::DRAG, MakePointer(position));
    // A drag handler may have destroyed the collider or reset the dispatcher, so the pointer read
    // before the send cannot be reused.
    if (!(pressed = sPressed.Get()) || !camera) return;
    // A collider that can no longer be queried counts as outside, so switching it off in mid-drag
    // leads to an exit.
    const bool inside = pressed->IsQueryable() && pressed->OverlapPoint(camera->ScreenToWorld(Vec3(position, 0)).XY());
    // Sent only on the change from inside to outside. The flag turns true again when the pointer
    // returns, so in, out, out, in, out gives two exits.
    if (sInside && !inside) Send(pressed, Event::EXIT, MakePointer(position));
    sInside = inside;
}

Collider2D* PointerDispatch::PressedCollider() { return sPressed.Get(); }

void PointerDispatch::Reset() {
    sPressed = nullptr;
    sInside = false;
    sPressPosition = {};
}

}  // namespace stage
