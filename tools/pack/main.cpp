// Packs downloadable chapters and meta-game locations into the content server's files.
//   pack --out build/server/downloadable_files_v1 --resources assets/resources
//        [--resources build/generated/resources] (--source assets/downloadable/part_1_chapter_4 ... | --all assets/downloadable)
// Prints one line per file; exits 1 when any folder could not be packed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/pack/ChapterPacker.h"

namespace fs = std::filesystem;

namespace {

// Returns 2 so that main can end with `return Usage()`; a bad command line is thus told apart from
// exit code 1, a folder that failed to pack.
int Usage() {
    std::fprintf(stderr,
                 "usage: pack --out FOLDER [--resources ROOT]... (--source FOLDER... | --all FOLDER)\n"
                 "  --source  one downloadable folder, named as its server file (part_1_chapter_4, meta_game_2)\n"
                 "  --all     every folder under this one (none is fine)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    hog::tools::ChapterPacker::Request request;
    std::vector<fs::path> sources;
    std::vector<fs::path> alls;
    // Arguments are taken in pairs, option then value. Repeating --resources, --source or --all
    // adds to its list, while a second --out replaces the first. An option left without a value
    // ends in the usage text.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const fs::path value = argv[++i];
        if (arg == "--out") request.outFolder = value;
        else if (arg == "--resources") request.resourceRoots.push_back(value);
        else if (arg == "--source") sources.push_back(value);
        else if (arg == "--all") alls.push_back(value);
        else return Usage();
    }
    if (request.outFolder.empty() || (sources.empty() && alls.empty())) return Usage();

    std::error_code ec;
    for (const fs::path& all : alls) {
        if (!fs::exists(all, ec)) continue;  // no downloadable content yet
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(all, ec)) {
            if (e.is_directory() && !e.path().filename().string().starts_with(".")) found.push_back(e.path());
        }
        // Directory iteration has no defined order, so sorting keeps the packing order and the
        // printed lines the same from run to run. Folders given with --source come first, in
        // command-line order.
        std::sort(found.begin(), found.end());
        sources.insert(sources.end(), found.begin(), found.end());
    }
    fs::create_directories(request.outFolder, ec);
    // An --all folder that is missing or holds no folders counts as success, so a build without
    // downloadable content passes.
    if (sources.empty()) {
        std::printf("pack: no downloadable folders; %s stays empty\n", request.outFolder.string().c_str());
        return 0;
    }

    // The loader's diagnostics are gathered into each result; print them once, from there.
    stage::Log::SetSink([](std::string_view, std::string_view) {});
    int failures = 0;
    for (const fs::path& source : sources) {
        request.source = source;
        // The request is reused with only its source changed. A failed folder is counted and its
        // errors printed, and the loop goes on to the next one.
        const hog::tools::ChapterPacker::Result result = hog::tools::ChapterPacker::Pack(request);
        if (result.ok) {
            std::printf("pack: %s (%s): %zu entries, %ju bytes\n", result.output.string().c_str(),
                        result.names.objectName.c_str(), result.entries.size(),
                        std::uintmax_t(fs::file_size(result.output, ec)));
        } else {
            ++failures;
            for (const std::string& e : result.errors) std::fprintf(stderr, "pack: %s: %s\n", source.string().c_str(), e.c_str());
        }
    }
    stage::Log::SetSink(nullptr);
    // The count is reduced to 1 because an exit status commonly keeps only its low eight bits: 256
    // failures would read as 0.
    return failures ? 1 : 0;
}
