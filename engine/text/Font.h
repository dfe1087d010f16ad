#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct _TTF_Font;

namespace stage {

// One font file, opened on demand at each pixel size a label asks for.
class FontFace {
public:
    static std::shared_ptr<FontFace> FromFile(const std::string& path, int faceIndex = 0);
    static std::shared_ptr<FontFace> FromBytes(std::string name, std::vector<uint8_t> bytes, int faceIndex = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& GetName() const { return _name; }
    // The face at this pixel size (clamped to 4..512), or null when the file cannot be opened.
    _TTF_Font* AtSize(int pixelSize);
    bool HasGlyph(char32_t codePoint);

private:
    FontFace(std::string name, std::vector<uint8_t> bytes, int faceIndex);

    std::string _name;
    std::vector<uint8_t> _bytes;  // the file stays in memory: SDL_ttf reads it lazily
    int _faceIndex = 0;
    std::map<int, _TTF_Font*> _sizes;
};

// A label's font: its own faces for each style, then fallback faces tried glyph by glyph, so
// that one label can mix Latin, Cyrillic and CJK text.
class Font {
public:
    std::shared_ptr<FontFace> regular;
    std::shared_ptr<FontFace> bold;       // optional: synthesised from regular when absent
    std::shared_ptr<FontFace> italic;     // optional
    std::shared_ptr<FontFace> boldItalic; // optional
    std::vector<std::shared_ptr<FontFace>> fallbacks;

    struct Choice {
        FontFace* face = nullptr;
        bool synthesiseBold = false;
        bool synthesiseItalic = false;
    };
    // The face that draws this character in this style; the regular face when none has it.
    Choice FaceFor(char32_t codePoint, bool wantBold, bool wantItalic) const;
    FontFace* Primary() const { return regular.get(); }
};

// Opens SDL_ttf once for the process.
bool EnsureFontEngine();

}  // namespace stage
