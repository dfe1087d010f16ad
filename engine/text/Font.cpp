/*
 * Opens font files through SDL_ttf and picks the face that draws a given character. A FontFace
 * keeps the file's bytes and opens a handle per pixel size on first request, holding it until the
 * face is destroyed. A Font asks its faces in turn whether they have a glyph, and such a query may
 * itself open a size.
 */
#include "engine/text/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace stage {

bool EnsureFontEngine() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Write("TEXT", std::string("cannot start the font engine: ") + TTF_GetError());
        return false;
    }
    return true;
}

FontFace::FontFace(std::string name, std::vector<uint8_t> bytes, int faceIndex)
    : _name(std::move(name)), _bytes(std::move(bytes)), _faceIndex(faceIndex) {}

FontFace::~FontFace() {
    // Once SDL_ttf has shut down, its fonts may no longer be closed, so a face that outlives it
    // leaves the handles alone.
    if (!TTF_WasInit()) return;
    for (auto& [size, font] : _sizes) {
        if (font) TTF_CloseFont(font);
    }
}

std::shared_ptr<FontFace> FontFace::FromFile(const std::string& path, int faceIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Write("TEXT", "font file not found: " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return FromBytes(path, std::move(bytes), faceIndex);
}

std::shared_ptr<FontFace> FontFace::FromBytes(std::string name, std::vector<uint8_t> bytes, int faceIndex) {
    if (bytes.empty()) return nullptr;
    // The constructor is private, which rules out make_shared.
    auto face = std::shared_ptr<FontFace>(new FontFace(std::move(name), std::move(bytes), faceIndex));
    // Open one size now so a broken file is reported where it is loaded.
    if (!face->AtSize(16)) return nullptr;
    return face;
}

_TTF_Font* FontFace::AtSize(int pixelSize) {
    // Clamped before the lookup, so requests for 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto it = _sizes.find(pixelSize);
    if (it != _sizes.end()) return it->second;
    if (!EnsureFontEngine()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(_bytes.data(), int(_bytes.size()));
    // The 1 hands the stream to SDL_ttf to close. The stream reads _bytes without copying, so that
    // vector must not change while a handle is open.
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, _faceIndex) : nullptr;
    if (!font) Log::Write("TEXT", "cannot open font '" + _name + "': " + TTF_GetError());
    // A failed open is stored as null, so it is not tried or logged again for this size.
    _sizes[pixelSize] = font;
    return font;
}

bool FontFace::HasGlyph(char32_t codePoint) {
    TTF_Font* font = AtSize(16);
    return font && TTF_GlyphIsProvided32(font, Uint32(codePoint)) != 0;
}

Font::Choice Font::FaceFor(char32_t codePoint, bool wantBold, bool wantItalic) const {
    // The styled face when there is one, else the regular face with the style synthesised.
    FontFace* styled = nullptr;
    // With both styles wanted but no boldItalic face, the bold and italic faces are not tried; the
    // regular one gets both styles synthesised.
    if (wantBold && wantItalic) styled = boldItalic.get();
    else if (wantBold) styled = bold.get();
    else if (wantItalic) styled = italic.get();
    if (styled && styled->HasGlyph(codePoint)) return {styled, false, false};
    if (regular && regular->HasGlyph(codePoint)) return {regular.get(), wantBold, wantItalic};
    for (const auto& f : fallbacks) {
        if (f && f->HasGlyph(codePoint)) return {f.get(), wantBold, wantItalic};
    }
    return {regular.get(), wantBold, wantItalic};
}

}  // namespace stage
