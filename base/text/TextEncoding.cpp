/*
 * Converts text between UTF-8, UTF-16 and the 8-bit code pages, with helpers for zero-terminated
 * 16-bit text. The buffer functions work on counted input and memory of the caller; the allocating
 * ones size a block for the worst case, fill it and add the terminator themselves. UTF-8 is
 * decoded in two ways: a lenient one that does plain arithmetic on the bytes, and a checked one
 * that replaces each bad byte. Sizes are computed in 64 bits or tested before they are narrowed,
 * so that a large text aborts instead of wrapping.
 */
#include "base/text/TextEncoding.h"

#include <cstring>

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "platform/os/CodePageConversion.h"
#include "platform/os/Legacy8BitText.h"
#include "platform/os/Utf8Append.h"
#include "vm/core/String.h"
#include "vm/core/UnicodeUtils.h"

namespace lumio {

namespace {

// What accumulating an n-byte sequence (value * 64 + next byte) adds of the lead and continuation
// marks, by n - 1.
constexpr uint32_t kUtf8MarkOffsets[6] = {0x0, 0x3080, 0xE2080, 0x3C82080, 0xFA082080, 0x82082080};

constexpr char16_t kEncodingReplacementUnit = 0xFFFD;

bool encodingIsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool encodingIsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A block of count bytes from the engine allocator; 2^32 bytes or more is the too-large abort.
void* encodingTextBlock(uint64_t bytes) {
    // The test comes before the cast, because size_t may have only 32 bits.
    if (bytes >= (uint64_t{1} << 32)) pelgc::GCHeap::abortObjectTooLarge();
    return pelgc::systemAlloc(static_cast<size_t>(bytes));
}

char16_t* encodingUnitBlock(uint64_t units) { return static_cast<char16_t*>(encodingTextBlock(units * 2)); }

// Empty answers are allocated too, so that a caller can free them like any other.
char* encodingEmptyText() { return stringDuplicateN("", 0); }

char16_t swapUtf16UnitBytes(char16_t unit) { return static_cast<char16_t>((unit >> 8) | (unit << 8)); }

// The UTF-8 bytes the counting rule of utf16ToUtf8Buffer gives: 1, 2 or 3 per unit.
uint64_t utf8ByteBoundOfUnits(const char16_t* units, uint64_t count) {
    uint64_t bytes = 0;
    for (uint64_t i = 0; i < count; ++i) bytes += units[i] < 0x80 ? 1 : units[i] < 0x800 ? 2 : 3;
    return bytes;
}

// One decoded sequence: its code point mapped to one or two units (a second unit of 0 means none).
struct DecodedUtf8Units {
    char16_t first;
    char16_t second;
};

DecodedUtf8Units utf16UnitsOfCodePoint(uint32_t value) {
    // A surrogate value cannot stand alone as a unit, so ED A0 80, which decodes to 0xD800,
    // becomes U+FFFD.
    if (value <= 0xFFFF) return {encodingIsHighSurrogate(value) || encodingIsLowSurrogate(value) ? kEncodingReplacementUnit : static_cast<char16_t>(value), 0};
    if (value <= 0x10FFFF) {
        // For 0x1F600 the offset is 0xF600: its upper bits, 0x3D, give 0xD83D and its lower ten,
        // 0x200, give 0xDE00.
        const uint32_t offset = value - 0x10000;
        return {static_cast<char16_t>(0xD800 + (offset >> 10)), static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
    }
    // Reached by values above 0x10FFFF, among them those that wrapped below zero when the marks of
    // a malformed sequence were subtracted.
    return {kEncodingReplacementUnit, 0};
}

// The sequence at bytes[0] with `available` bytes left: its units, or U+FFFD (0 for a zero byte)
// when the text ends inside it.
DecodedUtf8Units decodeLegacyUtf8Sequence(const uint8_t* bytes, int32_t available, int32_t length) {
    // This test must precede the loop, which reads length bytes without looking at the end of the
    // text.
    if (length > available) return {static_cast<char16_t>(bytes[0] == 0 ? 0 : kEncodingReplacementUnit), 0};
    uint32_t value = 0;
    for (int32_t k = 0; k < length; ++k) value = value * 64 + bytes[k];
    // The marks are taken off in one subtraction. E2 82 AC accumulates to 934188; less 0xE2080
    // (925824) that is 8364, or 0x20AC.
    return utf16UnitsOfCodePoint(value - kUtf8MarkOffsets[length - 1]);
}

}  // namespace

bool isUTF16CodePage(int32_t codePage) {
    return codePage == static_cast<int32_t>(platform::kCodePageUtf16LittleEndian) ||
           codePage == static_cast<int32_t>(platform::kCodePageUtf16BigEndian);
}

uint32_t utf16Length(const char16_t* text) {
    uint32_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

char16_t* utf16Copy(char16_t* dst, const char16_t* src) {
    uint32_t i = 0;
    // The test follows the copy, so the terminator is copied too; dst needs room for
    // utf16Length(src) + 1 units.
    do {
        dst[i] = src[i];
    } while (src[i++] != 0);
    return dst;
}

int32_t utf16Compare(const char16_t* a, const char16_t* b) {
    // Testing only a for zero is enough: if b ends first, the units differ and the loop stops.
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<int32_t>(static_cast<uint16_t>(*a)) - static_cast<int32_t>(static_cast<uint16_t>(*b));
}

int32_t utf16CompareN(const char16_t* a, const char16_t* b, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        // Equal terminators end the comparison with 0, so nothing behind them is read even when n
        // is larger.
        if (a[i] != b[i] || a[i] == 0) return static_cast<int32_t>(static_cast<uint16_t>(a[i])) - static_cast<int32_t>(static_cast<uint16_t>(b[i]));
    }
    return 0;
}

int32_t utf16CompareNoCase(const char16_t* a, const char16_t* b, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        const char16_t left = vexcore::String::unitToLower(a[i]);
        const char16_t right = vexcore::String::unitToLower(b[i]);
        if (left != right || left == 0) return static_cast<int32_t>(static_cast<uint16_t>(left)) - static_cast<int32_t>(static_cast<uint16_t>(right));
    }
    return 0;
}

void utf16ToUpperInPlace(char16_t* text) {
    // Each unit is mapped by itself to one unit, so the text keeps its length and needs no new
    // block.
    for (; *text != 0; ++text) *text = vexcore::String::unitToUpper(*text);
}

void utf16ToLowerInPlace(char16_t* text) {
    for (; *text != 0; ++text) *text = vexcore::String::unitToLower(*text);
}

char16_t* utf16DuplicateForCodePage(const char16_t* text, int32_t codePage) {
    const char16_t empty = 0;
    if (text == nullptr) text = &empty;
    const uint32_t length = utf16Length(text);
    char16_t* copy = encodingUnitBlock(uint64_t{length} + 1);
    const bool swap = codePage == static_cast<int32_t>(platform::kCodePageUtf16BigEndian);
    // The bound includes the terminator, which stays zero when its bytes are swapped.
    for (uint32_t i = 0; i <= length; ++i) copy[i] = swap ? swapUtf16UnitBytes(text[i]) : text[i];
    return copy;
}

bool isASCIIText(const char* text) {
    if (text == nullptr) return true;
    for (; *text != '\0'; ++text) {
        if (static_cast<uint8_t>(*text) >= 0x80) return false;
    }
    return true;
}

int32_t encodeUTF8Char(uint32_t unit, uint32_t nextUnit, char* out, const char* end) {
    uint32_t codePoint = unit;
    if (encodingIsHighSurrogate(unit)) {
        // The reverse of utf16UnitsOfCodePoint: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        codePoint = encodingIsLowSurrogate(nextUnit) ? 0x10000 + ((unit - 0xD800) << 10) + (nextUnit - 0xDC00) : kEncodingReplacementUnit;
    }
    // The sequence is built aside and copied only when all of it fits, so out never receives part
    // of a character.
    char bytes[6];
    const int32_t length = ::platform::encodeUtf8(codePoint, bytes);
    if (end - out < length) return 0;
    std::memcpy(out, bytes, static_cast<size_t>(length));
    return length;
}

int32_t utf16ToUtf8Buffer(const char16_t* units, int32_t count, char* out, int32_t outSize) {
    // The answer 0 stands for empty input as well as for output that did not fit; a caller that
    // must tell them apart has to test for empty input first.
    if (count <= 0) return 0;
    if (out == nullptr) {
        const uint64_t bytes = utf8ByteBoundOfUnits(units, static_cast<uint64_t>(count));
        if (bytes > INT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
        return static_cast<int32_t>(bytes);
    }
    const char* end = out + (outSize > 0 ? outSize : 0);
    int32_t written = 0;
    for (int32_t i = 0; i < count; ++i) {
        // The last unit is paired with 0, so a high surrogate at the end becomes U+FFFD and
        // nothing past count is read.
        const uint32_t next = i + 1 < count ? units[i + 1] : 0;
        const int32_t length = encodeUTF8Char(units[i], next, out + written, end);
        if (length == 0) {
            if (outSize > 0) out[0] = '\0';
            return 0;
        }
        written += length;
        // A surrogate pair went out as one sequence.
        if (length == 4) ++i;
    }
    return written;
}

char* utf16ToUtf8(const char16_t* text, bool swapBytes) {
    // With empty text answered here, a written count of 0 further down can only mean failure.
    if (text == nullptr || text[0] == 0) return encodingEmptyText();
    const uint32_t count = utf16Length(text);
    char16_t* swapped = nullptr;
    if (swapBytes) {
        // Swapping is its own inverse, so the routine that produces big-endian text also turns it
        // back into native order. The copy is needed because the caller's text is const.
        swapped = utf16DuplicateForCodePage(text, static_cast<int32_t>(platform::kCodePageUtf16BigEndian));
        text = swapped;
    }
    // The bound covers whatever the encoder writes, since a pair is counted as 6 bytes and takes
    // 4. The extra byte is for the terminator.
    const uint64_t size = utf8ByteBoundOfUnits(text, count) + 1;
    if (size > INT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
    char* out = static_cast<char*>(encodingTextBlock(size));
    const int32_t written = utf16ToUtf8Buffer(text, static_cast<int32_t>(count), out, static_cast<int32_t>(size));
    pelgc::systemFree(swapped);
    if (written == 0) {
        pelgc::systemFree(out);
        return nullptr;
    }
    out[written] = '\0';
    return out;
}

int32_t utf8ToUtf16Buffer(const char* bytes, int32_t length, char16_t* out, int32_t outUnits) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes);
    int32_t consumed = 0;
    int32_t count = 0;
    while (consumed < length) {
        const int32_t sequence = utf8SequenceLength(data[consumed]);
        // Calling this before the check for a cut sequence is harmless: the decoder compares the
        // length itself and then reads only the first byte.
        const DecodedUtf8Units units = decodeLegacyUtf8Sequence(data + consumed, length - consumed, sequence);
        const int32_t needed = units.second != 0 ? 2 : 1;
        // Compared before adding: a sequence near the largest length must not overflow the byte count.
        if (sequence > length - consumed) {
            // The text ended inside the sequence: counting gives up; decoding ends with a zero unit.
            if (out == nullptr) return 0;
            // "A" followed by E2 82, with room for four units, stores 'A' and 0 and answers 2.
            // With room for a single unit the buffer is emptied instead.
            if (outUnits >= 2 && count < outUnits) {
                out[count] = 0;
                return count + 1;
            }
            if (outUnits > 0) out[0] = 0;
            return 0;
        }
        consumed += sequence;
        if (out != nullptr) {
            // Both units of a pair must fit, or neither is stored; the whole conversion then fails
            // rather than answering a shortened text.
            if (count + needed > outUnits) {
                if (outUnits > 0) out[0] = 0;
                return 0;
            }
            out[count] = units.first;
            if (needed == 2) out[count + 1] = units.second;
        }
        count += needed;
    }
    return count;
}

char16_t* utf8ToUtf16(const char* text) {
    if (text == nullptr) text = "";
    const size_t length = std::strlen(text);
    // This limit keeps length + 1 within int32_t, which the casts below rely on.
    if (length >= INT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
    char16_t* block = encodingUnitBlock(uint64_t{length} + 1);
    // Bytes below 0xC0 are units of the same value; the decoder takes over at the first lead byte.
    size_t prefix = 0;
    while (prefix < length && static_cast<uint8_t>(text[prefix]) < 0xC0) {
        block[prefix] = static_cast<uint8_t>(text[prefix]);
        ++prefix;
    }
    size_t count = prefix;
    if (prefix < length) {
        // The room passed is one unit more than the bytes left. No sequence yields more units than
        // it has bytes, so the result fits and block[count] stays free for the terminator.
        count += static_cast<size_t>(utf8ToUtf16Buffer(text + prefix, static_cast<int32_t>(length - prefix), block + prefix,
                                                       static_cast<int32_t>(length + 1 - prefix)));
    }
    if (count == 0 && length != 0) {
        pelgc::systemFree(block);
        return nullptr;
    }
    block[count] = 0;
    // Give back a block that wastes 129 units or more.
    if (length - count >= 129) {
        // For example, 300 bytes of three-byte sequences give 100 units and waste 200. The old
        // block is freed only after the copy, so both exist for a moment.
        char16_t* exact = encodingUnitBlock(uint64_t{count} + 1);
        std::memcpy(exact, block, (count + 1) * sizeof(char16_t));
        pelgc::systemFree(block);
        block = exact;
    }
    return block;
}

char16_t* utf8ToUtf16Replacing(const char* text) {
    if (text == nullptr) text = "";
    const size_t length = std::strlen(text);
    if (length >= INT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
    // A sequence gives at most one unit per byte (a four-byte one two units).
    char16_t* block = encodingUnitBlock(uint64_t{length} + 1);
    size_t count = 0;
    for (size_t at = 0; at < length;) {
        uint32_t codePoint = 0;
        const int32_t sequence = vexcore::decodeUtf8Sequence(text + at, static_cast<int32_t>(length - at), &codePoint, true);
        if (sequence == 0) {
            // Moving on by a single byte lets decoding resume at the next possible start: 'A', FF,
            // 'B' gives 'A', U+FFFD, 'B'.
            block[count++] = kEncodingReplacementUnit;
            ++at;
            continue;
        }
        const DecodedUtf8Units units = utf16UnitsOfCodePoint(codePoint);
        block[count++] = units.first;
        if (units.second != 0) block[count++] = units.second;
        at += static_cast<size_t>(sequence);
    }
    block[count] = 0;
    return block;
}

char* convertToUTF8(const void* text, int32_t encoding, int32_t flag) {
    if (text == nullptr) return encodingEmptyText();
    const auto* bytes = static_cast<const char*>(text);
    switch (encoding) {
        case kTextUtf16Swapped:
        case kTextUtf16Native: {
            const auto* units = static_cast<const char16_t*>(text);
            // Emptiness is tested on a whole unit, because a single zero byte is normal in UTF-16:
            // 'A' is 41 00 in little-endian order.
            if (units[0] == 0) return encodingEmptyText();
            char* converted = utf16ToUtf8(units, encoding == kTextUtf16Swapped);
            // The null that utf16ToUtf8 gives on failure becomes an owned empty text here.
            return converted != nullptr ? converted : encodingEmptyText();
        }
        case kTextUtf8:
            return stringDuplicate(bytes);
        case kTextWindowsLatin1:
        case kTextMacRoman:
        case kTextLatin1:
        case kTextSystemCodePage: {
            if (bytes[0] == '\0') return encodingEmptyText();
            const size_t length = std::strlen(bytes);
            // Bytes below 0x80 mean the same in Mac Roman, Windows-1252 and UTF-8, so a copy is
            // enough. kTextWindowsLatin1 does not take this shortcut.
            if (encoding != kTextWindowsLatin1 && isASCIIText(bytes)) return stringDuplicateN(bytes, length);
            const std::string converted = platform::codePageToUtf8(std::string_view(bytes, length), encoding, (flag & 1) != 0);
            return stringDuplicateN(converted.data(), converted.size());
        }
        default:
            return encodingEmptyText();
    }
}

int32_t detectTextEncoding(const char* bytes) {
    // The tests run from left to right, so the second byte is read only when the first is not the
    // terminator. They also leave bytes[2] readable for the three-byte mark below, if only as the
    // terminator.
    if (bytes == nullptr || bytes[0] == '\0' || bytes[1] == '\0') return kTextSystemCodePage;
    const auto first = static_cast<uint8_t>(bytes[0]);
    const auto second = static_cast<uint8_t>(bytes[1]);
    if (first == 0xFE && second == 0xFF) return kTextUtf16Swapped;
    if (first == 0xFF && second == 0xFE) return kTextUtf16Native;
    if (first == 0xEF && second == 0xBB && static_cast<uint8_t>(bytes[2]) == 0xBF) return kTextUtf8;
    return kTextSystemCodePage;
}

char* versionTextToUTF8(const char* text, int32_t lmvVersion, bool useCodePage) {
    if (text == nullptr) return encodingEmptyText();
    // With version 6 and useCodePage, the bytes C3 A9 are read as two Windows-1252 characters and
    // re-encoded; without useCodePage they are copied and remain one UTF-8 character. The 1 sets
    // the flag bit that selects Windows-1252.
    if (!isASCIIText(text) && lmvVersion >= 6 && useCodePage) return convertToUTF8(text, kTextSystemCodePage, 1);
    return stringDuplicate(text);
}

}  // namespace lumio
