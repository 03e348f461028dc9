#include "text/engine/ParagraphComposer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "text/engine/BidiLevels.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/JustifierClasses.h"
#include "text/engine/JustifierRules.h"
#include "text/engine/ScriptShaperSteps.h"
#include "text/engine/ScriptShapers.h"
#include "text/engine/TextAnalysis.h"
#include "text/engine/TextRotation.h"
#include "text/fonts/FaceLayout.h"
#include "text/fonts/FixedPoint.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {

using fonts::FontStatus;

namespace {

constexpr auto kComposer = fonts::FontComponent::ParagraphComposer;
constexpr FontStatus kComposerAllocation = fontCode(1, kComposer, fonts::FailureKind::Allocation);
constexpr FontStatus kUnpairedSurrogate = fontCode(2, kComposer, fonts::FailureKind::UnpairedSurrogate);
// The most carets a ligature's caret list is read for (a ligature of more visible components is cut
// into equal parts).
constexpr int32_t kMaxLigatureCarets = 15;
constexpr uint32_t kHyphen = 0x2D;
// What the analysis takes an inline object for: it breaks, joins words and takes a direction as an
// object replacement character.
constexpr int32_t kObjectReplacement = 0xFFFC;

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
                                             const JustifierRules* justifier, bool vertical,
                                             DeviceFontProvider* fallback) {
    if (fonts::failed(status)) return nullptr;
    void* record = allocator.allocate(sizeof(ParagraphComposer));
    if (!record) {
        fonts::setFontStatus(status, kComposerAllocation);
        return nullptr;
    }
    auto* composer = new (record) ParagraphComposer(allocator);
    // One block for the per-character arrays kept, and a scratch block for those of the analysis
    // alone; the face and group pointers come first, the other arrays start on four-byte boundaries.
    auto n = static_cast<size_t>(length);
    auto padded = [](size_t bytes) { return (bytes + 3) & ~size_t{3}; };
    size_t keptBytes = (sizeof(fonts::FontFace*) + sizeof(const LineGroup*)) * n +
                       4 * padded(sizeof(int32_t) * (n + 1)) + padded(n + 1);
    // The locale pointers come first in the scratch block.
    size_t scratchBytes = sizeof(const fonts::LocaleRow*) * n + 5 * padded(sizeof(int32_t) * n) +
                          padded(sizeof(GlyphFeatures) * n) + 3 * padded(n) + 3 * padded(n + 1);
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
    composer->groups_ = reinterpret_cast<const LineGroup**>(take(kept, sizeof(const LineGroup*) * n));
    composer->sizes_ = reinterpret_cast<int32_t*>(take(kept, sizeof(int32_t) * n));
    composer->textIndex_ = reinterpret_cast<int32_t*>(take(kept, sizeof(int32_t) * (n + 1)));
    composer->colours_ = reinterpret_cast<uint32_t*>(take(kept, sizeof(uint32_t) * n));
    composer->rises_ = reinterpret_cast<int32_t*>(take(kept, sizeof(int32_t) * n));
    composer->charFlags_ = take(kept, n + 1);
    uint8_t* at = scratch;
    auto* locales = reinterpret_cast<const fonts::LocaleRow**>(take(at, sizeof(const fonts::LocaleRow*) * n));
    auto* codePoints = reinterpret_cast<int32_t*>(take(at, sizeof(int32_t) * n));
    auto* brackets = reinterpret_cast<int32_t*>(take(at, sizeof(int32_t) * n));
    auto* trackingLeft = reinterpret_cast<int32_t*>(take(at, sizeof(int32_t) * n));
    auto* trackingRight = reinterpret_cast<int32_t*>(take(at, sizeof(int32_t) * n));
    auto* inlineWidths = reinterpret_cast<int32_t*>(take(at, sizeof(int32_t) * n));
    int32_t* rises = composer->rises_;
    bool risen = false;
    bool tracked = false;
    auto* features = reinterpret_cast<GlyphFeatures*>(take(at, sizeof(GlyphFeatures) * n));
    uint8_t* classes = take(at, n);
    uint8_t* levels = take(at, n);
    uint8_t* punctuation = take(at, n);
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
        features[i] = unitFonts != nullptr ? unitFonts[unit].features : GlyphFeatures{};
        locales[i] = unitFonts != nullptr ? unitFonts[unit].locale : nullptr;
        inlineWidths[i] = unitFonts != nullptr ? unitFonts[unit].inlineWidth : -1;
        composer->groups_[i] = unitFonts != nullptr && inlineWidths[i] >= 0 ? unitFonts[unit].group : nullptr;
        rises[i] = unitFonts != nullptr ? unitFonts[unit].rise : 0;
        risen = risen || rises[i] != 0;
        if (inlineWidths[i] >= 0) codePoints[i] = kObjectReplacement;
        // An inline object takes its width alone.
        const bool text = inlineWidths[i] < 0;
        trackingLeft[i] = unitFonts != nullptr && text ? unitFonts[unit].trackingLeft : 0;
        trackingRight[i] = unitFonts != nullptr && text ? unitFonts[unit].trackingRight : 0;
        tracked = tracked || trackingLeft[i] != 0 || trackingRight[i] != 0;
        // From the rotation the format asks for: "auto" is not yet the turns it gives the atom.
        punctuation[i] =
            static_cast<uint8_t>(justifier != nullptr ? justifier->punctuationClassOf(
                                                            codePoints[i], isQuarterTurnOdd(features[i].textRotation))
                                                      : 3);
        composer->sizes_[i] = unitFonts != nullptr ? unitFonts[unit].size : pixelSize * kComposerUnitsPerPixel;
    }
    if (!decoded) fonts::setFontStatus(status, kUnpairedSurrogate);
    if (decoded) {
        for (int32_t i = 0; i < count; ++i) {
            classes[i] = static_cast<uint8_t>(fonts::bidiClass(codePoints[i]));
            brackets[i] = bidiBracketCode(codePoints[i]);
        }
        resolveBidiLevels(allocator, status, classes, brackets, count, paragraphLevel, levels,
                          &composer->paragraphLevel_);
        // A soft hyphen is a ligature barrier, so that its atom may end a line: only required
        // ligatures join the character after it to those before.
        for (int32_t i = 0; i + 1 < count; ++i) {
            if (codePoints[i] == kSoftHyphen) features[i + 1].ligatureLevel &= 1;
        }
        markAtoms(codePoints, count, atomStart);
        findBreakOpportunities(codePoints, count, breaks);
        // A line may break before and after an inline object.
        for (int32_t i = 0; i < count; ++i) {
            if (inlineWidths[i] < 0) continue;
            if (i > 0 && breaks[i] == kNoBreak) breaks[i] = kBreakAllowed;
            if (i + 1 < count && breaks[i + 1] == kNoBreak) breaks[i + 1] = kBreakAllowed;
        }
        markWordStarts(codePoints, count, wordStart);
        assignAutoRotation(codePoints, count, atomStart, features);
    }
    // Bidi controls and default-ignorable characters take no room (the bidi classes are done with:
    // the array now marks them). An atom is set whole: its marks and joiners go with its first
    // character's level.
    uint8_t* invisible = classes;
    int32_t atomFirst = 0;
    for (int32_t i = 0; decoded && !fonts::failed(status) && i < count; ++i) {
        invisible[i] = isRemovedBidiClass(classes[i]) || fonts::isIgnorable(codePoints[i]) ? 1 : 0;
        const bool hidden = invisible[i] || isControlCharacter(codePoints[i]);
        composer->charFlags_[i] = static_cast<uint8_t>(
            (atomStart[i] ? kCharAtomStart : 0) | (wordStart[i] ? kCharWordStart : 0) | (hidden ? kCharHidden : 0) |
            (inlineWidths[i] >= 0 ? kCharInline : 0) |
            (features[i].textRotation & kLineGlyphRotationMask) << kCharRotationShift);
        if (atomStart[i]) atomFirst = i;
        levels[i] = levels[atomFirst];
    }
    composer->charFlags_[count] = kCharAtomStart | kCharWordStart;
    if (decoded && fallback != nullptr && !fonts::failed(status)) {
        composer->useFallbackFaces(status, *fallback, codePoints, features, atomStart, locales);
    }
    if (decoded && !fonts::failed(status))
        composer->shapeRuns(status, codePoints, features, punctuation, locales, levels, invisible, inlineWidths);
    if (decoded && tracked && !fonts::failed(status)) composer->applyTracking(trackingLeft, trackingRight);
    for (int32_t g = 0; risen && decoded && !fonts::failed(status) && g < composer->glyphCount_; ++g) {
        ParagraphComposer::ComposedGlyph& glyph = composer->glyphs_[g];
        glyph.yOffset = fonts::saturate(int64_t{glyph.yOffset} + rises[glyph.character]);
    }
    if (decoded && !fonts::failed(status) &&
        !composer->buildAtoms(codePoints, atomStart, breaks, wordStart, justifier, vertical)) {
        fonts::setFontStatus(status, kComposerAllocation);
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
    return fonts::saturate(int64_t{fontUnits} * sizes_[i] / (unitsPerEm ? unitsPerEm : 2048));
}

void ParagraphComposer::useFallbackFaces(FontStatus* status, DeviceFontProvider& fallback, const int32_t* codePoints,
                                         const GlyphFeatures* features, const uint8_t* atomStart,
                                         const fonts::LocaleRow* const* locales) {
    const auto count = static_cast<uint32_t>(count_);
    for (int32_t first = 0; first < count_ && !fonts::failed(status);) {
        int32_t end = first + 1;
        while (end < count_ && !atomStart[end]) ++end;
        fonts::FontFace* own = faces_[first];
        if (charFlags_[first] & kCharInline) {
            first = end;
            continue;
        }
        const auto from = static_cast<uint32_t>(first);
        const auto to = static_cast<uint32_t>(end);
        if (!faceShowsAtom(*own, status, codePoints, count, from, to, features)) {
            // The style of a device face's installed file (an embedded face asks for the plain one).
            const std::optional<host::SystemFontMatch> file = fallback.platformFontOf(own);
            FallbackFontIterator* candidates = fallback.fallbackFonts(
                status, fonts::script(codePoints[first]), static_cast<uint32_t>(codePoints[first]), locales[first],
                file.has_value() && file->bold, file.has_value() && file->italic);
            // A candidate whose tables cannot be read is passed over; only a shortage of memory
            // fails the paragraph.
            while (candidates != nullptr && candidates->hasMore() && !fonts::failed(status)) {
                fonts::FontFace* candidate = candidates->next();
                FontStatus probe = 0;
                const bool shows =
                    candidate != nullptr && faceShowsAtom(*candidate, &probe, codePoints, count, from, to, features);
                if (probe != 0) {
                    if (fonts::failureKind(probe) == fonts::FailureKind::Allocation) fonts::setFontStatus(status, probe);
                } else if (shows) {
                    std::fill(faces_ + first, faces_ + end, candidate);
                    for (int32_t i = first; i < end; ++i) charFlags_[i] |= kCharFallback;
                    break;
                }
            }
            if (candidates != nullptr) {
                if (candidates->status() != 0) fonts::setFontStatus(status, candidates->status());
                candidates->destroy();
            }
        }
        first = end;
    }
}

void ParagraphComposer::shapeRuns(FontStatus* status, const int32_t* codePoints, const GlyphFeatures* features,
                                  const uint8_t* punctuation, const fonts::LocaleRow* const* locales,
                                  const uint8_t* levels, const uint8_t* invisible, const int32_t* inlineWidths) {
    constexpr int kSharedScript = 254;
    fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(allocator_);
    if (!run) {
        fonts::setFontStatus(status, kComposerAllocation);
        return;
    }
    // The runs share their faces' prepared lookups.
    fonts::PreparedLookupCache lookups(allocator_);
    for (int32_t first = 0; first < count_ && !fonts::failed(status);) {
        if (charFlags_[first] & kCharInline) {
            if (!reserveGlyphs(1)) {
                fonts::setFontStatus(status, kComposerAllocation);
                break;
            }
            glyphs_[glyphCount_++] = {0, first, first, first, 0, 0, inlineWidths[first], levels[first]};
            ++first;
            continue;
        }
        // A run: one level, face and size, and one script once a character has one (shared characters
        // join any); an inline object ends it.
        int runScript = fonts::script(codePoints[first]);
        int32_t end = first + 1;
        for (; end < count_ && levels[end] == levels[first] && faces_[end] == faces_[first] &&
               sizes_[end] == sizes_[first] && locales[end] == locales[first] && !(charFlags_[end] & kCharInline);
             ++end) {
            int script = fonts::script(codePoints[end]);
            if (script == kSharedScript) continue;
            if (runScript != kSharedScript && script != runScript) break;
            runScript = script;
        }
        ShapingOptions options;
        options.perCharacter = features + first;
        options.punctuationClasses = punctuation + first;
        options.locale = locales[first];
        options.lookupCache = &lookups;
        (void)shapeScriptRun(*faces_[first], status, codePoints + first, static_cast<uint32_t>(end - first),
                             levels[first], runScript, options, *run);
        if (!fonts::failed(status) && !appendRun(*run, first, invisible)) {
            fonts::setFontStatus(status, kComposerAllocation);
        }
        first = end;
    }
    run->destroy();
}

void ParagraphComposer::applyTracking(const int32_t* left, const int32_t* right) {
    // A cluster: the glyphs in a row that come from one atom of the characters (a letter with its
    // marks), with the atoms a ligature among them joins and the glyphs of those atoms that follow
    // (marks on a ligature's later letters). Each character's room counts once; hidden characters
    // take none.
    auto atomOfCharacter = [this](int32_t c) {
        while (c > 0 && !(charFlags_[c] & kCharAtomStart)) --c;
        return c;
    };
    for (int32_t first = 0, counted = -1; first < glyphCount_;) {
        const int32_t atom = atomOfCharacter(glyphs_[first].character);
        int32_t end = first + 1, lastCharacter = glyphs_[first].lastCharacter;
        for (; end < glyphCount_; ++end) {
            const int32_t next = atomOfCharacter(glyphs_[end].character);
            if (next < atom || next > lastCharacter) break;
            lastCharacter = std::max(lastCharacter, glyphs_[end].lastCharacter);
        }
        int64_t before = 0, room = 0;
        for (int32_t c = std::max(atom, counted + 1); c <= lastCharacter && c < count_; ++c) {
            if ((charFlags_[c] & (kCharAtomStart | kCharHidden)) != kCharAtomStart) continue;
            if (c == atom) before = left[c];
            room += int64_t{left[c]} + right[c];
        }
        counted = std::max(counted, lastCharacter);
        if (room != 0 || before != 0) {
            for (int32_t g = first; g < end; ++g) glyphs_[g].xOffset = fonts::saturate(glyphs_[g].xOffset + before);
            // Right to left, the stream reverses the cluster: its logically first glyph ends it.
            ComposedGlyph& last = glyphs_[glyphs_[first].level % 2 != 0 ? first : end - 1];
            last.advance = fonts::saturate(last.advance + room);
        }
        first = end;
    }
}

bool ParagraphComposer::reserveGlyphs(int32_t added) {
    if (glyphCount_ + added <= glyphCapacity_) return true;
    const int64_t capacity = std::max<int64_t>(int64_t{glyphCapacity_} * 2, int64_t{glyphCount_} + added);
    if (capacity > INT32_MAX / static_cast<int64_t>(sizeof(ComposedGlyph))) return false;
    void* grown = allocator_.reallocate(glyphs_, static_cast<size_t>(capacity) * sizeof(ComposedGlyph));
    if (!grown) return false;
    glyphs_ = static_cast<ComposedGlyph*>(grown);
    glyphCapacity_ = static_cast<int32_t>(capacity);
    return true;
}

bool ParagraphComposer::appendRun(const fonts::ShapingBuffer& run, int32_t first, const uint8_t* invisible) {
    const auto added = static_cast<int32_t>(run.glyphCount());
    if (added == 0) return true;
    if (!reserveGlyphs(added)) return false;
    ComposedGlyph* glyphs = glyphs_ + glyphCount_;
    // A fitting atom may start before a glyph when every glyph before it in the run comes from
    // earlier characters than every glyph from it on; it starts at the lowest of the latter (the
    // run's first character for the run's first glyph, so characters without glyphs go with the
    // glyphs before them). Forwards the highest character so far (a ligature's last one counting),
    // then backwards the lowest.
    int32_t highest = -1;
    for (int32_t k = 0; k < added; ++k) {
        const auto position = static_cast<uint32_t>(k);
        const int32_t character = first + static_cast<int32_t>(run.clusterOf(position));
        const int32_t advance = invisible[character] ? 0 : scaled(run.xAdvanceOf(position), character);
        const int32_t lastCharacter = first + static_cast<int32_t>(run.lastClusterOf(position));
        glyphs[k] = {run.glyphAt(position),
                     character,
                     lastCharacter,
                     highest,
                     scaled(run.xOffsetOf(position), character),
                     scaled(run.yOffsetOf(position), character),
                     advance,
                     run.bidiLevelOf(position)};
        highest = std::max(highest, lastCharacter);
    }
    int32_t lowest = INT32_MAX;
    for (int32_t k = added - 1; k >= 0; --k) {
        lowest = std::min(lowest, glyphs[k].character);
        glyphs[k].atomStart = k == 0 ? first : glyphs[k].atomStart < lowest ? lowest : -1;
    }
    glyphCount_ += added;
    return true;
}

bool ParagraphComposer::buildAtoms(const int32_t* codePoints, const uint8_t* atomStart, const uint8_t* breaks,
                                   const uint8_t* wordStart, const JustifierRules* justifier, bool vertical) {
    // An atom starts where the glyphs allow one and the characters have one (the first glyph always).
    int32_t atoms = 0;
    for (int32_t g = 0; g < glyphCount_; ++g) {
        const int32_t start = glyphs_[g].atomStart;
        if (g == 0 || (start >= 0 && atomStart[start])) ++atoms;
    }
    auto n = static_cast<size_t>(atoms);
    atomBlock_ = allocator_.allocate(2 * sizeof(int32_t) * (n + 1) + sizeof(FitAtom) * n);
    if (!atomBlock_) return false;
    atomFirst_ = static_cast<int32_t*>(atomBlock_);
    atomChar_ = atomFirst_ + n + 1;
    atoms_ = reinterpret_cast<FitAtom*>(atomChar_ + n + 1);
    for (int32_t g = 0; g < glyphCount_; ++g) {
        const int32_t start = g == 0 ? 0 : glyphs_[g].atomStart;
        if (g == 0 || (start >= 0 && atomStart[start])) {
            const int32_t cp = codePoints[start];
            atomFirst_[atomCount_] = g;
            atomChar_[atomCount_] = start;
            atoms_[atomCount_++] = {
                0, kNoBreak, fonts::isWhiteSpace(cp), cp == '\t', wordStart[start] != 0, kJustifyLetter};
        }
        atoms_[atomCount_ - 1].width = fonts::saturate(int64_t{atoms_[atomCount_ - 1].width} + glyphs_[g].advance);
    }
    atomFirst_[atomCount_] = glyphCount_;
    atomChar_[atomCount_] = count_;
    // The break after each atom; the justifier's classes, which under a justifier also say which
    // atoms hang at a line end, and a space bound to the sign after it gives no break there.
    for (int32_t a = 0; a < atomCount_; ++a) {
        FitAtom& atom = atoms_[a];
        const int32_t first = atomChar_[a], length = atomChar_[a + 1] - first;
        atom.breakAfter = breaks[atomChar_[a + 1]];
        bool noBreakAfter = false;
        const int justifyClass = justifier != nullptr
                                     ? justifier->classOf(codePoints, count_, first, length, vertical, &noBreakAfter)
                                     : spaceJustifierClass(codePoints, count_, first, length, false);
        atom.justifyClass = static_cast<JustifyClass>(justifyClass);
        if (justifier != nullptr) atom.hangs = justifier->classHangs(justifyClass);
        if (noBreakAfter && atom.breakAfter == kBreakAllowed) atom.breakAfter = kNoBreak;
        // A soft hyphen between two letters of a word may end a line, shown as its face's hyphen.
        const int32_t last = atomChar_[a + 1] - 1;
        if (codePoints[last] == kSoftHyphen && last > 0 && last + 1 < count_ &&
            !fonts::isWhiteSpace(codePoints[last - 1]) && !fonts::isWhiteSpace(codePoints[last + 1]) &&
            codePoints[last - 1] != kSoftHyphen && codePoints[last + 1] != kSoftHyphen) {
            FontStatus lookup = 0;
            const uint16_t glyph = fonts::glyphForCode(&lookup, *faces_[last], kHyphen);
            // The advance is read before the status is checked: a face that cannot give it offers no
            // hyphen.
            const int32_t advance = glyph != 0 ? fonts::advance(&lookup, *faces_[last], glyph) : 0;
            if (glyph != 0 && !fonts::failed(&lookup)) {
                atom.softHyphen = true;
                atom.hyphenWidth = std::max(0, scaled(advance, last));
            }
        }
    }
    // Under East Asian rules, the narrowest and the natural width of each gap between two atoms:
    // both characters' shares at their minimum or optimum, each in its own em.
    if (justifier != nullptr && justifier->kind() == JustifierKind::EastAsian) {
        const auto shares = [&](int32_t a, auto width) {
            const int before = atoms_[a].justifyClass, after = atoms_[a + 1].justifyClass;
            const SpacingRule* own = eastAsianGapRule(before, after, 0);
            const SpacingRule* next = eastAsianGapRule(after, before, 1);
            return (own != nullptr ? width(*own, sizes_[atomChar_[a]]) : 0) +
                   (next != nullptr ? width(*next, sizes_[atomChar_[a + 1]]) : 0);
        };
        for (int32_t a = 0; a + 1 < atomCount_; ++a) {
            atoms_[a].gapMinimum = shares(a, atMinimum);
            atoms_[a].gapOptimum = shares(a, spaceAtOptimum);
        }
    }
    return true;
}

void ParagraphComposer::destroy() {
    fonts::FontAllocator& allocator = allocator_;
    allocator.release(block_);
    allocator.release(glyphs_);
    allocator.release(atomBlock_);
    this->~ParagraphComposer();
    allocator.release(this);
}

int32_t ParagraphComposer::atomTextIndex(int32_t atom) const { return textIndex_[atomChar_[atom]]; }

FittedLine ParagraphComposer::composeLine(int32_t start, int32_t widthLimit, bool fitFirstAtom,
                                          const TabStopQuery* tabs, const SpacingRule* spaces, FitGaps gaps) {
    return fitLine(atoms_, start, atomCount_, widthLimit, fitFirstAtom, tabs, spaces, gaps);
}

template <class Spread>
int32_t ParagraphComposer::spreadBesideHyphen(const FittedLine& line, int32_t target, Spread spread) const {
    // A hyphenated line's hyphen keeps its width: the atoms spread to what it leaves.
    const int32_t hyphen = line.hyphenated ? atoms_[line.lineEnd - 1].hyphenWidth : 0;
    return fonts::saturate(int64_t{spread(fonts::saturate(int64_t{target} - hyphen))} + hyphen);
}

int32_t ParagraphComposer::justify(int32_t start, const FittedLine& line, int32_t target, const LineSpacing& spacing,
                                   int32_t* widths) const {
    return spreadBesideHyphen(line, target, [&](int32_t content) {
        return justifyLine(atoms_, start, line.contentEnd, content, spacing, widths);
    });
}

int32_t ParagraphComposer::justifyEastAsian(int32_t start, const FittedLine& line, int32_t target,
                                            int32_t* widths) const {
    std::vector<int32_t> ems(static_cast<std::size_t>(std::max(0, line.contentEnd - start)));
    for (int32_t a = start; a < line.contentEnd; ++a) ems[static_cast<std::size_t>(a - start)] = sizes_[atomChar_[a]];
    return spreadBesideHyphen(line, target, [&](int32_t content) {
        return justifyEastAsianLine(atoms_, start, line.contentEnd, content, ems.data(), widths);
    });
}

int32_t ParagraphComposer::nextCharacterAtom(int32_t character, int32_t atomEnd) const {
    do ++character;
    while (character < atomEnd && !(charFlags_[character] & kCharAtomStart));
    return character;
}

int32_t ParagraphComposer::atomEntries(int32_t atom, int32_t change, LineGlyph* out, int32_t* scratch) const {
    const int32_t firstGlyph = atomFirst_[atom], endGlyph = atomFirst_[atom + 1];
    const int32_t atomBegin = atomChar_[atom], atomEnd = atomChar_[atom + 1];
    const int32_t glyphCount = endGlyph - firstGlyph;
    bool inOrder = true;
    for (int32_t i = firstGlyph + 1; i < endGlyph; ++i) {
        inOrder = inOrder && glyphs_[i].character >= glyphs_[i - 1].character;
    }
    // A tab's advance is the space fitting gave it; the atom's last glyph takes up the change that
    // justification makes to the atom's width.
    auto advanceOf = [&](int32_t g) {
        return (atoms_[atom].tab ? atoms_[atom].width : glyphs_[firstGlyph + g].advance) +
               (g + 1 == glyphCount ? change : 0);
    };
    int32_t n = 0;
    auto add = [&](int32_t g, int32_t advance, int32_t textBegin, int32_t textEnd, bool room) {
        const ComposedGlyph& glyph = glyphs_[firstGlyph + g];
        out[n++] = {faces_[glyph.character],
                    glyph.glyph,
                    sizes_[glyph.character],
                    glyph.xOffset,
                    glyph.yOffset,
                    advance,
                    textIndex_[textBegin],
                    textIndex_[textEnd],
                    glyph.level,
                    (charFlags_[textBegin] & kCharWordStart) != 0,
                    colours_[glyph.character],
                    room,
                    false,
                    lineGlyphFlagsOf(charFlags_[glyph.character]),
                    groups_[glyph.character]};
        // A nested group stands in the line's stream in place of an inline object.
        if (out[n - 1].group != nullptr)
            out[n - 1].flags = static_cast<uint8_t>((out[n - 1].flags & ~kLineGlyphInlineObject) | kLineGlyphGroup);
    };
    if (!inOrder) {
        // Glyphs reordered across characters stay one atom.
        for (int32_t g = 0; g < glyphCount; ++g) add(g, advanceOf(g), atomBegin, atomEnd, false);
        return n;
    }
    // Glyphs in their characters' order are cut at the atoms of their characters. A glyph belongs to
    // the atom its first character is in. The atoms of a ligature's later letters are components of
    // the ligature, even where marks on them keep glyphs of their own; any other atom without a
    // glyph of its own (characters that lost their glyphs) is a component of the last glyph with
    // room before it (the first glyph for atoms before every glyph). A glyph's visible components
    // take its room between them, hidden ones (controls) none, cut at the font's ligature carets
    // when it lists one between each two, else into equal parts. The entries go atom by atom, a
    // component's room before the atom's own glyphs (its marks), so that it lies beside the
    // ligature's other components at either level; the drawn glyphs stay where they were.
    const int32_t characters = atomEnd - atomBegin;
    int32_t* starts = scratch;                       // the atoms' first characters, and atomEnd
    int32_t* owner = starts + characters + 1;        // per atom: the glyph it is a component of; -2 own glyphs only
    int32_t* glyphAtom = owner + characters;         // per glyph: its atom
    int32_t* visibleCount = glyphAtom + glyphCount;  // per glyph: its visible components
    int32_t* seen = visibleCount + glyphCount;       // per glyph: its components given room so far
    int32_t* seenVisible = seen + glyphCount;        // per glyph: its visible ones among them
    int32_t* pens = seenVisible + glyphCount;        // per glyph: where it was drawn
    int32_t* edgeStart = pens + glyphCount;          // per glyph: its first inner edge in edges
    int32_t* edges = edgeStart + glyphCount;         // the inner edges of glyphs with components
    int32_t* entryGlyph = edges + characters;        // per entry: its glyph
    int32_t atoms = 0;
    for (int32_t c = atomBegin; c < atomEnd; c = nextCharacterAtom(c, atomEnd)) starts[atoms++] = c;
    starts[atoms] = atomEnd;
    for (int32_t j = 0; j < atoms; ++j) owner[j] = -1;
    for (int32_t g = 0, j = 0; g < glyphCount; ++g) {
        while (j + 1 < atoms && starts[j + 1] <= glyphs_[firstGlyph + g].character) ++j;
        glyphAtom[g] = j;
        owner[j] = -2;
        seen[g] = seenVisible[g] = 0;
        visibleCount[g] = (charFlags_[starts[j]] & kCharHidden) ? 0 : 1;
    }
    for (int32_t g = 0; g < glyphCount; ++g) {
        const int32_t last = glyphs_[firstGlyph + g].lastCharacter;
        for (int32_t j = glyphAtom[g] + 1; j < atoms && starts[j] <= last; ++j) {
            if (owner[j] >= 0) continue;
            owner[j] = g;
            if (!(charFlags_[starts[j]] & kCharHidden)) ++visibleCount[g];
        }
    }
    for (int32_t j = 0, g = -1, withRoom = -1; j < atoms; ++j) {
        while (g + 1 < glyphCount && glyphAtom[g + 1] < j) {
            ++g;
            if (advanceOf(g) != 0) withRoom = g;
        }
        if (owner[j] != -1) continue;
        owner[j] = withRoom >= 0 ? withRoom : std::max(g, 0);
        if (!(charFlags_[starts[j]] & kCharHidden)) ++visibleCount[owner[j]];
    }
    // A glyph with several visible components keeps the parts - 1 edges between them; a glyph owns
    // at most one component per atom beyond its own, so the edges fit one word a character.
    for (int32_t g = 0, at = 0; g < glyphCount; ++g) {
        edgeStart[g] = at;
        if (visibleCount[g] > 1) at += visibleCount[g] - 1;
    }
    // Reads the edges between a glyph's visible components: at its ligature carets when the font
    // lists one between each two, else into equal parts.
    auto findEdges = [&](int32_t g) {
        const int32_t advance = advanceOf(g), parts = visibleCount[g];
        int32_t* inner = edges + edgeStart[g];
        int32_t carets[kMaxLigatureCarets];
        fonts::FontStatus caretStatus = 0;
        const ComposedGlyph& glyph = glyphs_[firstGlyph + g];
        const bool listed = parts <= kMaxLigatureCarets + 1 &&
                            fonts::ligatureCarets(&caretStatus, *faces_[glyph.character], glyph.glyph, carets,
                                                  kMaxLigatureCarets) == parts - 1;
        if (!listed) {
            for (int32_t k = 1; k < parts; ++k) inner[k - 1] = static_cast<int32_t>(int64_t{advance} * k / parts);
            return;
        }
        // Carets taken in ascending order, so that the shares add up to the advance, and kept
        // between 0 and the advance (which kerning or justification may have made negative).
        std::copy(carets, carets + parts - 1, inner);
        std::sort(inner, inner + parts - 1);
        for (int32_t k = 0; k + 1 < parts; ++k) {
            inner[k] = std::clamp(scaled(inner[k], glyph.character), std::min(0, advance), std::max(0, advance));
        }
    };
    // The room of a glyph's visible component v (in visual order), its edges found.
    auto share = [&](int32_t g, int32_t v) {
        const int32_t advance = advanceOf(g), parts = visibleCount[g];
        if (parts <= 1) return advance;
        const int32_t* inner = edges + edgeStart[g];
        auto edge = [&](int32_t k) { return k <= 0 ? 0 : k >= parts ? advance : inner[k - 1]; };
        return std::max(0, edge(v + 1) - edge(v));
    };
    // The room of a glyph's next component in text order; at an odd level the first visible one is
    // the rightmost. A glyph without visible components gives its room to its first.
    const bool odd = (glyphs_[firstGlyph].level & 1) != 0;
    auto nextShare = [&](int32_t g, bool hidden) {
        const bool first = seen[g]++ == 0;
        if (visibleCount[g] == 0) return first ? advanceOf(g) : 0;
        if (hidden) return 0;
        const int32_t v = seenVisible[g]++;
        if (v == 0 && visibleCount[g] > 1) findEdges(g);
        return share(g, odd ? visibleCount[g] - 1 - v : v);
    };
    for (int32_t j = 0, g = 0; j < atoms; ++j) {
        const bool hidden = (charFlags_[starts[j]] & kCharHidden) != 0;
        if (owner[j] >= 0) {
            entryGlyph[n] = owner[j];
            add(owner[j], nextShare(owner[j], hidden), starts[j], starts[j + 1], true);
        }
        for (; g < glyphCount && glyphAtom[g] == j; ++g) {
            entryGlyph[n] = g;
            add(g, nextShare(g, hidden), starts[j], starts[j + 1], false);
        }
    }
    // Each drawn glyph's offset from its new pen position to where it was drawn. An atom opening
    // where the entry before it (in visual order) has a glyph that also lies in the atom is a
    // ligature's component.
    for (int32_t g = 0, pen = 0; g < glyphCount; ++g) {
        const int32_t at = odd ? glyphCount - 1 - g : g;
        pens[at] = pen;
        pen = fonts::saturate(int64_t{pen} + advanceOf(at));
    }
    auto visual = [&](int32_t v) { return odd ? n - 1 - v : v; };
    for (int32_t v = 0, pen = 0; v < n; ++v) {
        LineGlyph& entry = out[visual(v)];
        if (!entry.ligatureRoom) {
            entry.xOffset = fonts::saturate(int64_t{entry.xOffset} + pens[entryGlyph[visual(v)]] - pen);
        }
        pen = fonts::saturate(int64_t{pen} + entry.advance);
        if (v == 0 || out[visual(v - 1)].textBegin == entry.textBegin) continue;
        const int32_t before = entryGlyph[visual(v - 1)];
        for (int32_t w = v; w < n && out[visual(w)].textBegin == entry.textBegin; ++w) {
            entry.componentBoundary = entry.componentBoundary || entryGlyph[visual(w)] == before;
        }
    }
    return n;
}

int32_t ParagraphComposer::hyphenEntry(int32_t atom, const LineGlyph& last, LineGlyph* out) const {
    const int32_t softHyphen = atomChar_[atom + 1] - 1;
    FontStatus lookup = 0;
    const uint16_t glyph = fonts::glyphForCode(&lookup, *faces_[softHyphen], kHyphen);
    if (glyph == 0 || fonts::failed(&lookup)) return 0;
    // The hyphen goes in the atom of the soft hyphen, so its room is that atom's.
    *out = last;
    out->face = faces_[softHyphen];
    out->glyph = glyph;
    out->size = sizes_[softHyphen];
    // On the soft hyphen's height (its element's shift), not the glyph's before it.
    out->xOffset = 0;
    out->y = rises_[softHyphen];
    out->advance = atoms_[atom].hyphenWidth;
    out->colour = colours_[softHyphen];
    out->ligatureRoom = out->componentBoundary = false;
    out->flags = lineGlyphFlagsOf(charFlags_[softHyphen]);
    // The hyphen is a glyph of the line, never the nested group the glyph before it may stand for.
    out->group = nullptr;
    return 1;
}

LineGlyph* ParagraphComposer::lineEntries(FontStatus* status, int32_t start, const FittedLine& line,
                                          const int32_t* widths, int32_t& count, int32_t& contentEnd) const {
    // Room for every glyph, one entry more for each character at most (ligature components) and the
    // hyphen of a hyphenated line.
    const int32_t glyphs = atomFirst_[line.lineEnd] - atomFirst_[start];
    const int32_t characters = atomChar_[line.lineEnd] - atomChar_[start];
    auto* entries = static_cast<LineGlyph*>(
        allocator_.allocate(sizeof(LineGlyph) * (static_cast<size_t>(glyphs) + static_cast<size_t>(characters) + 2)));
    // Scratch room for atomEntries: four words a character and eight a glyph cover any atom's.
    auto* scratch = static_cast<int32_t*>(allocator_.allocate(
        sizeof(int32_t) * (4 * static_cast<size_t>(characters) + 8 * static_cast<size_t>(glyphs) + 2)));
    if (!entries || !scratch) {
        allocator_.release(entries);
        allocator_.release(scratch);
        fonts::setFontStatus(status, kComposerAllocation);
        return nullptr;
    }
    count = 0;
    contentEnd = 0;
    for (int32_t atom = start; atom < line.lineEnd; ++atom) {
        if (atom == line.contentEnd) contentEnd = count;
        const bool justified = widths != nullptr && atom < line.contentEnd;
        count += atomEntries(atom, justified ? widths[atom - start] - atoms_[atom].width : 0, entries + count, scratch);
        if (line.hyphenated && atom + 1 == line.lineEnd && count > 0) count += hyphenEntry(atom, entries[count - 1], entries + count);
    }
    if (line.contentEnd >= line.lineEnd) contentEnd = count;
    allocator_.release(scratch);
    return entries;
}

LineGlyphStream* ParagraphComposer::buildStream(FontStatus* status, int32_t start, const FittedLine& line,
                                                const int32_t* widths) {
    int32_t count = 0, contentEnd = 0;
    LineGlyph* entries = lineEntries(status, start, line, widths, count, contentEnd);
    if (entries == nullptr) return nullptr;
    // The paragraph's end starts a word.
    const bool wordAfterLine = (charFlags_[atomChar_[line.lineEnd]] & kCharWordStart) != 0;
    LineGlyphStream* stream =
        buildLineGlyphStream(allocator_, status, entries, count, contentEnd, paragraphLevel_, wordAfterLine);
    allocator_.release(entries);
    return stream;
}

int32_t ParagraphComposer::composeGroup(FontStatus* status, LineGroup& group) {
    if (fonts::failed(status)) return 0;
    const FittedLine line = composeLine(0, kUnlimitedWidth, true);
    group.glyphs = lineEntries(status, 0, line, nullptr, group.count, group.contentEnd);
    group.paragraphLevel = paragraphLevel_;
    return group.glyphs != nullptr ? line.naturalWidth : 0;
}

void ParagraphComposer::releaseGroup(LineGroup& group) {
    allocator_.release(const_cast<LineGlyph*>(group.glyphs));
    group.glyphs = nullptr;
    group.count = group.contentEnd = 0;
}

}  // namespace lumio::text
