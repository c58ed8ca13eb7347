// Texture: an image on the GPU, sampled by shaders and the 2D batch. Owns its GL texture (move-only).
#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <string>

namespace platform {

class Bitmap;

enum class TextureFormat {
    Rgba8,  ///< 4 bytes per pixel, straight alpha
    Alpha8, ///< 1 byte per pixel, sampled as white with that alpha (glyph atlases, masks)
};

enum class FilterMode {
    Point,     ///< nearest texel
    Bilinear,  ///< linear, no mipmaps
    Trilinear, ///< linear between mipmap levels; mipmaps are built on upload
};

enum class WrapMode { Clamp, Repeat, Mirror };

/// How a texture is sampled. Anisotropic filtering is never used (too slow on software GL).
struct TextureSettings {
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
};

/// A 2D texture. Texel rows are stored top row first, so uv (0,0) is the image's top-left corner
/// and uv (1,1) its bottom-right. Needs a live GL device (Renderer::HasDevice()) to create; a texture
/// that outlives its device is released without GL calls.
class Texture {
public:
    Texture() = default; ///< empty: valid() is false, binds as nothing
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// A width x height texture (1..GL_MAX_TEXTURE_SIZE each). `pixels` holds width*height texels
    /// of `format`, top row first, tightly packed, or is null for undefined contents (fill with Update).
    static Result<Texture> Create(int width, int height, TextureFormat format, const void* pixels,
                                  TextureSettings settings = {});
    static Result<Texture> FromBitmap(const Bitmap& bitmap, TextureSettings settings = {});
    /// Reads an image file (PNG) into a texture; the error names the file.
    static Result<Texture> Load(const std::string& path, TextureSettings settings = {});

    /// Replaces the texels of the rectangle (x, y, w, h) (top-left origin) with `pixels` in this texture's
    /// format, tightly packed. The rectangle must lie inside the texture. Mipmaps are rebuilt if used.
    void Update(int x, int y, int w, int h, const void* pixels);

    void SetSettings(TextureSettings settings);
    TextureSettings settings() const { return sampling; }

    int width() const { return w; }
    int height() const { return h; }
    TextureFormat format() const { return fmt; }
    bool valid() const { return name != 0; }
    /// The GL texture name (for the 3D renderer's own binding through GlDevice); 0 when empty.
    unsigned glName() const { return name; }
    /// Names this texture's identity and contents: a process-wide unique number, renewed by every upload
    /// (Create, Update) and sampling change, 0 when empty. Equal numbers mean an identical picture, so the
    /// 2D batch can tell that a frame would draw exactly what it drew before.
    std::uint64_t contentId() const { return content; }

private:
    void Release();

    unsigned name = 0;
    std::uint32_t deviceGeneration = 0; ///< the GL device this texture was made on
    std::uint64_t content = 0;          ///< see contentId()
    int w = 0, h = 0;
    TextureFormat fmt = TextureFormat::Rgba8;
    TextureSettings sampling;
};

} // namespace platform
