#pragma once
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/render/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
class Sprite;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// On a tool's findable object: whether the tool is dragged onto the scene (into the tool panel
// first) or opens a minigame, its picture for the tool slot, the object dragged, and the object
// the tool reveals.
class ToolComponent : public stage::Component {
public:
    static void Describe(stage::Schema<ToolComponent>& s);

    bool IsDraggable() const { return _isDraggable; }
    std::shared_ptr<stage::Sprite> GetToolImage() const { return _toolImage.Get(); }
    stage::Object* GetToolDraggableObject() const { return _toolDraggableObject.Get(); }
    stage::Object* GetItemThatNeedToFindAfterTool() const { return _itemNeedToFindAfterTool.Get(); }
    // Shows what the tool's word brings into the scene, if anything.
    void ActivateObjectAfterToolWord();

    // Set in code (tests, tools).
    void Configure(bool draggable, stage::Object* draggableObject, stage::Object* revealed,
                   stage::Object* activate = nullptr);

protected:
    void Start() override;

private:
    bool _isDraggable = false;
    stage::AssetRef<stage::Sprite> _toolImage;
    stage::Ref<stage::Object> _toolDraggableObject;
    stage::Ref<stage::Object> _itemNeedToFindAfterTool;
    stage::Ref<stage::Object> needToActivate;
};

}  // namespace hog
