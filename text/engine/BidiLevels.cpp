/*
 * Computes the embedding level of each character from its bidirectional class, by the rules of the
 * Unicode Bidirectional Algorithm, and turns finished levels into display order. The text is cut
 * after each paragraph separator, and one resolver per paragraph works in scratch arrays that all
 * paragraphs share. Explicit controls set first levels; the text is then regrouped into isolating
 * run sequences, whose weak types, brackets and neutrals are resolved in that order before the
 * levels are raised. Each pass reads the types the one before it left, so the passes cannot be
 * reordered. Reordering for display is a separate call that needs nothing but the levels.
 */
#include "text/engine/BidiLevels.h"

#include <algorithm>
#include <cstring>

#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {

namespace {

constexpr fonts::FontStatus kBidiAllocation =
    fonts::fontCode(1, fonts::FontComponent::BidiLevels, fonts::FailureKind::Allocation);
// Openers held while pairing brackets; a run sequence with more stops pairing.
constexpr int kMaxOpenBrackets = 63;
// Negative because 0 is a valid place in a sequence.
constexpr int32_t kNone = -1;

bool isIsolateInitiator(uint8_t c) { return c == kBidiLRI || c == kBidiRLI || c == kBidiFSI; }
bool isIsolateControl(uint8_t c) { return isIsolateInitiator(c) || c == kBidiPDI; }
bool isNeutral(uint8_t c) { return c == kBidiB || c == kBidiS || c == kBidiWS || c == kBidiON || isIsolateControl(c); }
// L or R for a type that counts as strong when neutrals and brackets are resolved (numbers as R).
uint8_t strongDirection(uint8_t c) {
    if (c == kBidiL) return kBidiL;
    if (c == kBidiR || c == kBidiEN || c == kBidiAN) return kBidiR;
    return kBidiON;
}
uint8_t directionOfLevel(int level) { return (level & 1) ? kBidiR : kBidiL; }

// The working arrays of one text, indexed by position (the run arrays by run, the sequence arrays by
// place in the run sequence being resolved).
struct BidiScratch {
    // The class of each position as the passes rewrite it; the caller's classes stay unchanged
    // beside it.
    uint8_t* types;
    // The explicit levels, copied before the implicit step starts to raise the output levels.
    uint8_t* embedding;
    uint8_t* matchedPdi;
    // For an isolate initiator, the position of its PDI, or the paragraph's end when it has none;
    // for other positions, the paragraph's end.
    int32_t* matchingPdi;
    // Set for kept positions only; removed controls belong to no run.
    int32_t* runOf;
    int32_t* runFirst;
    int32_t* runLast;
    // Maps a place in the current sequence to a text position. Until sequences are built, it
    // serves as the stack that pairs isolates.
    int32_t* sequence;
    // For an opening bracket's place, the place of its closing bracket, else kNone.
    int32_t* partner;
};
constexpr size_t kScratchBytesPerPosition = 3 * sizeof(uint8_t) + 6 * sizeof(int32_t);

// Resolves the levels of one paragraph, the positions [start, end). Positions are those of the
// whole text, while run numbers and sequence places restart at 0 for each paragraph.
class ParagraphResolver {
public:
    ParagraphResolver(const uint8_t* classes, const int32_t* brackets, uint8_t* levels, const BidiScratch& scratch,
                      int32_t start, int32_t end)
        : initial_(classes), brackets_(brackets), levels_(levels), s_(scratch), start_(start), end_(end) {}

    int resolve(int requestedLevel) {
        // Comes first because finding the first strong character jumps over isolates by means of
        // these pairs.
        matchIsolates();
        // A request other than 0 or 1 lets the text choose; a paragraph without a strong character
        // outside isolates gets level 0.
        paragraphLevel_ = requestedLevel == 0 || requestedLevel == 1 ? requestedLevel : firstStrong(start_, end_);
        if (paragraphLevel_ < 0) paragraphLevel_ = 0;
        explicitLevels();
        // Run sequences are bounded, and their ends typed, by the explicit levels.
        std::copy(levels_ + start_, levels_ + end_, s_.embedding + start_);
        int32_t runs = levelRuns();
        for (int32_t run = 0; run < runs; ++run) {
            int32_t first = s_.runFirst[run];
            // A run that starts with a matched PDI continues the sequence of its initiator.
            if (initial_[first] == kBidiPDI && s_.matchedPdi[first]) continue;
            // Each sequence is resolved completely before the next is built, since they share the
            // sequence and partner arrays.
            resolveSequence(buildSequence(run));
        }
        // Must precede the trailing reset. A removed control at the end, straight after a level 1
        // letter in a level 0 paragraph, takes 1 here and 0 from the reset; in the other order it
        // would keep 1.
        levelRemovedPositions();
        resetTrailingWhitespace();
        return paragraphLevel_;
    }

private:
    // Pairs every isolate initiator with its PDI; an unmatched initiator is paired with the end.
    void matchIsolates() {
        int32_t* stack = s_.sequence;
        int32_t depth = 0;
        for (int32_t i = start_; i < end_; ++i) {
            s_.matchedPdi[i] = 0;
            s_.matchingPdi[i] = end_;
            if (isIsolateInitiator(initial_[i])) {
                stack[depth++] = i;
            } else if (initial_[i] == kBidiPDI && depth > 0) {
                // A PDI closes the latest open initiator. One that finds the stack empty stays
                // unmatched, and a run beginning with it starts its own sequence.
                s_.matchingPdi[stack[--depth]] = i;
                s_.matchedPdi[i] = 1;
            }
        }
    }

    // 0 or 1 from the first strong character of [from, to) outside isolates; -1 when there is none.
    int firstStrong(int32_t from, int32_t to) const {
        for (int32_t i = from; i < to; ++i) {
            uint8_t c = initial_[i];
            if (c == kBidiL) return 0;
            if (c == kBidiR || c == kBidiAL) return 1;
            // Continues after the matching PDI; for an unmatched initiator the index becomes the
            // paragraph's end, which ends the search.
            if (isIsolateInitiator(c)) i = s_.matchingPdi[i];
        }
        return -1;
    }

    // The explicit embeddings, overrides and isolates, with the directional status stack.
    void explicitLevels() {
        struct Status {
            uint8_t level, override;
            bool isolate;
        };
        // Every push raises the level by at least one and none goes above kMaxBidiLevel, so the
        // stack cannot outgrow this array.
        Status stack[kMaxBidiLevel + 2];
        int depth = 0;
        stack[depth++] = {static_cast<uint8_t>(paragraphLevel_), kBidiON, false};
        // The overflow counters stand for controls that were too deep to push, so that their
        // closing controls do not pop an entry belonging to another control.
        int overflowIsolates = 0, overflowEmbeddings = 0, validIsolates = 0;
        // The next odd level for right-to-left, the next even one for left-to-right: 0 leads to 1
        // or 2, and 1 leads to 3 or 2.
        auto nextLevel = [](int level, bool rtl) { return rtl ? (level + 1) | 1 : (level + 2) & ~1; };
        for (int32_t i = start_; i < end_; ++i) {
            uint8_t c = initial_[i];
            s_.types[i] = c;
            const Status& top = stack[depth - 1];
            // A control that opens an embedding or isolate keeps the level outside it; the new
            // level starts with the next character.
            levels_[i] = top.level;
            switch (c) {
                case kBidiRLE:
                case kBidiLRE:
                case kBidiRLO:
                case kBidiLRO: {
                    int level = nextLevel(top.level, c == kBidiRLE || c == kBidiRLO);
                    if (level <= kMaxBidiLevel && overflowIsolates == 0 && overflowEmbeddings == 0) {
                        uint8_t override = c == kBidiRLO ? kBidiR : c == kBidiLRO ? kBidiL : kBidiON;
                        stack[depth++] = {static_cast<uint8_t>(level), override, false};
                    } else if (overflowIsolates == 0) {
                        // Embeddings inside an overflowing isolate are not counted, because the
                        // PDF controls there are ignored as well.
                        ++overflowEmbeddings;
                    }
                    break;
                }
                case kBidiRLI:
                case kBidiLRI:
                case kBidiFSI: {
                    if (top.override != kBidiON) s_.types[i] = top.override;
                    // A first-strong isolate looks at its own content, up to its PDI, and is
                    // left-to-right when that holds no strong character.
                    bool rtl = c == kBidiRLI || (c == kBidiFSI && firstStrong(i + 1, s_.matchingPdi[i]) == 1);
                    int level = nextLevel(top.level, rtl);
                    if (level <= kMaxBidiLevel && overflowIsolates == 0 && overflowEmbeddings == 0) {
                        ++validIsolates;
                        // The neutral override keeps an override outside the isolate from reaching
                        // its content.
                        stack[depth++] = {static_cast<uint8_t>(level), kBidiON, true};
                    } else {
                        ++overflowIsolates;
                    }
                    break;
                }
                case kBidiPDI: {
                    if (overflowIsolates > 0) {
                        --overflowIsolates;
                    } else if (validIsolates > 0) {
                        // Closing an isolate also closes the embeddings left open inside it,
                        // overflowing ones included. A positive count of valid isolates guarantees
                        // that the loop meets an isolate entry.
                        overflowEmbeddings = 0;
                        while (!stack[depth - 1].isolate) --depth;
                        --depth;
                        --validIsolates;
                    }
                    // Read again after the pops, so the PDI gets the level and override that
                    // surround the isolate, as its initiator did.
                    const Status& after = stack[depth - 1];
                    levels_[i] = after.level;
                    if (after.override != kBidiON) s_.types[i] = after.override;
                    break;
                }
                case kBidiPDF:
                    if (overflowIsolates > 0) {
                    } else if (overflowEmbeddings > 0) {
                        --overflowEmbeddings;
                    } else if (!top.isolate && depth >= 2) {
                        // Reached only for an embedding or override entry: a PDF closes neither
                        // the isolate around it nor the paragraph's own entry.
                        --depth;
                    }
                    break;
                case kBidiB: levels_[i] = static_cast<uint8_t>(paragraphLevel_); break;
                case kBidiBN: break;
                default:
                    // Under an override, every later pass sees the forced direction, so a Latin
                    // letter after RLO is treated as R.
                    if (top.override != kBidiON) s_.types[i] = top.override;
                    break;
            }
        }
    }

    // Maximal runs of one level over the positions the resolution keeps.
    int32_t levelRuns() {
        int32_t runs = 0;
        // No level equals -1, so the first kept position always opens a run. Levels 0 0 1 1 0 give
        // the runs 0-1, 2-3 and 4-4.
        int lastLevel = -1;
        for (int32_t i = start_; i < end_; ++i) {
            if (isRemovedBidiClass(initial_[i])) continue;
            if (levels_[i] != lastLevel) {
                s_.runFirst[runs++] = i;
                lastLevel = levels_[i];
            }
            s_.runLast[runs - 1] = i;
            s_.runOf[i] = runs - 1;
        }
        return runs;
    }

    // The isolating run sequence that starts with a run: its positions in s_.sequence; the length.
    int32_t buildSequence(int32_t run) {
        int32_t length = 0;
        for (;;) {
            for (int32_t i = s_.runFirst[run]; i <= s_.runLast[run]; ++i) {
                if (!isRemovedBidiClass(initial_[i])) s_.sequence[length++] = i;
            }
            int32_t last = s_.runLast[run];
            // For a, LRI, b, PDI, c at levels 0 0 2 0 0, the first run ends with the LRI, and the
            // sequence goes on at the PDI's run: positions 0 1 3 4. The b forms a sequence of its
            // own.
            if (!isIsolateInitiator(initial_[last]) || s_.matchingPdi[last] >= end_) return length;
            run = s_.runOf[s_.matchingPdi[last]];
        }
    }

    // The level next to position i in direction step, skipping removed positions; the paragraph
    // level past either end.
    int neighbourLevel(int32_t i, int32_t step) const {
        for (i += step; i >= start_ && i < end_; i += step) {
            // Reads the copied explicit levels, as the output levels of sequences already resolved
            // may have been raised.
            if (!isRemovedBidiClass(initial_[i])) return s_.embedding[i];
        }
        return paragraphLevel_;
    }

    // Takes a place in the current sequence, not a text position.
    uint8_t& type(int32_t k) { return s_.types[s_.sequence[k]]; }

    void resolveSequence(int32_t length) {
        const int32_t* seq = s_.sequence;
        int level = s_.embedding[seq[0]];
        int32_t last = seq[length - 1];
        int before = neighbourLevel(seq[0], -1);
        // A sequence ends with an initiator only when that has no PDI; it is then compared with
        // the paragraph level and not with the text inside the isolate.
        int after = isIsolateInitiator(initial_[last]) ? paragraphLevel_ : neighbourLevel(last, 1);
        // The higher of the two levels at a boundary decides its direction: where levels 0 and 1
        // meet, both sides see R.
        uint8_t sos = directionOfLevel(std::max(level, before));
        uint8_t eos = directionOfLevel(std::max(level, after));
        resolveWeakTypes(length, sos);
        resolveBracketPairs(length, sos, directionOfLevel(level));
        resolveNeutrals(length, sos, eos, directionOfLevel(level));
        // Implicit levels.
        for (int32_t k = 0; k < length; ++k) {
            uint8_t t = type(k);
            uint8_t& l = levels_[seq[k]];
            // At an even level R rises by one and numbers by two; at an odd level L and numbers
            // rise by one. In a level 0 text, Hebrew letters reach 1 and digits among them 2, so
            // the digits still read left to right.
            if ((l & 1) == 0) {
                if (t == kBidiR)
                    l += 1;
                else if (t == kBidiAN || t == kBidiEN)
                    l += 2;
            } else if (t == kBidiL || t == kBidiEN || t == kBidiAN) {
                l += 1;
            }
        }
    }

    void resolveWeakTypes(int32_t length, uint8_t sos) {
        // Marks take the type before them (ON after an isolate control).
        uint8_t previous = sos;
        for (int32_t k = 0; k < length; ++k) {
            // The type is stored before it becomes the previous one, so several marks in a row all
            // follow the same base; a mark at the start takes the boundary's direction.
            if (type(k) == kBidiNSM) type(k) = isIsolateControl(previous) ? uint8_t{kBidiON} : previous;
            previous = type(k);
        }
        // European digits after Arabic letters are Arabic numbers; Arabic letters are R.
        uint8_t strong = sos;
        for (int32_t k = 0; k < length; ++k) {
            uint8_t t = type(k);
            if (t == kBidiL || t == kBidiR || t == kBidiAL) strong = t;
            if (t == kBidiEN && strong == kBidiAL) type(k) = kBidiAN;
        }
        // Waits until the digits are done, because the pass above must still tell Arabic letters
        // from other right-to-left ones.
        for (int32_t k = 0; k < length; ++k) {
            if (type(k) == kBidiAL) type(k) = kBidiR;
        }
        // A single separator between two numbers of one kind joins them.
        for (int32_t k = 1; k + 1 < length; ++k) {
            // Both neighbours must be numbers, so the comma in 1,2 becomes a number, while the two
            // commas in 1,,2 do not.
            uint8_t t = type(k), left = type(k - 1), right = type(k + 1);
            if (t == kBidiES && left == kBidiEN && right == kBidiEN)
                type(k) = kBidiEN;
            else if (t == kBidiCS && left == right && (left == kBidiEN || left == kBidiAN))
                type(k) = left;
        }
        // Terminators next to European digits are digits.
        for (int32_t k = 0; k < length;) {
            if (type(k) != kBidiET) {
                ++k;
                continue;
            }
            int32_t e = k;
            while (e < length && type(e) == kBidiET) ++e;
            // The whole stretch is judged at once, so both signs in $$5 become digits. Digits
            // already changed to Arabic numbers do not count.
            bool digits = (k > 0 && type(k - 1) == kBidiEN) || (e < length && type(e) == kBidiEN);
            if (digits) {
                for (int32_t j = k; j < e; ++j) type(j) = kBidiEN;
            }
            k = e;
        }
        // Other separators and terminators are neutral; European digits after L are L.
        strong = sos;
        for (int32_t k = 0; k < length; ++k) {
            uint8_t t = type(k);
            if (t == kBidiES || t == kBidiET || t == kBidiCS) type(k) = kBidiON;
            if (t == kBidiL || t == kBidiR) strong = t;
            // Keeps digits in left-to-right text at the level of the letters; left as EN, the 5 in
            // "a 5" would rise from level 0 to 2.
            if (t == kBidiEN && strong == kBidiL) type(k) = kBidiL;
        }
    }

    void resolveBracketPairs(int32_t length, uint8_t sos, uint8_t embedding) {
        // Without bracket codes, brackets are resolved like other neutrals.
        if (!brackets_) return;
        int32_t* partner = s_.partner;
        std::fill(partner, partner + length, kNone);
        struct Opener {
            int32_t pair, place;
        } openers[kMaxOpenBrackets];
        int held = 0;
        for (int32_t k = 0; k < length; ++k) {
            int32_t code = brackets_[s_.sequence[k]];
            // Code 0 marks a character that is no bracket. A bracket whose type is no longer ON,
            // for instance under an override, is not paired.
            if (code == 0 || type(k) != kBidiON) continue;
            // The low bit tells closing from opening, and the rest names the pair: an opener coded
            // 80 and a closer coded 81 both belong to pair 40.
            if ((code & 1) == 0) {
                // Pairs found before this point are still resolved.
                if (held == kMaxOpenBrackets) break;
                openers[held++] = {code >> 1, k};
                continue;
            }
            for (int o = held - 1; o >= 0; --o) {
                if (openers[o].pair == (code >> 1)) {
                    partner[openers[o].place] = k;
                    // Drops the matched opener and those opened after it: in ( [ ) ] the square
                    // opener is gone when its closer arrives. A closer without a match leaves the
                    // held openers as they are.
                    held = o;
                    break;
                }
            }
        }
        uint8_t opposite = embedding == kBidiL ? kBidiR : kBidiL;
        // Goes by the opener's place, so an outer pair is settled before the pairs inside it, and
        // its new direction counts as context for them.
        for (int32_t open = 0; open < length; ++open) {
            int32_t close = partner[open];
            if (close == kNone) continue;
            bool matchesEmbedding = false, hasOpposite = false;
            for (int32_t k = open + 1; k < close && !matchesEmbedding; ++k) {
                uint8_t d = strongDirection(type(k));
                matchesEmbedding = d == embedding;
                hasOpposite = hasOpposite || d == opposite;
            }
            uint8_t direction;
            // One strong type of the embedding direction inside the pair decides, whatever else it
            // holds.
            if (matchesEmbedding) {
                direction = embedding;
            } else if (hasOpposite) {
                uint8_t context = sos;
                for (int32_t k = open - 1; k >= 0; --k) {
                    uint8_t d = strongDirection(type(k));
                    if (d != kBidiON) {
                        context = d;
                        break;
                    }
                }
                // In right-to-left text, a pair around Latin letters alone becomes L if the
                // nearest strong type before it is L; after Hebrew, or at a start whose direction
                // is R, it takes R.
                direction = context == opposite ? opposite : embedding;
            } else {
                // With no strong type inside, the pair stays neutral for resolveNeutrals.
                continue;
            }
            for (int32_t bracket : {open, close}) {
                type(bracket) = direction;
                // Marks that followed the bracket go with it.
                for (int32_t k = bracket + 1; k < length && initial_[s_.sequence[k]] == kBidiNSM; ++k) {
                    // These marks had become ON along with the bracket, so they are recognised by
                    // their original class.
                    type(k) = direction;
                }
            }
        }
    }

    void resolveNeutrals(int32_t length, uint8_t sos, uint8_t eos, uint8_t embedding) {
        for (int32_t k = 0; k < length;) {
            if (!isNeutral(type(k))) {
                ++k;
                continue;
            }
            int32_t e = k;
            while (e < length && isNeutral(type(e))) ++e;
            uint8_t leading = k == 0 ? sos : strongDirection(type(k - 1));
            uint8_t trailing = e == length ? eos : strongDirection(type(e));
            // Numbers count as R here. At an odd level, a space between two Latin words becomes L,
            // while one between a Latin and a Hebrew word takes the embedding direction, R.
            uint8_t direction = leading == trailing ? leading : embedding;
            for (int32_t j = k; j < e; ++j) type(j) = direction;
            k = e;
        }
    }

    // Embedding controls and BN take the level before them, so that they split no run.
    void levelRemovedPositions() {
        // Controls at the very start have nothing before them and take the paragraph level.
        uint8_t previous = static_cast<uint8_t>(paragraphLevel_);
        for (int32_t i = start_; i < end_; ++i) {
            if (isRemovedBidiClass(initial_[i]))
                levels_[i] = previous;
            else
                previous = levels_[i];
        }
    }

    // Separators, and white space and isolate controls before them or at the end, take the
    // paragraph level.
    void resetTrailingWhitespace() {
        // The paragraph's end counts like a separator, so spaces there are reset even without one.
        // Walking backwards, the first character of another class ends the stretch.
        bool trailing = true;
        for (int32_t i = end_ - 1; i >= start_; --i) {
            uint8_t c = initial_[i];
            if (c == kBidiB || c == kBidiS) {
                levels_[i] = static_cast<uint8_t>(paragraphLevel_);
                trailing = true;
            } else if (trailing && (c == kBidiWS || isIsolateControl(c) || isRemovedBidiClass(c))) {
                levels_[i] = static_cast<uint8_t>(paragraphLevel_);
            } else {
                trailing = false;
            }
        }
    }

    // The caller's classes, never written. Tests for isolates, removed controls and marks use them
    // because an override may have replaced the working type.
    const uint8_t* initial_;
    const int32_t* brackets_;
    uint8_t* levels_;
    BidiScratch s_;
    int32_t start_, end_;
    int paragraphLevel_ = 0;
};

}  // namespace

int32_t bidiBracketCode(int32_t codePoint) {
    // The angle brackets U+2329 and U+232A are canonically the same as U+3008 and U+3009.
    if (codePoint == 0x2329) codePoint = 0x3008;
    // Without this mapping, a U+2329 closed by U+3009 would be looked up as a bracket of another
    // pair.
    if (codePoint == 0x232A) codePoint = 0x3009;
    return fonts::pairedBracket(codePoint);
}

bool resolveBidiLevels(fonts::FontAllocator& allocator, fonts::FontStatus* status, const uint8_t* classes,
                       const int32_t* brackets, int32_t count, int paragraphLevel, uint8_t* levels,
                       int* outParagraphLevel) {
    // Set before any return, so the early exits below also leave a defined value.
    if (outParagraphLevel) *outParagraphLevel = paragraphLevel == 1 ? 1 : 0;
    if (count <= 0) return true;
    // A left-to-right text of no right-to-left, Arabic-number, embedding or isolate class resolves to
    // level 0 throughout: nothing raises a level, and its paragraphs start at 0 when they choose.
    const auto raisesNoLevel = [](uint8_t c) {
        return c != kBidiAL && c != kBidiAN && c != kBidiR && c != kBidiLRE && c != kBidiLRO && c != kBidiRLE &&
               c != kBidiRLO && c != kBidiPDF && c != kBidiFSI && c != kBidiLRI && c != kBidiRLI && c != kBidiPDI;
    };
    // A requested level of 1 cannot take this path, since plain Latin text then rises to level 2.
    if (paragraphLevel != 1 && std::all_of(classes, classes + count, raisesNoLevel)) {
        std::memset(levels, 0, static_cast<size_t>(count));
        return true;
    }
    auto* block = static_cast<uint8_t*>(allocator.allocate(kScratchBytesPerPosition * static_cast<size_t>(count)));
    // The caller still gets usable levels, all 0, along with the false result and the status.
    if (!block) {
        std::memset(levels, 0, static_cast<size_t>(count));
        fonts::setFontStatus(status, kBidiAllocation);
        return false;
    }
    size_t n = static_cast<size_t>(count);
    // The int32_t arrays come first, so they start at the block's own alignment, and the byte
    // arrays follow. For 10 positions, the integers fill bytes 0 to 239 and the byte arrays start
    // at 240, 250 and 260.
    auto* words = reinterpret_cast<int32_t*>(block);
    BidiScratch scratch{block + 6 * sizeof(int32_t) * n,
                        block + 6 * sizeof(int32_t) * n + n,
                        block + 6 * sizeof(int32_t) * n + 2 * n,
                        words,
                        words + n,
                        words + 2 * n,
                        words + 3 * n,
                        words + 4 * n,
                        words + 5 * n};
    for (int32_t start = 0; start < count;) {
        int32_t end = start;
        while (end < count && classes[end] != kBidiB) ++end;
        // The separator belongs to the paragraph it ends, so each round advances by at least one
        // position.
        if (end < count) ++end;
        int level = ParagraphResolver(classes, brackets, levels, scratch, start, end).resolve(paragraphLevel);
        // When the text chooses, each paragraph finds its own level, but the caller is told that
        // of the first alone.
        if (start == 0 && outParagraphLevel) *outParagraphLevel = level;
        start = end;
    }
    allocator.release(block);
    return true;
}

void visualOrder(const uint8_t* levels, int32_t count, int32_t* order) {
    // Starts above kMaxBidiLevel so that a text without odd levels turns nothing and keeps its
    // logical order.
    int highest = 0, lowestOdd = kMaxBidiLevel + 2;
    for (int32_t i = 0; i < count; ++i) {
        order[i] = i;
        highest = std::max<int>(highest, levels[i]);
        if (levels[i] & 1) lowestOdd = std::min<int>(lowestOdd, levels[i]);
    }
    // From the highest level down to the lowest odd one, every stretch at that level or above turns.
    for (int level = highest; level >= lowestOdd; --level) {
        for (int32_t i = 0; i < count;) {
            // Levels are looked up through the order built so far, since higher stretches have
            // already moved. Levels 0 1 1 2 2 1 give 0 1 2 4 3 5 after level 2 and 0 5 3 4 2 1
            // after level 1; each entry is the logical index shown at that place.
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            int32_t e = i;
            while (e < count && levels[order[e]] >= level) ++e;
            std::reverse(order + i, order + e);
            i = e;
        }
    }
}

}  // namespace lumio::text
