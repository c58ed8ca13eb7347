// The bindings text of the settings file ("Gas=UpArrow;Brake=DownArrow;..."), for both devices; a text
// that reads writes itself back the same way.
#include "fuzz/FuzzCommon.h"
#include "game/input/KeyBindings.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const KeyBindings::Device device : {KeyBindings::Device::Keyboard, KeyBindings::Device::Gamepad}) {
        const auto table = KeyBindings::FromText(device, text);
        if (!table) continue;
        for (int input : *table)
            (void)KeyBindings::InputName(device, input);
        const std::string written = KeyBindings::ToText(device, *table);
        const auto again = KeyBindings::FromText(device, written);
        zarn_fuzz::Check(again && *again == *table, "a bindings text reads back to the same table");
    }
    return 0;
}
