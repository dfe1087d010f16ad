#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace stage {

class Camera;
class Drawable;

// The frame's drawables in drawing order: sorting layer, then order in layer, then distance from
// the camera (farthest first, so nearer things draw over them); equal keys keep hierarchy order.
// Drawables outside the camera's depth range or wholly beside its view are left out. The
// drawables of the world are found again only when its structure changes, and the order is
// sorted again only when what a frame gathers differs from the frame before.
class DrawList {
public:
    struct Entry {
        Drawable* drawable = nullptr;
        int layer = 0;
        int order = 0;
        float distance = 0;

        bool operator==(const Entry&) const = default;
    };

    // Gathers every visible drawable of an active object, in hierarchy order, and sorts them.
    void Collect(const Camera& camera);
    // Sorts entries added by hand (tests, tools) the same way.
    void Add(const Entry& entry) {
        _entries.push_back(entry);
        _previous.clear();
    }
    void Sort();
    void Clear() {
        _entries.clear();
        _previous.clear();
    }

    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
    std::vector<Drawable*> _found;  // every drawable active in the world, hierarchy order
    uint64_t _foundStructure = 0;   // the world's structure version _found was made at
    uint64_t _foundLives = UINT64_MAX;
    // Per drawable of _found: the circle that held it when it was last asked, and the stamp of
    // transforms, structure and shapes it was asked at.
    struct Kept {
        uint64_t stamp = UINT64_MAX;
        Vec2 centre;
        float radius = 0;
    };
    std::vector<Kept> _kept;
    std::vector<Entry> _gathered;   // this frame's, hierarchy order
    std::vector<Entry> _previous;   // the last frame's, hierarchy order (_entries is it sorted)
    std::vector<Entry> _scratch;
};

}  // namespace stage
