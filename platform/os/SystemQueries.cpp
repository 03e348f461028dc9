/*
 * Unpacks a four-byte code into text, matches a path against the entries of a volumes directory
 * and fills a buffer with random bytes; no state is kept between calls.
 */
#include "platform/os/SystemQueries.h"

#include "platform/os/AsciiCase.h"

#include <sys/random.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {


}  // namespace

std::string fourCharCodeText(uint32_t code) {
    // Each cast keeps the low 8 bits: 0x54455854 gives 0x54, 0x45, 0x58, 0x54, "TEXT". Zero bytes
    // stay in, so the length is always 4.
    return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
            static_cast<char>(code)};
}

bool isOnMountedVolume(std::string_view path, std::string_view volumesDirectory) {
    if (volumesDirectory.empty()) return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(volumesDirectory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::string volume(volumesDirectory);
        if (volume.back() != '/') volume += '/';
        volume += name;
        // A match means path is at least as long as volume, so once equal sizes are ruled out
        // path[volume.size()] is in range.
        if (!asciiStartsWithNoCase(path, volume)) continue;
        // The volume's own path, or something inside it; "/media/usb2" is not on "/media/usb".
        if (path.size() == volume.size() || path[volume.size()] == '/') return true;
    }
    return false;
}

bool randomBytes(void* buffer, size_t length) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    size_t filled = 0;
    while (filled < length) {
        // May deliver fewer bytes than asked, hence the loop from filled onwards.
        const ssize_t got = getrandom(bytes + filled, length - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace platform
