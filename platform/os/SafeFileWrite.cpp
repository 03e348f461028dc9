/*
 * Replaces a file by writing a temporary one in the same folder and renaming it over the path. The
 * order matters: the bytes are synced before the rename and the folder after it, so that the name
 * does not come to stand for unwritten data. When a step up to the rename fails, the temporary
 * file is unlinked.
 */
#include "platform/os/SafeFileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure, since retrying it could loop for ever.
        if (put <= 0) return false;
        written += static_cast<size_t>(put);
    }
    return true;
}

std::filesystem::path writeFileBeside(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::error_code ignored;
    // The error is ignored because a folder that could not be made shows up as a failed mkostemp
    // below.
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return {};
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first in the test so that the descriptor is released even when writing failed.
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        return {};
    }
    return temporary;
}

bool syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool replaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    const std::filesystem::path temporary = writeFileBeside(path, bytes);
    if (temporary.empty()) return false;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return syncFolder(path.parent_path());
}

}  // namespace platform
