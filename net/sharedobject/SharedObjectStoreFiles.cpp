/*
 * Does the disk work of the shared-object store: replacing, reading, measuring and deleting files,
 * plus a check that a folder really lies inside the store. The functions share no state and report
 * failure through their results, using the error_code forms of the filesystem calls. Measuring and
 * deleting check only whether the given folder itself is a link; whether it belongs to the store
 * is for isPlainStoreFolder to answer beforehand.
 */
#include "net/sharedobject/SharedObjectStoreFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/os/AsciiCase.h"
#include "platform/os/SafeFileWrite.h"

namespace lumio {

namespace {

constexpr int64_t kSmallestCountedFile = 1024;
constexpr int64_t kUsageLimit = 0x7FFFFFFF;

// Whether path is a symbolic link itself (its target is not asked).
bool isLink(const std::filesystem::path& path) {
    std::error_code error;
    // A path that does not exist is no link, so folders not created yet pass this test.
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

}  // namespace

bool writeSharedObjectStoreFile(const std::string& target, std::span<const uint8_t> image) {
    std::error_code error;
    if (image.empty()) {
        std::filesystem::remove(target, error);
        // Removing a file that is already gone sets no error and so counts as success.
        return !error;
    }
    // A synced temporary of its own beside the target (no other writer, nor the file of the other
    // extension, shares it) replaces the target in one step.
    return std::filesystem::path(target).has_filename() && platform::replaceFile(target, image);
}

std::optional<std::vector<uint8_t>> readSharedObjectStoreFile(const std::string& path, uint64_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const uint64_t size = std::filesystem::file_size(path, error);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (error || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A file that shrank since its size was taken gives a short read and ends here; an empty file
    // gives an empty vector, not none.
    if (!in) return std::nullopt;
    return bytes;
}

bool isPlainStoreFolder(const std::string& root, const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(root).lexically_normal();
    // Purely textual: below root "/s", "/s/a/../b" becomes "b", while "/s/../x" becomes "../x" and
    // is refused in the loop.
    const fs::path relative = fs::path(folder).lexically_normal().lexically_relative(base);
    if (root.empty() || relative.empty() || relative == ".") return false;
    fs::path step = base;
    if (isLink(step)) return false;
    for (const fs::path& component : relative) {
        if (component.empty()) continue;
        if (component == "." || component == "..") return false;
        step /= component;
        if (isLink(step)) return false;
    }
    std::error_code error;
    // Links above the root are resolved on both sides and so do not matter; the weak form also
    // accepts folders that do not exist yet.
    const fs::path canonicalRoot = fs::weakly_canonical(base, error);
    if (error) return false;
    const fs::path canonicalFolder = fs::weakly_canonical(step, error);
    return !error && canonicalFolder == (canonicalRoot / relative).lexically_normal();
}

int64_t sharedObjectFolderUsage(const std::string& folder, const std::string& excluded) {
    std::error_code error;
    int64_t total = 0;
    // The iterator does not descend into linked folders, but it would open a starting folder that
    // is a link.
    if (isLink(folder)) return total;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!std::filesystem::is_regular_file(it->symlink_status(error)) ||
            platform::asciiEqualsNoCase(it->path().string(), excluded)) {
            continue;
        }
        const auto size = static_cast<int64_t>(it->file_size(error));
        // Files of 10 and 5,000 bytes add 1,024 + 5,000 = 6,024; one whose size cannot be read
        // still counts 1,024.
        total = std::min(kUsageLimit, total + std::max(kSmallestCountedFile, error ? 0 : size));
    }
    return total;
}

bool deleteSharedObjectFolderTree(const std::string& folder) {
    std::error_code error;
    if (isLink(folder)) return false;
    // Paths are collected first, so that nothing is removed from folders the iterator is still
    // walking.
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> folders;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::filesystem::file_status status = it->symlink_status(error);
        if (std::filesystem::is_directory(status)) {
            folders.push_back(it->path());
        } else if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)) {
            files.push_back(it->path());
        }
    }
    bool deleted = false;
    // The removal stands left of the || so that it runs even when deleted is already true.
    for (const auto& file : files) deleted = std::filesystem::remove(file, error) || deleted;
    // Deepest folders first; a folder that still holds something stays.
    std::sort(folders.rbegin(), folders.rend());
    for (const auto& sub : folders) deleted = std::filesystem::remove(sub, error) || deleted;
    return std::filesystem::remove(folder, error) || deleted;
}

}  // namespace lumio
