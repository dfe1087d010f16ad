/*
 * Makes SDL textures from image files, PNG bytes, zstd-packed pages or decoded images. A texture
 * starts either as a surface, which GetSdlTexture uploads on first use and then frees, or directly
 * as a renderer texture when the software renderer is in use. The renderer generation recorded
 * with each upload tells whether a handle is still alive, because SDL frees textures along with
 * their renderer. ScaledCopy keeps resized copies per texture under the same rule.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zstd.h>

#include <atomic>
#include <system_error>
#include <thread>

#include <cstring>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"

namespace stage {

// Load and FromPng choose their format by the same test, so their surfaces normally upload without
// another conversion.
uint32_t Texture::UploadFormat() const {
    // Opaque pictures in the screen's format copy without conversion or blending; translucent
    // ones in the order the renderer's blending loops read fastest.
    return _opaque ? Graphics::OpaqueFormat() : uint32_t(SDL_PIXELFORMAT_ARGB8888);
}

// Needs no upload here: the converted surface goes to the new texture, which owns it until
// GetSdlTexture turns it into a renderer texture.
std::shared_ptr<Texture> Texture::Load(const std::string& path, bool opaque) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Write("RENDER", "cannot load texture " + path + ": " + IMG_GetError());
        return nullptr;
    }
    const Uint32 format = opaque ? Graphics::OpaqueFormat() : Uint32(SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, format, 0);
    // Freed before the result is tested, so the failure path releases it as well.
    SDL_FreeSurface(loaded);
    if (!converted) {
        Log::Write("RENDER", "cannot convert texture " + path + ": " + SDL_GetError());
        return nullptr;
    }
    auto texture = std::shared_ptr<Texture>(new Texture(converted, path));
    // Set separately because the surface constructor takes no opacity; it must be right before the
    // first upload, which picks format and blend mode from it.
    texture->_opaque = opaque;
    return texture;
}

// Where a decoder writes a picture. On the software renderer the renderer draws from plain memory,
// so the picture is decoded straight into a texture of the renderer (one copy of the pixels, no
// upload); elsewhere into a surface that waits for its first draw.
class Texture::Destination {
public:
    // Must succeed before Pixels, Pitch or Finish are used. A texture opened here stays locked,
    // and so writable, until Finish or the destructor unlocks it.
    bool Open(Uint32 format, int width, int height) {
        _format = format;
        _width = width;
        _height = height;
        SDL_Renderer* renderer = Graphics::GetRenderer();
        SDL_RendererInfo info;
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
            _texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
            if (_texture && SDL_LockTexture(_texture, nullptr, &_pixels, &_pitch) == 0) return true;
            // A texture that cannot be locked is dropped, and the picture goes to a surface
            // instead of failing.
            if (_texture) SDL_DestroyTexture(_texture);
            _texture = nullptr;
        }
        _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
        if (!_surface) return false;
        _pixels = _surface->pixels;
        _pitch = _surface->pitch;
        return true;
    }
    uint8_t* Pixels() const { return static_cast<uint8_t*>(_pixels); }
    size_t Pitch() const { return size_t(_pitch); }
    // Hands the picture over to a new Texture and may be called once per successful Open.
    std::shared_ptr<Texture> Finish(std::string name, bool opaque) {
        std::shared_ptr<Texture> texture;
        if (_texture) {
            SDL_UnlockTexture(_texture);
            texture.reset(new Texture(_texture, _width, _height, std::move(name), opaque));
        } else {
            texture.reset(new Texture(_surface, std::move(name)));
            texture->_opaque = opaque;
        }
        // Ownership has moved to the new Texture; without clearing these, the destructor would
        // free the same pixels a second time.
        _texture = nullptr;
        _surface = nullptr;
        return texture;
    }
    // Has something to release only when decoding stopped between Open and Finish, for example on
    // a damaged picture.
    ~Destination() {
        if (_texture) {
            SDL_UnlockTexture(_texture);
            SDL_DestroyTexture(_texture);
        }
        if (_surface) SDL_FreeSurface(_surface);
    }

private:
    Uint32 _format = 0;
    int _width = 0, _height = 0;
    SDL_Texture* _texture = nullptr;
    SDL_Surface* _surface = nullptr;
    void* _pixels = nullptr;
    int _pitch = 0;
};

// Takes over a finished renderer texture. There is no surface behind it, so once the renderer
// closes, the picture cannot be uploaded again and has to be loaded anew.
Texture::Texture(SDL_Texture* texture, int width, int height, std::string name, bool opaque)
    : _name(std::move(name)), _width(width), _height(height), _texture(texture), _generation(Graphics::Generation()),
      _opaque(opaque) {
    SDL_SetTextureBlendMode(_texture, _opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// Decodes straight into the final pixel layout where the format allows it. Otherwise it goes
// through an Image, whose RGBA pixels are converted at upload.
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
    // Carries the format and the destination through the decoder's untyped context pointer. It
    // lives on this stack frame, so a failed decode releases the destination on return.
    struct Target {
        Uint32 format;
        Destination destination;
    } target{format, {}};
    // Opens the destination here because the size is known only once the decoder has read it. The
    // pitch is passed back since rows may be padded beyond the width times 4.
    const Image::RowTarget rows = [](void* context, int width, int height, size_t& pitch) -> uint8_t* {
        Target& t = *static_cast<Target*>(context);
        if (!t.destination.Open(t.format, width, height)) return nullptr;
        pitch = t.destination.Pitch();
        return t.destination.Pixels();
    };
    if (!Image::DecodePngInto(bytes, true, rows, &target, error)) return nullptr;
    return target.destination.Finish(std::move(name), opaque);
}

// Unpacks a page of raw four-byte pixels. The layout is an 8-byte mark, width and height as
// little-endian words at 8 and 12, then zstd frames from byte 16 to the end. The frames are
// measured and checked first, and pixel memory is opened only when they add up to the page.
std::shared_ptr<Texture> Texture::FromFastPage(const std::vector<uint8_t>& bytes, std::string name, bool opaque,
                                              std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return std::shared_ptr<Texture>();
    };
    static constexpr char MAGIC[8] = {'H', 'O', 'G', 'Z', 'P', 'X', '1', '\0'};
    if (bytes.size() < 16 || std::memcmp(bytes.data(), MAGIC, 8) != 0) return fail("not a fast page");
    // Assembles the value byte by byte, so neither alignment nor the machine's byte order matters:
    // bytes 0, 4, 0, 0 give 1024.
    auto word = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
    };
    const uint32_t width = word(8), height = word(12);
    // The upper limit also keeps the byte count in range: 16384 x 16384 x 4 is 2 to the 30th,
    // which fits even a 32-bit size_t.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return fail("bad page size");
    const size_t size = size_t(width) * size_t(height) * 4;
    const size_t rowBytes = size_t(width) * 4;
    // One frame, or one per band of whole rows (decoded side by side), that together fill the page.
    struct Band {
        const uint8_t* from;
        size_t fromSize;
        size_t to;
        size_t toSize;
    };
    std::vector<Band> bands;
    size_t filled = 0;
    for (size_t at = 16; at < bytes.size();) {
        // Finds where this frame ends without unpacking it; a truncated frame comes back as an
        // error.
        const size_t frame = ZSTD_findFrameCompressedSize(bytes.data() + at, bytes.size() - at);
        if (ZSTD_isError(frame)) return fail("damaged pixels");
        const unsigned long long declared = ZSTD_getFrameContentSize(bytes.data() + at, frame);
        // Zero is what zstd reports for empty and skippable frames, and neither holds any rows.
        if (declared == ZSTD_CONTENTSIZE_ERROR || declared == 0) return fail("damaged pixels");
        // A band of unknown size is only accepted alone: it must then fill the page.
        const size_t content = declared == ZSTD_CONTENTSIZE_UNKNOWN ? size - filled : size_t(declared);
        // Whole rows keep the bands from overlapping, and content never exceeds what is left, so
        // size - filled cannot wrap. A 1024x512 page has rows of 4096 bytes; two bands of 256 rows
        // take 1048576 bytes each, the second starting at that offset.
        if (declared != ZSTD_CONTENTSIZE_UNKNOWN && (content % rowBytes != 0 || content > size - filled)) {
            return fail("the pixels do not match the page size");
        }
        bands.push_back({bytes.data() + at, frame, filled, content});
        filled += content;
        at += frame;
        // A sized band holds at least one row, so a valid page cannot have more bands than rows.
        // This also bounds the list for bad input.
        if (bands.size() > height) return fail("damaged pixels");
    }
    if (bands.empty()) return fail("damaged pixels");
    if (filled != size) return fail("the pixels do not match the page size");
    // Blue, green, red, alpha in memory is ARGB8888 (and RGB888 with its padding) on this byte order.
    const Uint32 format = opaque ? Graphics::OpaqueFormat() : Uint32(SDL_PIXELFORMAT_ARGB8888);
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888)) {
        return fail("the screen's pixel format needs the PNG");
    }
    Destination destination;
    if (!destination.Open(format, int(width), int(height))) return fail("no memory for the page");
    // Band offsets assume rows without padding; a longer pitch would shift the rows after the
    // first.
    if (destination.Pitch() != size_t(width) * 4) return fail("unexpected row length");
    // Bands are decoded by a few threads at once into their rows of the picture.
    std::atomic<size_t> nextBand{0};
    std::atomic<bool> damaged{false};
    auto work = [&] {
        // The atomic counter hands out each band index once, so threads write to separate ranges
        // and need no lock.
        for (size_t b = nextBand++; b < bands.size(); b = nextBand++) {
            const Band& band = bands[b];
            const size_t written = ZSTD_decompress(destination.Pixels() + band.to, band.toSize, band.from, band.fromSize);
            // The length test also catches a frame of unknown size that unpacks to less than the
            // rows it claimed.
            if (ZSTD_isError(written) || written != band.toSize) damaged = true;
        }
    };
    // The calling thread works too, hence the minus one: 6 bands on 8 cores give 3 helpers, one
    // band gives none. The core count may be reported as 0 and is raised to 1, and bands is not
    // empty, so the subtraction cannot wrap.
    const size_t helpers = std::min({bands.size(), size_t(std::max(1u, std::thread::hardware_concurrency())), size_t(4)}) - 1;
    std::vector<std::thread> threads;
    // Reserved before any thread starts, so growing the vector cannot throw while threads are
    // running; destroying a joinable thread ends the program.
    threads.reserve(helpers);
    try {
        for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to spare: the bands left are decoded here.
    }
    work();
    // The threads use this function's locals by reference, so they must finish before any return,
    // and damaged is final only after this.
    for (std::thread& t : threads) t.join();
    if (damaged) return fail("damaged pixels");
    return destination.Finish(std::move(name), opaque);
}

// Copies the pixels, so the image may be discarded afterwards. The surface stays RGBA until
// GetSdlTexture converts it for the renderer.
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
        // Copied row by row because the surface may pad its rows, while the image stores them back
        // to back.
        SDL_memcpy(dst + size_t(y) * size_t(surface->pitch), src + size_t(y) * size_t(image.Width()) * 4,
                   size_t(image.Width()) * 4);
    }
    return std::shared_ptr<Texture>(new Texture(surface, std::move(name)));
}

// Takes ownership of a non-null surface and touches no renderer, so such a texture can be made
// before one exists.
Texture::Texture(SDL_Surface* surface, std::string name)
    : _name(std::move(name)), _width(surface->w), _height(surface->h), _surface(surface) {}

// Checks the fourth byte of each pixel, the alpha, and stops at the first one below 255. An image
// without pixels counts as not opaque.
bool Texture::AllOpaque(const Image& image) {
    const auto& pixels = image.Pixels();
    for (size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 255) return false;
    }
    return !pixels.empty();
}

void Texture::DropScaled() {
    // With the renderer closed or replaced, SDL has already freed these handles; they are then
    // just forgotten, as destroying them again would touch freed memory.
    const bool live = _generation == Graphics::Generation() && Graphics::GetRenderer();
    for (const Scaled& s : _scaled) {
        if (live) SDL_DestroyTexture(s.texture);
    }
    _scaled.clear();
}

// Returns part of the texture resized to the given size, with a colour optionally laid over it,
// and reuses a copy made earlier with the same values. The texture keeps ownership, and a later
// call may destroy a copy that has gone unused. Null means no copy could be made or the limits
// were passed.
SDL_Texture* Texture::ScaledCopy(int x, int y, int w, int h, int toWidth, int toHeight, uint32_t veil) {
    SDL_Renderer* renderer = Graphics::GetRenderer();
    // Called before the cache is searched, because it empties the cache when the renderer has
    // changed.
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
        // In frame 10 a copy last used in frame 9 stays and one from frame 8 is destroyed. This
        // runs only when no copy matched, so a steady picture does not pay for it.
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
    // The new target's contents are undefined, so the pixels, alpha included, must replace them
    // rather than blend with them.
    SDL_SetTextureBlendMode(base, SDL_BLENDMODE_NONE);
    const SDL_Rect src{x, y, w, h};
    bool drawn = SDL_SetRenderTarget(renderer, scaled) == 0 && SDL_RenderCopy(renderer, base, &src, nullptr) == 0;
    // The veil packs red, green, blue and alpha from the high byte down: 0x00000080 is black at
    // alpha 128. With zero alpha there is nothing to lay over.
    if (drawn && (veil & 0xff) != 0) {
        // The same blend the fill would make on screen, done once.
        SDL_BlendMode drawMode = SDL_BLENDMODE_BLEND;
        SDL_GetRenderDrawBlendMode(renderer, &drawMode);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, Uint8(veil >> 24), Uint8(veil >> 16), Uint8(veil >> 8), Uint8(veil));
        drawn = SDL_RenderFillRect(renderer, nullptr) == 0;
        SDL_SetRenderDrawBlendMode(renderer, drawMode);
    }
    // Restored on failure too, or later drawing would go into the copy and the base would lose its
    // blending.
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(base, mode);
    if (!drawn) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    // The copy blends on screen the way its base does.
    SDL_SetTextureBlendMode(scaled, mode);
    _scaled.push_back({x, y, w, h, toWidth, toHeight, veil, scaled, frame});
    return scaled;
}

Texture::~Texture() {
    // The copies are not tied to _texture in SDL, so they have to be released separately.
    DropScaled();
    if (_surface) SDL_FreeSurface(_surface);
    // A texture of a renderer that is gone was freed with it.
    if (_texture && _generation == Graphics::Generation() && Graphics::GetRenderer()) SDL_DestroyTexture(_texture);
}

// Returns the texture for the current renderer, uploading the surface when needed. Null means
// there is no renderer, the pixels went with an earlier one, or the upload failed. After a failed
// upload the surface is kept, so the next call tries again.
SDL_Texture* Texture::GetSdlTexture() {
    SDL_Renderer* renderer = Graphics::GetRenderer();
    if (!renderer) return nullptr;
    if (_texture && _generation == Graphics::Generation()) return _texture;
    // Dropped without destroying it, since the handle belonged to an earlier renderer.
    _texture = nullptr;
    _scaled.clear();  // made for a renderer that is gone
    if (!_surface) {
        // One flag serves both failure messages, so a texture drawn every frame logs a single
        // line.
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
        // Freed only when a conversion made a separate surface; otherwise it is _surface itself,
        // which is still needed if the upload failed.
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
    // From here the pixels live in the renderer alone. That halves the memory, but the picture is
    // lost when the renderer closes.
    SDL_FreeSurface(_surface);
    _surface = nullptr;
    return _texture;
}

}  // namespace stage
