#include "engine/render/Graphics.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "engine/backend/Screen.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"

namespace stage {

namespace {

uint8_t ToByte(float channel) {
    return uint8_t((channel < 0 ? 0 : channel > 1 ? 1 : channel) * 255.0f + 0.5f);
}

}  // namespace

void Graphics::Attach(SDL_Renderer* renderer) {
    sRenderer = renderer;
    ++sGeneration;
}

void Graphics::Detach() {
    sRenderer = nullptr;
    ++sGeneration;
}

void Graphics::RenderFrame() {
    if (const Camera* camera = Camera::Main()) {
        RenderFrame(*camera);
        return;
    }
    sStats = {};
    if (!sRenderer) return;
    SDL_SetRenderDrawColor(sRenderer, 0, 0, 0, 255);
    SDL_RenderClear(sRenderer);
}

void Graphics::RenderFrame(const Camera& camera) {
    sStats = {};
    if (!sRenderer) return;
    const Color bg = camera.GetBackgroundColor();
    SDL_SetRenderDrawColor(sRenderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
    SDL_RenderClear(sRenderer);

    DrawList list;
    list.Collect(camera);
    DrawBatch batch(sRenderer, Screen::Width(), Screen::Height());
    for (const DrawList::Entry& e : list.Entries()) e.drawable->Draw(batch, camera);
    batch.Flush();
    sStats.drawables = int(list.Entries().size());
    sStats.geometryCalls = batch.GeometryCalls();
    sStats.quads = batch.Quads();
    sStats.copies = batch.Copies();
}

bool Graphics::ReadPixels(Image& out) {
    if (!sRenderer) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sRenderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    Image image(w, h);
    if (SDL_RenderReadPixels(sRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(), w * 4) != 0) {
        Log::Write("RENDER", std::string("cannot read the frame: ") + SDL_GetError());
        return false;
    }
    // The frame is opaque; some renderers leave the alpha of a cleared target undefined.
    for (size_t i = 3; i < image.Pixels().size(); i += 4) image.Pixels()[i] = 255;
    out = std::move(image);
    return true;
}

std::string Graphics::ScreenshotTargetProblem(const std::string& path) {
    if (path.empty() || path.back() == '/') return "a screenshot needs a file name";
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    if (!S_ISREG(info.st_mode)) return path + " is not a regular file; it is left alone";
    // Only an earlier picture is replaced, never some other file given by mistake.
    char magic[8] = {};
    std::ifstream file(path, std::ios::binary);
    file.read(magic, sizeof magic);
    if (file.gcount() != sizeof magic || std::memcmp(magic, "\x89PNG\r\n\x1a\n", sizeof magic) != 0) {
        return path + " is not a PNG picture; it is left alone";
    }
    return {};
}

bool Graphics::SaveScreenshot(const std::string& path) {
    if (const std::string problem = ScreenshotTargetProblem(path); !problem.empty()) {
        Log::Write("RENDER", "screenshot refused: " + problem);
        return false;
    }
    Image image;
    if (!ReadPixels(image)) {
        Log::Write("RENDER", "no frame to save as " + path);
        return false;
    }
    // Written beside the target and renamed over it: a reader never sees half a picture.
    const std::vector<uint8_t> png = image.EncodePng();
    if (png.empty() || !Files::WriteAllBytes(path, png)) {
        Log::Write("RENDER", "cannot write screenshot " + path);
        return false;
    }
    return true;
}

}  // namespace stage
