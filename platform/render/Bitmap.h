#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/math/Color.h"

namespace vesk {

/// RGBA pixels, 8 bits a channel, rows stored bottom row first (as OpenGL reads and samples
/// them), so pixel (0, 0) is the bottom-left corner.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; ///< width * height * 4 bytes

    Bitmap() = default;
    /// A bitmap of that size filled with `fill`.
    Bitmap(int width, int height, Color fill = Color::Clear());

    /// The pixel at column `x`, row `y` from the bottom, channels 0..1; throws Error outside.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

    /// Reads a PNG (or any format stb_image knows); throws Error naming the file and the reason.
    static Bitmap Load(const std::filesystem::path& file);
    /// Writes a PNG; throws Error naming the file when it cannot be written.
    void WritePng(const std::filesystem::path& file) const;
};

} // namespace vesk
