#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"

namespace stage {

void DrawList::Collect(const Camera& camera) {
    _entries.clear();
    World::FindObjectsOfType(_found);
    for (Drawable* d : _found) {
        if (!d->IsVisible()) continue;
        const float distance = d->GetCameraDistance(camera);
        if (!camera.IsDepthVisible(distance)) continue;
        _entries.push_back({d, d->GetSortingLayerOrder(), d->GetSortingOrder(), distance});
    }
    Sort();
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
