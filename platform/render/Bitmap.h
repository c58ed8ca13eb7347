// Bitmap: RGBA8 pixels in main memory (rows top-down), read from and written to PNG files.
// Screenshots, texture uploads and pixel checks in tests go through it.
#pragma once

#include "platform/core/Result.h"
#include "platform/render/Rgba8.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Bitmap {
public:
    Bitmap() = default;
    /// A width x height bitmap filled with `fill`. Sizes must be >= 0.
    Bitmap(int width, int height, Rgba8 fill = {});

    /// Reads a PNG (or any format stb_image knows) as RGBA8. Errors name the file and the reason.
    static Result<Bitmap> Load(const std::string& path);
    /// Writes the bitmap as a PNG, to a temporary name first and renamed into place.
    Status SavePng(const std::string& path) const;

    int width() const { return w; }
    int height() const { return h; }
    bool empty() const { return w == 0 || h == 0; }
    /// Tightly packed rows, top row first, 4 bytes per pixel.
    const std::uint8_t* data() const { return pixels.data(); }
    std::uint8_t* data() { return pixels.data(); }

    /// The pixel at column x, row y (0,0 = top-left). Asserts the point is inside.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 colour);
    /// Mirrors the rows (GL reads the bottom row first).
    void FlipVertically();

private:
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
};

} // namespace platform
