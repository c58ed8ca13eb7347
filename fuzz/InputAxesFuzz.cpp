// The input configuration of the content (content/input.json): the named axes and their sources.
#include "fuzz/FuzzCommon.h"
#include "platform/input/InputAxis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto axes = platform::InputAxis::Parse(zarn_fuzz::AsText(data, size), "input.json");
    if (!axes) zarn_fuzz::Check(!axes.error().empty(), "a refused configuration says why");
    return 0;
}
