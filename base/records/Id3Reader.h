#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumio {

// A reader of one ID3v2 tag (versions 2.2 to 2.4) at the start of MP3 data: the header, then the
// text, URL and comment frames one at a time, their text decoded to UTF-8. It never reads past the
// bytes it is given nor past the tag's own size; malformed input ends or skips, never fails loudly.
// Made on the stack for one parse.
class Id3Reader {
public:
    // Larger frames are skipped.
    static constexpr int32_t kMaxFrameBytes = 715827882;
    // A compressed frame announcing a larger inflated size is skipped before anything is allocated for
    // it: a few kilobytes of deflated data could otherwise ask for hundreds of megabytes.
    static constexpr int32_t kMaxInflatedFrameBytes = 4 << 20;

    // The tag size (10 + the body size), 0 when the tag is longer than length (more data needed;
    // size() and version() are still set), -1 when data holds no acceptable ID3v2 header.
    [[nodiscard]] int32_t parseHeader(const uint8_t* data, int32_t length);
    // The next frame the reader delivers: true with its id (4 characters, owned by the reader) and,
    // for text frames, the decoded UTF-8 text (owned by the reader, valid until the next call; left
    // unchanged when the frame carries no text); false at the end of the frames.
    [[nodiscard]] bool nextFrame(const char*& frameId, const char*& text);

    // count bytes big-endian (count at most 4), with unsynchronisation when asked.
    [[nodiscard]] uint32_t readBytes(int32_t count, bool unsync);
    // count bytes of 7 bits each.
    [[nodiscard]] uint32_t readSyncsafe(int32_t count);
    // Reads count stored bytes into destination (or past them when it is null); answers the bytes
    // delivered: fewer than count where stuffing bytes were removed or the tag or data ended.
    int32_t readRaw(int32_t count, uint8_t* destination, bool unsync);
    // Decodes one zero-terminated string of the encoding (0 Latin-1, 1 UTF-16 with a byte-order
    // mark, 2 UTF-16 big-endian, 3 UTF-8) from [src, end) as UTF-8 at out, always zero-terminated;
    // answers where the next string starts.
    const uint8_t* decodeText(char*& out, const uint8_t* src, const uint8_t* end, uint8_t encoding);
    // Writes the code point as UTF-8 at out, pairing UTF-16 surrogate halves through the reader's
    // pending high half; answers the new out position.
    char* encodeUtf8(uint32_t codePoint, char* out);

    [[nodiscard]] int32_t size() const { return size_; }
    [[nodiscard]] uint8_t version() const { return version_; }
    [[nodiscard]] bool unsync() const { return unsync_; }
    [[nodiscard]] int32_t position() const { return pos_; }

private:
    // Where reads stop: the tag's size once known, never past the bytes given.
    [[nodiscard]] int32_t readLimit() const;
    // The frame's stored bytes, inflated when it is compressed; false when inflating fails.
    [[nodiscard]] bool readFrameBody(int32_t remaining, int32_t frameSize, bool frameUnsync, bool compressed,
                                     std::vector<uint8_t>& body);

    const uint8_t* data_ = nullptr;
    char frameId_[5] = {};
    int32_t pos_ = 0;
    int32_t length_ = 0;
    int32_t size_ = -1;
    bool unsync_ = false;
    uint8_t version_ = 4;
    std::vector<char> text_;
    uint16_t pendingHigh_ = 0;
    uint8_t lastByte_ = 0;
};

// Replaces the trailing spaces, tabs, line feeds and carriage returns of a zero-terminated text by
// zero bytes (the padding of ID3v1 fields); answers the length before trimming.
size_t trimTrailingSpace(char* text);

// The bytes a leading ID3v2 tag takes in MP3 data, its header and footer included, whatever its
// version and flags, so that a tag the reader refuses is still stepped over: -1 when the data does
// not start with "ID3", 0 until the whole tag has arrived.
[[nodiscard]] int32_t leadingId3v2Span(const uint8_t* bytes, int32_t length);

// Whether the last 128 of length bytes are an ID3v1 block (they start with "TAG").
[[nodiscard]] bool hasId3v1Block(const uint8_t* bytes, int64_t length);

}  // namespace lumio
