#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace stage {

// One language's interface texts: a flat JSON object of key → text kept as
// "<path>.strings.json" among the resources (one file per language under
// "languages/<code>/"). The content check holds every language's file to the English keys.
class StringTable {
public:
    static constexpr const char* FILE_SUFFIX = ".strings.json";

    // The table at the resource path (without the suffix), cached like other resources; null
    // (logged) when it is missing or is not an object of texts.
    static std::shared_ptr<const StringTable> Load(std::string_view path);
    // Parses a table's text; null when it is not an object whose values are all texts.
    static std::shared_ptr<const StringTable> Parse(std::string_view json, std::string* why = nullptr);

    // The text of the key, or null.
    const std::string* Find(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& Entries() const { return _entries; }

private:
    std::map<std::string, std::string, std::less<>> _entries;
};

}  // namespace stage
