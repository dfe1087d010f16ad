#pragma once
#include <cstdint>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;

namespace stage {

class Image;

// A picture the renderer can draw: an atlas page or a single image. The pixels wait in memory
// until the first draw uploads them to the current renderer, so content can load before the
// window opens. An opaque picture (every pixel fully covering, as the pipeline marks rooms and
// backdrops) is uploaded in the screen's own pixel format and drawn without blending; others in
// the format the renderer blends fastest.
class Texture {
public:
    // From a PNG (or any format the image library reads). Null, with a diagnostic, on failure.
    static std::shared_ptr<Texture> Load(const std::string& path, bool opaque = false);
    // From PNG bytes decoded straight into the pixel format it will be drawn from (opaque pages
    // in the screen's). Null, with `error` set, for a picture that cannot be read.
    static std::shared_ptr<Texture> FromPng(const std::vector<uint8_t>& bytes, std::string name, bool opaque,
                                            std::string* error = nullptr);
    // From a fast page the atlas step writes beside each PNG (a header, then the pixels blue,
    // green, red, alpha as one zstd frame), decoded straight into the picture. Null, with `error`
    // set, for a damaged or unexpected file.
    static std::shared_ptr<Texture> FromFastPage(const std::vector<uint8_t>& bytes, std::string name, bool opaque,
                                                 std::string* error = nullptr);
    // From RGBA pixels rows from the top. Null for an empty image.
    static std::shared_ptr<Texture> FromImage(const Image& image, std::string name);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& GetName() const { return _name; }

    // Set before the first draw; a picture marked opaque that is not draws its hidden colours.
    void SetOpaque(bool opaque) { _opaque = opaque; }
    bool IsOpaque() const { return _opaque; }
    // Whether every pixel of the image is fully opaque.
    static bool AllOpaque(const Image& image);

    // The part (x, y, w, h) of the uploaded picture scaled to w x h screen pixels, made on first
    // use and kept while it goes on being asked for every frame (a background at the camera's
    // zoom, a picture in the room), with a
    // veil of colour `veil` (RGBA bytes, 0 for none) blended over it as a fill would be. Null
    // when it cannot be made; the caller then scales at draw time.
    SDL_Texture* ScaledCopy(int x, int y, int w, int h, int toWidth, int toHeight, uint32_t veil = 0);

    // The texture on the current renderer, uploaded on first use; null without a renderer or
    // when the renderer it was uploaded to has gone.
    SDL_Texture* GetSdlTexture();

private:
    Texture(SDL_Surface* surface, std::string name);
    // Already on the current renderer.
    Texture(SDL_Texture* texture, int width, int height, std::string name, bool opaque);
    class Destination;
    // The format this picture is drawn from.
    uint32_t UploadFormat() const;

    std::string _name;
    int _width = 0;
    int _height = 0;
    SDL_Surface* _surface = nullptr;  // kept until uploaded
    SDL_Texture* _texture = nullptr;
    uint32_t _generation = 0;
    bool _lostReported = false;
    bool _opaque = false;
    struct Scaled {
        int x, y, w, h, toWidth, toHeight;
        uint32_t veil;
        SDL_Texture* texture;
        uint64_t used;
    };
    std::vector<Scaled> _scaled;
    void DropScaled();
};

}  // namespace stage
