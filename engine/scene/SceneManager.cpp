/*
 * Finds scene files by name, builds their objects and hands them to the world, in one call or
 * spread over frames. Both ways read through ReadSceneFile; the direct one builds everything at
 * once, while the asynchronous one registers two frame hooks that step a SceneLoad and then finish
 * it. They share one set of settings: an asynchronous load takes its roots per frame when it is
 * started, but the folder only when its first step reads the file.
 */
#include "engine/scene/SceneManager.h"

#include "engine/assets/ContentLoader.h"
#include "engine/assets/ResourcePath.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/FolderProvider.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneLoad.h"

namespace stage {

namespace {

struct State {
    std::filesystem::path folder = "assets/scenes";
    int rootsPerFrame = 4;
};

// Created on first use and never freed, so it also works during static initialisation and at exit.
State& S() {
    static State* state = new State;
    return *state;
}

}  // namespace

void SceneManager::SetScenesFolder(std::filesystem::path folder) { S().folder = std::move(folder); }

std::filesystem::path SceneManager::ScenesFolder() { return S().folder; }

// At least 1, because with 0 an asynchronous load would build nothing each frame and never end.
void SceneManager::SetRootsPerFrame(int roots) { S().rootsPerFrame = roots < 1 ? 1 : roots; }

std::optional<std::string> SceneManager::ReadSceneFile(std::string_view name, std::string& filePath,
                                                       ContentReport& report) {
    const std::string fileName = std::string(name) + FILE_SUFFIX;
    // Set before the name is checked, so that the errors below have a path to report.
    filePath = (S().folder / fileName).string();
    // A scene lies directly in the folder, so a name such as "a/b" is refused even where it would
    // be a valid resource path.
    if (name.find('/') != std::string_view::npos || !IsSafeResourcePath(name)) {
        report.Error(filePath, "", "'" + std::string(name) + "' is not a scene name");
        return std::nullopt;
    }
    const FolderProvider folder(S().folder);
    std::optional<std::vector<uint8_t>> bytes = folder.ReadBytes(fileName);
    if (!bytes) {
        // Tried only when the exact spelling is missing. The path then takes the spelling found,
        // so later messages name the real file: asking for "menu" may report "Menu.scene.json".
        if (std::optional<std::string> found = folder.FindIgnoringCase(fileName)) {
            filePath = (S().folder / *found).string();
            bytes = folder.ReadBytes(*found);
        }
    }
    if (!bytes) {
        report.Error(filePath, "", "no scene named '" + std::string(name) + "'");
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<std::unique_ptr<Object>>> SceneManager::BuildScene(std::string_view name,
                                                                              ContentReport& report) {
    std::string filePath;
    std::optional<std::string> text = ReadSceneFile(name, filePath, report);
    if (!text) return std::nullopt;
    return ContentLoader::LoadSceneRoots(filePath, *text, report);
}

bool SceneManager::LoadScene(std::string_view name) {
    ContentReport report;
    std::optional<std::vector<std::unique_ptr<Object>>> roots = BuildScene(name, report);
    // Logged on success too, so that warnings are seen.
    report.Log();
    if (!roots) {
        Log::Write("CONTENT", "scene '" + std::string(name) + "' was not loaded; the current scene stays");
        return false;
    }
    // Within a frame the objects of the current scene may still be running, the caller among them,
    // so the replacement is queued.
    if (FrameLoop::InFrame()) {
        World::QueueSceneReplace(std::string(name), std::move(*roots));
    } else {
        World::ReplaceSceneNow(std::string(name), std::move(*roots));
    }
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    // The constructor is private and open to this class as a friend; make_shared could not reach
    // it.
    std::shared_ptr<SceneLoad> load(new SceneLoad(std::string(name), S().rootsPerFrame));
    // The hooks own the load while it runs; each removes itself once the load is done.
    auto ids = std::make_shared<std::pair<int, int>>(0, 0);
    // The ids are shared through a pointer because each hook is created before AddHook returns its
    // id, and the cleanup hook needs both.
    ids->first = FrameLoop::AddHook(FramePhase::PLATFORM_EVENTS, [load, ids] {
        load->Step();
        // Only a failed step is done at this point; a successful last step is merely queued and
        // waits for the cleanup hook.
        if (load->IsDone()) FrameLoop::RemoveHook(ids->first);
    });
    ids->second = FrameLoop::AddHook(FramePhase::CLEANUP, [load, ids] {
        if (load->_queued && !load->IsDone()) load->Activated();
        if (load->IsDone()) {
            FrameLoop::RemoveHook(ids->first);
            FrameLoop::RemoveHook(ids->second);
        }
    });
    return load;
}

}  // namespace stage
