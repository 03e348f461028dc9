// Sub-pixel mode exceptions: a few fonts carry code that misbehaves when hinted on the finer grid;
// the interpreter recognises that code byte for byte and neutralises it.

#include <cstring>

#include "text/fonts/truetype/TrueTypeInstructions.h"

namespace lumio::fonts::truetype {

namespace {

// Compares the instruction bytes being run with fixed patterns and tells the caller whether one
// operation is to be treated differently. The functions change nothing in the context and keep no
// state, so they can be asked in any order. A test on the range from start to end gives the same
// answer wherever in it the instruction stands, while a test on the bytes after an instruction
// singles out one place.
template <size_t N>
bool rangeEquals(const uint8_t* from, const uint8_t* end, const uint8_t (&pattern)[N]) {
    return end - from == static_cast<std::ptrdiff_t>(N) && std::memcmp(from, pattern, N) == 0;
}

// longerThan must be at least N - 1, or memcmp could read past the end. The comparison is strict:
// with a 4-byte pattern and longerThan 4, a range of just those 4 bytes does not match.
template <size_t N>
bool rangeBegins(const uint8_t* from, const uint8_t* end, const uint8_t (&pattern)[N], std::ptrdiff_t longerThan) {
    return end - from > longerThan && std::memcmp(from, pattern, N) == 0;
}

constexpr uint8_t kShiftNone1[] = {0x4B, 0x54, 0x58, 0x38, 0x1B, 0x21, 0x21, 0x59};
constexpr uint8_t kShiftVertical[] = {0x4B, 0x53, 0x23, 0x4B, 0x51, 0x5A, 0x58, 0x38, 0x1B, 0x21, 0x21, 0x59};
constexpr uint8_t kShiftNone2[] = {0x23, 0x4B, 0x54, 0x58, 0x20, 0x20, 0x60, 0xB0, 0x01, 0x60, 0x25,
                                   0x8A, 0x38, 0x1B, 0x23, 0x21, 0x59, 0xB8, 0xFF, 0xFF, 0x60};
constexpr uint8_t kShiftNone3[] = {0x20, 0x2F, 0xB0, 0x07, 0x2B, 0x5C, 0x58, 0x20, 0x20, 0x47, 0x23, 0x46, 0x61, 0x6A,
                                   0x20, 0x58, 0x20, 0x64, 0x62, 0x38, 0x1B, 0x21, 0x21, 0x59, 0x1B, 0x21, 0x59};
constexpr uint8_t kReadStorage22[] = {0xB0, 0x16, 0x43, 0x58};
constexpr uint8_t kReadStorage24a[] = {0x01, 0x18, 0xB0, 0x18, 0x43, 0x58};
constexpr uint8_t kReadStorage24b[] = {0x01, 0xB0, 0x18, 0x43, 0x58};
constexpr uint8_t kConditionRange[] = {0x01, 0x20, 0xB0, 0x03, 0x25, 0x23, 0x4A, 0xB0, 0x40,
                                       0x60, 0xB0, 0x20, 0x63, 0x20, 0xB0, 0x00, 0x52, 0x58};
constexpr uint8_t kConditionFollowing[] = {0xBD, 0x00, 0x0C, 0xFF, 0xFB, 0x00, 0x08, 0xFF, 0xD6,
                                           0x00, 0x02, 0xFF, 0xD6, 0x38, 0x38, 0x38, 0x59};
constexpr uint8_t kCvtWriteTail[] = {0xB0, 0x00, 0x45, 0xB0, 0x0A, 0x8B, 0x1B, 0xB0, 0x00, 0x59, 0xB1,
                                     0x21, 0x01, 0x88, 0x52, 0x58, 0xB0, 0x08, 0x63, 0x59, 0x42};
constexpr uint8_t kLinkWithoutCutIn[] = {0x20, 0x20, 0xB0, 0x01, 0x60, 0x46, 0xB0, 0x40, 0x23, 0x42, 0x2F, 0xB0,
                                         0x01, 0x60, 0x20, 0xB0, 0x64, 0xE0, 0x00, 0xB0, 0x03, 0xE0, 0x01};

}  // namespace

ShiftException shiftPixelException(const ExecContext& c) {
    if (!subPixelGlyphRun(c)) return ShiftException::None;
    if (rangeEquals(c.start, c.end, kShiftVertical)) return ShiftException::VerticalWithinPixel;
    if (rangeEquals(c.start, c.end, kShiftNone1) || rangeEquals(c.start, c.end, kShiftNone2) ||
        rangeEquals(c.start, c.end, kShiftNone3)) {
        return ShiftException::NoShift;
    }
    return ShiftException::None;
}

bool conditionForcedFalse(const ExecContext& c, const uint8_t* afterIf) {
    if (!subPixelGlyphRun(c)) return false;
    // The first pattern affects every condition asked about in the range, the second only one
    // directly followed by those bytes.
    return rangeBegins(c.start, c.end, kConditionRange, 18) || rangeBegins(afterIf, c.end, kConditionFollowing, 17);
}

bool storageReadForcedZero(const ExecContext& c, int32_t index) {
    if (!subPixelGlyphRun(c)) return false;
    if (index == 22) return rangeBegins(c.start, c.end, kReadStorage22, 4);
    if (index == 24) {
        // The second pattern has 5 bytes but still needs a range of at least 7.
        return rangeBegins(c.start, c.end, kReadStorage24a, 6) || rangeBegins(c.start, c.end, kReadStorage24b, 6);
    }
    return false;
}

bool cvtWriteRefused(const ExecContext& c, int32_t index, const uint8_t* afterWrite) {
    // The program kind is tested here instead of calling subPixelGlyphRun(). The tail must reach
    // exactly to the end of the range, which ties the refusal to a single position.
    return c.renderMode == 7 && c.global->kind == ProgramKind::ControlValue && index == 0 &&
           rangeEquals(afterWrite, c.end, kCvtWriteTail);
}

bool cutInSkippedWithoutRounding(const ExecContext& c) {
    return subPixelGlyphRun(c) && rangeEquals(c.start, c.end, kLinkWithoutCutIn);
}

bool linkMoveSkipped(const ExecContext& c, const uint8_t* instruction, uint8_t opcode) {
    // No pattern is compared and no render mode is tested: opcode, size, range length and position
    // must all fit. At ppem 10 the instruction at offset 177 of a 231-byte range matches, at ppem
    // 11 it does not.
    return opcode == 0xE4 && c.global->ppem <= 10 && c.end - c.start == 231 && instruction - c.start == 177;
}

}  // namespace lumio::fonts::truetype
