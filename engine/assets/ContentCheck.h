#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ContentReport.h"

namespace stage {

// Loads every scene ("scenes/*.scene.json"), template and data asset ("resources/**/
// *.template.json", "*.asset.json") under an assets folder through the type registry and
// gathers every error and warning with its file and JSON pointer. Points the resource layer
// and the scene manager at that folder while it runs and clears the resource cache after.
class ContentCheck {
public:
    struct Result {
        ContentReport report;
        int filesChecked = 0;
        bool Ok() const { return !report.HasErrors() && report.Warnings().empty(); }
    };

    static Result Run(const std::filesystem::path& assetsFolder,
                      const std::vector<std::filesystem::path>& extraResourceRoots = {});
};

}  // namespace stage
