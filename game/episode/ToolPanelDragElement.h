#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
class SpriteRenderer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The tool slot of the episode's tool panel: knows the draggable tool waiting in it.
class ToolPanelDragElement : public stage::Component {
public:
    static void Describe(stage::Schema<ToolPanelDragElement>& s);

    void SetDraggableItem(stage::Object* item);
    stage::Object* GetDraggableItem() const { return dragElement.Get(); }

private:
    stage::Ref<stage::Object> dragElement;
    stage::Ref<stage::SpriteRenderer> dragElementSpriteRenderer;
};

}  // namespace hog
