#include "game/episode/DraggableItem.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/episode/ToolPanelDragElement.h"

namespace hog {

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
    if (auto* box = GetComponent<stage::BoxCollider2D>()) startBoxColliderSize = box->GetSize();
    if (auto* slot = stage::World::FindObjectOfType<ToolPanelDragElement>()) toolPanelObject = slot->GetObject();
}

void DraggableItem::Update() {
    if (dragStarted) return;
    // Waiting in the panel: lie over the tool slot so a press there reaches this collider.
    stage::Object* slot = toolPanelObject.Get();
    if (!slot) return;
    const stage::Vec3 p = slot->GetTransform().GetPosition();
    GetTransform().SetPosition({p.x, p.y, 0});
    stage::Vec3 local = GetTransform().GetLocalPosition();
    GetTransform().SetLocalPosition({local.x, local.y, 0});
}

void DraggableItem::SetBigCooliderSize() {
    if (auto* box = GetComponent<stage::BoxCollider2D>()) box->SetSize({3, 3});
    if (auto* sprite = GetComponent<stage::SpriteRenderer>()) sprite->SetEnabled(false);
}

stage::BoxCollider2D* DraggableItem::GetTargetCollider() const { return targetCollider.Get(); }

void DraggableItem::SetTargetCollider(stage::BoxCollider2D* target) { targetCollider = target; }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::DraggableItem, "DraggableItem")
