/*
 * Walks the package assets under resources/Packages and reports an error for each resource that a
 * package's type and chapter count call for but the disk lacks. Check reads a package's JSON,
 * derives its first and last chapter from the type, then probes paths joined from the package's
 * own path parts. The helpers turn unreadable files and mistyped fields into null values, empty
 * strings or fallbacks, so Check tests for those instead of catching exceptions.
 */
#include "game/flow/PackageContentRules.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentReport.h"

namespace hog {

namespace {

constexpr const char* LANGUAGES[] = {"en", "fr", "it", "es", "de", "ru", "pt", "ko", "ja", "zh"};

nlohmann::json Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nlohmann::json();
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off: malformed text yields a discarded value, which
    // fails is_object() just as the null value for an unopened file does.
    return nlohmann::json::parse(text.str(), nullptr, false);
}

std::string Text(const nlohmann::json& asset, const char* field) {
    const auto found = asset.find(field);
    return found != asset.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A missing field, a string such as "12" or a fraction such as 3.5 gives the fallback.
int Number(const nlohmann::json& asset, const char* field, int fallback) {
    const auto found = asset.find(field);
    return found != asset.end() && found->is_number_integer() ? found->get<int>() : fallback;
}

}  // namespace

void PackageContentRules::Check(const std::filesystem::path& assetsFolder, stage::ContentReport& report) {
    namespace fs = std::filesystem;
    const fs::path resources = assetsFolder / "resources";
    std::error_code ec;
    // The body reuses ec for its own probes, but increment sets it again before the condition
    // reads it, so a failed probe doesn't end the walk. A missing folder sets it at once and
    // nothing is checked.
    for (fs::directory_iterator it(resources / "Packages", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (!path.string().ends_with(".asset.json")) continue;
        const nlohmann::json package = Read(path);
        if (!package.is_object() || Text(package, "type") != "PackageInfo") continue;
        const std::string file = fs::relative(path, assetsFolder, ec).generic_string();
        const std::string type = Text(package, "_packType");
        const int total = Number(package, "_totalChaptersCount", 0);
        const std::string infoPath = Text(package, "_chapterInfoPath");
        // Both ends are inclusive. With a total of 6, the default range is 0 to 5 and cases run 1
        // to 6; part two with a default reached chapter of 4 runs 4 to 5. A total of 0 leaves the
        // default range empty, as last is then -1.
        int first = 0;
        int last = total - 1;
        if (type == "PART_2") first = Number(package, "_reachedChapterDefValue", 1);
        if (type == "CASES") {
            first = 1;
            last = total;
        }
        if (type == "CHRISTMAS") first = last = 1;
        for (int chapter = first; chapter <= last; ++chapter) {
            // No separator is added after the language code, so any slash there must come from the
            // authored path part.
            const std::string tail = infoPath + std::to_string(chapter) + ".asset.json";
            if (!fs::is_regular_file(resources / ("languages/en" + tail), ec)) {
                report.Error(file, "/_totalChaptersCount",
                             "chapter " + std::to_string(chapter) + " has no English chapter data at languages/en" + tail);
                // Skips the case checks too, so a chapter without English data gives one error.
                continue;
            }
            if (type != "CASES") continue;
            for (const char* language : LANGUAGES) {
                const fs::path twin = resources / (std::string("languages/") + language + tail);
                const nlohmann::json info = Read(twin);
                if (!info.is_object()) continue;  // a missing twin is the language rule's to report
                const std::string twinFile = fs::relative(twin, assetsFolder, ec).generic_string();
                for (const char* field : {"chapterImage", "_characterSprite"}) {
                    if (Text(info, field).empty()) report.Error(twinFile, std::string("/") + field, "case data needs its picture in every language");
                }
                const auto numbers = info.find("_chapterNumbers");
                if (numbers == info.end() || !numbers->is_array() || numbers->size() != size_t(CASE_SCENES)) {
                    report.Error(twinFile, "/_chapterNumbers", "case data names the scene of each of its five episodes");
                }
            }
            // With a total of 3, cases 1 and 2 need the file and case 3 doesn't, as nothing
            // follows it.
            if (chapter < total) {
                const std::string menu = "languages/en" + Text(package, "_menuConversationsInfoPath") + std::to_string(chapter) +
                                         "_episode_5.asset.json";
                if (!fs::is_regular_file(resources / menu, ec)) {
                    report.Error(file, "/_menuConversationsInfoPath",
                                 "case " + std::to_string(chapter) + " has no menu conversation at " + menu +
                                     "; the next case would never open");
                }
            }
        }
    }
}

}  // namespace hog
