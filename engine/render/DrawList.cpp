#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"

namespace stage {

void DrawList::Collect(const Camera& camera) {
    _entries.clear();
    for (Drawable* d : World::FindObjectsOfType<Drawable>()) {
        if (!d->IsVisible()) continue;
        const float distance = d->GetCameraDistance(camera);
        if (!camera.IsDepthVisible(distance)) continue;
        _entries.push_back({d, d->GetSortingLayerOrder(), d->GetSortingOrder(), distance});
    }
    Sort();
}

void DrawList::Sort() {
    std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.distance > b.distance;
    });
}

}  // namespace stage
