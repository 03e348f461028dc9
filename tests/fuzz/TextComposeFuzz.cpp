// Fuzz entry for the text composer: the input is two bytes of line width (pixels), one byte of
// paragraph level (0, 1 or automatic; its top bit asks for the device fallback fonts) and UTF-16LE
// text, composed in the "Verdana" device font into lines, each built into its glyph stream and
// replayed. Each unit's format (ligature level, kerning, typographic case with its case
// conversions, digit forms, text rotation with "auto" and its turn for wide characters) comes from
// the unit's own bits. Bad text must give the composer's error
// (2192 for an unpaired surrogate), never a crash; every line must take at least one atom, and the
// atoms its stream replays (one per atom of its characters where a ligature joins several) must
// cover its text exactly, and every glyph's flags must be rotation and fallback bits alone (the
// fallback bit only with the fallback fonts).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/fuzz/FuzzChecks.h"
#include "tests/fuzz/MallocFontAllocator.h"
#include "text/engine/ComposerStatus.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/ParagraphComposer.h"

namespace {

using namespace lumio::text;

struct ReplayedAtoms {
    int32_t count = 0;
    int32_t covered = 0;
    bool empty = false;
    uint32_t allowedFlags = 0;
    bool strayFlags = false;
    int32_t objects = 0;
};

void countAtom(void* context, int32_t, int32_t, int32_t, int32_t begin, int32_t end, uint32_t) {
    auto* atoms = static_cast<ReplayedAtoms*>(context);
    ++atoms->count;
    atoms->covered += end - begin;
    atoms->empty = atoms->empty || end <= begin;
}

void checkGlyphFlags(void* context, const lumio::fonts::FontFace*, uint32_t, int32_t, int32_t, int32_t, uint32_t,
                     uint32_t flags) {
    auto* atoms = static_cast<ReplayedAtoms*>(context);
    atoms->strayFlags = atoms->strayFlags || (flags & ~atoms->allowedFlags) != 0;
}

void countObject(void* context, int32_t, int32_t) { ++static_cast<ReplayedAtoms*>(context)->objects; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    lumio::fonts::FontStatus status = 0;
    static MallocFontAllocator memory;
    static DeviceFontProvider* provider = DeviceFontProvider::create(memory, &status);
    static lumio::fonts::FontFace* face = provider ? provider->fontForName(&status, u"Verdana", false, false) : nullptr;
    if (!face) fail("text_compose_fuzz", "no Verdana");
    int32_t width = (data[0] | data[1] << 8) * kComposerUnitsPerPixel;
    int level = data[2] % 3 - 1;
    std::vector<char16_t> text((size - 3) / 2);
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[3 + 2 * i] | data[4 + 2 * i] << 8);
    std::vector<UnitFont> unitFonts(text.size(), UnitFont{face, 12 * kComposerUnitsPerPixel});
    for (size_t i = 0; i < text.size(); ++i) {
        GlyphFeatures& format = unitFonts[i].features;
        const unsigned bits = text[i] >> 3;
        format.ligatureLevel = static_cast<uint8_t>((1u << (bits & 3)) - 1);
        format.kerning = static_cast<uint8_t>(bits >> 2 & 3);
        format.typographicCase = static_cast<uint8_t>((bits >> 4) % 7);
        format.digitCase = static_cast<uint8_t>(bits % 3);
        format.digitWidth = static_cast<uint8_t>(bits / 3 % 3);
        format.textRotation = static_cast<uint8_t>((bits >> 7) % 5);
        format.wideRotation = static_cast<uint8_t>(bits >> 10 & 3);
        // Fractional sizes and tracking (bit 6 of the third byte), up to the integer limits (bit 5).
        if (data[2] & 0x40) {
            unitFonts[i].size += text[i] & 0x7FF;
            const int32_t tracking = (data[2] & 0x20) ? (text[i] & 1 ? INT32_MAX : INT32_MIN)
                                                      : static_cast<int16_t>(text[i]) * 16;
            (text[i] & 2 ? unitFonts[i].trackingLeft : unitFonts[i].trackingRight) = tracking;
            unitFonts[i].rise = tracking;
        }
        // U+FDEF stands for an inline object, of a width up to about 500 pixels.
        if (text[i] == 0xFDEF) unitFonts[i].inlineWidth = static_cast<int32_t>((i * 2654435761u) >> 12);
    }
    CompositionScope composing(provider->compositionLock());
    ParagraphComposer* composer =
        ParagraphComposer::create(memory, &status, text.data(), static_cast<int32_t>(text.size()), *face, 12, level,
                                  nullptr, unitFonts.data(), nullptr, false, (data[2] & 0x80) ? provider : nullptr);
    if (!composer) {
        int32_t error = composerErrorId(static_cast<uint32_t>(status));
        if (error != kUnpairedSurrogateError && error != kComposerOutOfMemoryError) {
            fail("text_compose_fuzz", "unexpected error");
        }
        return 0;
    }
    for (int32_t start = 0; start < composer->atomCount();) {
        FittedLine line = composer->composeLine(start, width, true);
        if (line.lineEnd <= start || line.contentEnd > line.lineEnd) fail("text_compose_fuzz", "a line took no atom");
        LineGlyphStream* stream = composer->buildStream(&status, start, line);
        if (!stream) fail("text_compose_fuzz", "no stream");
        ReplayedAtoms atoms;
        atoms.allowedFlags = kLineGlyphRotationMask | ((data[2] & 0x80) ? kLineGlyphFallback : 0);
        LineGlyphVisitor visitor;
        visitor.atom = countAtom;
        visitor.glyph = checkGlyphFlags;
        visitor.graphic = countObject;
        visitor.context = &atoms;
        replayLineGlyphStream(*stream, visitor);
        const int32_t length = composer->atomTextIndex(line.lineEnd) - composer->atomTextIndex(start);
        if (atoms.count < line.lineEnd - start || atoms.empty || atoms.covered != length) {
            fail("text_compose_fuzz", "the stream's atoms do not cover the line's text");
        }
        if (atoms.strayFlags) fail("text_compose_fuzz", "a glyph's flags leave their mask");
        const int32_t from = composer->atomTextIndex(start), to = composer->atomTextIndex(line.lineEnd);
        if (atoms.objects != static_cast<int32_t>(std::count(text.begin() + from, text.begin() + to, u'\uFDEF'))) {
            fail("text_compose_fuzz", "the stream's inline objects are not the line's");
        }
        freeLineGlyphStream(stream);
        start = line.lineEnd;
    }
    composer->destroy();
    return 0;
}
