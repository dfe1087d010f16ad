#pragma once
#include <memory>
#include <string>

namespace stage {

class Font;

// Fonts by resource path: "<path>.json" lists a font's faces by style, each a list of files in
// that folder whose first entry is the font's own face and the rest its fallbacks, as the
// pipeline writes fonts/fonts.json. Faces are shared between fonts that name the same file.
class FontLibrary {
public:
    static constexpr const char* DEFAULT_FONT = "fonts/fonts";
    static std::shared_ptr<Font> Find(const std::string& path);
    // The game's shared font (Latin, Cyrillic and CJK through fallbacks).
    static std::shared_ptr<Font> Default();
    static void Reset();
};

}  // namespace stage
