#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The directory under which this system mounts removable volumes.
inline constexpr std::string_view kMountedVolumesDirectory = "/media/";

// The four bytes of a file type or creator code, most significant first ('TEXT' -> "TEXT").
[[nodiscard]] std::string fourCharCodeText(uint32_t code);

// True when the path lies on a mounted volume: it begins, ignoring ASCII case, with the path of an entry
// of the volumes directory whose name does not start with '.', followed by the end or a '/'.
[[nodiscard]] bool isOnMountedVolume(std::string_view path, std::string_view volumesDirectory = kMountedVolumesDirectory);

// Fills the buffer from the system's cryptographically secure generator; false only when the system
// cannot give random bytes.
[[nodiscard]] bool randomBytes(void* buffer, size_t length);

// The clipboard hooks of the text fields and System.setClipboard. This platform keeps no clipboard of
// its own: the notifications do nothing and the queries find nothing.
inline void clipboardWillCopy() {}
inline void clipboardDidCopy() {}
inline void clipboardWritten() {}
[[nodiscard]] inline std::optional<std::u16string> clipboardTextForPaste() { return std::nullopt; }
[[nodiscard]] inline void* clipboardObject() { return nullptr; }

}  // namespace platform
