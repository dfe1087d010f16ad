#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"
#include "engine/render/Drawable.h"
#include "engine/render/SortingLayerCache.h"

namespace stage {

class Camera;
class CanvasGroup;
class LayoutGroup;
class RectMask;
class RectTransform;
class UiGraphic;
struct UiDrawContext;
template <class T>
class Schema;

// The root of an interface: it sizes its rect from the screen (through a CanvasScaler when the
// object has one), places its object, lays its elements out once a frame in the layout phase and
// draws them, in hierarchy order, as one entry of the frame's draw list, so a canvas sorts with
// world sprites by (sorting layer, order in layer, distance).
//
// Camera-attached canvases sit `planeDistance` in front of their camera (the main camera when
// none is set), turn and scale with it, so their elements' world positions are world units that
// follow the camera. Overlay canvases put element world positions on screen pixels. A canvas
// under another canvas belongs to it, unless it overrides sorting and is drawn as its own entry.
class Canvas : public Component, public Drawable {
public:
    enum class RenderMode { OVERLAY, CAMERA };
    static constexpr float DEFAULT_PLANE_DISTANCE = 100;

    static void Describe(Schema<Canvas>& s);

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    // The camera of a camera-attached canvas: the one set, else the main camera. A camera-attached
    // canvas without any camera behaves as an overlay.
    Camera* GetWorldCamera() const;
    void SetWorldCamera(Camera* camera);
    float GetPlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance) { _planeDistance = distance; }
    bool IsCameraAttached() const { return AttachedCamera() != nullptr; }
    // The camera a camera-attached canvas follows (null for an overlay), as of the last layout
    // pass or first use: looking the main camera up is a walk over the world.
    Camera* AttachedCamera() const;

    const std::string& GetSortingLayerName() const { return _layerName; }
    void SetSortingLayerName(std::string_view name);
    void SetSortingOrder(int order) { _order = order; }
    // A nested canvas that overrides sorting is drawn as its own draw-list entry.
    bool GetOverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool override) { _overrideSorting = override; }

    // Under another canvas.
    bool IsNested() const;
    // The top canvas of this one's tree (itself when not nested).
    Canvas* GetRootCanvas();
    const Canvas* GetRootCanvas() const;
    // Drawn and hit: enabled, active, and every canvas above it enabled.
    bool IsShown() const;

    // Screen pixels per canvas unit (the scaler's factor); the canvas rect is the screen over it.
    float GetScaleFactor() const;
    // The canvas rect's size in canvas units.
    Vec2 GetSize() const;
    RectTransform* GetRectTransform() const;

    // Screen pixel to the world point on the canvas plane, and back.
    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;

    // Runs the layout pass of this canvas's tree now (the frame does it in its layout phase).
    void ForceUpdate();
    // The layout pass of every shown root canvas.
    static void UpdateAll();
    // Canvases drawn as draw-list entries (shown roots and shown nested canvases that override
    // sorting), in hierarchy order.
    static std::vector<Canvas*> DrawnCanvases();
    bool IsDrawnSeparately() const;

    // Drawable
    bool IsVisible() const override;
    int GetSortingLayerOrder() const override;
    int GetSortingOrder() const override { return _order; }
    float GetCameraDistance(const Camera& camera) const override;
    void Draw(DrawBatch& batch, const Camera& camera) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The canvas's tree with each object's interface components, in hierarchy order, made again
    // only when the world's structure changed: the layout and draw walks run every frame and
    // would otherwise look every component of every element up by its type.
    struct Node {
        Object* object;
        RectTransform* rect;
        uint32_t end;  // one past the last node of this object's subtree
        uint32_t canvases, groups, masks, graphics, layouts;  // where its parts start in each list
    };
    void RefreshNodes();
    void AddNode(Object* object);
    void LayoutNode(size_t index, bool isRoot);
    void DrawNode(size_t index, UiDrawContext& context, bool isRoot);

    void PlaceRoot();

    RenderMode _renderMode = RenderMode::OVERLAY;
    Ref<Camera> _camera;
    float _planeDistance = DEFAULT_PLANE_DISTANCE;
    std::string _layerName = "Default";
    int _order = 0;
    bool _overrideSorting = false;
    SortingLayerCache _layerCache;
    mutable Ref<Camera> _attachedCamera;
    float _scaleFactor = 1;
    std::vector<Node> _nodes;
    std::vector<Canvas*> _nodeCanvases;
    std::vector<CanvasGroup*> _nodeGroups;
    std::vector<RectMask*> _nodeMasks;
    std::vector<UiGraphic*> _nodeGraphics;
    std::vector<LayoutGroup*> _nodeLayouts;
    uint64_t _nodesVersion = 0;
};

}  // namespace stage
