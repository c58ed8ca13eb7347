// Material: how a surface is drawn: a shader (a built-in one or the game's own), the main colour and
// texture, keywords ("_EMISSION" lights the emission colour: lamp glows), float and colour properties
// ("_ZWrite" 0 stops depth writes: fading objects) and the render mode (opaque, alpha blended, additive)
// with its render queue. Materials are shared (std::shared_ptr): recolouring one recolours every renderer
// that uses it; copy one to give a renderer its own.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Shader;
class Texture;

enum class BuiltinShader {
    Standard, ///< Lambert lighting from the directional and spot lights, ambient, emission, fog
    Unlit,    ///< colour x texture x vertex colour, fogged; no lighting
};

enum class RenderMode {
    Opaque,      ///< queue 2000, depth writes on, no blending
    Transparent, ///< queue 3000, alpha blended back to front, depth writes off
    Additive,    ///< queue 3000, adds colour x alpha, depth writes off
};

/// Render queues: below `transparentQueue` a material is drawn in the opaque pass (sorted for few state
/// changes), from it on in the transparent pass (sorted back to front).
inline constexpr int geometryQueue = 2000;
inline constexpr int transparentQueue = 3000;
inline constexpr int firstTransparentQueue = 2501;

/// "_Cull" values.
enum class FaceCulling { Off = 0, Front = 1, Back = 2 };

class Material {
public:
    explicit Material(BuiltinShader shader = BuiltinShader::Standard) : builtin(shader) {}
    /// A material drawn with the game's own program. It must read the built-in vertex layout and uniforms
    /// (see BuiltinShaders.h); every float and colour property is also set on it as a uniform of the same
    /// name when the program has one.
    explicit Material(std::shared_ptr<const Shader> shader) : custom(std::move(shader)) {}
    /// A copy with the same properties; it changes on its own from now on.
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    /// Main colour ("_Color"); its alpha fades transparent materials.
    Color color = Color::white;
    /// Main texture ("_MainTex"), multiplied by the colour; null = white. Uv (0, 0) samples the image's
    /// bottom-left.
    std::shared_ptr<const Texture> mainTexture;
    /// Uv tiling and offset of the main texture: uv' = uv * scale + offset.
    Vector2 mainTextureScale = Vector2::one;
    Vector2 mainTextureOffset = Vector2::zero;

    BuiltinShader builtinShader() const { return builtin; }
    /// The game's own program, or null for the built-in one.
    const std::shared_ptr<const Shader>& customShader() const { return custom; }
    void SetShader(BuiltinShader shader) { builtin = shader, custom.reset(); }
    void SetShader(std::shared_ptr<const Shader> shader) { custom = std::move(shader); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords; }

    /// Float properties. "_ZWrite" (1 writes depth, 0 does not) and "_Cull" (FaceCulling) steer the
    /// pipeline; others are kept for custom shaders. An unknown name reads 0.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;
    /// Colour properties: "_Color" is `color`, "_EmissionColor" the glow added while "_EMISSION" is on
    /// (black until set). An unknown name reads black.
    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;

    /// Sets the blending, the default queue and "_ZWrite" of the mode (1 for opaque, 0 otherwise).
    void SetRenderMode(RenderMode mode);
    RenderMode renderMode() const { return mode; }
    /// The explicit queue, or the mode's (2000 opaque, 3000 otherwise).
    int renderQueue() const;
    /// -1 goes back to the mode's queue.
    void SetRenderQueue(int queue) { queueOverride = queue; }
    bool isTransparentPass() const { return renderQueue() >= firstTransparentQueue; }

    // Read by the 3D pass each draw (cached forms of the properties above).
    bool zWrite() const { return depthWrite; }
    FaceCulling culling() const { return cull; }
    bool emissionOn() const { return emission; }
    const Color& emissionColor() const { return emissionTint; }
    const std::vector<std::pair<std::string, float>>& floatProperties() const { return floats; }
    const std::vector<std::pair<std::string, Color>>& colorProperties() const { return colors; }

private:
    BuiltinShader builtin = BuiltinShader::Standard;
    std::shared_ptr<const Shader> custom;
    RenderMode mode = RenderMode::Opaque;
    int queueOverride = -1;
    std::vector<std::string> keywords;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, Color>> colors;
    bool depthWrite = true;
    FaceCulling cull = FaceCulling::Back;
    bool emission = false;
    Color emissionTint = Color::black;
};

} // namespace platform
