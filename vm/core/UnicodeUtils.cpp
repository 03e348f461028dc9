/*
 * Converts text between UTF-8, UTF-16 and Latin-1 one code point at a time. Both UTF-16 converters
 * run the same loop for measuring and writing, so a measured size matches what is then written.
 * Invalid UTF-8 shows as a sequence length of 0, which lets each caller choose between failing and
 * falling back. decodeUtf8Sequence stands apart from the converters and can also accept the long
 * 5- and 6-byte forms.
 */
#include "vm/core/UnicodeUtils.h"

#include "platform/gc/GCHeap.h"
#include "platform/os/Utf8Append.h"

namespace vexcore {

namespace {

bool isHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kLargestCodePoint = 0x10FFFF;

// The smallest code point each sequence length may carry; anything less is an overlong form.
constexpr uint32_t kMinimumForLength[7] = {0, 0, 0x80, 0x800, 0x10000, 1u << 21, 1u << 26};

// Must agree with the platform encoder, because utf16ToUtf8 copies this many of the encoder's
// bytes. Code points from codePointAt never exceed 0x10FFFF, so 4 is enough.
int32_t utf8Length(uint32_t codePoint) {
    if (codePoint < 0x80) return 1;
    if (codePoint < 0x800) return 2;
    if (codePoint < 0x10000) return 3;
    return 4;
}

// The code point at source[i], reading a surrogate pair as one; a lone surrogate reads as U+FFFD.
// A high surrogate in the last position is lone.
uint32_t codePointAt(const char16_t* source, int32_t count, int32_t& i) {
    const uint32_t unit = source[i++];
    if (isHighSurrogate(unit) && i < count && isLowSurrogate(source[i])) {
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and i moves past
        // both units.
        return 0x10000 + ((unit - 0xD800) << 10) + (source[i++] - 0xDC00);
    }
    if (isHighSurrogate(unit) || isLowSurrogate(unit)) return kReplacementCharacter;
    return unit;
}

}  // namespace

int32_t readUtf8Character(const char* bytes, int32_t available, bool strict, uint32_t* codePoint) {
    if (available <= 0) return 0;
    const auto* source = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t lead = source[0];
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    int32_t length = 0;
    uint32_t value = 0;
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && !(strict && lead >= 0xF8)) {
        // Lenient decoding also takes 0xF8 to 0xFF here and keeps the low three bits, so 0xF8
        // reads like 0xF0.
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop so that no byte past the available ones is read.
    if (available < length) return 0;
    for (int32_t k = 1; k < length; ++k) {
        if (!isContinuation(source[k])) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (source[k] & 0x3F);
    }
    // Overlong forms and values beyond the last code point (which no surrogate pair can carry).
    if (value < kMinimumForLength[length] || value > kLargestCodePoint) return 0;
    *codePoint = value;
    return length;
}

int32_t latin1ToUtf8(const uint8_t* source, int32_t count, char* destination) {
    char* out = destination;
    // A Latin-1 byte is its own code point, so it needs no decoding.
    for (int32_t i = 0; i < count; ++i) out += ::platform::encodeUtf8(source[i], out);
    return static_cast<int32_t>(out - destination);
}

int32_t utf16ToUtf8(const char16_t* source, int32_t count, char* destination, int32_t capacity) {
    // Kept in 64 bits so that measuring can pass 2^31 - 1 and be caught below instead of
    // overflowing.
    int64_t written = 0;
    for (int32_t i = 0; i < count;) {
        const uint32_t codePoint = codePointAt(source, count, i);
        const int32_t length = utf8Length(codePoint);
        if (destination == nullptr) {
            written += length;
            if (written >= (int64_t{1} << 31)) pelgc::GCHeap::abortObjectTooLarge();
            continue;
        }
        // A sequence is written whole or not at all; the ones before it stay in the destination
        // when this fails.
        if (capacity - written < length) return -1;
        char bytes[6];
        (void)::platform::encodeUtf8(codePoint, bytes);
        for (int32_t k = 0; k < length; ++k) destination[written++] = bytes[k];
    }
    return static_cast<int32_t>(written);
}

int32_t utf8ToUtf16(const char* source, int32_t length, char16_t* destination, int32_t capacity, uint32_t flags) {
    const bool strict = (flags & kUtf8Strict) != 0;
    int32_t units = 0;
    for (int32_t i = 0; i < length;) {
        uint32_t codePoint = 0;
        int32_t consumed = readUtf8Character(source + i, length - i, strict, &codePoint);
        if (consumed == 0) {
            // An invalid sequence: strict decoding fails, lenient decoding takes the lead byte as Latin-1.
            if (strict) return -1;
            // The cast prevents sign extension where char is signed: byte 0xE9 must give 0xE9, not
            // 0xFFFFFFE9.
            codePoint = static_cast<uint8_t>(source[i]);
            // Only the lead byte is used up, so the bytes after it are decoded afresh: C3 41 gives
            // U+00C3, then U+0041.
            consumed = 1;
        }
        i += consumed;
        const int32_t needed = codePoint >= 0x10000 ? 2 : 1;
        if (destination != nullptr) {
            if (capacity - units < needed) return -1;
            if (needed == 2) {
                // For 0x1F600 the remainder is 0xF600, whose upper ten bits 0x3D give D83D and
                // lower ten bits 0x200 give DE00.
                destination[units] = static_cast<char16_t>(0xD800 | (((codePoint - 0x10000) >> 10) & 0x3FF));
                destination[units + 1] = static_cast<char16_t>(0xDC00 | ((codePoint - 0x10000) & 0x3FF));
            } else {
                destination[units] = static_cast<char16_t>(codePoint);
            }
        }
        // Tested before adding, because signed overflow is undefined.
        if (units > INT32_MAX - needed) pelgc::GCHeap::abortObjectTooLarge();
        units += needed;
    }
    return units;
}

// Unlike readUtf8Character, this sets no upper limit of 0x10FFFF, so with allowLong a caller can
// receive values up to 2^31 - 1.
int32_t decodeUtf8Sequence(const char* bytes, int32_t available, uint32_t* codePoint, bool allowLong) {
    if (available <= 0) return 0;
    const auto* units = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t lead = units[0];
    int32_t length = 0;
    uint32_t value = 0;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3;
        value = lead & 0x0F;
    } else if (!allowLong) {
        return 0;
    } else if (lead < 0xF8) {
        length = 4;
        value = lead & 0x07;
    } else if (lead < 0xFC) {
        length = 5;
        value = lead & 0x03;
    } else {
        length = 6;
        value = lead & 0x01;
    }
    if (available < length) return 0;
    for (int32_t k = 1; k < length; ++k) {
        if (!isContinuation(units[k])) return 0;
        value = (value << 6) | (units[k] & 0x3F);
    }
    // Refuses overlong forms such as C0 80, whose value 0 is below the two-byte minimum of 0x80.
    if (value < kMinimumForLength[length]) return 0;
    *codePoint = value;
    return length;
}

int32_t utf8SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    // Dropping the top two bits leaves ranges that halve with each longer form: 0xE2 becomes 34,
    // which means 3 bytes. A continuation byte is not detected: 0x82 gives 2, just as 0xC2 does.
    const uint8_t low = lead & 0x3F;
    if (low < 32) return 2;
    if (low < 48) return 3;
    if (low < 56) return 4;
    if (low < 60) return 5;
    return 6;
}

}  // namespace vexcore
