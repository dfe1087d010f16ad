/*
 * Walks the conversation assets in the English folder and writes the mismatches it finds to the
 * content report. Each master is checked against itself and the character assets first, then
 * against the file at the same relative path in the other languages. An error does not end the
 * walk, so the later checks have to cope with absent or mistyped fields, for which the JSON
 * helpers return empty results.
 */
#include "game/story/ConversationRules.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/ContentCheck.h"
#include "engine/assets/ContentReport.h"

namespace hog {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* SUFFIX = ".asset.json";

bool IsConversation(const json& asset) {
    if (!asset.is_object() || !asset.contains("type") || !asset["type"].is_string()) return false;
    const std::string type = asset["type"].get<std::string>();
    return type == "Conversation" || type == "ChoiceConversation";
}

// Parsing is told not to throw, so a malformed or unreadable file gives a discarded value, which
// IsConversation turns down because it is not an object.
json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// An entry that is not a string becomes an empty one instead of being dropped, which keeps
// positions aligned with the lines: ["a", 5, "b"] gives "a", "", "b".
std::vector<std::string> Strings(const json& asset, const char* field) {
    std::vector<std::string> out;
    if (!asset.contains(field) || !asset[field].is_array()) return out;
    for (const auto& v : asset[field]) out.push_back(v.is_string() ? v.get<std::string>() : std::string());
    return out;
}

// Elements of any type count; a field that is absent or not an array counts as 0.
size_t Count(const json& asset, const char* field) {
    return asset.contains(field) && asset[field].is_array() ? asset[field].size() : 0;
}

}  // namespace

void ConversationRules::Check(const fs::path& assetsFolder, stage::ContentReport& report) {
    const fs::path resources = assetsFolder / "resources";
    const fs::path masters = resources / "languages" / "en";
    if (!fs::is_directory(masters)) return;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(masters, ec); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path file = it->path();
        const std::string name = file.filename().string();
        // The length test comes first because the subtraction in compare would wrap around for a
        // name shorter than the suffix.
        if (!it->is_regular_file() || name.size() <= std::string(SUFFIX).size() ||
            name.compare(name.size() - std::string(SUFFIX).size(), std::string::npos, SUFFIX) != 0) {
            continue;
        }
        const json master = Read(file);
        if (!IsConversation(master)) continue;
        const std::string where = fs::relative(file, assetsFolder).generic_string();
        const std::vector<std::string> order = Strings(master, "order");
        const std::vector<std::string> characters = Strings(master, "characters");
        if (Count(master, "text") != order.size()) {
            report.Error(where, "/text", std::to_string(Count(master, "text")) + " lines of text for " +
                                             std::to_string(order.size()) + " speakers");
        }
        if (Count(master, "sides") != characters.size() || Count(master, "sprites") != characters.size()) {
            report.Error(where, "/characters", "every participant needs one side and one portrait");
        }
        const std::set<std::string> participants(characters.begin(), characters.end());
        // Both lists are merged into a set, so an unknown id is reported once however many lines
        // it speaks.
        std::set<std::string> known;
        for (const auto& id : characters) known.insert(id);
        for (const auto& id : order) known.insert(id);
        for (const auto& id : known) {
            if (!fs::is_regular_file(resources / "Characters" / (id + SUFFIX))) {
                report.Error(where, "/order", "speaker '" + id + "' is no known character (resources/Characters/" + id + ")");
            }
        }
        // This check goes line by line, so the reported path leads to the entry: a stranger on the
        // third line gives "/order/2".
        for (size_t i = 0; i < order.size(); ++i) {
            if (!participants.count(order[i])) {
                report.Error(where, "/order/" + std::to_string(i), "speaker '" + order[i] + "' is not a participant");
            }
        }
        // The path below the English folder is reused for the twins: en/a/x.asset.json is compared
        // with a/x.asset.json under each other language.
        const fs::path rest = fs::relative(file, masters);
        for (const char* language : stage::ContentCheck::LANGUAGES) {
            if (std::string(language) == "en") continue;
            const fs::path twinFile = resources / "languages" / language / rest;
            if (!fs::is_regular_file(twinFile)) continue;  // the language rule reports it
            const json twin = Read(twinFile);
            const std::string twinWhere = fs::relative(twinFile, assetsFolder).generic_string();
            if (!IsConversation(twin)) {
                report.Error(twinWhere, "/type", "the twin of a conversation must be a conversation");
                // Comparing the lines of something that is no conversation would only add
                // follow-on errors.
                continue;
            }
            if (Strings(twin, "order") != order) {
                report.Error(twinWhere, "/order", "the speakers differ from the English master's");
            }
            if (Count(twin, "text") != order.size()) {
                report.Error(twinWhere, "/text", std::to_string(Count(twin, "text")) + " lines where the English master has " +
                                                     std::to_string(order.size()));
            }
        }
    }
}

}  // namespace hog
