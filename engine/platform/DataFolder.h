#pragma once
#include <string>

namespace stage {

// The folder where the game keeps what must outlive a run: preferences, the download cache, the
// log, analytics events. $XDG_DATA_HOME/hog, else ~/.local/share/hog; the launcher (and every
// test) can point it elsewhere. Created on first use.
class DataFolder {
public:
    // The folder's path, without a trailing slash; created (with its parents) if absent.
    // A folder that cannot be created is logged; the path is still returned, and file
    // operations inside it then fail through their return values.
    static std::string Path();

    // Replaces the default location; an empty path goes back to the default.
    static void SetOverride(const std::string& path);

    // Where the folder would be from this environment, without the override and without
    // creating anything. Exposed so the rule can be tested.
    static std::string DefaultPath();
};

}  // namespace stage
