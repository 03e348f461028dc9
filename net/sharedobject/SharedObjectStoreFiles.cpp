#include "net/sharedobject/SharedObjectStoreFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/os/AsciiCase.h"

namespace lumio {

namespace {

constexpr int64_t kSmallestCountedFile = 1024;
constexpr int64_t kUsageLimit = 0x7FFFFFFF;

}  // namespace

bool writeSharedObjectStoreFile(const std::string& target, std::span<const uint8_t> image) {
    std::error_code error;
    if (image.empty()) {
        std::filesystem::remove(target, error);
        return !error;
    }
    if (target.size() < 2) return false;
    const std::filesystem::path temporary = target.substr(0, target.size() - 2) + "xx";
    std::filesystem::create_directories(temporary.parent_path(), error);
    if (error) return false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    // The rename replaces the target in one step, so a failed write never leaves it half written.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> readSharedObjectStoreFile(const std::string& path, uint64_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const uint64_t size = std::filesystem::file_size(path, error);
    if (error || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (!in) return std::nullopt;
    return bytes;
}

int64_t sharedObjectFolderUsage(const std::string& folder, const std::string& excluded) {
    std::error_code error;
    int64_t total = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error) || platform::asciiEqualsNoCase(it->path().string(), excluded)) continue;
        const auto size = static_cast<int64_t>(it->file_size(error));
        total = std::min(kUsageLimit, total + std::max(kSmallestCountedFile, error ? 0 : size));
    }
    return total;
}

bool deleteSharedObjectFolderTree(const std::string& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> folders;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error)) {
            folders.push_back(it->path());
        } else if (it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    bool deleted = false;
    for (const auto& file : files) deleted = std::filesystem::remove(file, error) || deleted;
    // Deepest folders first; a folder that still holds something stays.
    std::sort(folders.rbegin(), folders.rend());
    for (const auto& sub : folders) deleted = std::filesystem::remove(sub, error) || deleted;
    return std::filesystem::remove(folder, error) || deleted;
}

}  // namespace lumio
