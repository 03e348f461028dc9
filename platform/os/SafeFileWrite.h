#pragma once

// Writing a whole file so that neither a crash nor another writer leaves part of it under its name:
// the bytes go, synced, to a new file of its own name beside the path, which then takes the path's
// place.
#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

// Writes every byte to the open file, resuming after interruptions; false when the file takes no more.
[[nodiscard]] bool writeAll(int fd, std::span<const uint8_t> bytes);

// Writes the bytes, synced, to a new file beside path (mode 0600; the folder is made when missing). The
// new file's path; empty when it cannot be written (nothing is left behind then).
[[nodiscard]] std::filesystem::path writeFileBeside(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Makes the folder's entries, a file just renamed or linked into it, survive a crash.
bool syncFolder(const std::filesystem::path& folder);

// Writes the bytes beside path and renames them over it; false (path untouched) when any step fails.
bool replaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace platform
