#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

// The stored image of one shared object: tag 2 (long form) holding "TCSO", the format version, the
// header word, the object's name, the encoding word and the slots; then, when the file name stands for
// a longer path, tag 3 holding that path. Tags carry code << 6 | length in 16 bits, a length of 63
// meaning a 32-bit length follows; every integer is big-endian.
struct SharedObjectImage {
    std::string name;
    uint32_t headerWord = 0;
    // 0: AMF0 slots; 3: AMF3 slots.
    uint32_t encoding = 0;
    // The slot entries as the value encoder wrote them (name, value, state byte each).
    std::span<const uint8_t> slots;
    std::string longName;
};

// What a reader takes from an accepted file: the header word and encoding word, and where the slots
// lie in the file.
struct SharedObjectFileBody {
    uint32_t headerWord = 0;
    uint32_t encoding = 0;
    size_t slotsOffset = 0;
    size_t slotsEnd = 0;
};

inline constexpr uint16_t kSharedObjectFormatVersion = 4;

[[nodiscard]] std::vector<uint8_t> serializeSharedObjectFile(const SharedObjectImage& image);
// The file's body when it is at least 10 bytes, starts with tag 2 whose body lies inside the file,
// says "TCSO" in format 2, 3 or 4 and names expectedName (ASCII case-insensitively); else none.
[[nodiscard]] std::optional<SharedObjectFileBody> readSharedObjectFile(std::span<const uint8_t> file,
                                                                       std::string_view expectedName);
// The long name held in the file's tag 3, or none (tags of other codes are skipped by their length).
[[nodiscard]] std::optional<std::string> readSharedObjectLongName(std::span<const uint8_t> file);

}  // namespace lumio
