// Thai and Lao: sara am split into nikhahit and sara aa, and, for fonts without substitution tables,
// the presentation forms of the private use area that keep marks clear of tall consonants.

#include "text/engine/ScriptShaperSteps.h"
#include "text/engine/ShapingFlags.h"

namespace lumio::text {

namespace {

// Classes of the Thai letters by the low byte of U+0E00..U+0E4F: 1 consonant, 2 consonant with an
// ascender, 3 with a descender, 4 with a removable descender, 5 above vowel or sign, 6 below
// vowel, 7 tone mark or above sign.
constexpr uint8_t kThaiClasses[0x50] = {
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 3, 3,  // 0E00
    4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 2,  // 0E10
    1, 1, 1, 1, 3, 1, 3, 1, 1, 1, 1, 1, 2, 1, 1, 0,  // 0E20
    0, 5, 0, 0, 5, 5, 5, 5, 6, 6, 6, 0, 0, 0, 0, 0,  // 0E30
    0, 0, 0, 0, 0, 0, 0, 5, 7, 7, 7, 7, 7, 5, 7, 0,  // 0E40
};

struct ThaiSaraAm {
    uint32_t saraAm, nikhahit, saraAa, firstTone, lastTone;
};
constexpr ThaiSaraAm kThaiSaraAms[] = {{0x0E33, 0x0E4D, 0x0E32, 0x0E48, 0x0E4B},
                                       {0x0EB3, 0x0ECD, 0x0EB2, 0x0EC8, 0x0ECB}};

uint32_t thaiClass(uint32_t cp) { return cp >= 0x0E00 && cp < 0x0E50 ? kThaiClasses[cp - 0x0E00] : 0; }

// The three sets of presentation forms: the code in the private use area, or the code itself.
uint32_t thaiFormInSetA(uint32_t cp) {
    if (cp == 0x0E0D) return 0xF70F;
    if (cp == 0x0E10) return 0xF700;
    if (cp >= 0x0E38 && cp <= 0x0E3A) return 0xF718 + (cp - 0x0E38);
    if (cp >= 0x0E48 && cp <= 0x0E4C) return 0xF70A + (cp - 0x0E48);
    return cp;
}
uint32_t thaiFormInSetB(uint32_t cp) {
    if (cp == 0x0E31) return 0xF710;
    if (cp >= 0x0E34 && cp <= 0x0E37) return 0xF701 + (cp - 0x0E34);
    if (cp == 0x0E47) return 0xF712;
    if (cp >= 0x0E48 && cp <= 0x0E4C) return 0xF713 + (cp - 0x0E48);
    if (cp == 0x0E4D) return 0xF711;
    return cp;
}
uint32_t thaiFormInSetC(uint32_t cp) { return cp >= 0x0E48 && cp <= 0x0E4C ? 0xF705 + (cp - 0x0E48) : cp; }

}  // namespace

void analyseThaiLao(fonts::FontAllocator& allocator, fonts::FontStatus* status, fonts::ShapingBuffer& run) {
    for (uint32_t i = 0; i < run.glyphCount(); ++i) {
        for (const ThaiSaraAm& am : kThaiSaraAms) {
            if (run.glyphAt(i) != am.saraAm) continue;
            const uint32_t parts[] = {am.nikhahit, am.saraAa};
            run.replaceWithSequence(i, parts, 2);
            if (run.status() != 0) return;
            // The nikhahit goes before the tone marks it follows.
            uint32_t to = i;
            while (to > 0 && run.glyphAt(to - 1) >= am.firstTone && run.glyphAt(to - 1) <= am.lastTone) --to;
            run.moveEntry(i, to);
            ++i;
            break;
        }
    }
    for (uint32_t i = 0; i < run.glyphCount(); ++i) {
        const uint32_t cp = run.glyphAt(i);
        const bool thai = cp >= 0x0E01 && cp <= 0x0E4F;
        run.setFlags(i, withShapingClass(run.flagsOf(i), thai ? cp & 0xFF : 0));
    }
    prepareControls(allocator, status, run, kAllLigatures, 0);
}

void applyThaiPresentationForms(const fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run) {
    uint32_t consonantClass = 0;
    bool aboveVowel = false;
    int64_t consonant = -1;
    // A form replaces the character only where the face maps it.
    auto take = [&](uint32_t position, uint32_t form) {
        if (form != run.glyphAt(position) && fonts::glyphForCode(status, face, form) != 0)
            run.setGlyphAt(position, form);
    };
    for (uint32_t i = 0; i < run.glyphCount(); ++i) {
        const uint32_t cp = run.glyphAt(i);
        switch (thaiClass(cp)) {
            case 5:
                if (consonantClass == 2) take(i, thaiFormInSetB(cp));
                aboveVowel = true;
                break;
            case 7:
                if (consonantClass == 2) {
                    take(i, aboveVowel ? thaiFormInSetB(cp) : thaiFormInSetC(cp));
                } else if (!aboveVowel) {
                    take(i, thaiFormInSetA(cp));
                }
                break;
            case 6:
                if (consonantClass == 3) {
                    take(i, thaiFormInSetA(cp));
                } else if (consonantClass == 4 && consonant >= 0) {
                    take(static_cast<uint32_t>(consonant),
                         thaiFormInSetA(run.glyphAt(static_cast<uint32_t>(consonant))));
                    consonantClass = 1;
                }
                break;
            default:
                consonant = i;
                consonantClass = thaiClass(cp);
                aboveVowel = false;
                break;
        }
    }
}

}  // namespace lumio::text
