#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumio::media {

// Writes the payload of one script data message: a handler name and one object of properties in
// AMF0, with byte data in AMF3 when the stream encodes objects in AMF3 (the payload then starts
// with the AMF3 message's format byte). Build a message with begin, the put calls, and finish,
// which hands over the bytes and leaves the writer empty.
class MediaScriptDataWriter {
public:
    explicit MediaScriptDataWriter(bool amf3Mode) : amf3Mode_(amf3Mode) {}

    [[nodiscard]] bool amf3Mode() const { return amf3Mode_; }

    // The prefix, the handler name and the head of the property object.
    void begin(std::string_view handler);
    // The property object's end; the message's bytes.
    [[nodiscard]] std::vector<uint8_t> finish();
    // Drops a message begun.
    void discard() { buffer_ = {}; }

    void putByte(uint8_t value) { buffer_.push_back(value); }
    void putU16(uint32_t value);
    void putU32(uint32_t value);
    void putU29(uint32_t value);
    // A property name: 16-bit length and its bytes.
    void putKey(std::string_view key);
    // UTF-8 text, typed as a string value (long when it has 65,536 bytes or more) or untyped as a key.
    void putString(std::string_view text, bool typed);
    // A number value, and a property of one.
    void putNumberValue(double value);
    void putNumber(std::string_view key, double value);
    // A property of a string value.
    void putStringProperty(std::string_view key, std::string_view text);
    // Object, strict array and ECMA array values, and the end marker of an object's properties.
    void beginObject() { putByte(kObjectMarker); }
    void beginStrictArray(uint32_t count);
    void beginEcmaArray(uint32_t count);
    void endObject();
    // Byte data (AMF3 mode): the switch to AMF3, then a byte array.
    void putByteData(const uint8_t* bytes, size_t length);

    // A text of a file: after a 0xFE 0xFF mark UTF-16 big-endian, 0xFF 0xFF an empty text, else
    // bytes up to the first zero.
    [[nodiscard]] static std::string textToUtf8(std::string_view text);
    // The four bytes of a code, each a Latin-1 character.
    [[nodiscard]] static std::string fourccToUtf8(uint32_t code);
    // A packed ISO 639-2/T code as its three letters; a 0 letter is a space.
    [[nodiscard]] static std::string languageCode(uint16_t packed);

private:
    static constexpr uint8_t kObjectMarker = 0x03;

    bool amf3Mode_;
    std::vector<uint8_t> buffer_;
};

}  // namespace lumio::media
