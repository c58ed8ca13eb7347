// Bitmap: PNG reading and writing through stb_image / stb_image_write (their one implementation unit).
#include "platform/render/Bitmap.h"

#include "platform/io/Files.h"

#include <cassert>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#include <stb_image_write.h>

namespace platform {

// Keeps an image as one tightly packed array of four bytes per pixel and moves it between memory
// and image files. The filling constructor and Load both leave the array at w * h * 4 bytes, and
// the pixel accessors, the row flip and the PNG writer compute their offsets from that size. File
// and codec failures come back as errors, while coordinates outside the image are only asserted.
Bitmap::Bitmap(int width, int height, Rgba8 fill) : w(width), h(height) {
    assert(width >= 0 && height >= 0);
    pixels.resize(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

Result<Bitmap> Bitmap::Load(const std::string& path) {
    auto bytes = Files::ReadAll(path);
    if (!bytes) return Error{"cannot read image " + path + ": " + bytes.error()};
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb_image expand every format to RGBA, so the stored layout does not
    // depend on the file's own channel count.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), int(bytes->size()),
                                          &width, &height, &channels, 4);
    if (!data) return Error{"cannot decode image " + path + ": " + stbi_failure_reason()};
    Bitmap bitmap;
    bitmap.w = width;
    bitmap.h = height;
    // The pixels are copied because stb_image owns its buffer, which must go back through
    // stbi_image_free.
    bitmap.pixels.assign(data, data + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(data);
    return bitmap;
}

Status Bitmap::SavePng(const std::string& path) const {
    if (empty()) return Error{"cannot write " + path + ": the image is empty"};
    std::string png;
    // Without captures the lambda converts to the plain function pointer stb expects; the string
    // travels through the context argument.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, pixels.data(), w * 4))
        return Error{"cannot encode " + path + " as PNG"};
    return Files::WriteAtomic(path, png);
}

Rgba8 Bitmap::At(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < w && y < h);
    // With w = 10, the pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::Set(int x, int y, Rgba8 colour) {
    assert(x >= 0 && y >= 0 && x < w && y < h);
    std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void Bitmap::FlipVertically() {
    const std::size_t row = std::size_t(w) * 4;
    std::vector<std::uint8_t> tmp(row);
    // The indices meet in the middle, so an odd height leaves its centre row alone: with h = 5,
    // rows 0 and 4 swap, then 1 and 3.
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = &pixels[std::size_t(top) * row];
        std::uint8_t* b = &pixels[std::size_t(bottom) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

} // namespace platform
