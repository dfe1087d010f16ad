#pragma once
#include <cstdint>
#include <string>

#include "engine/render/Image.h"

struct SDL_Renderer;

namespace stage {

class Camera;
class DrawBatch;

// What the last frame drew.
struct FrameStats {
    int drawables = 0;      // drawables drawn
    int geometryCalls = 0;  // texture batches sent to the renderer
    int quads = 0;
    int copies = 0;         // quads drawn as single copies (software renderer)
    int hidden = 0;         // calls left out under an opaque full-screen picture
};

// The renderer the backend opened, and the frame drawn on it: clear to the main camera's
// background, collect every drawable, sort and draw them in texture batches. Textures made for
// one renderer are recognised as stale after the backend restarts (the generation changes).
class Graphics {
public:
    // Called by the backend when it opens and closes its renderer.
    static void Attach(SDL_Renderer* renderer);
    static void Detach();
    static SDL_Renderer* GetRenderer() { return sRenderer; }
    static uint32_t Generation() { return sGeneration; }

    // Draws the frame with the main camera (a cleared screen when there is none).
    static void RenderFrame();
    // Draws the frame as seen by this camera.
    static void RenderFrame(const Camera& camera);

    // Pixels of what has been drawn so far this frame. False without a renderer.
    static bool ReadPixels(Image& out);
    // The current frame as a PNG file. False (with a diagnostic) when it cannot be written.
    // Replaces only an earlier PNG picture: a folder, a link, a device or any other file at the
    // path is refused (logged), and the picture is written under a temporary name and renamed.
    static bool SaveScreenshot(const std::string& path);
    // Why a screenshot may not be written at the path; empty when it may.
    static std::string ScreenshotTargetProblem(const std::string& path);

    static const FrameStats& LastFrameStats() { return sStats; }
    // On the software renderer rectangles are drawn as copies (about three times faster than
    // filling their triangles); off sends every quad through vertex arrays.
    static bool CopiesOnSoftware() { return sCopiesOnSoftware; }
    static void SetCopiesOnSoftware(bool on) { sCopiesOnSoftware = on; }
    static void SetLastFrameStats(const FrameStats& stats) { sStats = stats; }
    // The pixel format of the screen the renderer draws to (opaque pictures are uploaded in it).
    static uint32_t OpaqueFormat() { return sOpaqueFormat; }
    static void SetOpaqueFormat(uint32_t format) { sOpaqueFormat = format; }
    // Frames drawn since the start (caches of scaled pictures age by it).
    static uint64_t FrameNumber() { return sFrame; }
    // The last frame's calls to the renderer (benchmarks and tools replay them).
    static const DrawBatch& LastFrame();

private:
    static inline SDL_Renderer* sRenderer = nullptr;
    static inline uint32_t sGeneration = 0;
    static inline FrameStats sStats{};
    static inline bool sCopiesOnSoftware = true;
    static uint32_t sOpaqueFormat;
    static inline uint64_t sFrame = 0;
};

}  // namespace stage
