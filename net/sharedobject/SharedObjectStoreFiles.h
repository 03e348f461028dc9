#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumio {

// The file operations of the shared-object store.

// Writes image to target through a temporary file beside it ('.sol' becomes '.sxx'), creating the
// missing folders; an empty image removes target instead. False when a folder or the file cannot be
// written (target is then left as it was).
[[nodiscard]] bool writeSharedObjectStoreFile(const std::string& target, std::span<const uint8_t> image);
// The largest stored object file that is read back (what a byte array can hold).
inline constexpr uint64_t kLargestSharedObjectFile = 0xFFFFFFFFu;
// The whole file, or none when it is missing, unreadable or larger than maxBytes.
[[nodiscard]] std::optional<std::vector<uint8_t>> readSharedObjectStoreFile(const std::string& path, uint64_t maxBytes);
// Whether folder lies below root with neither of them, nor any folder between them, a symbolic link,
// and the canonical folder is that below the canonical root: what is deleted or measured there stays
// inside the store.
[[nodiscard]] bool isPlainStoreFolder(const std::string& root, const std::string& folder);
// The bytes the plain files below folder take, each counting at least 1,024 and excluded not at all
// (compared ASCII case-insensitively), clamped to 0 .. 2^31-1. Symbolic links are neither followed
// nor counted (a folder that is one counts nothing).
[[nodiscard]] int64_t sharedObjectFolderUsage(const std::string& folder, const std::string& excluded);
// Deletes the plain files and symbolic links below folder and then the folders, following no link (a
// folder that is one is left alone); whether anything was deleted.
bool deleteSharedObjectFolderTree(const std::string& folder);

}  // namespace lumio
