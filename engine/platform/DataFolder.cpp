/*
 * Works out where the game's data lives and creates that folder when asked for it. A non-empty
 * override wins; otherwise the environment is read afresh on each call, then the user database,
 * and last a relative folder. The override is the only shared state, guarded by a mutex.
 */
#include "engine/platform/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace stage {

namespace {

std::mutex sMutex;
std::string sOverride;

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // No usable HOME (a service account, a stripped environment): ask the user database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero return alone is not enough: a user with no entry also gives zero, with found left
    // null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::string DataFolder::DefaultPath() {
    // Relative values are ignored, as the base-directory convention asks.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // With "/data/" the result is "/data/hog".
    if (xdg && xdg[0] == '/') return StripTrailingSlashes(xdg) + "/hog";
    const std::string home = HomeFolder();
    if (!home.empty()) return StripTrailingSlashes(home) + "/.local/share/hog";
    // Relative, so it lands in the current working directory.
    return "hog-data";
}

std::string DataFolder::Path() {
    std::string path;
    {
        // Held only for the copy, so disk work and logging happen outside the lock.
        std::lock_guard lock(sMutex);
        path = sOverride;
    }
    if (path.empty()) path = DefaultPath();
    if (!Files::IsFolder(path) && !Files::CreateFolder(path)) {
        Log::Write("PLATFORM", "The data folder " + path + " could not be created");
    }
    return path;
}

void DataFolder::SetOverride(const std::string& path) {
    std::lock_guard lock(sMutex);
    sOverride = path.empty() ? std::string() : StripTrailingSlashes(path);
}

}  // namespace stage
