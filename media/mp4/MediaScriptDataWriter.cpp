/*
 * Serialises one script data message into a single growing byte buffer, multi-byte integers high
 * byte first. A call to begin writes the handler name and opens an ECMA array, the put calls
 * append to it in call order, and finish closes it and moves the bytes out. Nothing checks the
 * nesting, so the caller must pair keys with values and end each object it opens. The static
 * helpers at the end turn text and codes from a file into strings and touch no buffer.
 */
#include "media/mp4/MediaScriptDataWriter.h"

#include "platform/os/Utf8Append.h"
#include "vm/bytearray/Amf0Format.h"
#include "vm/bytearray/Amf3Format.h"

#include <bit>
#include <cstring>

namespace lumio::media {

namespace {

using vexcore::amf0::Marker;

// The format byte of an AMF3 data message, before its AMF0 handler name.
constexpr uint8_t kAmf3MessageFormat = 0x00;
constexpr size_t kInitialMessageBytes = 2048;

}  // namespace

void MediaScriptDataWriter::begin(std::string_view handler) {
    buffer_.clear();
    // Needed for each message, since finish gives the buffer's storage away with the bytes.
    buffer_.reserve(kInitialMessageBytes);
    if (amf3Mode_) putByte(kAmf3MessageFormat);
    putString(handler, true);
    // The count stays 0 because the number of properties isn't known yet; the end marker from
    // finish closes the array.
    beginEcmaArray(0);
}

std::vector<uint8_t> MediaScriptDataWriter::finish() {
    endObject();
    return std::move(buffer_);
}

// Only the low 16 bits are written; higher ones are dropped.
void MediaScriptDataWriter::putU16(uint32_t value) {
    putByte(static_cast<uint8_t>(value >> 8));
    putByte(static_cast<uint8_t>(value));
}

void MediaScriptDataWriter::putU32(uint32_t value) {
    putU16(value >> 16);
    putU16(value & 0xFFFF);
}

void MediaScriptDataWriter::putU29(uint32_t value) {
    // A value the format cannot hold is written as 0.
    if (value >= vexcore::amf3::kU29Limit) {
        putByte(0);
        return;
    }
    // A U29 takes one to four bytes, fewer for smaller values.
    uint8_t bytes[4];
    const uint32_t count = vexcore::amf3::encodeU29(value, bytes);
    buffer_.insert(buffer_.end(), bytes, bytes + count);
}

void MediaScriptDataWriter::putKey(std::string_view key) { putString(key, false); }

void MediaScriptDataWriter::putString(std::string_view text, bool typed) {
    const bool longText = text.size() >= vexcore::amf0::kLongStringBytes;
    if (typed && longText) {
        putByte(static_cast<uint8_t>(Marker::kLongString));
        putU32(static_cast<uint32_t>(text.size()));
    } else {
        if (typed) putByte(static_cast<uint8_t>(Marker::kString));
        // Keys are short; one that is not is cut to what its length field holds.
        if (longText) text = text.substr(0, vexcore::amf0::kLongStringBytes - 1);
        putU16(static_cast<uint32_t>(text.size()));
    }
    buffer_.insert(buffer_.end(), text.begin(), text.end());
}

void MediaScriptDataWriter::putNumberValue(double value) {
    putByte(static_cast<uint8_t>(Marker::kNumber));
    // The IEEE 754 bits go out high word first: 1.0 becomes 3F F0 and six zero bytes.
    const auto bits = std::bit_cast<uint64_t>(value);
    putU32(static_cast<uint32_t>(bits >> 32));
    putU32(static_cast<uint32_t>(bits));
}

void MediaScriptDataWriter::putNumber(std::string_view key, double value) {
    putKey(key);
    putNumberValue(value);
}

void MediaScriptDataWriter::putStringProperty(std::string_view key, std::string_view text) {
    putKey(key);
    putString(text, true);
}

// Exactly count values must follow, without keys and without an end marker.
void MediaScriptDataWriter::beginStrictArray(uint32_t count) {
    putByte(static_cast<uint8_t>(Marker::kStrictArray));
    putU32(count);
}

void MediaScriptDataWriter::beginEcmaArray(uint32_t count) {
    putByte(static_cast<uint8_t>(Marker::kEcmaArray));
    putU32(count);
}

void MediaScriptDataWriter::endObject() {
    // An empty key tells a reader that the marker after it ends the properties.
    putU16(0);
    putByte(static_cast<uint8_t>(Marker::kObjectEnd));
}

void MediaScriptDataWriter::putByteData(const uint8_t* bytes, size_t length) {
    putByte(static_cast<uint8_t>(Marker::kAmf3Switch));
    putByte(static_cast<uint8_t>(vexcore::amf3::Marker::kByteArray));
    // The low bit set means the bytes follow inline, not as a reference; 5 bytes give 11.
    putU29(static_cast<uint32_t>(length * 2 + 1));
    buffer_.insert(buffer_.end(), bytes, bytes + length);
}

std::string MediaScriptDataWriter::textToUtf8(std::string_view text) {
    const auto byteAt = [&](size_t index) { return static_cast<uint8_t>(text[index]); };
    if (text.size() >= 2 && byteAt(0) == 0xFF && byteAt(1) == 0xFF) return {};
    if (text.size() < 2 || byteAt(0) != 0xFE || byteAt(1) != 0xFF) return std::string(text.substr(0, text.find('\0')));
    // UTF-16 big-endian to its zero unit or its end; pairs of surrogates are one character, a lone
    // one is a replacement character.
    std::string out;
    // An odd last byte is ignored.
    for (size_t index = 2; index + 1 < text.size(); index += 2) {
        uint32_t unit = uint32_t{byteAt(index)} << 8 | byteAt(index + 1);
        if (unit == 0) break;
        if (unit >= 0xD800 && unit < 0xDC00 && index + 3 < text.size()) {
            const uint32_t low = uint32_t{byteAt(index + 2)} << 8 | byteAt(index + 3);
            if (low >= 0xDC00 && low < 0xE000) {
                // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                platform::appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // With the loop's own step this passes both units of the pair.
                index += 2;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
        platform::appendUtf8(out, unit);
    }
    return out;
}

std::string MediaScriptDataWriter::fourccToUtf8(uint32_t code) {
    std::string out;
    // A byte from 0x80 up takes two bytes in UTF-8, so the result can be longer than four.
    for (int32_t shift = 24; shift >= 0; shift -= 8) platform::appendUtf8(out, code >> shift & 0xFF);
    return out;
}

std::string MediaScriptDataWriter::languageCode(uint16_t packed) {
    std::string out;
    for (int32_t shift = 10; shift >= 0; shift -= 5) {
        // Five bits a letter, the first highest, 1 being 'a': 0x15C7 holds 5, 14, 7 and gives
        // "eng". The top bit is ignored.
        const uint32_t letter = packed >> shift & 0x1F;
        out.push_back(letter == 0 ? ' ' : static_cast<char>(letter + 0x60));
    }
    return out;
}

}  // namespace lumio::media
