#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace stage {

class Object;
class ContentReport;
class SceneLoad;

// Scenes by name from "<scenes folder>/<Name>.scene.json" ({"roots": [objects]}, the object
// format of templates). A scene that has content errors does not load: the errors are logged
// under "CONTENT" and the current scene stays.
class SceneManager {
public:
    static constexpr const char* FILE_SUFFIX = ".scene.json";

    // Default "assets/scenes", relative to the working folder.
    static void SetScenesFolder(std::filesystem::path folder);
    static std::filesystem::path ScenesFolder();

    // Builds the scene now and replaces the current one at the end of this frame (at once
    // when called between frames). False when it cannot be loaded.
    static bool LoadScene(std::string_view name);
    // Starts an asynchronous load; routines `co_await` it or poll Progress and IsDone.
    static std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    // How many roots an asynchronous load builds per frame (default 4).
    static void SetRootsPerFrame(int roots);

    static const std::string& CurrentSceneName() { return World::SceneName(); }
    // Called with the scene's name after its objects were created and enabled, before Start.
    static int AddSceneLoadedListener(World::SceneLoadedListener listener) {
        return World::AddSceneLoadedListener(std::move(listener));
    }
    static void RemoveSceneLoadedListener(int id) { World::RemoveSceneLoadedListener(id); }

    // The scene's roots, detached, replacing nothing (the content check, tools, tests).
    static std::optional<std::vector<std::unique_ptr<Object>>> BuildScene(std::string_view name,
                                                                          ContentReport& report);
    // The scene file's text and its path as found (exact spelling, then ignoring case).
    static std::optional<std::string> ReadSceneFile(std::string_view name, std::string& filePath,
                                                    ContentReport& report);
};

}  // namespace stage
