// Shader: a linked GL program from GLSL vertex and fragment sources, with cached uniform locations.
#pragma once

#include "platform/core/Result.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

/// Sources are written as `#version 330 core` (the line may be left out; it is added) and must keep to what
/// GLSL ES 3.00 also accepts: `layout(location = N)` on vertex inputs and fragment outputs, no
/// `layout(binding)`, no uniform blocks with bindings, no double, no geometry stages, sampler units set
/// from code. On an ES context the version line becomes `#version 300 es` with highp float and int precision.
/// Vertex inputs use explicit locations, so no attribute binding is needed.
class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// Compiles and links. Errors start with `name` and the failing stage, then the driver's log
    /// ("batch2d: fragment shader: 0:12(3): error: ...").
    static Result<Shader> Compile(std::string name, std::string_view vertexSource,
                                  std::string_view fragmentSource);
    /// Reads both files and compiles them; the name is the vertex file's path.
    static Result<Shader> Load(const std::string& vertexPath, const std::string& fragmentPath);

    /// Makes this the current program (through the device's cache).
    void Use() const;
    /// The uniform's location, -1 when the program has none of that name (optimised out or misspelled).
    int Location(std::string_view uniform) const;

    /// Setters bind the program first. Unknown names are ignored (GL's own rule for location -1).
    void SetInt(std::string_view uniform, int value) const;
    void SetFloat(std::string_view uniform, float value) const;
    void SetVec2(std::string_view uniform, float x, float y) const;
    void SetVec3(std::string_view uniform, float x, float y, float z) const;
    void SetVec4(std::string_view uniform, float x, float y, float z, float w) const;
    /// Column-major 4x4 (the layout of platform::Matrix4x4::m).
    void SetMatrix4(std::string_view uniform, const float* columnMajor16) const;

    bool valid() const { return program != 0; }
    unsigned glName() const { return program; }
    const std::string& name() const { return label; }

    /// The source as the current context needs it (exposed for tests of the ES rewrite).
    static std::string Prepare(std::string_view source, bool es);

private:
    void Release();

    unsigned program = 0;
    std::uint32_t deviceGeneration = 0;
    std::string label;
    mutable std::unordered_map<std::string, int> locations;
};

} // namespace platform
