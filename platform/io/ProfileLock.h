// ProfileLock: one running game per profile folder. The lock is an advisory lock on `<folder>/zarn.lock`,
// which the system drops when the process ends in any way (a crash or a kill leaves no stale lock).
#pragma once

#include "platform/core/Result.h"

#include <string>

namespace platform {

class ProfileLock {
public:
    /// Takes the lock of `folder` (which must exist) for this process until Release. `inUse` is true when
    /// another process holds it; its message then names that process when the file says which it is.
    static Status Acquire(const std::string& folder, bool& inUse);
    /// Lets the lock go (a no-op when none is held).
    static void Release();
};

} // namespace platform
