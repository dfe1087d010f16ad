#include "engine/assets/ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneManager.h"

namespace stage {

namespace {

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder, std::string_view suffix,
                                              bool recursive) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return out;
    auto add = [&](const std::filesystem::directory_entry& e) {
        if (e.is_regular_file() && EndsWith(e.path().filename().string(), suffix)) out.push_back(e.path());
    };
    if (recursive) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) add(e);
    } else {
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) add(e);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ContentCheck::Result ContentCheck::Run(const std::filesystem::path& assetsFolder,
                                       const std::vector<std::filesystem::path>& extraResourceRoots) {
    Result result;
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsFolder, ec)) {
        result.report.Error(assetsFolder.string(), "", "no such assets folder");
        return result;
    }
    const std::filesystem::path resources = assetsFolder / "resources";
    const std::filesystem::path scenes = assetsFolder / "scenes";
    const auto oldRoots = Resources::Roots();
    const auto oldScenes = SceneManager::ScenesFolder();
    std::vector<std::filesystem::path> roots{resources};
    roots.insert(roots.end(), extraResourceRoots.begin(), extraResourceRoots.end());
    Resources::SetRoots(roots);
    Resources::ReleaseAll();
    SceneManager::SetScenesFolder(scenes);

    for (const auto& file : FilesUnder(scenes, SceneManager::FILE_SUFFIX, false)) {
        ++result.filesChecked;
        ContentLoader::LoadSceneRoots(file.string(), ReadText(file), result.report);
    }
    for (const auto& file : FilesUnder(resources, Template::FILE_SUFFIX, true)) {
        ++result.filesChecked;
        ContentLoader::LoadObjectTree(file.string(), ReadText(file), result.report);
    }
    for (const auto& file : FilesUnder(resources, DataAsset::FILE_SUFFIX, true)) {
        ++result.filesChecked;
        std::string relative = std::filesystem::relative(file, resources).generic_string();
        relative.resize(relative.size() - std::string_view(DataAsset::FILE_SUFFIX).size());
        ContentLoader::LoadDataAsset(file.string(), ReadText(file), result.report, relative,
                                     relative.substr(relative.rfind('/') + 1));
    }

    Resources::ReleaseAll();
    Resources::SetRoots(oldRoots);
    SceneManager::SetScenesFolder(oldScenes);
    return result;
}

}  // namespace stage
