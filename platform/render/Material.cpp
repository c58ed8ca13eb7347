// Material: keywords and properties.
#include "platform/render/Material.h"

#include <algorithm>

namespace platform {
namespace {
// Holds properties in small lists searched by name, with typed fields beside them for what the
// pipeline reads at each draw. The setters must keep both in step, so a change to a specially
// treated name belongs in its setter and getter alike.
constexpr std::string_view emissionKeyword = "_EMISSION";
}

void Material::EnableKeyword(std::string_view keyword) {
    // Keeps each keyword in the list once, however often it is enabled.
    if (IsKeywordEnabled(keyword)) return;
    keywords.emplace_back(keyword);
    if (keyword == emissionKeyword) emission = true;
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords, [&](const std::string& k) { return k == keyword; });
    if (keyword == emissionKeyword) emission = false;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::any_of(keywords.begin(), keywords.end(), [&](const std::string& k) { return k == keyword; });
}

void Material::SetFloat(std::string_view property, float value) {
    // These two names are also stored in the list below, so floatProperties() includes them once
    // set, while GetFloat answers from the fields and so knows their defaults.
    if (property == "_ZWrite") depthWrite = value != 0;
    if (property == "_Cull") {
        // The fraction is cut off: 0.5 gives Off, 1.9 gives Front, and 2 or more gives Back.
        int v = int(value);
        cull = v <= 0 ? FaceCulling::Off : v == 1 ? FaceCulling::Front : FaceCulling::Back;
    }
    for (auto& [name, stored] : floats)
        if (name == property) {
            stored = value;
            return;
        }
    floats.emplace_back(property, value);
}

float Material::GetFloat(std::string_view property) const {
    if (property == "_ZWrite") return depthWrite ? 1.0f : 0.0f;
    if (property == "_Cull") return float(int(cull));
    for (const auto& [name, stored] : floats)
        if (name == property) return stored;
    return 0;
}

bool Material::HasProperty(std::string_view property) const {
    // These names have fields of their own, so they exist even if never set.
    if (property == "_Color" || property == "_MainTex" || property == "_ZWrite" || property == "_Cull" ||
        property == "_EmissionColor")
        return true;
    return std::any_of(floats.begin(), floats.end(), [&](auto& f) { return f.first == property; }) ||
           std::any_of(colors.begin(), colors.end(), [&](auto& c) { return c.first == property; });
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (property == "_Color") {
        color = value;
        // "_Color" lives only in the public field and never enters the list, so writing the field
        // directly can't leave a stale copy.
        return;
    }
    if (property == "_EmissionColor") emissionTint = value;
    for (auto& [name, stored] : colors)
        if (name == property) {
            stored = value;
            return;
        }
    colors.emplace_back(property, value);
}

Color Material::GetColor(std::string_view property) const {
    if (property == "_Color") return color;
    if (property == "_EmissionColor") return emissionTint;
    for (const auto& [name, stored] : colors)
        if (name == property) return stored;
    return Color::black;
}

void Material::SetRenderMode(RenderMode m) {
    mode = m;
    // Replaces any "_ZWrite" set earlier, so a custom value must be set after the mode. An
    // explicit queue survives.
    SetFloat("_ZWrite", m == RenderMode::Opaque ? 1.0f : 0.0f);
}

int Material::renderQueue() const {
    if (queueOverride >= 0) return queueOverride;
    return mode == RenderMode::Opaque ? geometryQueue : transparentQueue;
}

} // namespace platform
