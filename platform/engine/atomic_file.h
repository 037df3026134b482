#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a
// temporary file beside the target, are flushed to disk, and replace it by rename.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace engine {

// Creates missing parent folders. Files hold player data, so only the owner
// may read them unless the caller says otherwise. Returns an error text, or
// nothing on success.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                               mode_t mode = 0600);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// A store's file that cannot be read is moved to the first free name beside it
// (name + suffix, then + suffix + ".1", ...), so that neither it nor an older
// copy set aside before is ever written over. The new name, or nothing (with an
// error line) when it could not be moved: the caller must then not write the file.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file, std::string_view suffix = ".unreadable");

// True when something is at the path, or when we may not even look (it counts as there).
bool SomethingAt(const std::filesystem::path& path);

}  // namespace engine
