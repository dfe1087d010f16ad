#pragma once
#include <vector>

namespace stage {

class Camera;
class Drawable;

// The frame's drawables in drawing order: sorting layer, then order in layer, then distance from
// the camera (farthest first, so nearer things draw over them); equal keys keep hierarchy order.
// Drawables outside the camera's depth range are left out.
class DrawList {
public:
    struct Entry {
        Drawable* drawable = nullptr;
        int layer = 0;
        int order = 0;
        float distance = 0;
    };

    // Gathers every visible drawable of an active object, in hierarchy order, and sorts them.
    void Collect(const Camera& camera);
    // Sorts entries added by hand (tests, tools) the same way.
    void Add(const Entry& entry) { _entries.push_back(entry); }
    void Sort();
    void Clear() { _entries.clear(); }

    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
    std::vector<Drawable*> _found;
    std::vector<Entry> _scratch;
};

}  // namespace stage
