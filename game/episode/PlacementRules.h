#pragma once
#include <filesystem>
#include <vector>

namespace stage {
class ContentReport;
}

namespace hog {

// The content check's rules for chapter scenes, so that an episode reads as a hidden-object
// room: every findable object rests on a surface of its drawing's surface map
// ("art/backgrounds/<drawing>.surfaces.json"), no findable word is painted into the drawing,
// some placements of different groups overlap and some are partly hidden by foreground pieces
// (never mostly), and every findable object is at least 44 pixels on its shorter side at
// 1280x720 at full zoom-out, or its collider is padded to that. Reads the chapter templates
// under "resources/**/ChapterTemplates/" and the downloadable chapters, the word assets and the
// atlas frame tables of the resource roots ("atlases/full").
class PlacementRules {
public:
    static constexpr float MIN_PIXELS = 44;
    static constexpr float REST_TOLERANCE = 0.08f;
    static constexpr float MAX_COVER = 0.6f;
    static constexpr int MIN_COVERED = 3;
    static constexpr int MIN_OVERLAPS = 2;

    // Returns the number of chapter templates checked.
    static int Check(const std::filesystem::path& assetsFolder, const std::vector<std::filesystem::path>& resourceRoots,
                     stage::ContentReport& report);
};

}  // namespace hog
