// CarModels: the code-built low-poly visual model of every skin, by the skin's model key, with the
// shared materials its paintwork and rear lamps use.
#pragma once

#include "game/catalogue/Paintwork.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Prefab;
}

struct CarModels {
    /// The model template of a key (it holds a CarModel), null for an unknown key. Built on first use
    /// and kept for the run; its materials are shared by every instance.
    static const platform::Prefab* Find(std::string_view key);
    /// The shared materials that take the colours of that model; all null for an unknown key.
    static Paintwork PaintworkOf(std::string_view key);
    /// Every known key.
    static const std::vector<std::string>& Keys();
};
