/*
 * Reads a JSON frame table and builds one sprite per usable frame, with the sprites sharing a
 * single texture. Load finds and loads the page picture, then hands the same text to Parse, which
 * checks the table against the real texture. Failures of the file, the table or the texture give
 * null, while a bad frame costs just that frame. Sprites hold the texture themselves, so they can
 * outlive the atlas.
 */
#include "engine/render/SpriteAtlas.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace stage {

namespace {

using json = nlohmann::json;

// Succeeds for an array of exactly count numbers. On failure out may already hold the elements
// before the bad one, so callers must not rely on it being untouched.
bool ReadNumbers(const json& node, size_t count, float* out) {
    if (!node.is_array() || node.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!node[i].is_number()) return false;
        out[i] = node[i].get<float>();
    }
    return true;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& jsonPath) {
    std::ifstream file(jsonPath, std::ios::binary);
    if (!file) {
        Log::Write("RENDER", "cannot open atlas " + jsonPath);
        return nullptr;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("texture") || !doc["texture"].is_string()) {
        Log::Write("RENDER", "atlas " + jsonPath + " has no texture name");
        return nullptr;
    }
    const std::string textureName = doc["texture"].get<std::string>();
    // Needed before the texture is loaded, because it decides the pixel format the picture is
    // converted to. Anything but a boolean true counts as not opaque.
    const bool opaque = doc.contains("opaque") && doc["opaque"].is_boolean() && doc["opaque"].get<bool>();
    // The page sits beside its table; a name that climbs out of that folder is refused.
    const std::filesystem::path name(textureName);
    // A plain file name such as page.png passes; sub/page.png has a directory part and is refused.
    if (name.empty() || name.is_absolute() || name.has_parent_path()) {
        Log::Write("RENDER", "atlas " + jsonPath + " names a texture outside its folder: " + textureName);
        return nullptr;
    }
    const std::filesystem::path texturePath = std::filesystem::path(jsonPath).parent_path() / name;
    std::shared_ptr<Texture> texture = Texture::Load(texturePath.string(), opaque);
    if (!texture) return nullptr;
    return Parse(text, std::move(texture), jsonPath);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view text, std::shared_ptr<Texture> texture,
                                                const std::string& source) {
    if (!texture) {
        Log::Write("RENDER", "atlas " + source + " has no texture");
        return nullptr;
    }
    // Parsed again even when called from Load, since Parse also takes tables whose texture came
    // from elsewhere.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Write("RENDER", "atlas " + source + " is not a JSON object");
        return nullptr;
    }
    const auto frames = doc.find("frames");
    if (frames == doc.end() || !frames->is_object()) {
        Log::Write("RENDER", "atlas " + source + " has no frame table");
        return nullptr;
    }
    // A mismatch is reported but not fatal: the rects below are tested against the texture's
    // actual size, so frames that still fit are kept.
    if (doc.contains("width") && doc.contains("height") && doc["width"].is_number() && doc["height"].is_number() &&
        (doc["width"].get<double>() != texture->Width() || doc["height"].get<double>() != texture->Height())) {
        Log::Write("RENDER", "atlas " + source + ": page size in the table differs from its texture");
    }

    // The pipeline marks pages without a translucent pixel; they draw without blending.
    if (const auto opaque = doc.find("opaque"); opaque != doc.end() && opaque->is_boolean() && opaque->get<bool>()) {
        texture->SetOpaque(true);
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->_texture = texture;
    const float texW = float(texture->Width());
    const float texH = float(texture->Height());
    // Each frame is judged alone, so the atlas may end up with fewer sprites than the table has
    // frames, or with none.
    for (const auto& [key, frame] : frames->items()) {
        const std::string where = "atlas " + source + " frame \"" + key + "\": ";
        float r[4] = {};
        if (!frame.is_object() || !frame.contains("rect") || !ReadNumbers(frame["rect"], 4, r)) {
            Log::Write("RENDER", where + "no rect [x, y, w, h]");
            continue;
        }
        // Touching the edge is allowed: on a page 1024 wide, x 960 with width 64 passes and width
        // 65 does not. Skipping such a frame here keeps the Sprite constructor from silently
        // clipping it to a smaller picture.
        if (!(r[2] > 0) || !(r[3] > 0) || r[0] < 0 || r[1] < 0 || r[0] + r[2] > texW || r[1] + r[3] > texH) {
            Log::Write("RENDER", where + "rect is empty or outside the page");
            continue;
        }
        float pivot[2] = {0.5f, 0.5f};
        if (frame.contains("pivot") && !ReadNumbers(frame["pivot"], 2, pivot)) {
            Log::Write("RENDER", where + "bad pivot, using the centre");
            // Both values are set again because ReadNumbers may have stored the first before
            // failing on the second.
            pivot[0] = pivot[1] = 0.5f;
        }
        // The default also stands when the field is absent, and then nothing is logged.
        float ppu = Sprite::DEFAULT_PIXELS_PER_UNIT;
        if (frame.contains("pixelsPerUnit")) {
            const json& p = frame["pixelsPerUnit"];
            if (p.is_number() && p.get<float>() > 0) {
                ppu = p.get<float>();
            } else {
                Log::Write("RENDER", where + "bad pixelsPerUnit, using 100");
            }
        }
        atlas->_sprites[key] = std::make_shared<Sprite>(texture, Rect{r[0], r[1], r[2], r[3]}, Vec2{pivot[0], pivot[1]},
                                                        ppu, key);
    }
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::Find(std::string_view key) const {
    // The map's transparent comparison accepts the view directly, without building a string for
    // each lookup.
    const auto it = _sprites.find(key);
    return it == _sprites.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_sprites.size());
    for (const auto& [key, sprite] : _sprites) keys.push_back(key);
    return keys;
}

}  // namespace stage
