// PassResources: building the built-in programs and finding their uniforms.
#include "platform/render/PassResources.h"

#include "platform/os/Log.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <cassert>
#include <epoxy/gl.h>

namespace platform::detail {

// Builds the pass's GL programs on demand and hands them out together with their uniform
// locations. ProgramFor reduces a draw to a program kind plus feature bits, and Make compiles that
// combination the first time it is asked for; a surface material's own valid shader bypasses Make
// and gets its slots from customSlots. Calls go through Get, which needs a live device and
// replaces the whole set when the device generation changes, so pointers obtained under an earlier
// device must not be kept.
void ProgramSlots::Find(const Shader& s) {
    model = s.Location("uModel");
    normalMatrix = s.Location("uNormalMatrix");
    viewProj = s.Location("uViewProj");
    view = s.Location("uView");
    cameraPos = s.Location("uCameraPos");
    ambient = s.Location("uAmbient");
    lightDir = s.Location("uLightDir");
    lightColor = s.Location("uLightColor");
    spotCount = s.Location("uSpotCount");
    spotPos = s.Location("uSpotPos");
    spotDir = s.Location("uSpotDir");
    spotColor = s.Location("uSpotColor");
    fogColor = s.Location("uFogColor");
    fogParams = s.Location("uFogParams");
    color = s.Location("uColor");
    emission = s.Location("uEmission");
    mainTex = s.Location("uMainTex");
    mainTexST = s.Location("uMainTexST");
    // A sampler uniform keeps its value in the program, so setting it once here is enough as long
    // as the main texture is bound to unit 0.
    if (mainTex >= 0) s.SetInt("uMainTex", 0);
}

PassResources& PassResources::Get() {
    static std::unique_ptr<PassResources> current;
    const std::uint32_t live = Renderer::DeviceGeneration();
    assert(live != 0);
    // GL names mean nothing on another device. The new set is assigned over the old one, whose
    // destructor then finds a different generation and skips its delete, which could otherwise hit
    // an object of the new device.
    if (!current || current->generation != live) {
        current = std::make_unique<PassResources>();
        current->generation = live;
        const std::uint8_t texel[4] = {255, 255, 255, 255};
        auto white =
            Texture::Create(1, 1, TextureFormat::Rgba8, texel, {FilterMode::Point, WrapMode::Repeat});
        if (white) current->white = std::move(*white);
        current->emptyVao = Renderer::Device().GenVertexArray();
    }
    return *current;
}

PassResources::~PassResources() {
    if (emptyVao != 0 && Renderer::DeviceGeneration() == generation)
        Renderer::Device().DeleteVertexArray(emptyVao);
}

PassProgram PassResources::Make(Which which, unsigned features) {
    Entry& entry = entries[int(which)][features];
    // Marked before compiling, so after a failure later calls fall through to the return with a
    // null shader and callers have to check for it.
    if (!entry.tried) {
        entry.tried = true;
        static constexpr const char* names[] = {"standard", "unlit", "trail", "particles", "sky", "blit"};
        std::string_view vs = builtin::surfaceVertex, fs = builtin::standardFragment;
        // Standard keeps the initial pair and Unlit swaps only the fragment stage; trails and
        // billboards differ in the vertex stage alone.
        switch (which) {
        case Which::Standard:
        case Which::count:
            break;
        case Which::Unlit:
            fs = builtin::unlitFragment;
            break;
        case Which::Trail:
            vs = builtin::trailVertex, fs = builtin::effectFragment;
            break;
        case Which::Billboard:
            vs = builtin::billboardVertex, fs = builtin::effectFragment;
            break;
        case Which::Sky:
            vs = builtin::skyVertex, fs = builtin::skyFragment;
            break;
        case Which::Blit:
            vs = builtin::fullTargetVertex, fs = builtin::blitFragment;
            break;
        }
        // GLSL wants the version directive first, so the defines follow it and precede the body in
        // both stages. Standard with features 3 (1 texture + 2 spots) gets both defines and the
        // name "standard+texture+spots".
        std::string head = "#version 330 core\n", name = names[int(which)];
        if (features & featureTexture) head += "#define ZARN_TEXTURE\n", name += "+texture";
        if (features & featureSpots) head += "#define ZARN_SPOTS\n", name += "+spots";
        if (features & featureSoftDisc) head += "#define ZARN_SOFT_DISC\n", name += "+disc";
        auto built = Shader::Compile(name, head + std::string(vs), head + std::string(fs));
        if (!built) {
            Log::Error("3D pass: " + built.error());
        } else {
            entry.shader = std::make_unique<Shader>(std::move(*built));
            entry.slots.Find(*entry.shader);
        }
    }
    return {entry.shader.get(), &entry.slots, false};
}

PassProgram PassResources::ProgramFor(DrawKind kind, const Material& material, bool spotsLit) {
    const unsigned texture = material.mainTexture && material.mainTexture->valid() ? featureTexture : 0u;
    // Trails and billboards return before the custom shader check, so a material's own shader
    // affects surfaces only.
    switch (kind) {
    case DrawKind::Trail:
        return Make(Which::Trail, texture);
    case DrawKind::Billboard:
        // The disc stands in for a missing texture: a billboard uses feature 1 or 4, never both.
        return Make(Which::Billboard, texture ? texture : unsigned(featureSoftDisc));
    case DrawKind::Surface:
        break;
    }
    if (const auto& custom = material.customShader(); custom && custom->valid()) {
        // A first request adds slots with all locations at -1; Find is not called here. Map
        // elements stay put when the table grows, so the returned pointer survives later
        // insertions.
        auto [it, added] = customSlots.try_emplace(custom.get());
        (void)added;
        return {custom.get(), &it->second, true};
    }
    if (material.builtinShader() == BuiltinShader::Unlit) return Make(Which::Unlit, texture);
    return Make(Which::Standard, texture | (spotsLit ? unsigned(featureSpots) : 0u));
}

} // namespace platform::detail
