/*
 * Builds fonts from JSON lists of face files and registers that builder with Resources during
 * static initialisation. LoadFont reads a list and gets each face through a shared map keyed by
 * folder and file name, so fonts naming the same file share one FontFace and its opened sizes.
 * Reset empties only that map; a face lives on while a font holds it.
 */
#include "engine/text/FontLibrary.h"

#include <nlohmann/json.hpp>

#include <map>
#include <typeindex>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/text/Font.h"

namespace stage {

namespace {

std::map<std::string, std::shared_ptr<FontFace>>& Faces() {
    // Never deleted, so destruction of statics at exit cannot take the map from code still using
    // it.
    static auto* faces = new std::map<std::string, std::shared_ptr<FontFace>>;
    return *faces;
}

std::shared_ptr<FontFace> Face(const std::string& folder, const std::string& file) {
    const std::string key = folder + file;
    auto& faces = Faces();
    if (auto it = faces.find(key); it != faces.end()) return it->second;
    const size_t dot = file.rfind('.');
    std::shared_ptr<FontFace> face;
    if (dot != std::string::npos) {
        std::string why;
        // ReadFile takes the suffix apart from the path: "latin.ttf" is passed as "latin" and
        // ".ttf".
        if (auto bytes = Resources::ReadFile(folder + file.substr(0, dot), file.substr(dot), &why)) {
            face = FontFace::FromBytes(key, std::move(bytes->bytes));
        } else {
            Log::Write("TEXT", "font face '" + key + "' " + why);
        }
    }
    // Failures are stored as null too, so a missing file is not read again until Reset.
    faces[key] = face;
    return face;
}

std::shared_ptr<void> LoadFont(const std::string& path) {
    std::string why;
    auto file = Resources::ReadFile(path, ".json", &why);
    if (!file) return nullptr;
    const auto json = nlohmann::json::parse(file->bytes.begin(), file->bytes.end(), nullptr, false);
    if (!json.is_object()) {
        Log::Write("TEXT", "font '" + path + ".json' is not a readable list of faces");
        return nullptr;
    }
    // "fonts/fonts" gives "fonts/". Without a slash, npos + 1 wraps to 0 and the folder is empty.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    auto font = std::make_shared<Font>();
    auto faces = [&](const char* style) {
        std::vector<std::shared_ptr<FontFace>> out;
        auto it = json.find(style);
        if (it == json.end() || !it->is_array()) return out;
        for (const auto& name : *it) {
            if (!name.is_string()) continue;
            if (auto face = Face(folder, name.get<std::string>())) out.push_back(face);
        }
        return out;
    };
    const auto regular = faces("regular");
    if (regular.empty()) {
        Log::Write("TEXT", "font '" + path + "' has no regular face");
        return nullptr;
    }
    // Faces that failed to load were left out, so this is the first usable one: if the first of
    // three files is missing, the second becomes regular and the third a fallback.
    font->regular = regular.front();
    font->fallbacks.assign(regular.begin() + 1, regular.end());
    // Only the first usable face of a style is kept; the fallbacks come from the regular list
    // alone.
    if (auto bold = faces("bold"); !bold.empty()) font->bold = bold.front();
    if (auto italic = faces("italic"); !italic.empty()) font->italic = italic.front();
    if (auto both = faces("boldItalic"); !both.empty()) font->boldItalic = both.front();
    return font;
}

[[maybe_unused]] const bool sRegistered = [] {
    Resources::RegisterKindResolver(typeid(Font), LoadFont, [](const std::string& path) {
        std::string why;
        // True means only that the list file could be read, not that its faces open.
        return Resources::ReadFile(path, ".json", &why).has_value();
    });
    return true;
}();

}  // namespace

std::shared_ptr<Font> FontLibrary::Find(const std::string& path) { return Resources::Load<Font>(path); }

std::shared_ptr<Font> FontLibrary::Default() { return Find(DEFAULT_FONT); }

void FontLibrary::Reset() { Faces().clear(); }

}  // namespace stage
