#include "tools/bake/BakePlan.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace bake {

namespace {

/// The medal multipliers of the game's rules, bronze to platinum (single floats, as the game holds them).
constexpr std::array<float, 4> multipliers{1.2f, 1.09f, 1.04f, 1.0f};
constexpr const char* sectionKeys[] = {"sectionA", "sectionB", "sectionC", "fullRoute"};

/// Where the `times` array of a section begins in the text: the section's key inside its map's direction,
/// found by walking the text in the catalogue's order. npos when it is not there.
std::size_t FindTimes(const std::string& text, int map, int type, int section) {
    std::size_t at = text.find("\"maps\"");
    for (int m = 0; m <= map && at != std::string::npos; ++m)
        at = text.find("\"name\"", at + 1);
    if (at == std::string::npos) return at;
    at = text.find(type == 0 ? "\"downhill\"" : "\"uphill\"", at);
    if (at == std::string::npos) return at;
    at = text.find(std::string("\"") + sectionKeys[section] + "\"", at);
    if (at == std::string::npos) return at;
    return text.find("\"times\"", at);
}

} // namespace

std::array<int, 4> MedalTimes(int score) {
    std::array<int, 4> times{};
    for (std::size_t i = 0; i < times.size(); ++i)
        times[i] = static_cast<int>(std::nearbyint(static_cast<float>(score) * multipliers[i]));
    return times;
}

std::string SectionTitle(const std::string& name, int type, int section) {
    static const char* sections[] = {"A", "B", "C", "full route"};
    return name + (type == 0 ? " downhill " : " uphill ") + sections[section];
}

std::optional<std::string> SetTimes(const std::string& catalogue, int map, int type, int section,
                                    const std::array<int, 4>& times) {
    const std::size_t key = FindTimes(catalogue, map, type, section);
    if (key == std::string::npos) return std::nullopt;
    const std::size_t open = catalogue.find('[', key), close = catalogue.find(']', key);
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    std::string list = "[";
    for (std::size_t i = 0; i < times.size(); ++i)
        list += (i ? ", " : "") + std::to_string(times[i]);
    list += "]";
    std::string out = catalogue.substr(0, open) + list + catalogue.substr(close + 1);
    // The text must still be the catalogue, with just these times changed.
    if (Times(out, map, type, section) != times) return std::nullopt;
    return out;
}

std::optional<std::array<int, 4>> Times(const std::string& catalogue, int map, int type, int section) {
    const nlohmann::json data = nlohmann::json::parse(catalogue, nullptr, false);
    if (data.is_discarded() || !data.contains("maps") || !data["maps"].is_array()) return std::nullopt;
    const nlohmann::json& maps = data["maps"];
    if (map < 0 || map >= int(maps.size())) return std::nullopt;
    const nlohmann::json* entry = &maps[std::size_t(map)];
    const char* direction = type == 0 ? "downhill" : "uphill";
    if (!entry->contains(direction) || !(*entry)[direction].contains(sectionKeys[section])) return std::nullopt;
    const nlohmann::json& t = (*entry)[direction][sectionKeys[section]]["times"];
    if (!t.is_array() || t.size() != 4) return std::nullopt;
    std::array<int, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!t[i].is_number_integer()) return std::nullopt;
        out[i] = t[i].get<int>();
    }
    return out;
}

} // namespace bake
