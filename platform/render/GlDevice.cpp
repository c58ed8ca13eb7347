// GlDevice: the GL state cache and draw counters.
#include "platform/render/GlDevice.h"

#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <epoxy/gl.h>

namespace platform {
namespace {
// Mirrors the context's bindings and fixed-function state in member fields, so that a setter calls
// GL only when the request differs from the field, and then counts a state change. The constructor
// reads the facts and the starting viewport, and Invalidate pushes the fields into GL so that both
// sides agree from the start. Draws go through Count into the current counters, which EndFrame
// moves to lastFrame. Deletes also drop the name from the mirrored bindings. BoundFramesInFlight
// keeps a short queue of fences, oldest first.
std::uint32_t lastGeneration = 0;

// GL returns null when it can't answer, and building a std::string from null is undefined, so null
// becomes an empty string.
std::string GlString(GLenum what) {
    const GLubyte* s = glGetString(what);
    return s ? reinterpret_cast<const char*>(s) : "";
}

GLenum ToGl(Primitive p) {
    switch (p) {
    case Primitive::Triangles:
        return GL_TRIANGLES;
    case Primitive::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case Primitive::Lines:
        return GL_LINES;
    }
    return GL_TRIANGLES;
}

GLenum ToGl(DepthFunc f) {
    switch (f) {
    case DepthFunc::Less:
        return GL_LESS;
    case DepthFunc::LessEqual:
        return GL_LEQUAL;
    case DepthFunc::Always:
        return GL_ALWAYS;
    }
    return GL_LESS;
}

// Talks to GL without looking at the cached mode or counting, so Invalidate can use it to force
// the state; SetBlend does the comparing.
void ApplyBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    switch (mode) {
    case BlendMode::Alpha:
        // Alpha gets its own source factor of one: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75, where the colour factors would leave 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Premultiplied:
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        // Zero and one for the alpha channel leave the destination's alpha as it was, so a glow
        // only brightens colour.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    // Handled by the early return above; the case keeps the switch covering every mode.
    case BlendMode::Opaque:
        break;
    }
}

void ApplyCull(CullMode mode) {
    if (mode == CullMode::None) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
}
/// The newest device's objects (the counts start again with each device).
GlLiveObjects liveObjects;

} // namespace

GlDevice::GlDevice() {
    gen = ++lastGeneration;
    liveObjects = GlLiveObjects();
    facts.version = GlString(GL_VERSION);
    facts.renderer = GlString(GL_RENDERER);
    facts.vendor = GlString(GL_VENDOR);
    facts.shadingLanguage = GlString(GL_SHADING_LANGUAGE_VERSION);
    facts.es = !epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
    // epoxy packs the version as ten times the major plus the minor: 33 splits into 3 and 3.
    facts.major = version / 10;
    facts.minor = version % 10;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (facts.renderer.find(soft) != std::string::npos) facts.software = true;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &facts.maxTextureSize);
    // Must come before Invalidate, which sends this array back to GL; the zeros it starts with
    // would otherwise become the viewport. Its size also stands for the window's until
    // SetDefaultFramebufferSize is called.
    glGetIntegerv(GL_VIEWPORT, viewport);
    defaultWidth = viewport[2];
    defaultHeight = viewport[3];
    Invalidate();
}

GlDevice::~GlDevice() {
    for (int i = 0; i < fenceCount; ++i)
        glDeleteSync(static_cast<GLsync>(fences[i]));
}

// Treats state in two ways: the program, vertex array, array buffer and textures are unbound and
// their fields zeroed, while the framebuffer, viewport, scissor, blend, depth, cull and colour
// mask are sent again from the fields. Nothing is compared first, because GL may differ from the
// fields, and nothing is counted.
void GlDevice::Invalidate() {
    // Rows of pixels are taken as tightly packed. With GL's default of 4, a row of 3 bytes would
    // be expected to take up 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glUseProgram(program = 0);
    glBindVertexArray(vao = 0);
    glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer = 0);
    // Counts down so that unit 0 is the last one made active, which is what activeUnit is set to
    // below.
    for (int unit = textureUnits - 1; unit >= 0; --unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, textures[unit] = 0);
    }
    activeUnit = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (scissorOn)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    ApplyBlend(blend);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    glDepthFunc(ToGl(depthFunc));
    ApplyCull(cull);
    glColorMask(colorWrite, colorWrite, colorWrite, colorWrite);
}

void GlDevice::UseProgram(unsigned p) {
    if (p == program) return;
    glUseProgram(program = p);
    CountState();
}

// A hit returns before the unit is made active, so a caller can't count on `unit` being the active
// one afterwards. A miss counts as one change even if the unit had to be switched too.
void GlDevice::BindTexture(int unit, unsigned texture) {
    assert(unit >= 0 && unit < textureUnits);
    if (textures[unit] == texture) return;
    if (unit != activeUnit) glActiveTexture(GLenum(GL_TEXTURE0 + (activeUnit = unit)));
    glBindTexture(GL_TEXTURE_2D, textures[unit] = texture);
    CountState();
}

void GlDevice::BindVertexArray(unsigned v) {
    if (v == vao) return;
    glBindVertexArray(vao = v);
    CountState();
}

// Covers GL_ARRAY_BUFFER only: the element buffer binding is part of the vertex array, so it
// changes with BindVertexArray.
void GlDevice::BindArrayBuffer(unsigned buffer) {
    if (buffer == arrayBuffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer = buffer);
    CountState();
}

void GlDevice::BindFramebuffer(unsigned fb, int width, int height) {
    if (fb != framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer = fb);
        CountState();
    }
    // Runs even when the framebuffer was already bound, since the size asked for may be new.
    SetViewport(0, 0, width, height);
}

void GlDevice::SetDefaultFramebufferSize(int width, int height) {
    defaultWidth = width;
    defaultHeight = height;
    // With another framebuffer bound, its viewport is left alone; the new size is used at the next
    // BindDefaultFramebuffer.
    if (framebuffer == 0) SetViewport(0, 0, width, height);
}

GlLiveObjects GlDevice::LiveObjects() {
    return liveObjects;
}

unsigned GlDevice::GenTexture() {
    unsigned name = 0;
    glGenTextures(1, &name);
    // GL never uses 0 as an object's name, so a failed call is not counted as a live object.
    if (name) ++liveObjects.textures;
    return name;
}

unsigned GlDevice::CreateProgram() {
    const unsigned name = glCreateProgram();
    if (name) ++liveObjects.programs;
    return name;
}

unsigned GlDevice::GenVertexArray() {
    unsigned name = 0;
    glGenVertexArrays(1, &name);
    if (name) ++liveObjects.vertexArrays;
    return name;
}

unsigned GlDevice::GenBuffer() {
    unsigned name = 0;
    glGenBuffers(1, &name);
    if (name) ++liveObjects.buffers;
    return name;
}

unsigned GlDevice::GenFramebuffer() {
    unsigned name = 0;
    glGenFramebuffers(1, &name);
    if (name) ++liveObjects.framebuffers;
    return name;
}

unsigned GlDevice::GenRenderbuffer() {
    unsigned name = 0;
    glGenRenderbuffers(1, &name);
    if (name) ++liveObjects.renderbuffers;
    return name;
}

void GlDevice::DeleteRenderbuffer(unsigned renderbuffer) {
    // GL ignores deleting 0, but the live count would still drop, so return first; the other
    // deletes do the same.
    if (renderbuffer == 0) return;
    glDeleteRenderbuffers(1, &renderbuffer);
    --liveObjects.renderbuffers;
}

void GlDevice::DeleteTexture(unsigned texture) {
    if (texture == 0) return;
    for (unsigned& bound : textures)
        if (bound == texture) bound = 0; // GL unbinds it from every unit itself
    glDeleteTextures(1, &texture);
    --liveObjects.textures;
}

void GlDevice::DeleteProgram(unsigned p) {
    if (p == 0) return;
    if (program == p) program = 0; // GL keeps a deleted current program alive; we just forget it
    glDeleteProgram(p);
    --liveObjects.programs;
}

void GlDevice::DeleteVertexArray(unsigned v) {
    if (v == 0) return;
    // GL itself goes back to vertex array 0 when the bound one is deleted, so the field only has
    // to follow.
    if (vao == v) vao = 0;
    glDeleteVertexArrays(1, &v);
    --liveObjects.vertexArrays;
}

void GlDevice::DeleteBuffer(unsigned buffer) {
    if (buffer == 0) return;
    if (arrayBuffer == buffer) arrayBuffer = 0;
    glDeleteBuffers(1, &buffer);
    --liveObjects.buffers;
}

void GlDevice::DeleteFramebuffer(unsigned fb) {
    if (fb == 0) return;
    // Going through the bind also restores the window's viewport, which GL's own fallback would
    // leave at the old target's size.
    if (framebuffer == fb) BindDefaultFramebuffer(); // deleting the bound one falls back to 0 in GL too
    glDeleteFramebuffers(1, &fb);
    --liveObjects.framebuffers;
}

void GlDevice::SetViewport(int x, int y, int width, int height) {
    if (viewport[0] == x && viewport[1] == y && viewport[2] == width && viewport[3] == height) return;
    viewport[0] = x, viewport[1] = y, viewport[2] = width, viewport[3] = height;
    glViewport(x, y, width, height);
    CountState();
}

// The switch and the box are cached apart. Disabling keeps the box, so enabling again with the
// same one costs a single call; enabling with a new box counts two changes.
void GlDevice::SetScissor(bool enabled, int x, int y, int width, int height) {
    if (enabled != scissorOn) {
        if (enabled)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
        scissorOn = enabled;
        CountState();
    }
    if (!enabled) return;
    if (scissorBox[0] == x && scissorBox[1] == y && scissorBox[2] == width && scissorBox[3] == height) return;
    scissorBox[0] = x, scissorBox[1] = y, scissorBox[2] = width, scissorBox[3] = height;
    glScissor(x, y, width, height);
    CountState();
}

void GlDevice::SetBlend(BlendMode mode) {
    if (mode == blend) return;
    ApplyBlend(blend = mode);
    CountState();
}

// Each of the three settings is compared by itself, so one call counts between zero and three
// changes. GL writes no depth while the test is off, whatever `write` says; to write without
// comparing, keep the test on with DepthFunc::Always.
void GlDevice::SetDepth(bool test, bool write, DepthFunc func) {
    if (test != depthTest) {
        if (test)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        depthTest = test;
        CountState();
    }
    if (write != depthWrite) {
        glDepthMask((depthWrite = write) ? GL_TRUE : GL_FALSE);
        CountState();
    }
    if (func != depthFunc) {
        glDepthFunc(ToGl(depthFunc = func));
        CountState();
    }
}

void GlDevice::SetCull(CullMode mode) {
    if (mode == cull) return;
    ApplyCull(cull = mode);
    CountState();
}

void GlDevice::SetColorWrite(bool enabled) {
    if (enabled == colorWrite) return;
    colorWrite = enabled;
    glColorMask(enabled, enabled, enabled, enabled);
    CountState();
}

void GlDevice::Clear(float r, float g, float b, float a, bool color, bool depth) {
    if (!color && !depth) return;
    // glClear obeys the scissor and the write masks, so those in the way are lifted here and put
    // back below. The fields stay untouched and therefore still match GL on return.
    if (scissorOn) glDisable(GL_SCISSOR_TEST);
    if (color && !colorWrite) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (depth && !depthWrite) glDepthMask(GL_TRUE);
    glClearColor(r, g, b, a);
    glClearDepthf(1.0f);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0u) | (depth ? GL_DEPTH_BUFFER_BIT : 0u));
    if (depth && !depthWrite) glDepthMask(GL_FALSE);
    if (color && !colorWrite) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (scissorOn) glEnable(GL_SCISSOR_TEST);
}

// Six vertices make 6 / 3 = 2 separate triangles but 6 - 2 = 4 in a strip; a strip of two or fewer
// makes none. Lines add a draw call and no triangles.
void GlDevice::Count(Primitive primitive, int count) {
    ++current.drawCalls;
    switch (primitive) {
    case Primitive::Triangles:
        current.triangles += count / 3;
        break;
    case Primitive::TriangleStrip:
        current.triangles += count > 2 ? count - 2 : 0;
        break;
    case Primitive::Lines:
        break;
    }
}

void GlDevice::DrawArrays(Primitive primitive, int first, int count) {
    // An empty draw reaches neither GL nor the counters; a negative count would be a GL error.
    if (count <= 0) return;
    glDrawArrays(ToGl(primitive), first, count);
    Count(primitive, count);
}

void GlDevice::DrawElements16(Primitive primitive, int count, int firstIndex) {
    if (count <= 0) return;
    // GL takes the start as a byte offset into the element buffer: index 6 is byte 12 here and
    // byte 24 in the 32-bit version.
    glDrawElements(ToGl(primitive), count, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(std::uintptr_t(firstIndex) * sizeof(std::uint16_t)));
    Count(primitive, count);
}

void GlDevice::DrawElements32(Primitive primitive, int count, int firstIndex) {
    if (count <= 0) return;
    glDrawElements(ToGl(primitive), count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::uintptr_t(firstIndex) * sizeof(std::uint32_t)));
    Count(primitive, count);
}

Bitmap GlDevice::ReadPixels(int x, int y, int width, int height) {
    Bitmap bitmap(width, height);
    if (width <= 0 || height <= 0) return bitmap;
    // GL_BACK is valid only for the window's framebuffer and colour attachments only for the
    // others, so the source is chosen from what is bound.
    glReadBuffer(framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.data());
    // GL delivers the bottom row first.
    bitmap.FlipVertically();
    return bitmap;
}

void GlDevice::Finish() {
    glFinish();
}

void GlDevice::BoundFramesInFlight(int limit) {
    if (limit <= 0) return;
    // The new fence is stored before any wait, so one slot must be spare: at a limit of 3 the
    // array briefly holds all 4.
    limit = std::min(limit, maxFences - 1);
    fences[fenceCount++] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // With a limit of 2 and two fences queued, the new one makes three; the oldest is waited for
    // and removed, leaving two.
    while (fenceCount > limit) {
        auto oldest = static_cast<GLsync>(fences[0]);
        // Flushes first, so the fence is sure to be reached; a second at a time, until it is.
        GLenum waited = GL_TIMEOUT_EXPIRED;
        // Any result other than a timeout ends the wait, a failure included, so an error can't
        // loop forever.
        while (waited == GL_TIMEOUT_EXPIRED)
            waited = glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1000000000));
        glDeleteSync(oldest);
        std::copy(fences + 1, fences + fenceCount, fences);
        fences[--fenceCount] = nullptr;
    }
}

void GlDevice::EndFrame() {
    lastFrame = current;
    current = {};
}

} // namespace platform
