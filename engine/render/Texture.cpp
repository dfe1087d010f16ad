#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"

namespace stage {

uint32_t Texture::UploadFormat() const {
    // Opaque pictures in the screen's format copy without conversion or blending; translucent
    // ones in the order the renderer's blending loops read fastest.
    return _opaque ? Graphics::OpaqueFormat() : uint32_t(SDL_PIXELFORMAT_ARGB8888);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, bool opaque) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Write("RENDER", "cannot load texture " + path + ": " + IMG_GetError());
        return nullptr;
    }
    const Uint32 format = opaque ? Graphics::OpaqueFormat() : Uint32(SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, format, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        Log::Write("RENDER", "cannot convert texture " + path + ": " + SDL_GetError());
        return nullptr;
    }
    auto texture = std::shared_ptr<Texture>(new Texture(converted, path));
    texture->_opaque = opaque;
    return texture;
}

std::shared_ptr<Texture> Texture::FromPng(const std::vector<uint8_t>& bytes, std::string name, bool opaque,
                                          std::string* error) {
    const Uint32 format = opaque ? Graphics::OpaqueFormat() : Uint32(SDL_PIXELFORMAT_ARGB8888);
    // Both usual formats keep blue, green, red, then alpha (or padding) in memory on this byte order.
    const bool bgra = SDL_BYTEORDER == SDL_LIL_ENDIAN &&
                      (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888);
    if (!bgra) {
        Image image;
        if (!Image::DecodePng(bytes, image, error)) return nullptr;
        auto texture = FromImage(image, std::move(name));
        if (texture) texture->_opaque = opaque;
        return texture;
    }
    struct Target {
        Uint32 format;
        SDL_Surface* surface = nullptr;
    } target{format};
    const Image::RowTarget rows = [](void* context, int width, int height, size_t& pitch) -> uint8_t* {
        Target& t = *static_cast<Target*>(context);
        t.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, t.format);
        if (!t.surface) return nullptr;
        pitch = size_t(t.surface->pitch);
        return static_cast<uint8_t*>(t.surface->pixels);
    };
    if (!Image::DecodePngInto(bytes, true, rows, &target, error)) {
        if (target.surface) SDL_FreeSurface(target.surface);
        return nullptr;
    }
    auto texture = std::shared_ptr<Texture>(new Texture(target.surface, std::move(name)));
    texture->_opaque = opaque;
    return texture;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, std::string name) {
    if (image.IsEmpty()) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.Width(), image.Height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Write("RENDER", "cannot make texture " + name + ": " + SDL_GetError());
        return nullptr;
    }
    const auto* src = image.Pixels().data();
    auto* dst = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < image.Height(); ++y) {
        SDL_memcpy(dst + size_t(y) * size_t(surface->pitch), src + size_t(y) * size_t(image.Width()) * 4,
                   size_t(image.Width()) * 4);
    }
    return std::shared_ptr<Texture>(new Texture(surface, std::move(name)));
}

Texture::Texture(SDL_Surface* surface, std::string name)
    : _name(std::move(name)), _width(surface->w), _height(surface->h), _surface(surface) {}

bool Texture::AllOpaque(const Image& image) {
    const auto& pixels = image.Pixels();
    for (size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 255) return false;
    }
    return !pixels.empty();
}

void Texture::DropScaled() {
    const bool live = _generation == Graphics::Generation() && Graphics::GetRenderer();
    for (const Scaled& s : _scaled) {
        if (live) SDL_DestroyTexture(s.texture);
    }
    _scaled.clear();
}

SDL_Texture* Texture::ScaledCopy(int x, int y, int w, int h, int toWidth, int toHeight, uint32_t veil) {
    SDL_Renderer* renderer = Graphics::GetRenderer();
    SDL_Texture* base = GetSdlTexture();
    if (!renderer || !base || toWidth <= 0 || toHeight <= 0 || toWidth > 4096 || toHeight > 4096) return nullptr;
    const uint64_t frame = Graphics::FrameNumber();
    for (Scaled& s : _scaled) {
        if (s.x == x && s.y == y && s.w == w && s.h == h && s.toWidth == toWidth && s.toHeight == toHeight &&
            s.veil == veil) {
            s.used = frame;
            return s.texture;
        }
    }
    // Copies not asked for in the last frame belong to an old zoom or a picture no longer shown.
    std::erase_if(_scaled, [&](const Scaled& s) {
        if (s.used + 1 >= frame) return false;
        SDL_DestroyTexture(s.texture);
        return true;
    });
    // A page with very many pictures on screen at once scales the rest as it draws them.
    constexpr size_t MAX_COPIES = 256;
    if (_scaled.size() >= MAX_COPIES) return nullptr;
    Uint32 format = 0;
    if (SDL_QueryTexture(base, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    SDL_Texture* scaled = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, toWidth, toHeight);
    if (!scaled) return nullptr;
    // The renderer's own scaling, done once into the copy instead of every frame on screen.
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(base, &mode);
    SDL_SetTextureBlendMode(base, SDL_BLENDMODE_NONE);
    const SDL_Rect src{x, y, w, h};
    bool drawn = SDL_SetRenderTarget(renderer, scaled) == 0 && SDL_RenderCopy(renderer, base, &src, nullptr) == 0;
    if (drawn && (veil & 0xff) != 0) {
        // The same blend the fill would make on screen, done once.
        SDL_BlendMode drawMode = SDL_BLENDMODE_BLEND;
        SDL_GetRenderDrawBlendMode(renderer, &drawMode);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, Uint8(veil >> 24), Uint8(veil >> 16), Uint8(veil >> 8), Uint8(veil));
        drawn = SDL_RenderFillRect(renderer, nullptr) == 0;
        SDL_SetRenderDrawBlendMode(renderer, drawMode);
    }
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(base, mode);
    if (!drawn) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    SDL_SetTextureBlendMode(scaled, mode);
    _scaled.push_back({x, y, w, h, toWidth, toHeight, veil, scaled, frame});
    return scaled;
}

Texture::~Texture() {
    DropScaled();
    if (_surface) SDL_FreeSurface(_surface);
    // A texture of a renderer that is gone was freed with it.
    if (_texture && _generation == Graphics::Generation() && Graphics::GetRenderer()) SDL_DestroyTexture(_texture);
}

SDL_Texture* Texture::GetSdlTexture() {
    SDL_Renderer* renderer = Graphics::GetRenderer();
    if (!renderer) return nullptr;
    if (_texture && _generation == Graphics::Generation()) return _texture;
    _texture = nullptr;
    _scaled.clear();  // made for a renderer that is gone
    if (!_surface) {
        if (!_lostReported) {
            _lostReported = true;
            Log::Write("RENDER", "texture " + _name + " belonged to a closed renderer; load it again");
        }
        return nullptr;
    }
    const Uint32 format = UploadFormat();
    SDL_Surface* upload = _surface->format->format == format ? _surface : SDL_ConvertSurfaceFormat(_surface, format, 0);
    if (upload) {
        _texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, _width, _height);
        if (_texture && SDL_UpdateTexture(_texture, nullptr, upload->pixels, upload->pitch) != 0) {
            SDL_DestroyTexture(_texture);
            _texture = nullptr;
        }
        if (upload != _surface) SDL_FreeSurface(upload);
    }
    if (!_texture) {
        if (!_lostReported) {
            _lostReported = true;
            Log::Write("RENDER", "cannot upload texture " + _name + ": " + SDL_GetError());
        }
        return nullptr;
    }
    SDL_SetTextureBlendMode(_texture, _opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    _generation = Graphics::Generation();
    SDL_FreeSurface(_surface);
    _surface = nullptr;
    return _texture;
}

}  // namespace stage
