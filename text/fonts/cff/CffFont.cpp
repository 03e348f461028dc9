/*
 * Opens a CFF table and hands out its glyph and subroutine charstrings as byte streams.
 * openCffFont reads the header, the chain of INDEXes and the Top DICT, then the Private DICT; a
 * CID font leaves that last step to selectFontDict, which must run for a glyph before its local
 * subroutines or Private values are used. Parsing moves the one cursor in the font, so a position
 * does not survive a call to another parsing function. Failures go to the shared status, which
 * later steps test before they go on. An opened stream needs closeCharstring afterwards.
 */
#include "text/fonts/cff/CffFont.h"

#include <new>

namespace lumio::fonts {

using namespace cff_codes;

uint32_t CffCursor::readOffset(uint32_t size) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < size; ++i) value = (value << 8) | readU8();
    return value;
}

int32_t subroutineBias(uint32_t count) {
    if (count < 1240) return 107;
    if (count < 33900) return 1131;
    return 32768;
}

uint64_t readIndex(CffFont& font, uint64_t position, CffIndex& out) {
    CffCursor& cursor = font.cursor;
    cursor.seek(position);
    out = CffIndex{};
    out.count = cursor.readU16();
    if (out.count == 0) return position + 2;
    uint32_t offSize = cursor.readU8();
    if (offSize < 1 || offSize > 4) {
        setFontStatus(font.status, kOffSize);
        offSize = 1;
    }
    out.offSize = offSize;
    out.offsetsStart = position + 3;
    // Offsets count from 1, so dataBase is the byte before the data. At position 4 with one
    // element and one-byte offsets, the offsets lie at 7 and 8 and dataBase is 8; a last offset of
    // 6 puts the end at 14.
    out.dataBase = position + 2 + uint64_t{offSize} * (out.count + 1);
    cursor.seek(out.offsetsStart + uint64_t{offSize} * out.count);
    const uint32_t last = cursor.readOffset(offSize);
    return out.dataBase + last;
}

CffElement indexElement(CffFont& font, const CffIndex& index, uint32_t i) {
    if (i >= index.count) {
        setFontStatus(font.status, kIndexElement);
        return {};
    }
    CffCursor& cursor = font.cursor;
    cursor.seek(index.offsetsStart + uint64_t{index.offSize} * i);
    const uint32_t start = cursor.readOffset(index.offSize);
    const uint32_t next = cursor.readOffset(index.offSize);
    // An offset of zero or a decreasing pair yields an empty element, not a failure, and avoids an
    // unsigned wrap in the length.
    if (next < start || start == 0) return {index.dataBase + start, 0};
    return {index.dataBase + start, next - start};
}

void loadPrivateDict(CffFont& font) {
    if (font.privateOffset == 0) {
        setFontStatus(font.status, kNoPrivateDict);
        return;
    }
    // Cleared first because parseDict writes it only when the DICT has a Subrs operator; a
    // leftover value would attach another dictionary's subroutines.
    font.priv.subrsOffset = 0;
    parseDict(font, font.privateOffset, font.privateSize);
    font.localSubrs = CffIndex{};
    font.localBias = 0;
    if (font.priv.subrsOffset != 0) {
        readIndex(font, font.priv.subrsOffset, font.localSubrs);
        font.localBias = subroutineBias(font.localSubrs.count);
    }
}

// The font lives in a block from `allocator` and keeps pointers to the allocator, status and
// table, so all three must outlive it. On failure the block is released and the result is null.
CffFont* openCffFont(FontAllocator& allocator, FontStatus* status, SfntTable& table) {
    void* block = allocator.allocate(sizeof(CffFont));
    if (!block) {
        setFontStatus(status, kFontAllocation);
        return nullptr;
    }
    CffFont* font = new (block) CffFont{};
    font->allocator = &allocator;
    font->status = status;
    font->cursor = CffCursor{&table, status, 0};
    font->base = 0;
    CffCursor& cursor = font->cursor;
    font->major = cursor.readU8();
    font->minor = cursor.readU8();
    font->headerSize = cursor.readU8();
    font->offsetSize = cursor.readU8();
    if (font->major != 1) setFontStatus(status, kMajorVersion);
    if (!failed(status)) {
        uint64_t next = readIndex(*font, font->base + font->headerSize, font->names);
        if (font->names.count != 1) setFontStatus(status, kNameCount);
        next = readIndex(*font, next, font->topDicts);
        next = readIndex(*font, next, font->strings);
        readIndex(*font, next, font->globalSubrs);
        font->globalBias = subroutineBias(font->globalSubrs.count);
    }
    if (!failed(status)) {
        const CffElement top = indexElement(*font, font->topDicts, 0);
        parseDict(*font, top.position, top.length);
        if (!failed(status) && font->charStringsOffset == 0) setFontStatus(status, kNoCharStrings);
    }
    if (!failed(status)) {
        // Saved before a font dictionary can overwrite fontMatrix; selectFontDict starts each
        // dictionary from this copy.
        for (int i = 0; i < 6; ++i) font->topFontMatrix[i] = font->fontMatrix[i];
        readIndex(*font, font->charStringsOffset, font->charStrings);
        if (font->isCid) {
            if (font->fdArrayOffset != 0) readIndex(*font, font->fdArrayOffset, font->fdArray);
            // fdOfGlyph yields a byte at most, hence the limit of 256. A missing array leaves the
            // count at zero and fails here too.
            if (font->fdArray.count < 1 || font->fdArray.count > 256) setFontStatus(status, kFdArrayCount);
        } else {
            loadPrivateDict(*font);
        }
    }
    if (failed(status)) {
        releaseCffFont(font);
        return nullptr;
    }
    return font;
}

void releaseCffFont(CffFont* font) {
    if (!font) return;
    FontAllocator* allocator = font->allocator;
    font->~CffFont();
    allocator->release(font);
}

int32_t fdOfGlyph(CffFont& font, uint32_t glyph) {
    if (font.fdSelectOffset == 0) return 0;
    CffCursor& cursor = font.cursor;
    cursor.seek(font.fdSelectOffset);
    const uint8_t format = cursor.readU8();
    if (format == 0) {
        cursor.seek(font.fdSelectOffset + 1 + glyph);
        return cursor.readU8();
    }
    if (format != 3) {
        setFontStatus(font.status, kFdSelectFormat);
        return 0;
    }
    const uint32_t ranges = cursor.readU16();
    uint32_t first = cursor.readU16();
    // The end of one range is the start of the next. With ranges starting at 0 and 10 and a final
    // bound of 40, glyph 12 takes the second fd. A bound beyond the glyph count, or no match, ends
    // in the failure below.
    for (uint32_t i = 0; i < ranges && !failed(font.status); ++i) {
        const uint8_t fd = cursor.readU8();
        const uint32_t next = cursor.readU16();
        if (next > glyphCount(font)) break;
        if (glyph >= first && glyph < next) return fd;
        first = next;
    }
    setFontStatus(font.status, kFdSelectRange);
    return 0;
}

// True means that priv, fontMatrix and the local subroutines were replaced, so values derived from
// them are stale. False covers both no change and failure; the status tells them apart.
bool selectFontDict(CffFont& font, uint32_t glyph) {
    if (!font.isCid) return false;
    const int32_t fd = fdOfGlyph(font, glyph);
    if (fd == font.currentFd) return false;
    // Back to the defaults, then the font dictionary and its Private DICT.
    font.priv = CffPrivateValues{};
    for (int i = 0; i < 6; ++i) font.fontMatrix[i] = font.topFontMatrix[i];
    // Zeroed so that a font dictionary without a Private entry fails in loadPrivateDict instead of
    // reusing the previous one.
    font.privateOffset = 0;
    font.privateSize = 0;
    const CffElement element = indexElement(font, font.fdArray, static_cast<uint32_t>(fd));
    if (!failed(font.status)) parseDict(font, element.position, element.length);
    if (!failed(font.status)) loadPrivateDict(font);
    if (failed(font.status)) {
        font.currentFd = -1;
        return false;
    }
    font.currentFd = fd;
    return true;
}

bool hasThinHorizontalStems(const CffFont& font) {
    // Widened so that doubling cannot overflow; an unset stdHW of -1 gives false.
    return font.priv.stdHW > 0 && int64_t{2} * font.priv.stdHW < font.priv.stdVW;
}

namespace {

int openElement(CffFont& font, const CffIndex& index, int64_t number, CharstringStream& stream) {
    stream = CharstringStream{};
    stream.table = font.cursor.table;
    stream.status = font.status;
    if (failed(font.status)) return 1;
    // A number outside the INDEX fails the open; the caller records what failed.
    if (number < 0 || number >= index.count) return 1;
    const CffElement element = indexElement(font, index, static_cast<uint32_t>(number));
    if (failed(font.status)) return 1;
    stream.span.offset = element.position;
    stream.span.length = element.length;
    // An empty element opens successfully with both pointers null, so atEnd is true at once.
    if (element.length == 0) return 0;
    FontStatus spanStatus = 0;
    stream.table->acquireSpan(&spanStatus, stream.span);
    if (spanStatus != 0 || stream.span.length < element.length || !stream.span.data) {
        stream.table->releaseSpan(stream.span);
        setFontStatus(font.status, kShortSpan);
        // The span is already released; a null table stops closeCharstring from releasing it
        // again.
        stream.table = nullptr;
        return 1;
    }
    stream.position = stream.span.data;
    stream.end = stream.span.data + element.length;
    return 0;
}

}  // namespace

int openCharstring(CffFont& font, uint32_t glyph, CharstringStream& stream) {
    return openElement(font, font.charStrings, glyph, stream);
}

int openGlobalSubr(CffFont& font, int32_t number, CharstringStream& stream) {
    // With fewer than 1240 subroutines the bias is 107, so operand -107 selects element 0. The
    // 64-bit sum cannot overflow.
    return openElement(font, font.globalSubrs, int64_t{number} + font.globalBias, stream);
}

int openLocalSubr(CffFont& font, int32_t number, CharstringStream& stream) {
    return openElement(font, font.localSubrs, int64_t{number} + font.localBias, stream);
}

void closeCharstring(CharstringStream& stream) {
    if (stream.table) stream.table->releaseSpan(stream.span);
    stream.table = nullptr;
    stream.position = stream.end = nullptr;
}

}  // namespace lumio::fonts
