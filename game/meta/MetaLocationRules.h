#pragma once
#include <filesystem>

namespace stage {
class ContentReport;
}

namespace hog {

// The content rules of the meta locations, run by the content check over an assets folder: the
// installed location 1 and every packed location folder ("downloadable/meta_game_<n>") carry a
// tasks controller and a background scaler on their root, exactly as many tasks as the location
// registry counts, one completion effect per task and at least one task per cluster; every location
// but the last has exactly one unlock task, opening the next, and a content set with downloadable
// packages carries all six downloadable locations.
class MetaLocationRules {
public:
    // The number of location templates checked.
    static int Check(const std::filesystem::path& assetsFolder, stage::ContentReport& report);
};

}  // namespace hog
