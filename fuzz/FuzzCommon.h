// FuzzCommon: what the fuzz targets share: a failed property stops the run like a crash, and the
// temporary folder a target that reads files works in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zarn_fuzz {

/// Stops the run with the property that failed; libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}

inline void Check(bool condition, const char* what) {
    if (!condition) Fail(what);
}

inline std::string AsText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// A folder of this process's own under $TMPDIR (or /tmp), made once; several jobs never share one.
std::string ScratchDirectory();

/// Writes `text` to `path` whole; false when it cannot.
bool WriteWholeFile(const std::string& path, std::string_view text);

} // namespace zarn_fuzz
