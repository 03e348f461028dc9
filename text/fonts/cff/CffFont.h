/*
 * Holds the state of an opened CFF table and declares the calls that read it. CffFont keeps the
 * values from the DICTs, the INDEX positions and one cursor through which they are parsed. Its
 * priv, fontMatrix and local subroutines belong to the dictionary loaded last, so a CID font can
 * replace them between glyphs. Reading a CharstringStream uses its own pointers into a table span
 * and does not move that cursor, so a caller's stream keeps its place while a subroutine is read.
 */
#pragma once

#include <cstdint>

#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontStatus.h"
#include "text/fonts/SfntTable.h"

namespace lumio::fonts {

namespace cff_codes {
constexpr auto kFont = FontComponent::CffFonts;
// The first argument tells the failures apart, so each needs its own number within a component.
constexpr FontStatus kFontAllocation = fontCode(176, kFont, FailureKind::Allocation);
constexpr FontStatus kMajorVersion = fontCode(208, kFont, FailureKind::InvalidData);
constexpr FontStatus kNameCount = fontCode(217, kFont, FailureKind::InvalidData);
constexpr FontStatus kNoCharStrings = fontCode(230, kFont, FailureKind::InvalidData);
constexpr FontStatus kFdArrayCount = fontCode(255, kFont, FailureKind::InvalidData);
constexpr FontStatus kOffSize = fontCode(503, kFont, FailureKind::InvalidData);
constexpr FontStatus kIndexElement = fontCode(525, kFont, FailureKind::InvalidData);
constexpr FontStatus kNoPrivateDict = fontCode(480, kFont, FailureKind::InvalidData);
constexpr FontStatus kFdSelectRange = fontCode(358, kFont, FailureKind::InvalidData);
constexpr FontStatus kFdSelectFormat = fontCode(365, kFont, FailureKind::InvalidData);
constexpr FontStatus kInvalidReal = fontCode(735, kFont, FailureKind::InvalidData);
constexpr FontStatus kCharstringType = fontCode(845, kFont, FailureKind::InvalidData);
constexpr FontStatus kCidFontType = fontCode(933, kFont, FailureKind::InvalidData);
constexpr FontStatus kSyntheticBase = fontCode(960, kFont, FailureKind::InvalidData);
constexpr FontStatus kLenIv = fontCode(967, kFont, FailureKind::InvalidData);
constexpr FontStatus kMultipleMaster = fontCode(976, kFont, FailureKind::InvalidData);
constexpr FontStatus kReservedEscape = fontCode(1002, kFont, FailureKind::InvalidData);
constexpr FontStatus kReservedOperator = fontCode(1080, kFont, FailureKind::InvalidData);
constexpr FontStatus kDictOverrun = fontCode(1090, kFont, FailureKind::InvalidData);
constexpr FontStatus kShortSpan = fontCode(88, FontComponent::CharstringStreams, FailureKind::InvalidData);
constexpr FontStatus kReadPastEnd = fontCode(120, FontComponent::CharstringStreams, FailureKind::InvalidData);
}  // namespace cff_codes

// Big-endian reads over the CFF table at a moving position.
struct CffCursor {
    SfntTable* table = nullptr;
    FontStatus* status = nullptr;
    uint64_t position = 0;

    void seek(uint64_t p) { position = p; }
    void skip(uint64_t n) { position += n; }
    [[nodiscard]] uint64_t tell() const { return position; }
    [[nodiscard]] uint8_t readU8() { return table->readU8(status, position++); }
    [[nodiscard]] uint16_t readU16() {
        // Advances before the read, so the cursor moves on even when the read fails and parsing
        // loops still make progress.
        position += 2;
        return table->readU16(status, position - 2);
    }
    [[nodiscard]] uint32_t readU32() {
        position += 4;
        return table->readU32(status, position - 4);
    }
    // A big-endian unsigned value of 1 to 4 bytes.
    [[nodiscard]] uint32_t readOffset(uint32_t size);
};

// An INDEX: element i lies at dataBase + offset[i] - 1.
struct CffIndex {
    uint32_t count = 0;
    uint32_t offSize = 1;
    // Start of count + 1 offsets; the extra one marks the end of the last element.
    uint64_t offsetsStart = 0;
    uint64_t dataBase = 0;
};

struct CffElement {
    uint64_t position = 0;
    uint64_t length = 0;
};

// Fixed-capacity alignment arrays: absolute 16.16 values.
template <int N>
struct BlueArray {
    // Even after a DICT is read, since values are kept in pairs; a dropped odd value may still sit
    // in `values` beyond it.
    int32_t count = 0;
    int32_t values[N]{};
};

// The values of a Private DICT, reset whenever a CID font changes its font dictionary.
struct CffPrivateValues {
    // The initial values in this struct stand for operators that a Private DICT leaves out.
    BlueArray<14> blueValues;
    BlueArray<10> otherBlues;
    BlueArray<14> familyBlues;
    BlueArray<10> familyOtherBlues;
    BlueArray<12> stemSnapH;
    BlueArray<12> stemSnapV;
    // In 16.16: 0x0A25 is 2597 / 65536, about 0.0396.
    int32_t blueScale = 0x0A25;
    int32_t blueShift = 7 << 16;
    int32_t blueFuzz = 1 << 16;
    // -1 marks a width that the DICT did not give.
    int32_t stdHW = -1;
    int32_t stdVW = -1;
    int32_t defaultWidthX = 0;
    int32_t nominalWidthX = 0;
    int32_t languageGroup = 0;
    // A position in the table, already converted from its DICT-relative form; 0 means no local
    // subroutines.
    uint64_t subrsOffset = 0;
};

// One opened CFF table.
struct CffFont {
    FontAllocator* allocator = nullptr;
    FontStatus* status = nullptr;
    CffCursor cursor;
    // Added to header and DICT offsets; openCffFont sets it to 0.
    uint64_t base = 0;
    uint8_t major = 0, minor = 0, headerSize = 0, offsetSize = 0;
    bool isCid = false;
    CffIndex names, topDicts, strings, globalSubrs, charStrings, fdArray, localSubrs;
    int32_t globalBias = 0, localBias = 0;
    // Slots 0 to 4 match the one-byte operators of the same number; 5 to 8 come from escape
    // operators 0, 21, 22 and 38.
    int32_t stringIds[9]{};
    int32_t isFixedPitch = 0, paintType = 0, uniqueId = 0;
    int32_t cidRegistry = 0, cidOrdering = 0, cidSupplement = 0, cidCount = 0, uidBase = 0, cidFontRevision = 0;
    int32_t italicAngle = 0, underlinePosition = 0, underlineThickness = 0, strokeWidth = 0, cidFontVersion = 0;
    int32_t fontBBox[4]{};
    // 1073742 is 0.001 * 2^30 rounded, which suits 1000 units per em.
    int32_t fontMatrix[6] = {1073742, 0, 0, 1073742, 0, 0};  // 2.30
    int32_t topFontMatrix[6] = {1073742, 0, 0, 1073742, 0, 0};
    // Zero in an offset means that the DICT gave none.
    uint64_t charStringsOffset = 0, privateOffset = 0, privateSize = 0, fdArrayOffset = 0, fdSelectOffset = 0;
    CffPrivateValues priv;
    // -1 matches no font dictionary, so the first selectFontDict call on a CID font loads one.
    int32_t currentFd = -1;
};

// A cursor over one charstring (or subroutine).
struct CharstringStream {
    // closeCharstring releases the span only while this is set, then clears it.
    SfntTable* table = nullptr;
    FontStatus* status = nullptr;
    TableSpan span;
    // Both pointers lie in the span's data and must not be used after closeCharstring.
    const uint8_t* end = nullptr;
    const uint8_t* position = nullptr;

    [[nodiscard]] bool atEnd() const { return position >= end; }
    [[nodiscard]] uint8_t readByte() {
        // Past the end the position stays put and zeros come back, so a decoder must test atEnd or
        // the status to stop.
        if (position < end) return *position++;
        setFontStatus(status, cff_codes::kReadPastEnd);
        return 0;
    }
};

[[nodiscard]] CffFont* openCffFont(FontAllocator& allocator, FontStatus* status, SfntTable& table);
void releaseCffFont(CffFont* font);

// Reads an INDEX at a position; returns the position after it.
uint64_t readIndex(CffFont& font, uint64_t position, CffIndex& out);
[[nodiscard]] CffElement indexElement(CffFont& font, const CffIndex& index, uint32_t i);
void parseDict(CffFont& font, uint64_t position, uint64_t size);
void loadPrivateDict(CffFont& font);
[[nodiscard]] int32_t fdOfGlyph(CffFont& font, uint32_t glyph);
// Loads the glyph's font dictionary when it differs from the loaded one; true when it changed.
bool selectFontDict(CffFont& font, uint32_t glyph);
[[nodiscard]] inline uint32_t glyphCount(const CffFont& font) { return font.charStrings.count & 0xFFFF; }
[[nodiscard]] bool hasThinHorizontalStems(const CffFont& font);
// Subroutine bias for a count of subroutines.
[[nodiscard]] int32_t subroutineBias(uint32_t count);

// Each returns non-zero on failure.
int openCharstring(CffFont& font, uint32_t glyph, CharstringStream& stream);
int openGlobalSubr(CffFont& font, int32_t number, CharstringStream& stream);
int openLocalSubr(CffFont& font, int32_t number, CharstringStream& stream);
void closeCharstring(CharstringStream& stream);

// A DICT real number (after the 30 operator byte) decoded into the stack's kinds; reads nibbles
// from the cursor.
struct CffRealValue {
    // Has no meaning without `kind`: 65536 is 1.0 as fixed, but 65536 as an integer.
    int32_t value = 0;
    uint8_t kind = 0;  // 0 fixed, 1 fraction, 2 integer
};
[[nodiscard]] CffRealValue readRealNumber(CffCursor& cursor, uint64_t end);

}  // namespace lumio::fonts
