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
int sLayoutHook = 0;

void SetClip(DrawBatch& batch, const UiDrawContext& context) {
    if (!context.clipped) {
        batch.SetClip(nullptr);
        return;
    }
    // Whole pixels that the clip touches; the renderer counts rows from the top.
    const int x0 = int(std::floor(context.clip.x));
    const int x1 = int(std::ceil(context.clip.x + context.clip.width));
    const int y0 = int(std::floor(context.clip.y));
    const int y1 = int(std::ceil(context.clip.y + context.clip.height));
    const DrawBatch::IntRect r{x0, Screen::Height() - y1, x1 - x0, y1 - y0};
    batch.SetClip(&r);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const Vec2 lo{std::max(a.Min().x, b.Min().x), std::max(a.Min().y, b.Min().y)};
    const Vec2 hi{std::min(a.Max().x, b.Max().x), std::min(a.Max().y, b.Max().y)};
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
    if (Camera* camera = _camera.Get(); camera && camera->IsActiveAndEnabled()) return camera;
    return Camera::Main();
}

void Canvas::SetWorldCamera(Camera* camera) { _camera = camera; }

Camera* Canvas::AttachedCamera() const {
    const Canvas* root = GetRootCanvas();
    if (root->_renderMode != RenderMode::CAMERA) return nullptr;
    Camera* camera = root->_attachedCamera.Get();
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
    if (!(_scaleFactor > 0)) _scaleFactor = 1;
    rect->SetPivot({0.5f, 0.5f});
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
        scale = _scaleFactor * 2 * camera->GetOrthographicSize() / screen.y;
    }
    const Transform* parent = t.GetParent();
    const Vec3 parentScale = parent ? parent->GetLossyScale() : Vec3::One();
    auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    t.SetLocalScale({divide(scale, parentScale.x), divide(scale, parentScale.y), divide(scale, parentScale.z)});
    t.SetRotation(rotation);
    t.SetPosition(position);
}

void Canvas::LayoutObject(Object* object, bool isRoot) {
    if (!isRoot) {
        if (RectTransform* rect = object->GetComponent<RectTransform>()) rect->Relayout();
    }
    for (LayoutGroup* group : object->GetComponents<LayoutGroup>()) {
        if (group->IsEnabled()) group->Arrange();
    }
    for (size_t i = 0; i < object->GetChildCount(); ++i) {
        Object* child = object->GetChild(i);
        if (child->IsActiveSelf()) LayoutObject(child, false);
    }
}

void Canvas::ForceUpdate() {
    Canvas* root = GetRootCanvas();
    if (root != this) {
        root->ForceUpdate();
        return;
    }
    if (!GetObject()->IsActiveInHierarchy()) return;
    PlaceRoot();
    LayoutObject(GetObject(), true);
}

void Canvas::UpdateAll() {
    static auto* canvases = new std::vector<Canvas*>;
    static uint64_t version = 0;
    World::FindObjectsOfTypeKept(*canvases, version);
    for (Canvas* canvas : *canvases) {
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
    return GetTransform().GetPosition().z - camera.GetTransform().GetPosition().z;
}

void Canvas::Draw(DrawBatch& batch, const Camera& camera) {
    if (!IsDrawnSeparately()) return;
    UiDrawContext context{batch, camera, *GetRootCanvas(), IsCameraAttached(), 1, false, {}};
    if (const Object* parent = GetObject()->GetParent()) context.alpha = CanvasGroup::AlphaAt(parent);
    DrawObject(GetObject(), context, true);
}

void Canvas::DrawObject(Object* object, UiDrawContext& context, bool isRoot) {
    if (!object->IsActiveInHierarchy()) return;
    if (!isRoot) {
        // A canvas below is drawn by this one, unless it is hidden or draws itself.
        bool separate = false;
        object->ForEachComponent<Canvas>([&](const Canvas* c) { separate = separate || !c->IsEnabled() || c->_overrideSorting; });
        if (separate) return;
    }
    UiDrawContext local = context;
    object->ForEachComponent<CanvasGroup>([&](const CanvasGroup* g) {
        if (g->IsEnabled()) local.alpha = g->GetIgnoreParentGroups() ? g->GetAlpha() : local.alpha * g->GetAlpha();
    });
    const RectMask* mask = nullptr;
    object->ForEachComponent<RectMask>([&](const RectMask* m) {
        if (!mask && m->IsEnabled()) mask = m;
    });
    object->ForEachComponent<UiGraphic>([&](UiGraphic* graphic) {
        if (graphic->IsEnabled() && (!mask || mask->ShowsOwnGraphics())) graphic->DrawUi(local);
    });
    if (object->GetChildCount() == 0) return;
    if (mask) {
        const Rect r = mask->ScreenRect(context);
        local.clip = context.clipped ? Intersect(context.clip, r) : r;
        local.clipped = true;
        if (local.clip.width <= 0 || local.clip.height <= 0) return;
        SetClip(local.batch, local);
    }
    for (size_t i = 0; i < object->GetChildCount(); ++i) DrawObject(object->GetChild(i), local, false);
    if (mask) {
        SetClip(local.batch, context);
    }
}

}  // namespace stage

STAGE_REGISTER_ENUM(stage::Canvas::RenderMode, "CanvasRenderMode",
                    {{"OVERLAY", stage::Canvas::RenderMode::OVERLAY}, {"CAMERA", stage::Canvas::RenderMode::CAMERA}})
STAGE_REGISTER_TYPE(stage::Canvas, "Canvas")
