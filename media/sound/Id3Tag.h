#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumio::media {

// One text frame of an ID3v2 tag: its id ("TIT2", or a three-letter id of version 2) and its text.
// A comment frame ("COMM") carries its text after the language and the description.
struct Id3TextFrame {
    std::string id;
    std::u16string text;
};

// The size of the ID3v2 tag at the start of the bytes, header (and footer) included: -1 when there is
// none, 0 when it has not arrived whole yet.
[[nodiscard]] int32_t id3v2TagSize(const uint8_t* bytes, int32_t length);
// The tag's major version (bytes from a tag's start).
[[nodiscard]] int32_t id3v2MajorVersion(const uint8_t* bytes);
// The text frames (ids starting with "T", and "COMM") of the complete tag at the start of the bytes,
// in order. Frames that run past the tag end the walk.
[[nodiscard]] std::vector<Id3TextFrame> id3v2TextFrames(const uint8_t* bytes, int32_t length);
// The bytes end in an ID3v1 tag (the marker "TAG" 128 bytes before the end).
[[nodiscard]] bool hasId3v1Tag(const uint8_t* bytes, int32_t length);

}  // namespace lumio::media
