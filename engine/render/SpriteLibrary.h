#pragma once
#include <memory>
#include <string>
#include <vector>

namespace stage {

class Sprite;

// Finds sprites by resource path for content and code: a PNG file at that path (a whole picture)
// or a frame of the pipeline's atlases named by it ("old_key", "button_green",
// "detective_office_0"). Atlas pages load on first use of one of their frames, so a scene pays
// only for the pages it shows. Low-memory devices use the half-resolution set.
class SpriteLibrary {
public:
    enum class Set { FULL, HALF };
    static void UseSet(Set set);
    static Set CurrentSet();
    // Lines of the screen each set is drawn for: the full set at 1080, the half set at 540.
    static int LinesOf(Set set);
    // The smallest set with at least the screen's lines (the view's height fixes the pixels a
    // world unit takes), whose pages are installed; the full set when none is.
    static Set SetForScreen(int screenHeight);

    static std::shared_ptr<Sprite> Find(const std::string& path);
    static bool Exists(const std::string& path);
    // Every frame name of the current set (tools and checks).
    static std::vector<std::string> FrameNames();
    // Forgets the index and loaded pages (after new resources were mounted, or in tests).
    static void Reset();
};

}  // namespace stage
