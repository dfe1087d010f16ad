#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"

namespace stage {

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Write("RENDER", "cannot load texture " + path + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Write("RENDER", "cannot convert texture " + path + ": " + SDL_GetError());
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(rgba, path));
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

Texture::~Texture() {
    if (_surface) SDL_FreeSurface(_surface);
    // A texture of a renderer that is gone was freed with it.
    if (_texture && _generation == Graphics::Generation() && Graphics::GetRenderer()) SDL_DestroyTexture(_texture);
}

SDL_Texture* Texture::GetSdlTexture() {
    SDL_Renderer* renderer = Graphics::GetRenderer();
    if (!renderer) return nullptr;
    if (_texture && _generation == Graphics::Generation()) return _texture;
    _texture = nullptr;
    if (!_surface) {
        if (!_lostReported) {
            _lostReported = true;
            Log::Write("RENDER", "texture " + _name + " belonged to a closed renderer; load it again");
        }
        return nullptr;
    }
    _texture = SDL_CreateTextureFromSurface(renderer, _surface);
    if (!_texture) {
        if (!_lostReported) {
            _lostReported = true;
            Log::Write("RENDER", "cannot upload texture " + _name + ": " + SDL_GetError());
        }
        return nullptr;
    }
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    _generation = Graphics::Generation();
    SDL_FreeSurface(_surface);
    _surface = nullptr;
    return _texture;
}

}  // namespace stage
