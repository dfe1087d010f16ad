#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

class Object;
class DataAsset;
class ContentReport;

// Reads the content format: object trees (templates), scenes (a list of roots) and data assets,
// from JSON text. `file` names the source in every error. On any error the result is empty and
// the report says why (file, JSON pointer, reason); nothing throws. Callers log the report
// and treat the asset as missing.
class ContentLoader {
public:
    // A template file: one object entry at the top. Detached; null on errors.
    static std::unique_ptr<Object> LoadObjectTree(const std::string& file, std::string_view text,
                                                  ContentReport& report);
    // A scene file: {"roots": [object entries]}. Detached roots; nothing on errors.
    static std::optional<std::vector<std::unique_ptr<Object>>> LoadSceneRoots(const std::string& file,
                                                                              std::string_view text,
                                                                              ContentReport& report);
    // A data asset file: {"type": "...", fields...}; null on errors.
    static std::shared_ptr<DataAsset> LoadDataAsset(const std::string& file, std::string_view text,
                                                    ContentReport& report, const std::string& resourcePath,
                                                    const std::string& name);
};

}  // namespace stage
