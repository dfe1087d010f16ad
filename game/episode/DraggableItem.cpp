/*
 * Moves a tool between its panel slot, the player's pointer and its target collider. dragStarted
 * picks the mode: while it is false Update keeps the object on the slot, and while it is true
 * Update stands back and OnPointerDrag moves it. OnPointerDown starts the drag; OnPointerUp ends
 * it in Place when the tool lies within the enabled target, otherwise in ReturnToPanel. Start has
 * to record position, sorting order and collider size before that, because the drag and the return
 * restore them.
 */
#include "game/episode/DraggableItem.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/episode/GameController.h"
#include "game/episode/ToolPanelDragElement.h"
#include "game/menus/DialogsController.h"
#include "game/tutorials/TutorialDialogsController.h"

namespace hog {

namespace {

constexpr const char* DRAG_LAYER = "canvas";
constexpr int DRAG_ORDER = 10;
constexpr float WAITING_COLLIDER_SIZE = 3;

bool DialogIsOpen() {
    const DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>();
    return dialogs && dialogs->GetThereIsAnOpenedDialog();
}

}  // namespace

void DraggableItem::Describe(stage::Schema<DraggableItem>& s) {
    s.Field("targetCollider", &DraggableItem::targetCollider);
    s.Field("targetOrder", &DraggableItem::targetOrder);
    s.Field("objectsNeedToBeGone", &DraggableItem::objectsNeedToBeGone);
    s.Field("objectsNeedToBeSetActive", &DraggableItem::objectsNeedToBeSetActive);
    s.Field("offsetForDraggableItem", &DraggableItem::offsetForDraggableItem);
    s.State("screenPoint", &DraggableItem::screenPoint);
    s.State("startPosition", &DraggableItem::startPosition);
    s.State("order", &DraggableItem::order);
    s.State("toolPanelObject", &DraggableItem::toolPanelObject);
    s.State("dragStarted", &DraggableItem::dragStarted);
}

void DraggableItem::Awake() {
    // The tool's own start creates this object; it hides again until its word is collected.
    SetTargetActive(false);
    GetObject()->SetActive(false);
}

void DraggableItem::OnEnable() { SetTargetActive(true); }

void DraggableItem::OnDisable() { SetTargetActive(false); }

// Switching off touches only the collider and leaves the target's object active. Switching on also
// activates the object, in case it was inactive. A tool without a target is left alone.
void DraggableItem::SetTargetActive(bool active) {
    stage::BoxCollider2D* target = targetCollider.Get();
    if (!target) return;
    if (active) target->GetObject()->SetActive(true);
    target->SetEnabled(active);
}

void DraggableItem::Start() {
    stage::Vec3 local = GetTransform().GetLocalPosition();
    startPosition = {local.x, local.y, 0};
    if (auto* sprite = GetComponent<stage::SpriteRenderer>()) {
        order = sprite->GetSortingOrder();
        sprite->SetEnabled(false);
    }
    // This has to be read before SetBigCooliderSize puts the waiting size in its place, or the
    // drag would run with the 3 × 3 collider.
    if (auto* box = GetComponent<stage::BoxCollider2D>()) startBoxColliderSize = box->GetSize();
    FindToolSlot();
}

void DraggableItem::FindToolSlot() {
    // A slot once found is kept; Update repeats the search only while the handle is empty.
    if (toolPanelObject) return;
    if (auto* slot = stage::World::FindObjectOfType<ToolPanelDragElement>()) {
        toolPanelObject = slot->GetObject();
    } else if (const GameController* game = GameController::Instance.Get()) {
        // The slot may still be hidden while the tool flies to it.
        toolPanelObject = game->GetToolItem();
    }
}

void DraggableItem::Update() {
    if (dragStarted) return;
    // Waiting in the panel: lie over the tool slot so a press there reaches this collider.
    FindToolSlot();
    stage::Object* slot = toolPanelObject.Get();
    if (!slot) return;
    const stage::Vec3 p = slot->GetTransform().GetPosition();
    GetTransform().SetPosition({p.x, p.y, 0});
    // The world position set above can give a local z other than 0 when the parent is not at z =
    // 0, so z is cleared again in the parent's space.
    stage::Vec3 local = GetTransform().GetLocalPosition();
    GetTransform().SetLocalPosition({local.x, local.y, 0});
}

void DraggableItem::SetBigCooliderSize() {
    if (auto* box = GetComponent<stage::BoxCollider2D>()) box->SetSize({WAITING_COLLIDER_SIZE, WAITING_COLLIDER_SIZE});
    SetSpriteShown(false);
}

void DraggableItem::SetSpriteShown(bool shown) {
    if (auto* sprite = GetComponent<stage::SpriteRenderer>()) sprite->SetEnabled(shown);
}

void DraggableItem::OnPointerDown(const stage::Pointer&) {
    if (DialogIsOpen()) {
        SetSpriteShown(false);
        return;
    }
    if (auto* lesson = stage::World::FindObjectOfType<TutorialDialogsController>()) lesson->StopHandAnim();
    if (stage::Object* slot = toolPanelObject.Get()) slot->SetActive(false);
    SetSpriteShown(true);
    dragStarted = true;
    // The tool goes back to its recorded place before its screen depth is taken, because the drag
    // reuses that depth (screenPoint.z) for every pointer position.
    GetTransform().SetLocalPosition(startPosition);
    if (const stage::Camera* camera = stage::Camera::Main()) screenPoint = camera->WorldToScreen(GetTransform().GetPosition());
    if (auto* sprite = GetComponent<stage::SpriteRenderer>()) {
        sprite->SetSortingLayerName(DRAG_LAYER);
        sprite->SetSortingOrder(DRAG_ORDER);
    }
    // The enlarged collider serves only to catch the press; from here on the tool has its recorded
    // size again.
    if (auto* box = GetComponent<stage::BoxCollider2D>()) box->SetSize(startBoxColliderSize);
}

void DraggableItem::OnPointerDrag(const stage::Pointer& pointer) {
    if (DialogIsOpen()) {
        SetSpriteShown(false);
        return;
    }
    // A press refused because of a dialog never set dragStarted, so its moves are ignored even if
    // the dialog closes while the pointer is still down.
    if (!dragStarted) return;
    const stage::Camera* camera = stage::Camera::Main();
    if (!camera) return;
    const stage::Vec3 world = camera->ScreenToWorld({pointer.position.x, pointer.position.y, screenPoint.z});
    // The offset lifts the tool above the pointer in world units: with the default of 1, a pointer
    // at y = 2 holds the tool at y = 3. The drop test uses the tool's position, so it is y = 3
    // that must lie within the target.
    GetTransform().SetPosition({world.x, world.y + offsetForDraggableItem, world.z});
    const stage::Vec3 local = GetTransform().GetLocalPosition();
    GetTransform().SetLocalPosition({local.x, local.y, 0});
}

void DraggableItem::OnPointerUp(const stage::Pointer&) {
    // A release while a dialog is up (the time ran out mid-drag) ends the drag as a miss, so the
    // tool is back in its slot when play resumes.
    if (DialogIsOpen()) {
        SetSpriteShown(false);
        if (dragStarted) ReturnToPanel();
        return;
    }
    if (!dragStarted) return;
    const stage::BoxCollider2D* target = targetCollider.Get();
    stage::Vec3 position = GetTransform().GetPosition();
    bool onTarget = false;
    if (target && target->IsEnabled()) {
        const stage::Bounds bounds = target->GetBounds();
        // Taking the target's own z leaves the decision to x and y. A tool at (4, 2, 0) hits
        // bounds that span 3 to 5 in x and 1 to 3 in y, even when their centre is at z = 5.
        position.z = bounds.Center().z;
        onTarget = bounds.Contains(position);
    }
    if (onTarget) {
        Place();
    } else {
        ReturnToPanel();
    }
}

// Clearing dragStarted hands the object back to Update, which moves it from startPosition to the
// slot on its next run. The controller's tool item is activated as well as the cached slot, since
// the two can be different objects.
void DraggableItem::ReturnToPanel() {
    dragStarted = false;
    if (stage::Object* slot = toolPanelObject.Get()) slot->SetActive(true);
    if (auto* sprite = GetComponent<stage::SpriteRenderer>()) {
        sprite->SetSortingLayerName("Default");
        sprite->SetSortingOrder(order);
    }
    GetTransform().SetLocalPosition(startPosition);
    if (GameController* game = GameController::Instance.Get()) {
        if (stage::Object* item = game->GetToolItem()) item->SetActive(true);
    }
    SetBigCooliderSize();
}

void DraggableItem::Place() {
    dragStarted = false;
    stage::BoxCollider2D* target = targetCollider.Get();
    if (target) {
        const stage::Vec3 at = target->GetTransform().GetPosition();
        // Only x and y snap to the target; the tool keeps its own z.
        GetTransform().SetPosition({at.x, at.y, GetTransform().GetPosition().z});
    }
    if (auto* sprite = GetComponent<stage::SpriteRenderer>()) {
        sprite->SetSortingLayerName("Default");
        sprite->SetSortingOrder(targetOrder);
    }
    // The tool does not stay visible on the target. The visible change comes from the two objects
    // below, and either may be unset.
    GetObject()->SetActive(false);
    if (stage::Object* gone = objectsNeedToBeGone.Get()) gone->SetActive(false);
    if (stage::Object* shown = objectsNeedToBeSetActive.Get()) shown->SetActive(true);
    if (target) target->SetEnabled(false);
    if (GameController* game = GameController::Instance.Get()) {
        if (stage::Object* panel = game->GetToolPanel()) panel->SetActive(false);
        // The controller hears of the drop last, when the tool is hidden and the scene objects
        // have already been switched.
        game->ToolWordIsAvailable();
    }
}

stage::BoxCollider2D* DraggableItem::GetTargetCollider() const { return targetCollider.Get(); }

void DraggableItem::SetTargetCollider(stage::BoxCollider2D* target) { targetCollider = target; }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::DraggableItem, "DraggableItem")
