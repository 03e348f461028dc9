// Boolean-coded coefficient tokens, zero runs and DC prediction.
#include "media/video/vp6/Vp6CoefficientTokens.h"
#include "media/video/vp6/Vp6DecoderState.h"

namespace lumio {

namespace {

// A zero run of 1..72 with the run tree r.
int32_t decodeZeroRun(Vp6BoolDecoder& d, const uint8_t r[14]) {
    // The first two decisions choose a pair of run lengths and a third picks within it: 0, 1, 1
    // gives a run of 4. Runs from 9 up take the six-bit path below.
    if (d.decodeBool(r[0]) == 0) {
        if (d.decodeBool(r[1]) == 0) return 1 + int32_t(d.decodeBool(r[2]));
        return 3 + int32_t(d.decodeBool(r[3]));
    }
    if (d.decodeBool(r[4]) == 0) {
        if (d.decodeBool(r[5]) == 0) return 5 + int32_t(d.decodeBool(r[6]));
        return 7 + int32_t(d.decodeBool(r[7]));
    }
    int32_t run = 0;
    // The bits arrive least significant first: 1, 0, 1, 0, 0, 0 makes 5, hence a run of 14. Six
    // set bits give the longest run, 72.
    for (int32_t bit = 0; bit < 6; ++bit) run |= int32_t(d.decodeBool(r[8 + bit])) << bit;
    return 9 + run;
}

// The magnitude of a non-zero token from node 2 on: nodes 2-4 with `low`, 5-10 with `high`.
int32_t decodeMagnitude(Vp6BoolDecoder& d, const uint8_t* low, const uint8_t* high) {
    if (d.decodeBool(low[2]) == 0) return 1;
    if (d.decodeBool(low[3]) == 0) {
        if (d.decodeBool(low[4]) == 0) return 2;
        return 3 + int32_t(d.decodeBool(high[5]));
    }
    int32_t category;
    if (d.decodeBool(high[6]) == 0) {
        category = int32_t(d.decodeBool(high[7]));
    } else if (d.decodeBool(high[8]) == 0) {
        category = 2 + int32_t(d.decodeBool(high[9]));
    } else {
        category = 4 + int32_t(d.decodeBool(high[10]));
    }
    // Extra bits come most significant first, unlike those of a zero run. Category 2 has base 11
    // and three bits, so 1, 0, 1 decodes to 11 + 5 = 16.
    const Vp6TokenCategory& cat = kVp6TokenCategories[category];
    int32_t extra = 0;
    for (int32_t i = 0; i < cat.extraBits; ++i) extra = (extra << 1) | int32_t(d.decodeBool(cat.probabilities[i]));
    return cat.base + extra;
}

// The largest magnitude is 67 + 2047 = 2114, so either sign fits in 16 bits.
int16_t withSign(Vp6BoolDecoder& d, int32_t magnitude) {
    return int16_t(d.decodeBit() ? -magnitude : magnitude);
}

}  // namespace

Vp6BlockContext& Vp6DecoderState::aboveContext(int32_t block) {
    // Luma has two entries per macroblock after a margin of six; chroma has one after a margin of
    // three. Block 3 in macroblock column 5 uses entry 6 + 10 + 1 = 17, the same one as block 1
    // above it.
    if (block < 4) return aboveLuma_[size_t(6 + 2 * macroblockColumn_ + (block & 1))];
    return (block == 4 ? aboveU_ : aboveV_)[size_t(3 + macroblockColumn_)];
}

Vp6BlockContext& Vp6DecoderState::leftContext(int32_t block) {
    // Blocks 0 and 1 share entry 0, blocks 2 and 3 share entry 1, and U and V use entries 2 and 3.
    return left_[block < 4 ? block >> 1 : block - 2];
}

void Vp6DecoderState::resetFrameContexts() {
    for (std::vector<Vp6BlockContext>* above : {&aboveLuma_, &aboveU_, &aboveV_}) {
        for (Vp6BlockContext& entry : *above) entry = Vp6BlockContext{};
    }
    for (int32_t plane = 0; plane < 3; ++plane) {
        // Indexed by reference: only intra chroma starts at 128, all other predictors start at 0.
        lastDc_[plane][0] = int16_t(plane == 0 ? 0 : 128);
        lastDc_[plane][1] = lastDc_[plane][2] = 0;
    }
}

void Vp6DecoderState::resetRowContexts() {
    for (Vp6BlockContext& entry : left_) entry = Vp6BlockContext{};
}

// Zero coefficients are never written, so the block's coefficients must already be zero on entry.
void Vp6DecoderState::decodeBlockTokens(Vp6BoolDecoder& d, int32_t b) {
    Vp6BlockRecord& block = blocks_[size_t(b)];
    const int32_t plane = b < 4 ? 0 : 1;
    Vp6BlockContext& above = aboveContext(b);
    Vp6BlockContext& left = leftContext(b);

    // The DC token, with probabilities of its neighbours' DC tokens.
    const uint8_t* context = model_.dcContextProb[plane][above.nonZero + left.nonZero];
    int32_t ct = 0;
    if (d.decodeBool(context[0]) == 0) {
        above.nonZero = left.nonZero = 0;
    } else {
        above.nonZero = left.nonZero = 1;
        const int32_t magnitude = decodeMagnitude(d, context, model_.dcProb[plane]);
        block.coefficients[0] = withSign(d, magnitude);
        ct = vp6TokenClass(magnitude);
    }

    // The AC tokens: after a zero run the next token is known to be non-zero.
    int32_t i = 1;
    // Stays 63 when the block fills up without an end token.
    int32_t end = 63;
    while (i < 64) {
        const uint8_t* p = model_.acProb[plane][ct][vp6CoefficientBand(i)];
        // Position 1 always reads the zero decision, even after a zero DC, because class 0 there
        // does not come from a zero run.
        if (i == 1 || ct != 0) {
            if (d.decodeBool(p[0]) == 0) {
                if (d.decodeBool(p[1]) == 0) {
                    end = i;
                    break;
                }
                // A run may carry i past 63; the loop then simply ends, and nothing is written
                // outside the block.
                i += decodeZeroRun(d, model_.runProb[i >= 6 ? 1 : 0]);
                ct = 0;
                continue;
            }
        }
        const int32_t magnitude = decodeMagnitude(d, p, p);
        // The token's place in the stream is not its place in the block: scanOrder maps one to the
        // other.
        block.coefficients[model_.scanOrder[i]] = withSign(d, magnitude);
        ct = vp6TokenClass(magnitude);
        ++i;
    }
    // An end token straight after the DC gives index 1, so the selector reflects how far the coded
    // coefficients reach.
    block.selector = model_.transformSelector[end];
}

void Vp6DecoderState::decodeCoefficients() {
    // Without a second partition the tokens continue in boolDecoder_, so its position after the
    // macroblock header matters.
    Vp6BoolDecoder& d = tokensFromPartition2_ ? coefficientDecoder_ : boolDecoder_;
    for (int32_t b = 0; b < 6; ++b) decodeBlockTokens(d, b);
}

// Turns the six coded DC differences into values. It needs the tokens of this macroblock decoded
// first, and works in block order because block 1 predicts from block 0, and blocks 2 and 3 from
// those above them.
void Vp6DecoderState::predictDc(Vp6Mode mode) {
    const uint16_t r = vp6ReferenceOf(mode);
    for (int32_t b = 0; b < 6; ++b) {
        Vp6BlockRecord& block = blocks_[size_t(b)];
        Vp6BlockContext& above = aboveContext(b);
        Vp6BlockContext& left = leftContext(b);
        int16_t* last = lastDc_[block.plane];
        int32_t predictor;
        // Only neighbours with the same reference count. Entries at the frame edge hold
        // kVp6NoReference, which equals no mode's reference, so they drop out without a bounds
        // test.
        if (above.refFrame == r) {
            // The division truncates towards zero: 5 and -8 average to -1, not -2.
            predictor = left.refFrame == r ? (above.dc + left.dc) / 2 : above.dc;
        } else if (left.refFrame == r) {
            predictor = left.dc;
        } else {
            // With no matching neighbour, the last DC decoded in this plane for the same reference
            // is used, wherever in the frame it was.
            predictor = last[r];
        }
        const int16_t dc = int16_t(block.coefficients[0] + predictor);
        block.coefficients[0] = dc;
        last[r] = dc;
        above.refFrame = left.refFrame = r;
        above.dc = left.dc = dc;
    }
}

}  // namespace lumio
