/*
 * Lists the graphics under a screen point by walking the object tree of each drawn canvas.
 * RaycastAll sorts the canvases as for drawing and goes through them backwards, and Visit gathers
 * one canvas's hits parent first, which are then reversed too. Walk carries the point on the
 * canvas plane and the masks above the current object, while the blocking flag is passed down by
 * value so that siblings do not affect each other.
 */
#include "engine/ui/UiRaycast.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiGraphic.h"

namespace stage {

namespace {

struct Walk {
    Canvas* canvas = nullptr;
    Vec3 world;
    std::vector<const RectMask*> masks;
    std::vector<UiRaycastHit> hits;  // in drawing order
};

void Visit(Object* object, Walk& walk, bool blocks, bool isRoot) {
    if (!object->IsActiveInHierarchy()) return;
    if (!isRoot) {
        for (const Canvas* c : object->GetComponents<Canvas>()) {
            if (!c->IsEnabled() || c->GetOverrideSorting()) return;
        }
    }
    for (const CanvasGroup* g : object->GetComponents<CanvasGroup>()) {
        // A group that ignores its parents starts afresh: under a non-blocking parent it can turn
        // blocking on again, where an ordinary group gives false && true = false. Children are
        // therefore visited even while blocks is false.
        if (g->IsEnabled()) blocks = g->GetIgnoreParentGroups() ? g->GetBlocksRaycasts() : blocks && g->GetBlocksRaycasts();
    }
    const bool inside = std::all_of(walk.masks.begin(), walk.masks.end(),
                                    [&](const RectMask* m) { return m->ContainsWorld(walk.world); });
    if (blocks && inside) {
        const Vec2 local = object->GetTransform().InverseTransformPoint(walk.world).XY();
        for (UiGraphic* graphic : object->GetComponents<UiGraphic>()) {
            if (graphic->IsEnabled() && graphic->IsRaycastTarget() && graphic->RaycastContains(local)) {
                walk.hits.push_back({graphic, object, walk.canvas, walk.world});
            }
        }
    }
    const RectMask* mask = nullptr;
    for (const RectMask* m : object->GetComponents<RectMask>()) {
        if (m->IsEnabled()) {
            mask = m;
            break;
        }
    }
    // Pushed only after the object's own graphics were tested, so a mask limits its descendants
    // and not its own object; the pop below restores the list for the siblings.
    if (mask) walk.masks.push_back(mask);
    for (size_t i = 0; i < object->GetChildCount(); ++i) Visit(object->GetChild(i), walk, blocks, false);
    if (mask) walk.masks.pop_back();
}

}  // namespace

std::vector<UiRaycastHit> UiRaycast::RaycastAll(Vec2 screenPoint) {
    const Camera* camera = Camera::Main();
    DrawList order;
    for (Canvas* canvas : Canvas::DrawnCanvases()) {
        // Without a main camera every distance is equal, leaving layer and order to decide.
        const float distance = camera ? canvas->GetCameraDistance(*camera) : 0.0f;
        order.Add({canvas, canvas->GetSortingLayerOrder(), canvas->GetSortingOrder(), distance});
    }
    order.Sort();
    std::vector<UiRaycastHit> out;
    const auto& entries = order.Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Walk walk;
        walk.canvas = static_cast<Canvas*>(it->drawable);
        walk.world = walk.canvas->ScreenToWorld(screenPoint);
        Object* root = walk.canvas->GetObject();
        // A canvas root may itself sit under canvas groups, which Visit would not see from here.
        const bool blocks = !root->GetParent() || CanvasGroup::BlocksRaycastsAt(root->GetParent());
        Visit(root, walk, blocks, true);
        out.insert(out.end(), walk.hits.rbegin(), walk.hits.rend());
    }
    return out;
}

bool UiRaycast::IsPointerOverUIObject(Vec2 screenPoint) { return !RaycastAll(screenPoint).empty(); }

bool UiRaycast::IsPointerOverUIObject() { return IsPointerOverUIObject(Input::PointerPosition().XY()); }

}  // namespace stage
