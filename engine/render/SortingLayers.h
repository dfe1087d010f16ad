#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

// The named sorting layers in their drawing order (earlier names draw first). The engine starts
// with the layers the game's code names; content declares the full list, which may add others.
// A name nobody declared sorts as "Default", with one diagnostic line per name.
class SortingLayers {
public:
    static constexpr const char* DEFAULT = "Default";

    // Replaces the order. "Default" is put first when the list leaves it out; repeats are dropped.
    static void Declare(const std::vector<std::string>& names);
    // Appends a layer after the others unless it is already declared.
    static void Add(std::string_view name);
    // Back to the built-in list ("Default", "canvas", "miniGame", "miniGameDragElement", "UI").
    static void Reset();

    // Position of the layer in the drawing order; unknown names give Default's position.
    static int Order(std::string_view name);
    static bool Contains(std::string_view name);
    static const std::vector<std::string>& Names();
    // Changes whenever the order changes, so renderers can cache their layer's position.
    static uint32_t Version();
};

}  // namespace stage
