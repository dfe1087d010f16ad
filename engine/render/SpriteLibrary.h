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

    static std::shared_ptr<Sprite> Find(const std::string& path);
    static bool Exists(const std::string& path);
    // Every frame name of the current set (tools and checks).
    static std::vector<std::string> FrameNames();
    // Forgets the index and loaded pages (after new resources were mounted, or in tests).
    static void Reset();
};

}  // namespace stage
