/*
 * Walks the resources folder recursively, parses the files ending in .asset.json and, for those of
 * type WordInfo, reports one error per language field that is absent, not a string or empty.
 * Findings go into the report alone; what follows from them is up to the caller.
 */
#include "game/episode/WordRules.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentReport.h"

namespace hog {

namespace {

// The word fields of a word asset, one per language the game ships.
constexpr const char* WORD_FIELDS[] = {"word_en", "word_ru", "word_es", "word_ja", "word_ko",
                                       "word_pt", "word_it", "word_ge", "word_cn", "word_fr"};

}  // namespace

void WordRules::Check(const std::filesystem::path& assetsFolder, stage::ContentReport& report) {
    namespace fs = std::filesystem;
    const fs::path root = assetsFolder / "resources";
    std::error_code ec;
    // The error code forms make a folder that cannot be opened end the walk instead of throwing.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (!it->is_regular_file(ec) || !path.string().ends_with(".asset.json")) continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Files that do not parse are the loader's to report.
        const nlohmann::json asset = nlohmann::json::parse(text.str(), nullptr, false);
        // A failed parse yields a discarded value, which is not an object, so it drops out here
        // before value() is reached, which throws on non-objects.
        if (!asset.is_object() || asset.value("type", "") != "WordInfo") continue;
        const std::string file = fs::relative(path, assetsFolder, ec).generic_string();
        for (const char* field : WORD_FIELDS) {
            const auto found = asset.find(field);
            // The order matters: get_ref throws on a value of another type, so the string test has
            // to come first.
            if (found == asset.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
                report.Error(file, std::string("/") + field, "the word is missing in this language");
            }
        }
    }
}

}  // namespace hog
