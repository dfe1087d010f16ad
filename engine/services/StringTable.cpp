/*
 * Parses flat JSON objects into lookup tables and registers that parser with Resources during
 * static initialisation. Loading by path goes through Resources, which hands the file's bytes back
 * to Parse. A table is filled there once and given out as const.
 */
#include "engine/services/StringTable.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace stage {

namespace {

// Tables are a kind of resource, cached and released with the others.
[[maybe_unused]] const bool sRegistered = [] {
    Resources::RegisterKind(typeid(StringTable), StringTable::FILE_SUFFIX,
                            [](const std::vector<uint8_t>& bytes, const std::string& path) -> std::shared_ptr<void> {
                                std::string why;
                                auto table = StringTable::Parse(
                                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why);
                                if (!table) Log::Write("LOCALE", "string table '" + path + "' " + why);
                                // The loader's result type is a pointer to non-const void, so the
                                // const has to be cast away; a null table stays null.
                                return std::const_pointer_cast<StringTable>(table);
                            });
    return true;
}();

}  // namespace

std::shared_ptr<const StringTable> StringTable::Parse(std::string_view json, std::string* why) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        if (why) *why = "is not a JSON object of texts";
        return nullptr;
    }
    auto table = std::make_shared<StringTable>();
    for (const auto& [key, value] : doc.items()) {
        // One value that is not a string rejects the whole table, so a partly filled one is never
        // returned.
        if (!value.is_string()) {
            if (why) *why = "'" + key + "' is not a text";
            return nullptr;
        }
        table->_entries[key] = value.get<std::string>();
    }
    return table;
}

std::shared_ptr<const StringTable> StringTable::Load(std::string_view path) { return Resources::Load<StringTable>(path); }

const std::string* StringTable::Find(std::string_view key) const {
    auto it = _entries.find(key);
    // The pointer leads into the map, so it is valid only while the table lives.
    return it == _entries.end() ? nullptr : &it->second;
}

}  // namespace stage
