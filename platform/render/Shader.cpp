// Shader: compile, link and uniform access of GL programs.
#include "platform/render/Shader.h"

#include "platform/io/Files.h"
#include "platform/render/Renderer.h"

#include <cassert>
#include <epoxy/gl.h>
#include <utility>

namespace platform {
namespace {
// Works for shaders and programs, which GL queries through separate functions; isProgram must
// match the kind of object passed.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(std::size_t(length > 0 ? length : 0), '\0');
    if (length > 0) {
        if (isProgram)
            glGetProgramInfoLog(object, length, nullptr, log.data());
        else
            glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    // GL's reported length includes the terminating zero, which has to go along with trailing
    // newlines before the log is joined into an error message.
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n' || log.back() == ' '))
        log.pop_back();
    return log.empty() ? "(no log)" : log;
}

// On success the caller owns the returned shader object and must delete it; on failure it is
// already deleted here.
Result<GLuint> CompileStage(GLenum stage, const std::string& source, const std::string& what) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    // The null length array tells GL that the text ends at its zero byte, which c_str provides.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader object, so it has to be read before the deletion.
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        return Error{what + ": " + log};
    }
    return shader;
}
} // namespace

Shader::~Shader() {
    Release();
}

// The source is left with program 0, so its destructor has nothing to delete.
Shader::Shader(Shader&& other) noexcept
    : program(std::exchange(other.program, 0u)), deviceGeneration(other.deviceGeneration),
      label(std::move(other.label)), locations(std::move(other.locations)) {}

Shader& Shader::operator=(Shader&& other) noexcept {
    // Without this check, a self-move would delete the program it is meant to keep.
    if (this != &other) {
        Release();
        program = std::exchange(other.program, 0u);
        deviceGeneration = other.deviceGeneration;
        label = std::move(other.label);
        locations = std::move(other.locations);
    }
    return *this;
}

// GL names belong to their context. If the device has gone or been replaced, the program went with
// its context, and the same number could now name another program, so it is only forgotten.
void Shader::Release() {
    if (program != 0 && Renderer::DeviceGeneration() == deviceGeneration)
        Renderer::Device().DeleteProgram(program);
    program = 0;
}

std::string Shader::Prepare(std::string_view source, bool es) {
    // Drop the source's own version line (if it opens the file) and put the context's in its place; #line
    // keeps the driver's line numbers those of the file.
    std::size_t start = source.find_first_not_of(" \t\r\n");
    int nextLine = 1;
    if (start != std::string_view::npos && source.substr(start, 8) == "#version") {
        std::size_t end = source.find('\n', start);
        for (std::size_t i = 0; i < start; ++i)
            if (source[i] == '\n') ++nextLine;
        ++nextLine;
        // A version line with no newline after it is the entire source, so nothing remains.
        source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
    }
    // GLSL requires the version directive to come before everything else, and ES fragment shaders
    // have no default float precision.
    std::string out =
        es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    out += "#line " + std::to_string(nextLine) + "\n";
    out += source;
    return out;
}

Result<Shader> Shader::Compile(std::string name, std::string_view vertexSource,
                               std::string_view fragmentSource) {
    assert(Renderer::HasDevice());
    GlDevice& device = Renderer::Device();
    const bool es = device.info().es;
    auto vs = CompileStage(GL_VERTEX_SHADER, Prepare(vertexSource, es), name + ": vertex shader");
    if (!vs) return Error{vs.error()};
    auto fs = CompileStage(GL_FRAGMENT_SHADER, Prepare(fragmentSource, es), name + ": fragment shader");
    if (!fs) {
        // The vertex stage has already compiled, so it must be freed when the fragment stage
        // fails.
        glDeleteShader(*vs);
        return Error{fs.error()};
    }
    GLuint program = device.CreateProgram();
    glAttachShader(program, *vs);
    glAttachShader(program, *fs);
    glLinkProgram(program);
    // A linked program no longer needs its shader objects. Freeing them before the status check
    // covers both success and failure.
    glDetachShader(program, *vs);
    glDetachShader(program, *fs);
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = InfoLog(program, true);
        device.DeleteProgram(program);
        return Error{name + ": link: " + log};
    }
    Shader shader;
    shader.program = program;
    // Release compares this with the live device's generation to decide whether the name may still
    // be deleted.
    shader.deviceGeneration = device.generation();
    shader.label = std::move(name);
    return shader;
}

Result<Shader> Shader::Load(const std::string& vertexPath, const std::string& fragmentPath) {
    auto vs = Files::ReadAll(vertexPath);
    if (!vs) return Error{vs.error()};
    auto fs = Files::ReadAll(fragmentPath);
    if (!fs) return Error{fs.error()};
    return Compile(vertexPath, *vs, *fs);
}

void Shader::Use() const {
    assert(valid());
    Renderer::Device().UseProgram(program);
}

int Shader::Location(std::string_view uniform) const {
    assert(valid());
    // The result is cached even when it is -1, so a missing uniform asks the driver only once. The
    // cached values stay valid because a program is linked only once, in Compile.
    auto it = locations.find(std::string(uniform));
    if (it != locations.end()) return it->second;
    std::string key(uniform);
    int location = glGetUniformLocation(program, key.c_str());
    locations.emplace(std::move(key), location);
    return location;
}

void Shader::SetInt(std::string_view uniform, int value) const {
    // glUniform calls write to the current program, so each setter makes its own program current
    // first.
    Use();
    glUniform1i(Location(uniform), value);
}
void Shader::SetFloat(std::string_view uniform, float value) const {
    Use();
    glUniform1f(Location(uniform), value);
}
void Shader::SetVec2(std::string_view uniform, float x, float y) const {
    Use();
    glUniform2f(Location(uniform), x, y);
}
void Shader::SetVec3(std::string_view uniform, float x, float y, float z) const {
    Use();
    glUniform3f(Location(uniform), x, y, z);
}
void Shader::SetVec4(std::string_view uniform, float x, float y, float z, float w) const {
    Use();
    glUniform4f(Location(uniform), x, y, z, w);
}
void Shader::SetMatrix4(std::string_view uniform, const float* columnMajor16) const {
    Use();
    // GL_FALSE means no transposing, as the matrix is already column-major.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, columnMajor16);
}

} // namespace platform
