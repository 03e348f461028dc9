#pragma once

#include <cstddef>
#include <cstdint>

namespace vexcore::amf0 {

// The value markers of the AMF0 format (one byte before each value).
enum class Marker : uint8_t {
    kNumber = 0x00,
    kBoolean = 0x01,
    kString = 0x02,
    kObject = 0x03,
    kMovieClip = 0x04,
    kNull = 0x05,
    kUndefined = 0x06,
    kReference = 0x07,
    kEcmaArray = 0x08,
    kObjectEnd = 0x09,
    kStrictArray = 0x0A,
    kDate = 0x0B,
    kLongString = 0x0C,
    kUnsupported = 0x0D,
    kRecordSet = 0x0E,
    kXmlDocument = 0x0F,
    kTypedObject = 0x10,
    kAmf3Switch = 0x11,
};

// Strings of this many UTF-8 bytes or more are long strings (u32 length).
inline constexpr uint32_t kLongStringBytes = 0x10000;
// References are 16-bit indices: objects past the last one are written in full each time.
inline constexpr uint32_t kReferenceLimit = 0x10000;

// How many of a UTF-8 text's bytes a u16-length string carries: all of them when they fit, else as many
// as fit without cutting a character (the bytes after the cut are no continuation bytes).
[[nodiscard]] constexpr std::size_t shortTextLength(const char* utf8, std::size_t length) {
    if (length < kLongStringBytes) return length;
    std::size_t cut = kLongStringBytes - 1;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

}  // namespace vexcore::amf0
