/*
 * Turns the bytes of a JSON manifest into a PackedManifest, or refuses all of it. Parse checks the
 * nesting depth, then the top-level fields, then the entries in order, and stops at the first
 * fault: the reason goes to error and the result is nullopt, so a caller never gets a half-filled
 * manifest. On success error is left untouched. Sizes and digests are only recorded here; no
 * archive data is read.
 */
#include "engine/assets/pack/PackedManifest.h"

#include "engine/assets/ResourcePath.h"

#include <nlohmann/json.hpp>

#include <set>

namespace stage {

namespace {

// Counted in bytes, as std::string counts: 256 passes, 257 is refused.
constexpr size_t MAX_NAME_LENGTH = 256;
// The manifest is three levels deep; anything deeper is not one, and is not worth parsing.
constexpr int MAX_DEPTH = 4;

// Also rewrites the text in place, A-F to a-f, so that it has the same form as Sha256::ToHex
// output. A false return can leave the text partly rewritten.
bool IsLowerHexDigest(std::string& text) {
    if (text.size() != 64) return false;
    for (char& c : text) {
        if (c >= 'A' && c <= 'F') c = char(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Puts the first key outside the list in unknown. Missing keys pass, so the caller must still test
// for each field it needs.
bool OnlyKeys(const nlohmann::json& object, std::initializer_list<const char*> keys, std::string& unknown) {
    for (const auto& item : object.items()) {
        bool known = false;
        for (const char* key : keys) known = known || item.key() == key;
        if (!known) {
            unknown = item.key();
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<PackedManifest> PackedManifest::Parse(std::span<const uint8_t> json, std::string& error) {
    try {
        bool tooDeep = false;
        const nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                        nlohmann::json&) {
            // The root opens at depth 0, the entries list at 1, an entry at 2, and an entry's
            // fields sit at 3. Returning false makes the parser drop values instead of storing
            // them.
            if (depth > MAX_DEPTH) tooDeep = true;
            return !tooDeep;
        };
        // The final false turns parse exceptions off: bad syntax yields a discarded value, tested
        // below.
        const nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), limitDepth, false);
        // Tested first, because dropped values can leave root discarded and the next check would
        // then give the wrong reason.
        if (tooDeep) {
            error = "manifest nests deeper than a manifest can";
            return std::nullopt;
        }
        if (root.is_discarded() || !root.is_object()) {
            error = "manifest is not a JSON object";
            return std::nullopt;
        }
        std::string unknown;
        if (!OnlyKeys(root, {"format", "name", "entries"}, unknown)) {
            error = "manifest has an unknown field \"" + unknown + "\"";
            return std::nullopt;
        }
        const auto format = root.find("format");
        // An integer 1 passes; 1.0 is a floating-point number in JSON terms here and is refused.
        if (format == root.end() || !format->is_number_integer() || format->get<int64_t>() != FORMAT) {
            error = "manifest format is not " + std::to_string(FORMAT);
            return std::nullopt;
        }
        const auto name = root.find("name");
        // The type test must come before get_ref, which throws when the value is not a string.
        if (name == root.end() || !name->is_string() || name->get_ref<const std::string&>().empty() ||
            name->get_ref<const std::string&>().size() > MAX_NAME_LENGTH) {
            error = "manifest name is missing or not a short string";
            return std::nullopt;
        }
        const auto entries = root.find("entries");
        if (entries == root.end() || !entries->is_array()) {
            error = "manifest has no entries list";
            return std::nullopt;
        }

        PackedManifest manifest;
        manifest._name = name->get<std::string>();
        std::set<std::string, std::less<>> seen;
        for (size_t i = 0; i < entries->size(); ++i) {
            const nlohmann::json& item = (*entries)[i];
            const std::string where = "manifest entry " + std::to_string(i);
            if (!item.is_object() || !OnlyKeys(item, {"path", "size", "sha256"}, unknown)) {
                error = where + " is not {path, size, sha256}";
                return std::nullopt;
            }
            const auto path = item.find("path");
            const auto size = item.find("size");
            const auto sha = item.find("sha256");
            // The unsigned test refuses -1 and 1.5, so the conversion to uint64_t below cannot
            // wrap or truncate.
            if (path == item.end() || !path->is_string() || size == item.end() || !size->is_number_unsigned() ||
                sha == item.end() || !sha->is_string()) {
                error = where + " lacks a path, a size or a digest of the right type";
                return std::nullopt;
            }
            Entry entry{path->get<std::string>(), size->get<uint64_t>(), sha->get<std::string>()};
            // The manifest may not list itself; that case shares the error text of a bad path.
            if (!IsSafeResourcePath(entry.path) || entry.path == FILE_NAME) {
                error = where + " has an unsafe path";
                return std::nullopt;
            }
            if (!IsLowerHexDigest(entry.sha256)) {
                error = where + " (" + entry.path + ") has a malformed sha256";
                return std::nullopt;
            }
            // Paths are compared byte for byte. The set keeps its own copy, so the entry can still
            // be moved afterwards.
            if (!seen.insert(entry.path).second) {
                error = "manifest lists " + entry.path + " twice";
                return std::nullopt;
            }
            manifest._entries.push_back(std::move(entry));
        }
        return manifest;
    } catch (const std::exception& e) {
        // Only reachable through a fault of ours above; a bad download still fails cleanly.
        error = std::string("manifest unreadable: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace stage
