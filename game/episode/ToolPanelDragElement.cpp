/*
 * Records the draggable tool together with its sprite renderer.
 */
#include "game/episode/ToolPanelDragElement.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace hog {

void ToolPanelDragElement::Describe(stage::Schema<ToolPanelDragElement>& s) {
    s.State("dragElement", &ToolPanelDragElement::dragElement);
    s.State("dragElementSpriteRenderer", &ToolPanelDragElement::dragElementSpriteRenderer);
}

// A null item clears both references. The renderer is looked up just once here, so one added to
// the item later stays unknown until the next call.
void ToolPanelDragElement::SetDraggableItem(stage::Object* item) {
    dragElement = item;
    dragElementSpriteRenderer = item ? item->GetComponent<stage::SpriteRenderer>() : nullptr;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ToolPanelDragElement, "ToolPanelDragElement")
