/*
 * Keeps one process-wide list of layer names in which a name's index is its place in the drawing
 * order. Declare and Reset swap the whole list and Add extends it; these changes raise the
 * version, which tells holders of a cached index to ask Order again. The state has no lock, so a
 * change must not overlap other calls.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace stage {

namespace {

struct LayerState {
    std::vector<std::string> names;
    std::set<std::string, std::less<>> reported;
    uint32_t version = 1;
};

std::vector<std::string> BuiltIn() { return {"Default", "canvas", "miniGame", "miniGameDragElement", "UI"}; }

// Allocated once and not deleted, so it can still be read while other statics are being destroyed.
LayerState& S() {
    static LayerState* state = new LayerState{BuiltIn(), {}, 1};
    return *state;
}

int Find(const std::vector<std::string>& names, std::string_view name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : int(it - names.begin());
}

}  // namespace

// Builds the new order aside, so the list returned by Names() may be passed back in. UI, canvas,
// UI gives Default 0, UI 1, canvas 2.
void SortingLayers::Declare(const std::vector<std::string>& names) {
    LayerState& s = S();
    std::vector<std::string> order;
    if (Find(names, DEFAULT) < 0) order.emplace_back(DEFAULT);
    for (const std::string& n : names) {
        if (n.empty() || Find(order, n) >= 0) continue;
        order.push_back(n);
    }
    s.names = std::move(order);
    // A name still unknown under the new list gets a fresh diagnostic.
    s.reported.clear();
    ++s.version;
}

void SortingLayers::Add(std::string_view name) {
    LayerState& s = S();
    if (name.empty() || Find(s.names, name) >= 0) return;
    s.names.emplace_back(name);
    ++s.version;
}

void SortingLayers::Reset() { Declare(BuiltIn()); }

int SortingLayers::Order(std::string_view name) {
    LayerState& s = S();
    const int found = Find(s.names, name);
    if (found >= 0) return found;
    if (s.reported.find(name) == s.reported.end()) {
        s.reported.emplace(name);
        Log::Write("RENDER", "unknown sorting layer \"" + std::string(name) + "\", drawn as Default");
    }
    // The starting list and Declare both include Default, so this finds an index, not -1.
    return Find(s.names, DEFAULT);
}

bool SortingLayers::Contains(std::string_view name) { return Find(S().names, name) >= 0; }

const std::vector<std::string>& SortingLayers::Names() { return S().names; }

uint32_t SortingLayers::Version() { return S().version; }

}  // namespace stage
