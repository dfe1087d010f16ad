#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace stage {
class ContentReport;
}

namespace hog {

// A content rule of the boiler-rocks minigame, run by the content check: the badge is won as soon
// as no rock lies over it, so every template with a `MetalBadge` must start with at least one
// rock of its `_rocksParent` over the badge's collider (boxes as authored, relative to the
// template's root).
class BoilerRules {
public:
    static void Check(const std::filesystem::path& assetsFolder, stage::ContentReport& report);
    // One template's problems (file names the template in the report).
    static void CheckTemplate(const nlohmann::json& root, const std::string& file, stage::ContentReport& report);
};

}  // namespace hog
