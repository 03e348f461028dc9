#include "base/records/Id3Reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/os/Utf8Append.h"

namespace lumio {

namespace {

constexpr int32_t kId3HeaderSize = 10;
constexpr uint8_t kId3FlagUnsync = 0x80;
constexpr uint8_t kId3FlagExtended = 0x40;
constexpr uint8_t kId3FlagFooter = 0x10;

// How a frame's bytes hold their text.
enum class Id3FrameText { kNone, kOneString, kTwoStrings, kComment };

Id3FrameText classifyId3Frame(const char* id) {
    if (std::strcmp(id, "COMM") == 0) return Id3FrameText::kComment;
    if (std::strcmp(id + 1, "XXX") == 0) return Id3FrameText::kTwoStrings;
    if (id[0] == 'T' || id[0] == 'W') return Id3FrameText::kOneString;
    return Id3FrameText::kNone;
}

}  // namespace

int32_t Id3Reader::readLimit() const { return size_ < 0 ? length_ : std::min(size_, length_); }

int32_t Id3Reader::readRaw(int32_t count, uint8_t* destination, bool unsync) {
    int32_t delivered = 0;
    const int32_t limit = readLimit();
    for (int32_t i = 0; i < count && pos_ < limit; ++i) {
        const uint8_t byte = data_[pos_++];
        // The stuffing zero after 0xFF is removed; it counts against the bytes asked for.
        if (unsync && lastByte_ == 0xFF && byte == 0x00) {
            lastByte_ = 0;
            continue;
        }
        if (destination != nullptr) destination[delivered] = byte;
        ++delivered;
        lastByte_ = unsync ? byte : 0;
    }
    return delivered;
}

uint32_t Id3Reader::readBytes(int32_t count, bool unsync) {
    uint8_t bytes[4] = {};
    const int32_t got = readRaw(std::min(count, 4), bytes, unsync);
    uint32_t value = 0;
    for (int32_t i = 0; i < got; ++i) value = (value << 8) | bytes[i];
    return value;
}

uint32_t Id3Reader::readSyncsafe(int32_t count) {
    uint8_t bytes[4] = {};
    const int32_t got = readRaw(std::min(count, 4), bytes, false);
    uint32_t value = 0;
    for (int32_t i = 0; i < got; ++i) value = (value << 7) | (bytes[i] & 0x7F);
    return value;
}

int32_t Id3Reader::parseHeader(const uint8_t* data, int32_t length) {
    data_ = data;
    length_ = std::max(length, 0);
    pos_ = 0;
    size_ = -1;
    version_ = 4;
    unsync_ = false;
    lastByte_ = 0;
    if (data == nullptr || length < kId3HeaderSize || std::memcmp(data, "ID3", 3) != 0) return -1;
    // The header reads are bounded by the header itself until the size is known.
    pos_ = 3;
    size_ = kId3HeaderSize;
    version_ = data_[pos_++];
    if (version_ < 2 || version_ > 4) return -1;
    ++pos_;  // revision
    const uint8_t flags = data_[pos_++];
    if ((flags & ~(kId3FlagUnsync | kId3FlagExtended | kId3FlagFooter)) != 0) return -1;
    size_ = static_cast<int32_t>(readSyncsafe(4)) + kId3HeaderSize;
    if (size_ > length) return 0;
    unsync_ = (flags & kId3FlagUnsync) != 0;
    if ((flags & kId3FlagExtended) != 0) {
        // Version 4 counts the size field in the extended header's size; the older ones do not.
        if (version_ == 4) {
            const uint32_t extended = readSyncsafe(4);
            if (extended > 4) readRaw(static_cast<int32_t>(extended - 4), nullptr, false);
        } else {
            const uint32_t extended = readBytes(4, unsync_);
            readRaw(static_cast<int32_t>(std::min<uint32_t>(extended, INT32_MAX)), nullptr, unsync_);
        }
    }
    return size_;
}

bool Id3Reader::readFrameBody(int32_t remaining, int32_t frameSize, bool frameUnsync, bool compressed,
                              std::vector<uint8_t>& body) {
    body.resize(static_cast<size_t>(remaining));
    body.resize(static_cast<size_t>(readRaw(remaining, body.data(), frameUnsync)));
    if (!compressed) return true;
    // A compressed frame inflates in one go to exactly its announced size. Deflate expands at most
    // 1032 times, so a larger announcement cannot be met and is refused before its buffer is made.
    if (static_cast<int64_t>(frameSize) > static_cast<int64_t>(body.size()) * 1032 + 64) return false;
    std::vector<uint8_t> inflated(static_cast<size_t>(frameSize));
    uLongf inflatedLength = static_cast<uLongf>(inflated.size());
    if (uncompress(inflated.data(), &inflatedLength, body.data(), static_cast<uLong>(body.size())) != Z_OK ||
        inflatedLength != inflated.size()) {
        return false;
    }
    body = std::move(inflated);
    return true;
}

bool Id3Reader::nextFrame(const char*& frameId, const char*& text) {
    // Three-character frame ids (version 2.2) are not read.
    if (data_ == nullptr || size_ < 0 || version_ < 3) return false;
    std::vector<uint8_t> body;
    for (;;) {
        if (pos_ >= size_) return false;
        const uint32_t id = readBytes(4, false);
        if (id == 0) return false;  // padding
        const uint32_t storedSize = version_ == 4 ? readSyncsafe(4) : readBytes(4, unsync_);
        if (storedSize > static_cast<uint32_t>(INT32_MAX) || static_cast<int32_t>(storedSize) > size_ - pos_) return false;
        int32_t frameSize = static_cast<int32_t>(storedSize);
        const uint8_t status = static_cast<uint8_t>(readBytes(1, false));
        const uint8_t format = static_cast<uint8_t>(readBytes(1, false));
        const uint32_t flags = uint32_t{status} << 8 | format;
        int32_t remaining = frameSize;
        bool frameUnsync = unsync_;
        bool acceptable = true;
        bool compressed = false;
        if (version_ == 4) {
            frameUnsync = unsync_ || (format & 0x02) != 0;
            acceptable = (flags & ~0x704Fu) == 0;
            compressed = (format & 0x08) != 0;
            if ((format & 0x40) != 0) {  // group id
                readRaw(1, nullptr, frameUnsync);
                remaining -= 1;
            }
            if ((format & 0x04) != 0) {  // encryption method
                readRaw(1, nullptr, frameUnsync);
                remaining -= 1;
                acceptable = false;
            }
            if ((format & 0x01) != 0) {  // data length indicator: the size once inflated
                frameSize = static_cast<int32_t>(readSyncsafe(4));
                remaining -= 4;
            }
        } else {
            acceptable = (flags & ~0xE0E0u) == 0;
            compressed = (format & 0x80) != 0;
            if (compressed) {
                const uint32_t inflatedSize = readBytes(4, frameUnsync);
                frameSize = static_cast<int32_t>(std::min<uint32_t>(inflatedSize, INT32_MAX));
                remaining -= 4;
            }
            if ((format & 0x40) != 0) {  // encryption method
                readRaw(1, nullptr, frameUnsync);
                remaining -= 1;
                acceptable = false;
            }
            if ((format & 0x20) != 0) {  // group id
                readRaw(1, nullptr, frameUnsync);
                remaining -= 1;
            }
        }
        const auto skipFrame = [&] {
            if (remaining > 0) readRaw(remaining, nullptr, frameUnsync);
        };
        if (!acceptable) {
            skipFrame();
            continue;
        }
        for (int32_t i = 0; i < 4; ++i) frameId_[i] = static_cast<char>(id >> (24 - 8 * i));
        frameId_[4] = 0;
        const Id3FrameText kind = classifyId3Frame(frameId_);
        if (kind == Id3FrameText::kNone || remaining < 1 || frameSize > kMaxFrameBytes ||
            (compressed && frameSize > kMaxInflatedFrameBytes)) {
            skipFrame();
            continue;
        }
        if (!readFrameBody(remaining, frameSize, frameUnsync, compressed, body)) return false;
        frameId = frameId_;
        const auto count = static_cast<int64_t>(body.size());
        const int64_t textStart = kind == Id3FrameText::kComment ? 4 : 1;
        // A frame too short for its encoding byte (and a comment's language) is delivered bare.
        if (count > kMaxFrameBytes || count < textStart) return true;
        const uint8_t encoding = body[0];
        if (encoding > 3) continue;
        // Latin-1 needs at most two output bytes a byte, UTF-16 three for two, UTF-8 one; two more
        // for the terminators.
        const size_t needed = static_cast<size_t>(count) * 2 + 2;
        if (text_.size() < needed) text_.resize(needed);
        const uint8_t* end = body.data() + count;
        char* out = text_.data();
        const uint8_t* next = decodeText(out, body.data() + textStart, end, encoding);
        // Two-string frames deliver their value, written over their description.
        if (kind != Id3FrameText::kOneString) {
            out = text_.data();
            (void)decodeText(out, next, end, std::strcmp(frameId_, "WXXX") == 0 ? 0 : encoding);
        }
        text = text_.data();
        return true;
    }
}

const uint8_t* Id3Reader::decodeText(char*& out, const uint8_t* src, const uint8_t* end, uint8_t encoding) {
    // A surrogate half never pairs across strings.
    pendingHigh_ = 0;
    if (encoding == 0 || encoding == 3) {
        while (src < end) {
            const uint8_t byte = *src++;
            if (encoding == 0) {
                out = encodeUtf8(byte, out);
            } else {
                *out++ = static_cast<char>(byte);
            }
            if (byte == 0) return src;
        }
        *out = 0;
        return src;
    }
    bool little = false;
    if (encoding == 1) {
        if (end - src < 2) {
            *out = 0;
            return end;
        }
        // FF FE starts little-endian text; FE FF (and FF FF) big-endian; without a mark the text is
        // big-endian from its first byte. A mark is never part of the text.
        const uint32_t mark = uint32_t{src[0]} << 8 | src[1];
        if (mark == 0xFFFE) little = true;
        if (mark == 0xFFFE || mark == 0xFEFF || mark == 0xFFFF) src += 2;
    }
    while (end - src >= 2) {
        const uint32_t unit = little ? uint32_t{src[1]} << 8 | src[0] : uint32_t{src[0]} << 8 | src[1];
        src += 2;
        // A zero unit always ends the string, also after a high half that it leaves unpaired.
        if (unit == 0) pendingHigh_ = 0;
        out = encodeUtf8(unit, out);
        if (unit == 0) return src;
    }
    *out = 0;
    return src;
}

char* Id3Reader::encodeUtf8(uint32_t codePoint, char* out) {
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
        pendingHigh_ = static_cast<uint16_t>(codePoint);
        return out;
    }
    if (pendingHigh_ != 0) {
        const uint32_t high = pendingHigh_;
        pendingHigh_ = 0;
        // Anything but a low half after a high half drops both.
        if (codePoint < 0xDC00 || codePoint > 0xDFFF) return out;
        codePoint = (((high - 0xD800) << 10) | (codePoint & 0x3FF)) + 0x10000;
    }
    return out + ::platform::encodeUtf8(codePoint, out);
}

size_t trimTrailingSpace(char* text) {
    const size_t length = std::strlen(text);
    for (size_t end = length; end > 0; --end) {
        const char c = text[end - 1];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
        text[end - 1] = 0;
    }
    return length;
}

int32_t leadingId3v2Span(const uint8_t* bytes, int32_t length) {
    if (bytes == nullptr || length < 3 || std::memcmp(bytes, "ID3", 3) != 0) return -1;
    if (length < kId3HeaderSize) return 0;
    int64_t span = kId3HeaderSize;
    for (int32_t i = 6; i < 10; ++i) span += int64_t{bytes[i] & 0x7F} << (7 * (9 - i));
    if ((bytes[5] & kId3FlagFooter) != 0) span += kId3HeaderSize;
    return span <= length ? static_cast<int32_t>(span) : 0;
}

bool hasId3v1Block(const uint8_t* bytes, int64_t length) {
    return bytes != nullptr && length >= 128 && std::memcmp(bytes + length - 128, "TAG", 3) == 0;
}

}  // namespace lumio
