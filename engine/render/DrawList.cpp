#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"

namespace stage {

ViewBox ViewBox::Of(const Camera& camera) {
    const Transform& t = camera.GetTransform();
    ViewBox box;
    const Vec3 eye = t.GetPosition();
    box.eye = eye.XY();
    box.eyeZ = eye.z;
    box.halfWidth = camera.GetHalfWidth();
    box.halfHeight = camera.GetOrthographicSize();
    box.turned = t.GetRotation() != 0;
    box.viewReach = std::hypot(box.halfWidth, box.halfHeight);
    return box;
}

bool Drawable::Gather(const Camera& camera, const ViewBox& view, float& distance, DrawCircle& circle) const {
    (void)circle;
    if (!IsVisible()) return false;
    distance = GetCameraDistance(camera);
    return camera.IsDepthVisible(distance) && !IsBesideView(view);
}

void DrawList::Collect(const Camera& camera) {
    // A steady world keeps the same drawables: walking it with a type test each frame costs more
    // than all the rest of gathering.
    if (_foundStructure != World::StructureVersion() || _foundLives != Drawable::LifeVersion()) {
        World::FindObjectsOfType(_found);
        _foundStructure = World::StructureVersion();
        _foundLives = Drawable::LifeVersion();
        _kept.assign(_found.size(), Kept{});
    }
    const ViewBox view = ViewBox::Of(camera);
    // All three counts only grow, so their sum changes whenever one does.
    const uint64_t stamp = Transform::Changes() + World::StructureVersion() + Drawable::ShapeVersion();
    _gathered.clear();
    for (size_t i = 0; i < _found.size(); ++i) {
        // Still beside the view where it was: not even looked at (a room wider than the screen).
        Kept& kept = _kept[i];
        if (kept.stamp == stamp && view.Outside(kept.centre, kept.radius)) continue;
        Drawable* d = _found[i];
        float distance = 0;
        DrawCircle circle;
        const bool drawn = d->Gather(camera, view, distance, circle);
        kept = circle.known ? Kept{stamp, circle.centre, circle.radius} : Kept{};
        if (!drawn) continue;
        _gathered.push_back({d, d->GetSortingLayerOrder(), d->GetSortingOrder(), distance});
    }
    // The same drawables with the same keys as last frame sort the same way.
    if (_gathered == _previous && _entries.size() == _previous.size()) return;
    _entries.assign(_gathered.begin(), _gathered.end());
    Sort();
    _previous.swap(_gathered);
}

void DrawList::Sort() {
    const auto before = [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.distance > b.distance;
    };
    // A steady frame gathers the same order again: most frames need no sorting at all.
    if (std::is_sorted(_entries.begin(), _entries.end(), before)) return;
    // A stable merge through a buffer kept between frames (the library's stable sort takes a new
    // one every call).
    const size_t n = _entries.size();
    _scratch.resize(n);
    std::vector<Entry>* from = &_entries;
    std::vector<Entry>* to = &_scratch;
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::merge((*from).begin() + long(lo), (*from).begin() + long(mid), (*from).begin() + long(mid),
                       (*from).begin() + long(hi), (*to).begin() + long(lo), before);
        }
        std::swap(from, to);
    }
    if (from != &_entries) _entries.swap(_scratch);
}

}  // namespace stage
