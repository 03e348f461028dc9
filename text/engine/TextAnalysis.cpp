/*
 * Computes the boundaries that shaping and line composition work from: grapheme clusters, words
 * and line breaks, plus the automatic rotation of clusters. Words and clusters are marked by
 * walking forward and judging pairs of neighbouring classes, while line breaks come from the
 * table-driven state machine, fed through a small class source. The functions keep no state
 * between calls and write into arrays the caller supplies; the three that mark boundaries write
 * count + 1 entries, the last standing for the end of the text. assignAutoRotation reads cluster
 * starts, so markAtoms has to run before it.
 */
#include "text/engine/TextAnalysis.h"

#include <algorithm>

#include "text/fonts/ClassStateMachine.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {

namespace {

// Grapheme classes of the font engine.
enum GraphemeClass {
    kOther = 0,
    kCR = 1,
    kLF = 2,
    kControl = 3,
    kExtend = 4,
    kHangulL = 5,
    kHangulV = 6,
    kHangulT = 7,
    kHangulLV = 8,
    kHangulLVT = 9,
    kPrepend = 10,
    kSpacingMark = 11,
    kRegional = 12,
    kSpacingVirama = 13,
    kVirama = 14,
    kJoiningConsonant = 15,
};

// Stands in for the soft hyphen's own class, which makes the pair table attach it to the character
// before it.
constexpr int kCombiningMarkBreakClass = 19;

// Adapter for runClassStates: hands out the class of a position and collects the reported
// boundaries. It borrows both arrays, which must outlive the run.
class BreakClassSource final : public fonts::ClassSource {
public:
    BreakClassSource(const int32_t* codePoints, uint8_t* breaks) : codePoints_(codePoints), breaks_(breaks) {}
    int classAt(int32_t position) override {
        int32_t cp = codePoints_[position];
        return cp == kSoftHyphen ? kCombiningMarkBreakClass : fonts::lineBreakClass(cp);
    }
    void report(int32_t position, int kind) override {
        // The boundary before the first character is not a break. Kind 2 overwrites what is there,
        // while other kinds fill an entry that is still 0, so an allowed break cannot weaken a
        // mandatory one.
        if (position <= 0) return;
        if (kind == 2)
            breaks_[position] = kBreakMandatory;
        else if (breaks_[position] == 0)
            breaks_[position] = kBreakAllowed;
    }

private:
    const int32_t* codePoints_;
    uint8_t* breaks_;
};

// Word-boundary classes of the character tables.
enum WordClass {
    kWordExtendNumLet = 0,
    kWordFormat = 1,
    kWordKatakana = 2,
    kWordLetter = 3,
    kWordMidLetter = 4,
    kWordMidNum = 5,
    kWordNumeric = 6,
    kWordExtend = 10,
    kWordMidNumLet = 11,
    kWordSingleQuote = 13,
    kWordHebrewLetter = 15,
    kWordRegional = 16,
};

// Marks and format characters go with the character before them.
bool isWordAttached(int c) { return c == kWordExtend || c == kWordFormat; }
bool isWordLetter(int c) { return c == kWordLetter || c == kWordHebrewLetter; }
bool isWordLetterOrNumber(int c) { return isWordLetter(c) || c == kWordNumeric; }

// Whether words continue from class before to class after (the joining pairs without a middle sign).
bool wordsJoin(int before, int after) {
    if (isWordLetterOrNumber(before) && isWordLetterOrNumber(after)) return true;
    if (before == after && (before == kWordKatakana || before == kWordRegional)) return true;
    // A connector such as the underscore joins on both sides, so "a_1" is one word; the last test
    // covers the character after it.
    if (after == kWordExtendNumLet)
        return isWordLetterOrNumber(before) || before == kWordKatakana || before == kWordExtendNumLet;
    return before == kWordExtendNumLet && (isWordLetterOrNumber(after) || after == kWordKatakana);
}

// Whether class middle joins the letters (or the digits) on either side of it.
bool joinsAcross(int before, int middle, int after) {
    // The mid-number-letter and single-quote classes serve both letters and digits, but both
    // neighbours must be of the same sort: "3.14" stays whole, while "a.1" does not join.
    const bool midLetter = middle == kWordMidLetter || middle == kWordMidNumLet || middle == kWordSingleQuote;
    const bool midNumber = middle == kWordMidNum || middle == kWordMidNumLet || middle == kWordSingleQuote;
    return (midLetter && isWordLetter(before) && isWordLetter(after)) ||
           (midNumber && before == kWordNumeric && after == kWordNumeric);
}

}  // namespace

void markWordStarts(const int32_t* codePoints, int32_t count, uint8_t* wordStart) {
    // The classes of the last two characters that count (marks and format characters do not); -1:
    // none yet.
    int previous = -1;
    int beforePrevious = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int c = fonts::wordBreakClass(codePoints[i]);
        // With nothing before it, a leading mark is not skipped: it starts a word and counts as a
        // character.
        if (previous >= 0 && isWordAttached(c)) {
            wordStart[i] = 0;
            continue;
        }
        bool boundary = true;
        if (previous >= 0) {
            if (wordsJoin(previous, c)) {
                boundary = false;
            } else {
                // A middle sign joins when the next counted character continues the word.
                int32_t next = i + 1;
                while (next < count && isWordAttached(fonts::wordBreakClass(codePoints[next]))) ++next;
                // A middle sign takes two tests. In "can't" this one, looking ahead, ties the
                // apostrophe to the n; the next one, looking back over two counted characters,
                // ties the t to the apostrophe.
                if (next < count && joinsAcross(previous, c, fonts::wordBreakClass(codePoints[next]))) boundary = false;
                if (beforePrevious >= 0 && joinsAcross(beforePrevious, previous, c)) boundary = false;
            }
        }
        wordStart[i] = boundary ? 1 : 0;
        beforePrevious = previous;
        previous = c;
    }
    wordStart[count] = 1;
}

void markAtoms(const int32_t* codePoints, int32_t count, uint8_t* atomStart) {
    int previous = -1;
    int viramaScript = -1;
    for (int32_t i = 0; i < count; ++i) {
        // The class of the preceding character, or -1 at the start, where the first two branches
        // make position 0 an atom start in each case.
        int d = previous;
        int f = fonts::graphemeClass(codePoints[i]);
        bool boundary;
        if (f == kOther) {
            boundary = d != kPrepend;
        } else if (i == 0) {
            boundary = true;
        } else if (d == kCR && f == kLF) {
            // Must precede the control rule, which would split CR from LF.
            boundary = false;
        } else if ((d >= kCR && d <= kControl) || (f >= kCR && f <= kControl)) {
            // Tested before the mark rule, so a mark that follows a control starts an atom of its
            // own.
            boundary = true;
        } else if (d == kHangulL && (f == kHangulL || f == kHangulV || f == kHangulLV || f == kHangulLVT)) {
            boundary = false;
        } else if ((d == kHangulV || d == kHangulLV) && (f == kHangulV || f == kHangulT)) {
            boundary = false;
        } else if ((d == kHangulT || d == kHangulLVT) && f == kHangulT) {
            boundary = false;
        } else if (f == kExtend || f == kSpacingMark || f == kSpacingVirama || f == kVirama) {
            boundary = false;
            if (f == kSpacingVirama || f == kVirama) viramaScript = fonts::script(codePoints[i]);
            // A mark after a virama keeps the virama's class, so a joining consonant may follow.
            if ((d == kSpacingVirama || d == kVirama) && (f == kExtend || f == kSpacingMark)) f = d;
        } else if ((d == kSpacingVirama || d == kVirama) && f == kJoiningConsonant) {
            // A consonant continues the atom across a virama of its own script, so consonant,
            // virama, consonant is one atom; after another script's virama it starts a new one.
            boundary = fonts::script(codePoints[i]) != viramaScript;
        } else {
            boundary = !(d == kPrepend || (d == kRegional && f == kRegional));
        }
        atomStart[i] = boundary ? 1 : 0;
        previous = f;
    }
    atomStart[count] = 1;
}

void findBreakOpportunities(const int32_t* codePoints, int32_t count, uint8_t* breaks) {
    // 0 means "nothing reported yet" and is what report() tests for; the loop after the run turns
    // what is left into kNoBreak.
    std::fill(breaks, breaks + count + 1, 0);
    BreakClassSource source(codePoints, breaks);
    fonts::runClassStates(0, count, source, fonts::lineBreakTable());
    for (int32_t i = 0; i <= count; ++i) {
        if (breaks[i] == 0) breaks[i] = kNoBreak;
    }
    breaks[0] = kNoBreak;
    // An empty text has the single entry breaks[0], which stays kNoBreak.
    if (count > 0) breaks[count] = kBreakMandatory;
}

void assignAutoRotation(const int32_t* codePoints, int32_t count, const uint8_t* atomStart, GlyphFeatures* features) {
    constexpr int kFullWidth = 1, kWide = 5;
    uint8_t rotation = 0;
    // Both values carry over from an atom's first character to the rest of it.
    bool automatic = false;
    for (int32_t i = 0; i < count; ++i) {
        if (atomStart[i]) {
            automatic = features[i].textRotation == kAutoTextRotation;
            const int width = fonts::eastAsianWidth(codePoints[i]);
            rotation = width == kFullWidth || width == kWide ? features[i].wideRotation : 0;
        }
        // The first character decides: later characters of an automatic atom lose a rotation of
        // their own, and atoms that are not automatic are left as they are.
        if (automatic) features[i].textRotation = rotation;
    }
}

}  // namespace lumio::text
