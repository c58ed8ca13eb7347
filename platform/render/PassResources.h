// PassResources: what the 3D pass keeps per GL device (internal to platform/render): the built-in programs
// in their variants with their uniform locations, a white texture, an attribute-less vertex array for
// full-target triangles. Made on first use, made again for a new device.
#pragma once

#include "platform/render/DrawItem.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform {

class Material;

namespace detail {

/// Uniform locations of one program (-1 for what it does not use) and what the pass last set on it.
struct ProgramSlots {
    int model = -1, normalMatrix = -1, viewProj = -1, view = -1, cameraPos = -1, ambient = -1;
    int lightDir = -1, lightColor = -1, spotCount = -1, spotPos = -1, spotDir = -1, spotColor = -1;
    int fogColor = -1, fogParams = -1;
    int color = -1, emission = -1, mainTex = -1, mainTexST = -1;
    std::uint64_t cameraStamp = 0;          ///< the camera pass whose uniforms are on the program
    const Material* lastMaterial = nullptr; ///< material uniforms on the program (valid within one pass)

    void Find(const Shader& shader);
};

struct PassProgram {
    const Shader* shader = nullptr; ///< null when it failed to build
    ProgramSlots* slots = nullptr;
    bool custom = false;
};

class PassResources {
public:
    /// The resources of the live device (Renderer::HasDevice() must hold).
    static PassResources& Get();

    /// The program that draws `kind` with `material`; `spotsLit`: the camera sees spot or point lights.
    PassProgram ProgramFor(DrawKind kind, const Material& material, bool spotsLit);

    const Shader* sky() { return Make(Which::Sky, 0).shader; }
    const Shader* blit() { return Make(Which::Blit, 0).shader; }
    unsigned whiteTexture() const { return white.glName(); }
    unsigned emptyVertexArray() const { return emptyVao; }

    ~PassResources();

private:
    enum class Which { Standard, Unlit, Trail, Billboard, Sky, Blit, count };
    enum Feature : unsigned { featureTexture = 1, featureSpots = 2, featureSoftDisc = 4, variants = 8 };
    struct Entry {
        std::unique_ptr<Shader> shader;
        ProgramSlots slots;
        bool tried = false; ///< built once; a failure is logged once and not retried
    };
    PassProgram Make(Which which, unsigned features);

    std::uint32_t generation = 0;
    Entry entries[int(Which::count)][variants];
    /// Custom programs' slots, looked up again in each camera pass (Shader caches its locations).
    std::unordered_map<const Shader*, ProgramSlots> customSlots;
    Texture white;
    unsigned emptyVao = 0;
};

} // namespace detail
} // namespace platform
