/*
 * Prepares a tool of the episode for use. For a draggable tool, Start switches off the drop
 * target's collider and activates the dragged object; for others it does nothing.
 * ActivateObjectAfterToolWord is a separate step that shows another configured object when called.
 */
#include "game/episode/ToolComponent.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "game/episode/DraggableItem.h"

namespace hog {

void ToolComponent::Describe(stage::Schema<ToolComponent>& s) {
    s.Field("_isDraggable", &ToolComponent::_isDraggable);
    s.Field("_toolImage", &ToolComponent::_toolImage);
    s.Field("_toolDraggableObject", &ToolComponent::_toolDraggableObject);
    s.Field("_itemNeedToFindAfterTool", &ToolComponent::_itemNeedToFindAfterTool);
    s.Field("needToActivate", &ToolComponent::needToActivate);
}

// Call this before Start, which reads the draggable flag and object just once.
void ToolComponent::Configure(bool draggable, stage::Object* draggableObject, stage::Object* revealed,
                              stage::Object* activate) {
    _isDraggable = draggable;
    _toolDraggableObject = draggableObject;
    _itemNeedToFindAfterTool = revealed;
    needToActivate = activate;
}

// Without a configured object this does nothing.
void ToolComponent::ActivateObjectAfterToolWord() {
    if (stage::Object* o = needToActivate.Get()) o->SetActive(true);
}

void ToolComponent::Start() {
    // The drop target waits until the tool is in hand; the dragged object is created now and
    // hides itself again at once.
    if (!_isDraggable) return;
    stage::Object* draggable = _toolDraggableObject.Get();
    if (!draggable) return;
    if (auto* item = draggable->GetComponent<DraggableItem>()) {
        // The collider is reached through the dragged item, so an object without a DraggableItem
        // is still activated below but has no target disabled.
        if (stage::BoxCollider2D* target = item->GetTargetCollider()) target->SetEnabled(false);
    }
    draggable->SetActive(true);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ToolComponent, "ToolComponent")
