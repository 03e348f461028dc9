#include "text/engine/ParagraphComposer.h"

#include <algorithm>
#include <new>

#include "text/engine/BidiLevels.h"
#include "text/engine/DefaultShaper.h"
#include "text/engine/JustifierClasses.h"
#include "text/engine/JustifierRules.h"
#include "text/engine/TextAnalysis.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {

using fonts::FontStatus;

namespace {

constexpr auto kComposer = fonts::FontComponent::ParagraphComposer;
constexpr FontStatus kComposerAllocation = fontCode(1, kComposer, fonts::FailureKind::Allocation);
constexpr FontStatus kUnpairedSurrogate = fontCode(2, kComposer, fonts::FailureKind::UnpairedSurrogate);

// Code points of UTF-16 text with the index each starts at; false at an unpaired surrogate.
bool decodeText(const char16_t* text, int32_t length, int32_t* codePoints, int32_t* textIndex, int32_t& count) {
    count = 0;
    for (int32_t i = 0; i < length; ++i) {
        uint32_t unit = text[i];
        textIndex[count] = i;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            codePoints[count++] = static_cast<int32_t>(0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00u));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return false;
        } else {
            codePoints[count++] = static_cast<int32_t>(unit);
        }
    }
    textIndex[count] = length;
    return true;
}

}  // namespace

ParagraphComposer* ParagraphComposer::create(fonts::FontAllocator& allocator, FontStatus* status, const char16_t* text,
                                             int32_t length, fonts::FontFace& face, int32_t pixelSize,
                                             int paragraphLevel, const uint32_t* colours, const UnitFont* unitFonts,
                                             const JustifierRules* justifier, bool vertical) {
    if (fonts::failed(status)) return nullptr;
    void* record = allocator.allocate(sizeof(ParagraphComposer));
    if (!record) {
        fonts::setFontStatus(status, kComposerAllocation);
        return nullptr;
    }
    auto* composer = new (record) ParagraphComposer(allocator);
    // One block for the arrays kept, and a scratch block for those of the analysis alone; the face
    // pointers come first, the other arrays start on four-byte boundaries.
    auto n = static_cast<size_t>(length);
    auto padded = [](size_t bytes) { return (bytes + 3) & ~size_t{3}; };
    size_t keptBytes = sizeof(fonts::FontFace*) * n + 7 * padded(sizeof(int32_t) * (n + 1)) +
                       padded(sizeof(FitAtom) * n) + padded(sizeof(uint16_t) * n) + padded(n);
    size_t scratchBytes = 2 * padded(sizeof(int32_t) * n) + padded(n) + 3 * padded(n + 1);
    composer->block_ = allocator.allocate(keptBytes);
    auto* scratch = static_cast<uint8_t*>(allocator.allocate(scratchBytes));
    if (!composer->block_ || !scratch) {
        allocator.release(scratch);
        composer->destroy();
        fonts::setFontStatus(status, kComposerAllocation);
        return nullptr;
    }
    auto* kept = static_cast<uint8_t*>(composer->block_);
    auto take = [&padded](uint8_t*& at, size_t bytes) {
        uint8_t* start = at;
        at += padded(bytes);
        return start;
    };
    composer->faces_ = reinterpret_cast<fonts::FontFace**>(take(kept, sizeof(fonts::FontFace*) * n));
    composer->sizes_ = reinterpret_cast<int32_t*>(take(kept, sizeof(int32_t) * n));
    composer->textIndex_ = reinterpret_cast<int32_t*>(take(kept, sizeof(int32_t) * (n + 1)));
    composer->atomFirst_ = reinterpret_cast<int32_t*>(take(kept, sizeof(int32_t) * (n + 1)));
    composer->advances_ = reinterpret_cast<int32_t*>(take(kept, sizeof(int32_t) * n));
    composer->xOffsets_ = reinterpret_cast<int32_t*>(take(kept, sizeof(int32_t) * n));
    composer->yOffsets_ = reinterpret_cast<int32_t*>(take(kept, sizeof(int32_t) * n));
    composer->colours_ = reinterpret_cast<uint32_t*>(take(kept, sizeof(uint32_t) * n));
    composer->atoms_ = reinterpret_cast<FitAtom*>(take(kept, sizeof(FitAtom) * n));
    composer->glyphs_ = reinterpret_cast<uint16_t*>(take(kept, sizeof(uint16_t) * n));
    composer->levels_ = take(kept, n);
    uint8_t* at = scratch;
    auto* codePoints = reinterpret_cast<int32_t*>(take(at, sizeof(int32_t) * n));
    auto* brackets = reinterpret_cast<int32_t*>(take(at, sizeof(int32_t) * n));
    uint8_t* classes = take(at, n);
    uint8_t* atomStart = take(at, n + 1);
    uint8_t* breaks = take(at, n + 1);
    uint8_t* wordStart = take(at, n + 1);

    int32_t count = 0;
    bool decoded = decodeText(text, length, codePoints, composer->textIndex_, count);
    composer->count_ = count;
    // A code point takes the colour and font of its first unit.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t unit = composer->textIndex_[i];
        composer->colours_[i] = colours != nullptr ? colours[unit] : kDefaultGlyphColour;
        composer->faces_[i] = unitFonts != nullptr ? unitFonts[unit].face : &face;
        composer->sizes_[i] = (unitFonts != nullptr ? unitFonts[unit].pixelSize : pixelSize) * kComposerUnitsPerPixel;
    }
    if (!decoded) fonts::setFontStatus(status, kUnpairedSurrogate);
    if (decoded) {
        for (int32_t i = 0; i < count; ++i) {
            classes[i] = static_cast<uint8_t>(fonts::bidiClass(codePoints[i]));
            brackets[i] = bidiBracketCode(codePoints[i]);
        }
        resolveBidiLevels(allocator, status, classes, brackets, count, paragraphLevel, composer->levels_,
                          &composer->paragraphLevel_);
        markAtoms(codePoints, count, atomStart);
        findBreakOpportunities(codePoints, count, breaks);
        markWordStarts(codePoints, count, wordStart);
    }
    // Glyphs from the character map; bidi controls and default-ignorable characters take no room (the
    // bidi classes are done with: the array now marks them). An atom is set whole: its marks and
    // joiners go with its first character's level.
    uint8_t* invisible = classes;
    int32_t atomFirst = 0;
    for (int32_t i = 0; decoded && !fonts::failed(status) && i < count; ++i) {
        int32_t cp = codePoints[i];
        // Right-to-left text shows the mirrored form of brackets and the like.
        int32_t shown = (composer->levels_[i] & 1) ? fonts::mirror(cp) : cp;
        fonts::FontFace& own = *composer->faces_[i];
        composer->glyphs_[i] = fonts::glyphForCode(status, own, static_cast<uint32_t>(shown));
        invisible[i] = isRemovedBidiClass(classes[i]) || fonts::isIgnorable(cp) ? 1 : 0;
        composer->advances_[i] =
            invisible[i] ? 0 : composer->scaled(fonts::advance(status, own, composer->glyphs_[i]), i);
        composer->xOffsets_[i] = composer->yOffsets_[i] = 0;
        if (atomStart[i]) atomFirst = i;
        composer->levels_[i] = composer->levels_[atomFirst];
    }
    if (decoded && !fonts::failed(status)) composer->shapeRuns(status, codePoints, invisible);
    for (int32_t i = 0; decoded && !fonts::failed(status) && i < count; ++i) {
        if (atomStart[i]) {
            composer->atomFirst_[composer->atomCount_] = i;
            int32_t cp = codePoints[i];
            composer->atoms_[composer->atomCount_++] = {0, kNoBreak, fonts::isWhiteSpace(cp), cp == '\t',
                                                        wordStart[i] != 0, kJustifyLetter};
        }
        FitAtom& atom = composer->atoms_[composer->atomCount_ - 1];
        atom.width += composer->advances_[i];
        atom.breakAfter = breaks[i + 1];
    }
    composer->atomFirst_[composer->atomCount_] = count;
    // The justifier's classes; under a justifier its classes say which atoms hang at a line end, and
    // a space bound to the sign after it gives no break there.
    for (int32_t a = 0; a < composer->atomCount_; ++a) {
        FitAtom& atom = composer->atoms_[a];
        const int32_t first = composer->atomFirst_[a], length = composer->atomFirst_[a + 1] - first;
        bool noBreakAfter = false;
        const int justifyClass = justifier != nullptr
                                     ? justifier->classOf(codePoints, count, first, length, vertical, &noBreakAfter)
                                     : spaceJustifierClass(codePoints, count, first, length, false);
        atom.justifyClass = static_cast<JustifyClass>(justifyClass);
        if (justifier != nullptr) atom.hangs = justifier->classHangs(justifyClass);
        if (noBreakAfter && atom.breakAfter == kBreakAllowed) atom.breakAfter = kNoBreak;
    }
    allocator.release(scratch);
    if (fonts::failed(status)) {
        composer->destroy();
        return nullptr;
    }
    return composer;
}

int32_t ParagraphComposer::scaled(int32_t fontUnits, int32_t i) const {
    uint32_t unitsPerEm = fonts::unitsPerEm(faces_[i]);
    return static_cast<int32_t>(int64_t{fontUnits} * sizes_[i] / (unitsPerEm ? unitsPerEm : 2048));
}

void ParagraphComposer::shapeRuns(FontStatus* status, const int32_t* codePoints, const uint8_t* invisible) {
    constexpr int kSharedScript = 254;
    fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(allocator_);
    if (!run) {
        fonts::setFontStatus(status, kComposerAllocation);
        return;
    }
    for (int32_t first = 0; first < count_ && !fonts::failed(status);) {
        // A run: one level, face and size, and one script once a character has one (shared characters
        // join any).
        int runScript = fonts::script(codePoints[first]);
        int32_t end = first + 1;
        for (; end < count_ && levels_[end] == levels_[first] && faces_[end] == faces_[first] &&
               sizes_[end] == sizes_[first];
             ++end) {
            int script = fonts::script(codePoints[end]);
            if (script == kSharedScript) continue;
            if (runScript != kSharedScript && script != runScript) break;
            runScript = script;
        }
        run->clear();
        for (int32_t i = first; i < end; ++i) run->appendGlyph(glyphs_[i], 0, levels_[i]);
        ShapingOptions options;
        options.ligatures = false;
        if (run->status() == 0) shapeDefaultRun(*faces_[first], status, *run, runScript, options);
        if (run->status() != 0) fonts::setFontStatus(status, kComposerAllocation);
        if (!fonts::failed(status) && run->glyphCount() == static_cast<uint32_t>(end - first)) {
            for (int32_t i = first; i < end; ++i) {
                auto k = static_cast<uint32_t>(i - first);
                glyphs_[i] = static_cast<uint16_t>(run->glyphAt(k));
                if (!invisible[i]) advances_[i] = scaled(run->xAdvanceOf(k), i);
                xOffsets_[i] = scaled(run->xOffsetOf(k), i);
                yOffsets_[i] = scaled(run->yOffsetOf(k), i);
            }
        }
        first = end;
    }
    run->destroy();
}

void ParagraphComposer::destroy() {
    fonts::FontAllocator& allocator = allocator_;
    allocator.release(block_);
    this->~ParagraphComposer();
    allocator.release(this);
}

int32_t ParagraphComposer::atomTextIndex(int32_t atom) const { return textIndex_[atomFirst_[atom]]; }

FittedLine ParagraphComposer::composeLine(int32_t start, int32_t widthLimit, bool fitFirstAtom,
                                          const TabStopQuery* tabs, const SpacingRule* spaces) {
    return fitLine(atoms_, start, atomCount_, widthLimit, fitFirstAtom, tabs, spaces);
}

int32_t ParagraphComposer::justify(int32_t start, const FittedLine& line, int32_t target, const LineSpacing& spacing,
                                   int32_t* widths) const {
    return justifyLine(atoms_, start, line.contentEnd, target, spacing, widths);
}

LineGlyphStream* ParagraphComposer::buildStream(FontStatus* status, int32_t start, const FittedLine& line,
                                                const int32_t* widths) {
    int32_t first = atomFirst_[start], contentEnd = atomFirst_[line.contentEnd], end = atomFirst_[line.lineEnd];
    auto* glyphs =
        static_cast<LineGlyph*>(allocator_.allocate(sizeof(LineGlyph) * static_cast<size_t>(end - first + 1)));
    if (!glyphs) {
        fonts::setFontStatus(status, kComposerAllocation);
        return nullptr;
    }
    for (int32_t atom = start; atom < line.lineEnd; ++atom) {
        // A justified atom's last glyph takes up the change of the atom's width.
        const bool justified = widths != nullptr && atom < line.contentEnd;
        const int32_t change = justified ? widths[atom - start] - atoms_[atom].width : 0;
        for (int32_t i = atomFirst_[atom]; i < atomFirst_[atom + 1]; ++i) {
            // A tab's advance is the space fitting gave it.
            int32_t advance = atoms_[atom].tab ? atoms_[atom].width : advances_[i];
            if (i + 1 == atomFirst_[atom + 1]) advance += change;
            glyphs[i - first] = {faces_[i],
                                 glyphs_[i],
                                 sizes_[i],
                                 xOffsets_[i],
                                 yOffsets_[i],
                                 advance,
                                 textIndex_[atomFirst_[atom]],
                                 textIndex_[atomFirst_[atom + 1]],
                                 levels_[i],
                                 atoms_[atom].wordStart,
                                 colours_[i]};
        }
    }
    LineGlyphStream* stream =
        buildLineGlyphStream(allocator_, status, glyphs, end - first, contentEnd - first, paragraphLevel_);
    allocator_.release(glyphs);
    return stream;
}

}  // namespace lumio::text
