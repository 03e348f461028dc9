#include "vm/bytearray/DataOutput.h"

#include <algorithm>
#include <bit>

#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteOrder.h"
#include "vm/bytearray/StreamHost.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/UnicodeUtils.h"

namespace vexcore {

namespace {

constexpr uint32_t kMaxUTFLength = 0xFFFF;

}  // namespace

void DataOutput::writeBoolean(bool value) { writeU8(value ? 1 : 0); }

void DataOutput::writeU8(uint32_t value) {
    const auto byte = static_cast<uint8_t>(value);
    write(&byte, 1);
}

void DataOutput::writeU16(uint32_t value) {
    uint8_t bytes[2];
    byteorder::storeU16(bytes, static_cast<uint16_t>(value), isLittleEndian());
    write(bytes, sizeof bytes);
}

void DataOutput::writeU32(uint32_t value) {
    uint8_t bytes[4];
    byteorder::storeU32(bytes, value, isLittleEndian());
    write(bytes, sizeof bytes);
}

void DataOutput::writeFloat(double value) { writeU32(std::bit_cast<uint32_t>(static_cast<float>(value))); }

void DataOutput::writeDouble(double value) {
    uint8_t bytes[8];
    byteorder::storeU64(bytes, std::bit_cast<uint64_t>(value), isLittleEndian());
    write(bytes, sizeof bytes);
}

void DataOutput::writeUTF(const String* text) {
    const StringUtf8Buffer utf8(text);
    const auto length = static_cast<uint32_t>(utf8.length());
    // The length must fit its 16-bit prefix; nothing is written otherwise.
    if (length > kMaxUTFLength) toplevel().throwError(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds);
    writeU16(length);
    write(utf8.data(), length);
}

// Short 8-bit (Latin-1) text is written without a heap copy, as one write like any other text: 7-bit
// text straight from the string (its buffer never moves while the string lives), other text encoded
// in a stack buffer.
void DataOutput::writeUTFBytes(const String* text) {
    constexpr int32_t kStackUnits = 256;
    if (text != nullptr && text->is8Bit() && (text->isKnown7Bit() || text->length() <= kStackUnits)) {
        const uint8_t* latin1 = text->text8();
        const auto units = static_cast<uint32_t>(text->length());
        if (text->isKnown7Bit()) {
            write(latin1, units);
            return;
        }
        char encoded[kStackUnits * 2];
        const auto length = static_cast<uint32_t>(latin1ToUtf8(latin1, static_cast<int32_t>(units), encoded));
        if (length == units) text->markKnown7Bit();
        write(encoded, length);
        return;
    }
    const StringUtf8Buffer utf8(text);
    write(utf8.data(), static_cast<uint32_t>(utf8.length()));
}

void DataOutput::writeBytes(ByteArray& source, uint32_t offset, uint32_t length) {
    const uint32_t sourceLength = source.length();
    // 1. The offset is clamped to the source.
    offset = std::min(offset, sourceLength);
    // 2. A length of 0 means everything from the offset on.
    if (length == 0) length = sourceLength - offset;
    // 3. The range must lie inside the source.
    if (length > sourceLength - offset) toplevel().throwError(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds);
    // 4. The bytes go out through write (which copes with a source inside this stream's bytes).
    if (length != 0) write(source.data() + offset, length);
}

}  // namespace vexcore
