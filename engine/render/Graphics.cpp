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
#include "engine/render/SdlHeap.h"

namespace stage {

namespace {

uint8_t ToByte(float channel) {
    return uint8_t((channel < 0 ? 0 : channel > 1 ? 1 : channel) * 255.0f + 0.5f);
}

// Kept from frame to frame so a steady frame reuses their buffers.
DrawList& FrameList() {
    static auto* list = new DrawList;
    return *list;
}

DrawBatch& FrameBatch() {
    static auto* batch = new DrawBatch;
    return *batch;
}

}  // namespace

uint32_t Graphics::sOpaqueFormat = SDL_PIXELFORMAT_RGB888;

void Graphics::Attach(SDL_Renderer* renderer) {
    // The renderer's per-frame temporaries come from recycled blocks from now on.
    SdlHeap::Install();
    sRenderer = renderer;
    ++sGeneration;
    // A window's screen has its own format; an offscreen surface is RGB888 like the default.
    sOpaqueFormat = SDL_PIXELFORMAT_RGB888;
    if (SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr) {
        const Uint32 format = SDL_GetWindowPixelFormat(window);
        if (format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_ALPHA(format) && SDL_BYTESPERPIXEL(format) == 4) {
            sOpaqueFormat = format;
        }
    }
}

const DrawBatch& Graphics::LastFrame() { return FrameBatch(); }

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
    ++sFrame;
    if (!sRenderer) return;
    const Color bg = camera.GetBackgroundColor();

    DrawList& list = FrameList();
    list.Collect(camera);
    DrawBatch& batch = FrameBatch();
    batch.Begin(sRenderer, Screen::Width(), Screen::Height());
    // A frame that starts with an opaque picture over the whole screen is not cleared first.
    batch.ClearFirst(ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
    for (const DrawList::Entry& e : list.Entries()) e.drawable->Draw(batch, camera);
    batch.Submit();
    sStats.drawables = int(list.Entries().size());
    sStats.geometryCalls = batch.GeometryCalls();
    sStats.quads = batch.Quads();
    sStats.copies = batch.Copies();
    sStats.hidden = batch.Hidden();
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
