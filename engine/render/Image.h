#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace stage {

// A picture in memory: 8-bit RGBA rows from the top. Screenshots are read into one, and it
// writes and reads PNG files with fixed settings, so the same pixels always give the same bytes.
class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsEmpty() const { return _width == 0 || _height == 0; }
    std::vector<uint8_t>& Pixels() { return _pixels; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // Channels of the pixel at (x, y), y from the top; out-of-range reads give zeros.
    void GetPixel(int x, int y, uint8_t rgba[4]) const;
    void SetPixel(int x, int y, const uint8_t rgba[4]);
    void Fill(const uint8_t rgba[4]);

    // PNG (8-bit RGBA, no filter choice left to chance). Empty on failure.
    std::vector<uint8_t> EncodePng() const;
    bool SavePng(const std::string& path) const;
    // Reads any 8-bit or 16-bit PNG into RGBA. False with `error` set on a bad or missing file.
    static bool LoadPng(const std::string& path, Image& out, std::string* error = nullptr);
    static bool DecodePng(const std::vector<uint8_t>& bytes, Image& out, std::string* error = nullptr);
    // Decodes straight into memory the caller provides for the picture's size: `target` gets the
    // width and height and returns the first row and the bytes from one row to the next (null to
    // refuse). Channels in the order R, G, B, A, or B, G, R, A when `bgra`.
    using RowTarget = uint8_t* (*)(void* context, int width, int height, size_t& pitch);
    static bool DecodePngInto(const std::vector<uint8_t>& bytes, bool bgra, RowTarget target, void* context,
                              std::string* error = nullptr);

    // The largest difference of any channel, and how many pixels differ by more than `tolerance`.
    // Images of different sizes differ everywhere.
    struct Difference {
        int maxChannelDelta = 0;
        int pixelsOverTolerance = 0;
    };
    static Difference Compare(const Image& a, const Image& b, int tolerance);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace stage
