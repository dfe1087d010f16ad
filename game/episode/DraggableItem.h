#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"

namespace stage {
class BoxCollider2D;
struct Pointer;
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The tool while the player drags it from the tool panel onto its target in the scene. Its drop
// target is live only while the tool object is shown; waiting in the panel it follows the tool
// slot with an invisible 3 × 3 collider that catches the player's press over the slot.
class DraggableItem : public stage::Component {
public:
    static void Describe(stage::Schema<DraggableItem>& s);

    // A 3 × 3 collider and no visible sprite: the tool waits over its slot.
    void SetBigCooliderSize();
    stage::BoxCollider2D* GetTargetCollider() const;
    stage::Object* GetToolPanelObject() const { return toolPanelObject.Get(); }
    void SetTargetCollider(stage::BoxCollider2D* target);
    bool IsDragStarted() const { return dragStarted; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnPointerDown(const stage::Pointer& pointer) override;
    void OnPointerDrag(const stage::Pointer& pointer) override;
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    void SetTargetActive(bool active);
    void SetSpriteShown(bool shown);
    void FindToolSlot();
    // The tool goes back to wait over its slot.
    void ReturnToPanel();
    // The tool lands on its target and changes the scene.
    void Place();

    // Configuration
    stage::Ref<stage::BoxCollider2D> targetCollider;
    int targetOrder = 0;
    stage::Ref<stage::Object> objectsNeedToBeGone;
    stage::Ref<stage::Object> objectsNeedToBeSetActive;
    float offsetForDraggableItem = 1;

    // Run-time state
    stage::Vec3 screenPoint;
    stage::Vec3 offset;
    stage::Vec2 startBoxColliderSize{1, 1};
    stage::Vec3 startPosition;
    int order = 0;
    stage::Ref<stage::Object> toolPanelObject;
    bool dragStarted = false;
};

}  // namespace hog
