#include "platform/os/StartupNotices.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {
std::vector<std::string> kept;
std::vector<std::string> told; ///< every message ever kept: each is told once per process
} // namespace

void StartupNotices::Add(const std::string& message) {
    if (std::find(told.begin(), told.end(), message) != told.end()) return;
    told.push_back(message);
    kept.push_back(message);
}

std::vector<std::string> StartupNotices::Take() {
    return std::exchange(kept, {});
}

} // namespace platform
