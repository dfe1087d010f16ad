#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ContentReport.h"

namespace stage {

// Loads every scene ("scenes/*.scene.json"), template and data asset ("resources/**/
// *.template.json", "*.asset.json") under an assets folder through the type registry and
// gathers every error and warning with its file and JSON pointer: unknown types and fields,
// wrong values, and every sprite, clip, font, template or data asset a file names that does
// not exist. The folders of downloadable chapters ("downloadable/<server name>/") are loaded
// the same way, each over the installed resources. Then the game's content rules:
// - every data asset and string table under "resources/languages/<code>/" exists in all ten
//   languages, and every string table holds exactly the English table's keys, none empty;
// - every character of every string is drawn by the game's fonts ("fonts/fonts" among the
//   resource roots, usually the pipeline's generated resources; skipped when there is none).
// Points the resource layer and the scene manager at that folder while it runs and clears
// the resource cache after.
class ContentCheck {
public:
    // The language folders every localized asset must exist in.
    static constexpr const char* LANGUAGES[] = {"en", "fr", "it", "es", "de", "ru", "pt", "ko", "ja", "zh"};

    struct Result {
        ContentReport report;
        int filesChecked = 0;
        // Whether the game's fonts were found, so that the characters could be checked.
        bool glyphsChecked = false;
        bool Ok() const { return !report.HasErrors() && report.Warnings().empty(); }
    };

    static Result Run(const std::filesystem::path& assetsFolder,
                      const std::vector<std::filesystem::path>& extraResourceRoots = {});
};

}  // namespace stage
