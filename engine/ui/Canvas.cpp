/*
 * Lays out and draws a tree of interface elements. The first enabled canvas installs a layout hook
 * that calls UpdateAll, which has each shown root place itself, refresh its flat node list and
 * walk it. Drawing walks such a list again, passing alpha and clip down in a UiDrawContext. Nodes
 * are stored parent first, each with the end of its subtree and the start of its parts in shared
 * component lists, so RefreshNodes must run before either walk. Scale factor and attached camera
 * are read from the root canvas.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/backend/Screen.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiPointerDispatch.h"

namespace stage {

namespace {

// The layout hook lives while some canvas is enabled, so a world without interface pays nothing
// and a reset world leaves no hook behind.
int sEnabledCanvases = 0;
// The hook's id; 0 means none is installed.
int sLayoutHook = 0;

void SetClip(DrawBatch& batch, const UiDrawContext& context) {
    if (!context.clipped) {
        batch.SetClip(nullptr);
        return;
    }
    // Whole pixels that the clip touches; the renderer counts rows from the top.
    const int x0 = int(std::floor(context.clip.x));
    // Rounding outward keeps partly covered pixels: x 10.4 with width 20 spans 10 to 31, so 21
    // pixels. Rows are then flipped: on a screen 600 high, y 100 to 200 becomes top row 400 with
    // height 100.
    const int x1 = int(std::ceil(context.clip.x + context.clip.width));
    const int y0 = int(std::floor(context.clip.y));
    const int y1 = int(std::ceil(context.clip.y + context.clip.height));
    const DrawBatch::IntRect r{x0, Screen::Height() - y1, x1 - x0, y1 - y0};
    batch.SetClip(&r);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const Vec2 lo{std::max(a.Min().x, b.Min().x), std::max(a.Min().y, b.Min().y)};
    const Vec2 hi{std::min(a.Max().x, b.Max().x), std::min(a.Max().y, b.Max().y)};
    // Rectangles that do not meet give zero size instead of a negative one, which DrawNode tests
    // for before it draws children.
    return Rect::MinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
}

}  // namespace

void Canvas::Describe(Schema<Canvas>& s) {
    s.Field("renderMode", &Canvas::_renderMode);
    s.Field("worldCamera", &Canvas::_camera);
    s.Field("planeDistance", &Canvas::_planeDistance);
    s.Field("sortingLayerName", &Canvas::_layerName);
    s.Field("sortingOrder", &Canvas::_order);
    s.Field("overrideSorting", &Canvas::_overrideSorting);
}

Camera* Canvas::GetWorldCamera() const {
    // A camera that was set but is disabled or inactive is passed over for the main one.
    if (Camera* camera = _camera.Get(); camera && camera->IsActiveAndEnabled()) return camera;
    return Camera::Main();
}

void Canvas::SetWorldCamera(Camera* camera) { _camera = camera; }

Camera* Canvas::AttachedCamera() const {
    const Canvas* root = GetRootCanvas();
    // The root's mode decides for the whole tree; a nested canvas's own mode has no effect here.
    if (root->_renderMode != RenderMode::CAMERA) return nullptr;
    Camera* camera = root->_attachedCamera.Get();
    // The kept camera is looked up again only once it is gone or no longer active, and the result
    // is stored on the root for all canvases below it.
    if (!camera || !camera->IsActiveAndEnabled()) {
        camera = root->GetWorldCamera();
        root->_attachedCamera = camera;
    }
    return camera;
}

void Canvas::SetSortingLayerName(std::string_view name) {
    _layerName = std::string(name);
}

bool Canvas::IsNested() const {
    const Object* parent = GetObject() ? GetObject()->GetParent() : nullptr;
    return parent && parent->GetComponentInParent<Canvas>();
}

Canvas* Canvas::GetRootCanvas() {
    Canvas* root = this;
    for (Object* o = GetObject() ? GetObject()->GetParent() : nullptr; o; o = o->GetParent()) {
        // The walk does not stop at the first canvas found, so the topmost one wins, enabled or
        // not.
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    }
    return root;
}

const Canvas* Canvas::GetRootCanvas() const { return const_cast<Canvas*>(this)->GetRootCanvas(); }

bool Canvas::IsShown() const {
    if (!IsActiveAndEnabled()) return false;
    for (Object* o = GetObject()->GetParent(); o; o = o->GetParent()) {
        for (const Canvas* c : o->GetComponents<Canvas>()) {
            if (!c->IsEnabled()) return false;
        }
    }
    return true;
}

// A nested canvas that does not override sorting is left out because DrawNode reaches it while
// drawing the canvas above.
bool Canvas::IsDrawnSeparately() const { return IsShown() && (_overrideSorting || !IsNested()); }

float Canvas::GetScaleFactor() const { return GetRootCanvas()->_scaleFactor; }

RectTransform* Canvas::GetRectTransform() const { return GetObject()->GetComponent<RectTransform>(); }

Vec2 Canvas::GetSize() const {
    const RectTransform* rect = GetRectTransform();
    return rect ? rect->GetRect().Size() : Vec2{};
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    const Canvas* root = GetRootCanvas();
    const float planeZ = root->GetTransform().GetPosition().z;
    if (const Camera* camera = AttachedCamera()) {
        // The z passed to the camera is the depth of the canvas plane in front of it, not a world
        // z.
        return camera->ScreenToWorld({screen.x, screen.y, planeZ - camera->GetTransform().GetPosition().z});
    }
    return {screen.x, screen.y, planeZ};
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    const Camera* camera = AttachedCamera();
    return camera ? camera->WorldToScreen(world).XY() : world.XY();
}

void Canvas::Awake() { RectTransform::Ensure(GetObject()); }

void Canvas::OnEnable() {
    // Only the step from zero to one canvas adds the hook, so the layout pass runs once a frame
    // however many canvases there are.
    if (sEnabledCanvases++ == 0) sLayoutHook = FrameLoop::AddHook(FramePhase::LAYOUT, [] { UpdateAll(); });
    UiPointerDispatch::Install();
}

void Canvas::OnDisable() {
    if (--sEnabledCanvases == 0 && sLayoutHook) {
        FrameLoop::RemoveHook(sLayoutHook);
        sLayoutHook = 0;
    }
}

// ---------------------------------------------------------------- layout

void Canvas::PlaceRoot() {
    RectTransform* rect = RectTransform::Ensure(GetObject());
    const Vec2 screen{float(Screen::Width()), float(Screen::Height())};
    const CanvasScaler* scaler = GetObject()->GetComponent<CanvasScaler>();
    _scaleFactor = scaler && scaler->IsEnabled() ? scaler->ComputeScaleFactor(screen) : 1.0f;
    // Written as a negated test so that NaN is caught along with zero and negatives; the factor
    // divides the screen size below.
    if (!(_scaleFactor > 0)) _scaleFactor = 1;
    rect->SetPivot({0.5f, 0.5f});
    // A 1920 x 1080 screen with factor 1.5 gives a rect of 1280 x 720 canvas units.
    rect->SetSizeDelta(screen / _scaleFactor);

    Transform& t = GetTransform();
    Vec3 position{screen.x / 2, screen.y / 2, 0};
    float rotation = 0;
    float scale = _scaleFactor;
    // The main camera may have changed since the last pass.
    _attachedCamera = _renderMode == RenderMode::CAMERA ? GetWorldCamera() : nullptr;
    if (const Camera* camera = AttachedCamera()) {
        const Transform& view = camera->GetTransform();
        position = view.GetPosition() + Vec3(0, 0, _planeDistance);
        rotation = view.GetRotation();
        // The camera sees twice its orthographic size in height. With size 5, height 1080 and
        // factor 1.5 the scale is 15 / 1080, so a rect 720 units high covers 10 world units,
        // exactly the view.
        scale = _scaleFactor * 2 * camera->GetOrthographicSize() / screen.y;
    }
    const Transform* parent = t.GetParent();
    const Vec3 parentScale = parent ? parent->GetLossyScale() : Vec3::One();
    // The wanted scale is a world scale, so the parent's is divided out; an axis the parent has
    // flattened to 0 gets 0 rather than infinity.
    auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    t.SetLocalScale({divide(scale, parentScale.x), divide(scale, parentScale.y), divide(scale, parentScale.z)});
    t.SetRotation(rotation);
    t.SetPosition(position);
}

void Canvas::RefreshNodes() {
    // The lists hold plain pointers, so they are reused only while the world's structure version
    // stands still and the first node is still this object.
    if (_nodesVersion == World::StructureVersion() && !_nodes.empty() && _nodes[0].object == GetObject()) return;
    _nodes.clear();
    _nodeCanvases.clear();
    _nodeGroups.clear();
    _nodeMasks.clear();
    _nodeGraphics.clear();
    _nodeLayouts.clear();
    AddNode(GetObject());
    _nodesVersion = World::StructureVersion();
}

void Canvas::AddNode(Object* object) {
    // The index is kept rather than a reference, because adding children can move the vector's
    // storage.
    const size_t index = _nodes.size();
    _nodes.push_back({object, object->GetComponent<RectTransform>(), 0, uint32_t(_nodeCanvases.size()),
                      uint32_t(_nodeGroups.size()), uint32_t(_nodeMasks.size()), uint32_t(_nodeGraphics.size()),
                      uint32_t(_nodeLayouts.size())});
    object->ForEachComponent<Canvas>([&](Canvas* c) { _nodeCanvases.push_back(c); });
    object->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) { _nodeGroups.push_back(g); });
    object->ForEachComponent<RectMask>([&](RectMask* m) { _nodeMasks.push_back(m); });
    object->ForEachComponent<UiGraphic>([&](UiGraphic* g) { _nodeGraphics.push_back(g); });
    object->ForEachComponent<LayoutGroup>([&](LayoutGroup* g) { _nodeLayouts.push_back(g); });
    for (size_t i = 0; i < object->GetChildCount(); ++i) AddNode(object->GetChild(i));
    // Known only after the whole subtree is added. A root with children A and C, where A has child
    // B, is stored as root, A, B, C with ends 4, 3, 3, 4.
    _nodes[index].end = uint32_t(_nodes.size());
}

void Canvas::LayoutNode(size_t index, bool isRoot) {
    const Node& node = _nodes[index];
    // Goes from parent to child: an element's rect is settled before its layout groups arrange,
    // and both before its children are visited. The root is skipped because PlaceRoot has already
    // sized it.
    if (!isRoot && node.rect) node.rect->Relayout();
    // Parts are appended in node order, so this node's layouts stop where the next node's begin;
    // the last node's run to the end of the list.
    const uint32_t layoutsEnd = index + 1 < _nodes.size() ? _nodes[index + 1].layouts : uint32_t(_nodeLayouts.size());
    for (uint32_t i = node.layouts; i < layoutsEnd; ++i) {
        if (_nodeLayouts[i]->IsEnabled()) _nodeLayouts[i]->Arrange();
    }
    // Jumping to a child's end skips its descendants and lands on the next sibling. An inactive
    // child is passed over with its whole subtree.
    for (size_t child = index + 1; child < node.end; child = _nodes[child].end) {
        if (_nodes[child].object->IsActiveSelf()) LayoutNode(child, false);
    }
}

void Canvas::ForceUpdate() {
    Canvas* root = GetRootCanvas();
    // A nested canvas depends on the rects above it, so the pass always starts at the root.
    if (root != this) {
        root->ForceUpdate();
        return;
    }
    if (!GetObject()->IsActiveInHierarchy()) return;
    // The root's size and scale must be set first, since the elements below are laid out against
    // them.
    PlaceRoot();
    RefreshNodes();
    LayoutNode(0, true);
}

void Canvas::UpdateAll() {
    static auto* canvases = new std::vector<Canvas*>;
    static uint64_t version = 0;
    World::FindObjectsOfTypeKept(*canvases, version);
    for (Canvas* canvas : *canvases) {
        // Nested canvases are skipped because their root's pass already covers them.
        if (!canvas->IsNested() && canvas->IsShown()) canvas->ForceUpdate();
    }
}

std::vector<Canvas*> Canvas::DrawnCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* canvas : World::FindObjectsOfType<Canvas>()) {
        if (canvas->IsDrawnSeparately()) out.push_back(canvas);
    }
    return out;
}

// ---------------------------------------------------------------- drawing

bool Canvas::IsVisible() const { return IsDrawnSeparately(); }

int Canvas::GetSortingLayerOrder() const {
    return _layerCache.Order(_layerName);
}

float Canvas::GetCameraDistance(const Camera& camera) const {
    // An overlay is as near as anything the camera draws, so it wins ties of layer and order.
    if (!IsCameraAttached()) return camera.GetNearClip();
    // PlaceRoot puts an attached root the plane distance beyond its camera, so by default this is
    // 100 for a root.
    return GetTransform().GetPosition().z - camera.GetTransform().GetPosition().z;
}

void Canvas::Draw(DrawBatch& batch, const Camera& camera) {
    if (!IsDrawnSeparately()) return;
    // Starts with full alpha and no clip, so masks above a canvas that overrides sorting do not
    // cut it.
    UiDrawContext context{batch, camera, *GetRootCanvas(), IsCameraAttached(), 1, false, {}};
    // The walk begins at this canvas, so the fading of groups above it has to be brought in here.
    if (const Object* parent = GetObject()->GetParent()) context.alpha = CanvasGroup::AlphaAt(parent);
    RefreshNodes();
    DrawNode(0, context, true);
}

void Canvas::DrawNode(size_t index, UiDrawContext& context, bool isRoot) {
    const Node& node = _nodes[index];
    Object* object = node.object;
    if (!object->IsActiveInHierarchy()) return;
    // The next node's starts are where this node's parts end.
    const bool last = index + 1 == _nodes.size();
    const Node* next = last ? nullptr : &_nodes[index + 1];
    const uint32_t canvasesEnd = next ? next->canvases : uint32_t(_nodeCanvases.size());
    const uint32_t groupsEnd = next ? next->groups : uint32_t(_nodeGroups.size());
    const uint32_t masksEnd = next ? next->masks : uint32_t(_nodeMasks.size());
    const uint32_t graphicsEnd = next ? next->graphics : uint32_t(_nodeGraphics.size());
    if (!isRoot) {
        // A canvas below is drawn by this one, unless it is hidden or draws itself.
        for (uint32_t i = node.canvases; i < canvasesEnd; ++i) {
            const Canvas* c = _nodeCanvases[i];
            if (!c->IsEnabled() || c->_overrideSorting) return;
        }
    }
    // A copy, so that this node's alpha and clip reach its children but not its siblings.
    UiDrawContext local = context;
    for (uint32_t i = node.groups; i < groupsEnd; ++i) {
        const CanvasGroup* g = _nodeGroups[i];
        // Under an inherited alpha of 0.5, a group with alpha 0.5 gives 0.25, or 0.5 when it
        // ignores its parents.
        if (g->IsEnabled()) local.alpha = g->GetIgnoreParentGroups() ? g->GetAlpha() : local.alpha * g->GetAlpha();
    }
    const RectMask* mask = nullptr;
    for (uint32_t i = node.masks; i < masksEnd && !mask; ++i) {
        // The first enabled mask on the object is the one used.
        if (_nodeMasks[i]->IsEnabled()) mask = _nodeMasks[i];
    }
    for (uint32_t i = node.graphics; i < graphicsEnd; ++i) {
        UiGraphic* graphic = _nodeGraphics[i];
        // Own graphics are drawn before the mask's clip is set, so they are cut only by masks
        // further up, and before the children, which therefore appear over them.
        if (graphic->IsEnabled() && (!mask || mask->ShowsOwnGraphics())) graphic->DrawUi(local);
    }
    // Without children the clip would cut nothing, so the batch's clip is left alone.
    if (node.end == index + 1) return;
    if (mask) {
        const Rect r = mask->ScreenRect(context);
        // Nested masks only ever narrow the area: the new clip is the part shared with the
        // inherited one.
        local.clip = context.clipped ? Intersect(context.clip, r) : r;
        local.clipped = true;
        // Nothing below could show. Leaving here needs no restoring, as the batch's clip has not
        // been changed yet.
        if (local.clip.width <= 0 || local.clip.height <= 0) return;
        SetClip(local.batch, local);
    }
    for (size_t child = index + 1; child < node.end; child = _nodes[child].end) DrawNode(child, local, false);
    if (mask) {
        // Puts the inherited clip back, or clears it when there was none, so that siblings drawn
        // next are not cut by this mask.
        SetClip(local.batch, context);
    }
}

}  // namespace stage

STAGE_REGISTER_ENUM(stage::Canvas::RenderMode, "CanvasRenderMode",
                    {{"OVERLAY", stage::Canvas::RenderMode::OVERLAY}, {"CAMERA", stage::Canvas::RenderMode::CAMERA}})
STAGE_REGISTER_TYPE(stage::Canvas, "Canvas")
