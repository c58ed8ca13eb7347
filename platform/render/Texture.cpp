// Texture: GL texture creation, upload and sampling settings.
#include "platform/render/Texture.h"

#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"

#include <cassert>
#include <epoxy/gl.h>
#include <utility>

namespace platform {
namespace {
GLint ToGlWrap(WrapMode wrap) {
    switch (wrap) {
    case WrapMode::Clamp:
        return GL_CLAMP_TO_EDGE;
    case WrapMode::Repeat:
        return GL_REPEAT;
    case WrapMode::Mirror:
        return GL_MIRRORED_REPEAT;
    }
    return GL_CLAMP_TO_EDGE;
}

// Applies to the texture currently bound to GL_TEXTURE_2D, so callers bind theirs first.
void ApplySettings(TextureSettings s) {
    // GL's default minifying filter expects mipmaps, and a texture without them would be
    // incomplete. Setting the filter here lets Point and Linear work with the base level alone.
    GLint minFilter = s.filter == FilterMode::Point       ? GL_NEAREST
                      : s.filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                          : GL_LINEAR;
    // Magnification has no mipmap modes, so Trilinear uses plain linear filtering here.
    GLint magFilter = s.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ToGlWrap(s.wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, ToGlWrap(s.wrap));
}

void FormatOf(TextureFormat format, GLint& internal, GLenum& external) {
    internal = format == TextureFormat::Alpha8 ? GL_R8 : GL_RGBA8;
    external = format == TextureFormat::Alpha8 ? GL_RED : GL_RGBA;
}

// The counter is shared by all textures, so two of them do not get the same id. It starts at 1,
// which leaves 0 for a texture without content.
std::uint64_t NextContentId() {
    static std::uint64_t last = 0;
    return ++last;
}
} // namespace

Texture::~Texture() {
    Release();
}

Texture::Texture(Texture&& other) noexcept
    : name(std::exchange(other.name, 0u)), deviceGeneration(other.deviceGeneration),
      content(std::exchange(other.content, 0u)), w(other.w), h(other.h), fmt(other.fmt),
      sampling(other.sampling) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    // Releasing first frees the texture held until now; the check stops a self-move from deleting
    // its own.
    if (this != &other) {
        Release();
        name = std::exchange(other.name, 0u);
        deviceGeneration = other.deviceGeneration;
        content = std::exchange(other.content, 0u);
        w = other.w;
        h = other.h;
        fmt = other.fmt;
        sampling = other.sampling;
    }
    return *this;
}

void Texture::Release() {
    // A name from an earlier device is not deleted, since the same number may belong to another
    // texture in the current context.
    if (name != 0 && Renderer::DeviceGeneration() == deviceGeneration) Renderer::Device().DeleteTexture(name);
    name = 0;
    content = 0;
}

Result<Texture> Texture::Create(int width, int height, TextureFormat format, const void* pixels,
                                TextureSettings settings) {
    assert(Renderer::HasDevice());
    GlDevice& device = Renderer::Device();
    const int limit = device.info().maxTextureSize;
    // Checked before any GL object is made, so a bad size yields a readable error and leaves
    // nothing to free.
    if (width < 1 || height < 1 || width > limit || height > limit)
        return Error{"texture size " + std::to_string(width) + "x" + std::to_string(height) +
                     " is outside 1.." + std::to_string(limit)};
    Texture texture;
    texture.name = device.GenTexture();
    texture.deviceGeneration = device.generation();
    texture.content = NextContentId();
    texture.w = width;
    texture.h = height;
    texture.fmt = format;
    texture.sampling = settings;
    // Binding goes through the device, so its record of what is bound stays correct; the glTex
    // calls below act on this binding.
    device.BindTexture(0, texture.name);
    GLint internal;
    GLenum external;
    FormatOf(format, internal, external);
    // Null pixels are allowed by GL: storage is allocated, but its contents are undefined until
    // Update writes them.
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, external, GL_UNSIGNED_BYTE, pixels);
    if (format == TextureFormat::Alpha8) {
        // Read as white with the byte as alpha, so glyph atlases and colour images share one shader.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        // The channels are set one at a time because OpenGL ES 3.0 lacks the combined swizzle
        // parameter. A stored byte of 255 is read as (1, 1, 1, 1) and 0 as (1, 1, 1, 0).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    ApplySettings(settings);
    // Mipmaps are computed from the base level, so this has to follow the upload.
    if (settings.filter == FilterMode::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
    // On this path the local texture goes out of scope, and its destructor deletes the GL name.
    if (GLenum error = glGetError(); error != GL_NO_ERROR)
        return Error{"cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                     " texture (GL error " + std::to_string(error) + ")"};
    return texture;
}

Result<Texture> Texture::FromBitmap(const Bitmap& bitmap, TextureSettings settings) {
    return Create(bitmap.width(), bitmap.height(), TextureFormat::Rgba8, bitmap.data(), settings);
}

Result<Texture> Texture::Load(const std::string& path, TextureSettings settings) {
    auto bitmap = Bitmap::Load(path);
    if (!bitmap) return Error{bitmap.error()};
    auto texture = FromBitmap(*bitmap, settings);
    // Errors from Create mention only the size, so the path is added to show which file failed.
    if (!texture) return Error{path + ": " + texture.error()};
    return texture;
}

void Texture::Update(int x, int y, int width, int height, const void* pixels) {
    assert(valid() && Renderer::DeviceGeneration() == deviceGeneration);
    // The rectangle may touch the far edge: with a width of 256, x = 200 allows 56 columns but not
    // 57.
    assert(x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= w && y + height <= h);
    // An empty update returns before the content id changes, so it does not look like new content.
    if (width == 0 || height == 0) return;
    content = NextContentId();
    Renderer::Device().BindTexture(0, name);
    GLint internal;
    GLenum external;
    FormatOf(fmt, internal, external);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, external, GL_UNSIGNED_BYTE, pixels);
    // The upload changed only the base level, so the smaller levels must be rebuilt or they would
    // show the old pixels.
    if (sampling.filter == FilterMode::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::SetSettings(TextureSettings settings) {
    assert(valid() && Renderer::DeviceGeneration() == deviceGeneration);
    // Must be worked out before sampling is overwritten below. A texture that is already trilinear
    // has current mipmaps from Create or Update; under other filters Update does not maintain
    // them, so switching to trilinear rebuilds them.
    const bool needMipmaps =
        settings.filter == FilterMode::Trilinear && sampling.filter != FilterMode::Trilinear;
    sampling = settings;
    // The pixels are the same, but the id changes because the texture now samples differently.
    content = NextContentId();
    Renderer::Device().BindTexture(0, name);
    ApplySettings(settings);
    if (needMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

} // namespace platform
