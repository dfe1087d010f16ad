/*
 * Holds a picture as one tightly packed RGBA buffer and moves it to and from PNG through libpng.
 * Saving encodes to memory first and then writes the file; loading reads the whole file and passes
 * it down to DecodePngInto, which asks a callback for the destination rows, so the same decoder
 * fills an Image or a caller's memory. A libpng error, or one raised here with png_error, jumps
 * back to the setjmp of the running encode or decode, which frees the libpng structs and reports
 * failure.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace stage {

// The buffer size uses the clamped members, which works because the header declares _width and
// _height before _pixels. A negative side counts as 0 and gives an empty image.
Image::Image(int width, int height)
    : _width(std::max(0, width)), _height(std::max(0, height)), _pixels(size_t(_width) * size_t(_height) * 4, 0) {}

void Image::GetPixel(int x, int y, uint8_t rgba[4]) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        std::memset(rgba, 0, 4);
        return;
    }
    // Four bytes per pixel and no row padding: in a picture 10 wide, (3, 2) starts at byte (2 * 10
    // + 3) * 4 = 92.
    std::memcpy(rgba, &_pixels[(size_t(y) * size_t(_width) + size_t(x)) * 4], 4);
}

void Image::SetPixel(int x, int y, const uint8_t rgba[4]) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::memcpy(&_pixels[(size_t(y) * size_t(_width) + size_t(x)) * 4], rgba, 4);
}

void Image::Fill(const uint8_t rgba[4]) {
    for (size_t i = 0; i + 3 < _pixels.size(); i += 4) std::memcpy(&_pixels[i], rgba, 4);
}

namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed instead of null, for which libpng may use its stdio flush and treat the vector as a FILE.
void FlushNothing(png_structp) {}

struct ReadCursor {
    const std::vector<uint8_t>* bytes;
    size_t offset;
};

void ReadFromVector(png_structp png, png_bytep data, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below never runs past the end of the bytes.
    if (cursor->offset + length > cursor->bytes->size()) png_error(png, "truncated PNG");
    std::memcpy(data, cursor->bytes->data() + cursor->offset, length);
    cursor->offset += length;
}

}  // namespace

std::vector<uint8_t> Image::EncodePng() const {
    std::vector<uint8_t> out;
    if (IsEmpty()) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    // An error during writing lands here a second time; returning an empty vector drops the bytes
    // already collected in out.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(_width), png_uint_32(_height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fixed choices, so equal pixels always encode to equal bytes.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < _height; ++y) {
        png_write_row(png, const_cast<png_bytep>(&_pixels[size_t(y) * size_t(_width) * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool Image::SavePng(const std::string& path) const {
    const std::vector<uint8_t> bytes = EncodePng();
    // Checked before the file is opened, since opening truncates whatever is at the path.
    if (bytes.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

bool Image::LoadPng(const std::string& path, Image& out, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecodePng(bytes, out, error);
}

bool Image::DecodePng(const std::vector<uint8_t>& bytes, Image& out, std::string* error) {
    // Decoded into a local image, so out stays as it was when decoding fails.
    Image image;
    const RowTarget target = [](void* context, int width, int height, size_t& pitch) -> uint8_t* {
        Image& into = *static_cast<Image*>(context);
        into = Image(width, height);
        pitch = size_t(width) * 4;
        return into._pixels.data();
    };
    if (!DecodePngInto(bytes, false, target, &image, error)) return false;
    out = std::move(image);
    return true;
}

bool Image::DecodePngInto(const std::vector<uint8_t>& bytes, bool bgra, RowTarget target, void* context,
                          std::string* error) {
    // The size test comes first because png_sig_cmp reads 8 bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        if (error) *error = "not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Declared before setjmp so a longjmp leaves them in a defined state.
    std::vector<png_bytep> rows;
    // Starts at 0, not 8: libpng has not been told the signature was consumed and reads it again.
    ReadCursor cursor{&bytes, 0};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (error) *error = "damaged PNG data";
        return false;
    }
    png_set_read_fn(png, &cursor, ReadFromVector);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Refuse sizes that would need absurd memory (a damaged or hostile header).
    if (width == 0 || height == 0 || width > 16384 || height > 16384) png_error(png, "bad PNG size");
    // These requests turn palette, grey, low-depth and 16-bit pictures into four 8-bit channels;
    // alpha is filled with 255 only where the picture has none. They must precede
    // png_read_update_info, which makes the row size below describe the converted rows.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    if (bgra) png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unsupported PNG layout");
    size_t pitch = 0;
    uint8_t* first = target(context, int(width), int(height), pitch);
    if (!first || pitch < size_t(width) * 4) png_error(png, "no memory for the picture");
    rows.assign(height, nullptr);
    // The pitch may exceed the row: with width 100 and pitch 512, row 2 starts at byte 1024 and
    // the last 112 bytes of each row stay untouched.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = first + size_t(y) * pitch;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

Image::Difference Image::Compare(const Image& a, const Image& b, int tolerance) {
    Difference d;
    if (a._width != b._width || a._height != b._height) {
        d.maxChannelDelta = 255;
        d.pixelsOverTolerance = std::max(a._width * a._height, b._width * b._height);
        return d;
    }
    for (size_t i = 0; i + 3 < a._pixels.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a._pixels[i + c]) - int(b._pixels[i + c])));
        d.maxChannelDelta = std::max(d.maxChannelDelta, worst);
        // A pixel counts once, by its worst channel, alpha included: deltas 3, 0, 7, 1 give 7,
        // over a tolerance of 5 but not of 7.
        if (worst > tolerance) ++d.pixelsOverTolerance;
    }
    return d;
}

}  // namespace stage
