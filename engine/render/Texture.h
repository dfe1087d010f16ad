#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace stage {

class Image;

// A picture the renderer can draw: an atlas page or a single image. The pixels wait in memory
// until the first draw uploads them to the current renderer, so content can load before the
// window opens.
class Texture {
public:
    // From a PNG (or any format the image library reads). Null, with a diagnostic, on failure.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // From RGBA pixels rows from the top. Null for an empty image.
    static std::shared_ptr<Texture> FromImage(const Image& image, std::string name);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& GetName() const { return _name; }

    // The texture on the current renderer, uploaded on first use; null without a renderer or
    // when the renderer it was uploaded to has gone.
    SDL_Texture* GetSdlTexture();

private:
    Texture(SDL_Surface* surface, std::string name);

    std::string _name;
    int _width = 0;
    int _height = 0;
    SDL_Surface* _surface = nullptr;  // kept until uploaded
    SDL_Texture* _texture = nullptr;
    uint32_t _generation = 0;
    bool _lostReported = false;
};

}  // namespace stage
