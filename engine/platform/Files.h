#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace stage {

// Whole-file helpers for the data folder. Nothing here throws: every failure is a return value
// and a "FILES" diagnostic line naming the path and the system's reason.
class Files {
public:
    // A file or a folder exists at the path.
    static bool Exists(const std::string& path);
    static bool IsFolder(const std::string& path);

    // Creates the folder and its missing parents; true when the folder exists afterwards.
    static bool CreateFolder(const std::string& path);

    // The file's whole content; nothing when it cannot be read (absent, a folder, no access).
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);

    // Replaces the file's content all at once: the bytes go to a temporary file in the same
    // folder, are flushed to the disk, and the temporary file is renamed over the target. A run
    // killed midway leaves either the old file or the new one, never a part. The folder must
    // exist. On failure the target is untouched and the temporary file removed.
    static bool WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);

    // Removes a file; true when no file is left at the path (also when there was none).
    static bool Delete(const std::string& path);
};

}  // namespace stage
