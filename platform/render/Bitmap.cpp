/*
 * Holds pixels as bytes, converts them to and from float colours, and reads and writes image files
 * through stb, whose implementation is compiled here. Memory keeps the bottom row first while
 * image files start at the top, so Load reverses the rows as it copies and WritePng walks them
 * backwards. Failures are thrown as Error.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// Static, so that these copies never clash with another user of the same headers.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/base/Error.h"

namespace vesk {
namespace {

// Rounds to the nearest step, so 0.5 becomes 128 and a byte read through Pixel is written back
// unchanged.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

Bitmap::Bitmap(int w, int h, Color fill) : width(w), height(h) {
    // Must come before the resize, where a negative size cast to size_t would turn huge. Zero is
    // allowed and leaves no pixels.
    if (w < 0 || h < 0) throw Error("a bitmap cannot have a negative size");
    rgba.resize(static_cast<size_t>(w) * h * 4);
    const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

Color Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw Error("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " + std::to_string(width) +
                    "x" + std::to_string(height) + " bitmap");
    // In a bitmap 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Pixel is called only for its bounds check, which throws before anything is written.
void Bitmap::SetPixel(int x, int y, Color color) {
    (void)Pixel(x, y);
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

Bitmap Bitmap::Load(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // stb_image keeps the flip setting in a global; flipping here keeps it untouched.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) throw Error("cannot read image " + file.string() + ": " + stbi_failure_reason());
    Bitmap out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    // With h = 3, file row 0 goes to stored row 2 and row 2 to row 0. Rows are w * 4 bytes
    // whatever the file holds, because four channels were requested.
    for (int y = 0; y < h; ++y) std::memcpy(&out.rgba[static_cast<size_t>(h - 1 - y) * row], data + y * row, row);
    stbi_image_free(data);
    return out;
}

void Bitmap::WritePng(const std::filesystem::path& file) const {
    if (width <= 0 || height <= 0) throw Error("cannot write image " + file.string() + ": the bitmap is empty");
    // PNG rows run top to bottom: write from the last stored row with a negative stride.
    const size_t row = static_cast<size_t>(width) * 4;
    // For 2 x 3 pixels a row is 8 bytes: writing starts at byte 16 and steps to 8, then 0. With no
    // rows this would point before the buffer, hence the check above.
    const uint8_t* top = rgba.data() + (static_cast<size_t>(height) - 1) * row;
    if (!stbi_write_png(file.string().c_str(), width, height, 4, top, -static_cast<int>(row)))
        throw Error("cannot write image " + file.string());
}

} // namespace vesk
