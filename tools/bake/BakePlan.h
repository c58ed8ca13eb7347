// BakePlan: what zarn-bake computes from the bot's runs: the four medal times of a section from the bot's
// score, and the catalogue text with a section's times replaced in place (the rest of the file as it was).
#pragma once

#include <array>
#include <optional>
#include <string>

namespace bake {

/// Medal times in the catalogue's order (bronze, silver, gold, platinum) from the bot's score: platinum is
/// the score, gold, silver and bronze are x1.04, x1.09 and x1.2 of it, whole milliseconds, halves to even.
std::array<int, 4> MedalTimes(int score);

/// "Auberon downhill A" for map `name`, direction `type` (0 down, 1 up) and section 0 to 3 ("full").
std::string SectionTitle(const std::string& name, int type, int section);

/// The catalogue text (content/maps.json) with the times of map `map`, direction `type`, section `section`
/// set to `times`; nothing when the text does not hold that section where the catalogue's order puts it.
std::optional<std::string> SetTimes(const std::string& catalogue, int map, int type, int section,
                                    const std::array<int, 4>& times);

/// The times the catalogue text holds for a section, or nothing.
std::optional<std::array<int, 4>> Times(const std::string& catalogue, int map, int type, int section);

} // namespace bake
