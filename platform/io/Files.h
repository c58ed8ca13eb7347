// Files: whole-file reads, atomic replacement and the few folder operations the game needs.
#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// Every failure is an error whose message names the path and the system's reason.
class Files {
public:
    /// Every byte of the regular file at `path`.
    static Result<std::string> ReadAll(const std::filesystem::path& path);
    /// Replaces (or creates) `path` with `bytes` so that a reader, or the file after a crash, holds either
    /// the old or the new content, never a mix: a temporary file in the same folder is written and fsynced,
    /// then renamed into place and the folder fsynced. The folder must exist. Nothing temporary is left on
    /// failure.
    static Status WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
    /// Copies the file `from` to `to` atomically (as WriteAtomic). When `from` is missing or unreadable the
    /// copy fails and nothing is created at `to` (an existing file there is left as it was).
    static Status CopyAtomic(const std::filesystem::path& from, const std::filesystem::path& to);
    /// Whether anything (file, folder, ...) exists at `path`.
    static bool Exists(const std::filesystem::path& path);
    static bool IsDirectory(const std::filesystem::path& path);
    /// Creates the folder `path` with any missing parents; an existing folder is fine.
    static Status CreateDirectories(const std::filesystem::path& path);
    /// Removes the file (or empty folder) at `path`; a missing path is fine.
    static Status Remove(const std::filesystem::path& path);
};

} // namespace platform
