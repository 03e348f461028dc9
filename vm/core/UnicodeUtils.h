#pragma once

#include <cstdint>

namespace vexcore {

// Raw transcoding between UTF-16 units and UTF-8 bytes, for everything that crosses between the
// VM's strings and C text.

// UTF-16 to UTF-8. With a null destination: the bytes needed. Otherwise the bytes written, or -1
// when the destination cannot hold the next sequence. A surrogate pair becomes one 4-byte sequence;
// a lone surrogate becomes U+FFFD (EF BF BD), measured and written alike. A count of bytes that
// reaches 2^31 ends in the too-large-object abort.
[[nodiscard]] int32_t utf16ToUtf8(const char16_t* source, int32_t count, char* destination, int32_t capacity);

// Latin-1 to UTF-8: every byte of 128 or more becomes two bytes. The destination holds twice count;
// answers the bytes written (count when the text is 7-bit).
int32_t latin1ToUtf8(const uint8_t* source, int32_t count, char* destination);

// Flag of utf8ToUtf16: fail on the first invalid sequence instead of reading its lead byte as Latin-1.
inline constexpr uint32_t kUtf8Strict = 1;

// UTF-8 to UTF-16. With a null destination: the units needed. Otherwise the units written. -1 when
// strict decoding meets an invalid sequence or the destination is too small. Sequences of 4 bytes
// become surrogate pairs; in strict mode lead bytes from 0xF8 up are invalid.
[[nodiscard]] int32_t utf8ToUtf16(const char* source, int32_t length, char16_t* destination, int32_t capacity,
                                  uint32_t flags);

// One character as utf8ToUtf16 reads it: the bytes of its sequence and its code point, or 0 when the
// sequence is invalid there.
[[nodiscard]] int32_t readUtf8Character(const char* bytes, int32_t available, bool strict, uint32_t* codePoint);

// One UTF-8 sequence: its length and code point, or 0 when invalid (a continuation byte first, a
// missing or wrong continuation byte, a truncated or overlong sequence). Lead bytes from 0xF0 up
// start 4-, 5- and 6-byte forms only with allowLong.
[[nodiscard]] int32_t decodeUtf8Sequence(const char* bytes, int32_t available, uint32_t* codePoint, bool allowLong);

// The length of the sequence a lead byte starts, read from its high bits (1 below 0x80; 2 to 6 for
// the multi-byte leads). Meant for text known to be well formed.
[[nodiscard]] int32_t utf8SequenceLength(uint8_t lead);

}  // namespace vexcore
