#pragma once

namespace stage {

// The size of the drawable area in pixels. The running backend keeps it current (window resizes,
// high-DPI output); without a backend it holds the 1920×1080 reference so cameras still work.
class Screen {
public:
    static int Width() { return sWidth; }
    static int Height() { return sHeight; }
    // Width over height; 1 for a degenerate size.
    static float Aspect() { return sHeight > 0 && sWidth > 0 ? float(sWidth) / float(sHeight) : 1.0f; }

    // Set by the backend; tests set it to try other aspects. Sizes below one pixel count as one.
    static void SetSize(int width, int height);
    static void Reset() { SetSize(1920, 1080); }

private:
    static inline int sWidth = 1920;
    static inline int sHeight = 1080;
};

}  // namespace stage
