#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hog::tools {

// Builds one downloadable file of the content server from a source folder laid out like
// assets/resources: a zip archive whose manifest.json lists every entry with its size and
// SHA-256, in the form the game's packed-file reader accepts. The folder's name is the server
// file name ("part_1_chapter_4", "meta_game_2") and fixes the template the folder must hold at
// its top ("Chapter_4.template.json", "2.template.json"). An optional "pack.json" in the folder
// names conversation folders whose voice sets go into the file too:
//   {"voices": ["languages/en/Conversations/Part_1/4"],
//    "pictures": ["Part1/Downloadable/street_dusk_0"]}
// and generated pictures (PNG, by resource path) found in the resource roots.
// Output is byte for byte repeatable: entries sorted, fixed timestamps, fixed compression.
class ChapterPacker {
public:
    static constexpr const char* SETTINGS_FILE = "pack.json";
    // Written by the voice step into the generated resources.
    static constexpr const char* VOICE_INDEX = "sounds/voices/index.json";

    struct Names {
        std::string serverName;  // "part_1_chapter_4"
        std::string objectName;  // "Chapter_4"
    };
    // The names a source folder stands for; nothing when the folder name is no server file
    // name, or names content that is part of the installed game (why in *error).
    static std::optional<Names> NamesOf(const std::string& folderName, std::string* error = nullptr);

    struct Request {
        std::filesystem::path source;     // assets/downloadable/<server name>
        std::filesystem::path outFolder;  // build/server/downloadable_files_v1
        // Searched after the source folder when checking references and fetching voices:
        // assets/resources, the generated resources.
        std::vector<std::filesystem::path> resourceRoots;
    };

    struct Result {
        bool ok = false;
        Names names;
        std::filesystem::path output;
        std::vector<std::string> entries;  // sorted, without the manifest
        std::vector<std::string> errors;
    };

    // Checks the source with the content loader, writes the file (replacing an older one only
    // once the new one is complete) and opens it again with the packed-file reader, comparing
    // every entry with what was packed. Nothing is written when a check fails.
    static Result Pack(const Request& request);
};

}  // namespace hog::tools
