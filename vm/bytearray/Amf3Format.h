#pragma once

#include <cstdint>

namespace vexcore::amf3 {

// The value markers of the AMF3 format (one byte before each value).
enum class Marker : uint8_t {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDocument = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0A,
    kXml = 0x0B,
    kByteArray = 0x0C,
    kVectorInt = 0x0D,
    kVectorUint = 0x0E,
    kVectorDouble = 0x0F,
    kVectorObject = 0x10,
    kDictionary = 0x11,
};

// Markers the format reserves: refused on input with ArgumentError 2004; anything above with
// RangeError 2006.
inline constexpr uint8_t kLastReservedMarker = 0x13;

// U29: the format's variable-length unsigned integer, 0 .. 2^29 - 1.
inline constexpr uint32_t kU29Limit = uint32_t{1} << 29;
// A U29 below kU29Limit in its 1 to 4 bytes: seven bits a byte with the high bit for more, the
// fourth byte carrying eight. Returns the byte count.
inline constexpr uint32_t encodeU29(uint32_t value, uint8_t (&bytes)[4]) {
    if (value < 0x80) {
        bytes[0] = static_cast<uint8_t>(value);
        return 1;
    }
    if (value < 0x4000) {
        bytes[0] = static_cast<uint8_t>(value >> 7 | 0x80);
        bytes[1] = static_cast<uint8_t>(value & 0x7F);
        return 2;
    }
    if (value < 0x200000) {
        bytes[0] = static_cast<uint8_t>(value >> 14 | 0x80);
        bytes[1] = static_cast<uint8_t>((value >> 7 & 0x7F) | 0x80);
        bytes[2] = static_cast<uint8_t>(value & 0x7F);
        return 3;
    }
    bytes[0] = static_cast<uint8_t>(value >> 22 | 0x80);
    bytes[1] = static_cast<uint8_t>((value >> 15 & 0x7F) | 0x80);
    bytes[2] = static_cast<uint8_t>((value >> 8 & 0x7F) | 0x80);
    bytes[3] = static_cast<uint8_t>(value & 0xFF);
    return 4;
}

// Integers (marker 0x04) are signed 29-bit values.
inline constexpr int32_t kIntegerMin = -(int32_t{1} << 28);
inline constexpr int32_t kIntegerMax = (int32_t{1} << 28) - 1;

// Object headers: bit 0 clear is a reference; 01 a traits reference; 011 inline traits; 111 inline
// traits of an externalizable class. Bit 3 marks a dynamic class; the sealed count starts at bit 4.
inline constexpr uint32_t kInlineFlag = 1;
inline constexpr uint32_t kInlineTraitsFlag = 2;
inline constexpr uint32_t kExternalizableFlag = 4;
inline constexpr uint32_t kDynamicFlag = 8;
inline constexpr uint32_t kSealedCountShift = 4;

// Values nested deeper than this (arrays in arrays, objects in objects...) are refused with
// ArgumentError 2004 on input and on output, so that neither side recurses without bound.
inline constexpr uint32_t kMaxNestingDepth = 1024;

// The room reference lists start with.
inline constexpr uint32_t kInitialListRoom = 64;

}  // namespace vexcore::amf3
