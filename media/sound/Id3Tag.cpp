/*
 * Finds ID3 tags in a run of bytes and decodes the text frames of an ID3v2 tag to UTF-16. The size
 * check comes first: the frame walk relies on it for a whole tag and takes its bounds from the
 * result. The walk then goes from frame header to frame header, with id length, header length and
 * size coding chosen by the major version, and passes the text bodies on for decoding.
 */
#include "media/sound/Id3Tag.h"

#include <cstring>

namespace lumio::media {

namespace {

constexpr int32_t kId3HeaderBytes = 10;

// A 28-bit number in four bytes of seven bits.
int64_t syncsafe(const uint8_t* bytes) {
    // The top bit of a byte does not count: 00 00 02 01 gives 2 * 128 + 1 = 257.
    return (int64_t{bytes[0] & 0x7F} << 21) | (int64_t{bytes[1] & 0x7F} << 14) | (int64_t{bytes[2] & 0x7F} << 7) | (bytes[3] & 0x7F);
}

int64_t bigEndian(const uint8_t* bytes, int32_t count) {
    int64_t value = 0;
    for (int32_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

// A frame's text in its encoding byte's form: Latin-1, UTF-16 with a byte-order mark, UTF-16BE or
// UTF-8; it ends at the first terminator.
std::u16string decodeText(uint8_t encoding, const uint8_t* bytes, size_t length) {
    std::u16string text;
    if (encoding == 1 || encoding == 2) {
        bool little = false;
        size_t at = 0;
        if (encoding == 1 && length >= 2) {
            little = bytes[0] == 0xFF && bytes[1] == 0xFE;
            if ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)) at = 2;
        }
        // Without a byte-order mark the units are read big-endian; an odd last byte is left out.
        for (; at + 1 < length; at += 2) {
            const auto unit = static_cast<char16_t>(little ? bytes[at] | (bytes[at + 1] << 8) : (bytes[at] << 8) | bytes[at + 1]);
            if (unit == 0) break;
            text.push_back(unit);
        }
        return text;
    }
    if (encoding == 3) {
        for (size_t at = 0; at < length && bytes[at] != 0;) {
            const uint8_t lead = bytes[at];
            const int32_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
            // The mask strips the length bits from the lead byte: C3 A9 starts as 3, then 3 * 64 +
            // 41 = 233.
            uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
            size_t next = at + 1;
            for (int32_t i = 0; i < extra && next < length; ++i, ++next) code = (code << 6) | (bytes[next] & 0x3F);
            at = next;
            if (code >= 0x10000) {
                // Codes beyond 16 bits need a surrogate pair: 1F600 becomes F600, which splits
                // into D83D and DE00.
                code -= 0x10000;
                text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
                text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
            } else {
                text.push_back(static_cast<char16_t>(code));
            }
        }
        return text;
    }
    for (size_t at = 0; at < length && bytes[at] != 0; ++at) text.push_back(bytes[at]);
    return text;
}

// Where the text of a comment frame starts: after the encoding, the language and the description
// with its terminator (two zero bytes in the UTF-16 encodings).
size_t commentTextStart(uint8_t encoding, const uint8_t* body, size_t length) {
    // One encoding byte and three of language come first. The UTF-16 search steps in pairs, so the
    // zero half of a plain letter is not taken for the terminator. Without a terminator the result
    // lies past length, which the caller has to check.
    size_t at = 4;
    if (encoding == 1 || encoding == 2) {
        while (at + 1 < length && (body[at] != 0 || body[at + 1] != 0)) at += 2;
        return at + 2;
    }
    while (at < length && body[at] != 0) ++at;
    return at + 1;
}

}  // namespace

int32_t id3v2TagSize(const uint8_t* bytes, int32_t length) {
    if (length < 3 || std::memcmp(bytes, "ID3", 3) != 0) return -1;
    // The marker is there, but the size field cannot be read yet.
    if (length < kId3HeaderBytes) return 0;
    const bool footer = (bytes[5] & 0x10) != 0;
    const int64_t size = kId3HeaderBytes + syncsafe(bytes + 6) + (footer ? kId3HeaderBytes : 0);
    return size <= length ? static_cast<int32_t>(size) : 0;
}

int32_t id3v2MajorVersion(const uint8_t* bytes) { return bytes[3]; }

std::vector<Id3TextFrame> id3v2TextFrames(const uint8_t* bytes, int32_t length) {
    std::vector<Id3TextFrame> frames;
    const int32_t tagSize = id3v2TagSize(bytes, length);
    if (tagSize <= 0) return frames;
    const int32_t major = bytes[3];
    const bool footer = (bytes[5] & 0x10) != 0;
    // The footer is kept out of the walk, or it would be read as a frame.
    const int64_t end = tagSize - (footer ? kId3HeaderBytes : 0);
    const int32_t idBytes = major <= 2 ? 3 : 4;
    const int32_t headerBytes = major <= 2 ? 6 : 10;
    int64_t at = kId3HeaderBytes;
    // An extended header of version 3 or 4 comes first.
    if ((bytes[5] & 0x40) != 0 && major >= 3 && at + 4 <= end) {
        // Version 4 counts the size field in the extended header's size; version 3 does not, hence
        // the extra 4.
        at += major == 4 ? syncsafe(bytes + at) : bigEndian(bytes + at, 4) + 4;
    }
    // A zero byte where an id should start is padding and ends the walk.
    while (at + headerBytes <= end && bytes[at] != 0) {
        const uint8_t* header = bytes + at;
        const int64_t size = major <= 2 ? bigEndian(header + 3, 3) : major == 4 ? syncsafe(header + 4) : bigEndian(header + 4, 4);
        // A size of at least 1 guarantees the encoding byte read below.
        if (size < 1 || at + headerBytes + size > end) break;
        const std::string id(reinterpret_cast<const char*>(header), static_cast<size_t>(idBytes));
        const uint8_t* body = header + headerBytes;
        const uint8_t encoding = body[0];
        if (id[0] == 'T') {
            frames.push_back({id, decodeText(encoding, body + 1, static_cast<size_t>(size - 1))});
        } else if (id == "COMM" || id == "COM") {
            const size_t start = commentTextStart(encoding, body, static_cast<size_t>(size));
            if (start < static_cast<size_t>(size)) {
                // The three-letter comment id is reported as "COMM" too, so callers need to test
                // one id only.
                frames.push_back({"COMM", decodeText(encoding, body + start, static_cast<size_t>(size) - start)});
            }
        }
        at += headerBytes + size;
    }
    return frames;
}

bool hasId3v1Tag(const uint8_t* bytes, int32_t length) {
    return length >= 128 && std::memcmp(bytes + length - 128, "TAG", 3) == 0;
}

}  // namespace lumio::media
