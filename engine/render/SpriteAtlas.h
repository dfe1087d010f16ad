#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

class Sprite;
class Texture;

// One page of an atlas built by the art pipeline: a texture and the table of its frames
// (rect, pivot, pixels per unit, source size) by key. Frames that make no sense are skipped
// with a diagnostic; a file that cannot be read gives no atlas.
class SpriteAtlas {
public:
    // Reads the frame table at `jsonPath` and the texture it names, next to it.
    static std::shared_ptr<SpriteAtlas> Load(const std::string& jsonPath);
    // Reads a frame table for a texture already in memory; `source` names it in diagnostics.
    static std::shared_ptr<SpriteAtlas> Parse(std::string_view json, std::shared_ptr<Texture> texture,
                                              const std::string& source);

    std::shared_ptr<Sprite> Find(std::string_view key) const;
    // Every key, sorted.
    std::vector<std::string> Keys() const;
    size_t Count() const { return _sprites.size(); }
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }

private:
    std::shared_ptr<Texture> _texture;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
};

}  // namespace stage
