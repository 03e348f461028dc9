// Macroblock modes and motion vectors of inter frames: the neighbour search, the mode tree, vector
// coding, the four-vector mode and the limits a vector must respect.
#include "media/video/vp6/Vp6DecoderState.h"

namespace lumio {

namespace {

// The distance in quarter pixels a predicted block may reach past the picture edge: two pixels
// less than the border, so the filters never leave the picture buffer.
constexpr int32_t kVectorReach = 4 * (Vp6FrameBuffer::kBorder - 2);

// Rounds to the nearest integer with halves away from zero, the same for both signs: 6 gives 8 >>
// 2 = 2 and -6 gives -5 >> 2 = -2.
int16_t averageOfFour(int32_t sum) { return int16_t(sum >= 0 ? (sum + 2) >> 2 : (sum + 1) >> 2); }

}  // namespace

// Fills the set of `reference` and returns the context that selects the mode probabilities: 0 when
// two different vectors were found, 1 when none, 2 when only the nearest.
int32_t Vp6DecoderState::findCandidates(int32_t row, int32_t column, Vp6Reference reference) {
    Vp6CandidateSet& set = reference == kVp6Golden ? goldenCandidates_ : previousCandidates_;
    set = Vp6CandidateSet{};
    const size_t here = size_t(row) * size_t(mbColsBordered_) + size_t(column);
    bool haveNearest = false;
    bool haveNear = false;
    for (int32_t i = 0; i < 12 && !haveNear; ++i) {
        const size_t at = size_t(ptrdiff_t(here) + candidateOffsets_[i]);
        if (vp6ReferenceOf(Vp6Mode(modes_[at])) != reference) continue;
        const Vp6Vector vector = vectors_[at];
        // Zero vectors never become candidates, so the nearest and near modes don't duplicate the
        // modes without a vector.
        if (vector == Vp6Vector{}) continue;
        if (!haveNearest) {
            set.nearest = vector;
            set.nearestIndex = i;
            haveNearest = true;
        } else if (!(vector == set.nearest)) {
            set.near = vector;
            haveNear = true;
        }
    }
    if (haveNear) return 0;
    return haveNearest ? 2 : 1;
}

Vp6Mode Vp6DecoderState::decodeMode(Vp6Mode previous, int32_t context) {
    Vp6BoolDecoder& d = boolDecoder_;
    const int32_t p = int32_t(previous);
    // One flag repeats the previous mode; otherwise the tree is walked. Bits 1, 0, 1, read with
    // t[0], t[2] and t[5], give InterFourVectors.
    if (d.decodeBool(model_.sameProb[context][p])) return previous;
    const uint8_t* t = model_.modeTree[context][p];
    if (d.decodeBool(t[0]) == 0) {
        if (d.decodeBool(t[1]) == 0) return d.decodeBool(t[3]) ? Vp6Mode::InterDelta : Vp6Mode::InterNoVector;
        return d.decodeBool(t[4]) ? Vp6Mode::InterNear : Vp6Mode::InterNearest;
    }
    if (d.decodeBool(t[2]) == 0) return d.decodeBool(t[5]) ? Vp6Mode::InterFourVectors : Vp6Mode::Intra;
    if (d.decodeBool(t[6]) == 0) return d.decodeBool(t[7]) ? Vp6Mode::GoldenDelta : Vp6Mode::GoldenNoVector;
    return d.decodeBool(t[8]) ? Vp6Mode::GoldenNear : Vp6Mode::GoldenNearest;
}

// Reads a difference for x, then for y, and adds each to the predictor.
Vp6Vector Vp6DecoderState::decodeVector(Vp6Vector predictor) {
    Vp6BoolDecoder& d = boolDecoder_;
    int32_t components[2] = {predictor.x, predictor.y};
    for (int32_t c = 0; c < 2; ++c) {
        int32_t value = 0;
        if (d.decodeBool(model_.vectorIsLong[c])) {
            // Long form: bits 0-2 and 7-4, then bit 3, which is implied when the high bits are clear.
            static constexpr int32_t kBitOrder[7] = {0, 1, 2, 7, 6, 5, 4};
            for (int32_t bit : kBitOrder) value |= int32_t(d.decodeBool(model_.vectorLong[c][bit])) << bit;
            // The short form already covers 0 to 7, so a long value with clear high bits must have
            // bit 3 set and no bit is read for it: bits 0 and 2 alone give 5, then 13.
            if (value & 0xF0) {
                value |= int32_t(d.decodeBool(model_.vectorLong[c][3])) << 3;
            } else {
                value |= 8;
            }
        } else {
            const uint8_t* s = model_.vectorShort[c];
            if (d.decodeBool(s[0]) == 0) {
                value = d.decodeBool(s[1]) == 0 ? int32_t(d.decodeBool(s[2])) : 2 + int32_t(d.decodeBool(s[3]));
            } else {
                value = d.decodeBool(s[4]) == 0 ? 4 + int32_t(d.decodeBool(s[5])) : 6 + int32_t(d.decodeBool(s[6]));
            }
        }
        // Zero has no sign bit in the stream; reading one would shift every later symbol.
        if (value != 0 && d.decodeBool(model_.vectorSign[c])) value = -value;
        components[c] = int16_t(components[c] + value);
    }
    return {int16_t(components[0]), int16_t(components[1])};
}

bool Vp6DecoderState::vectorWithinLimits(int32_t px, int32_t py, Vp6Vector vector, int32_t size) const {
    // Everything is in quarter pixels, and the reach is 4 * 46 = 184. For a 16-sample block at px
    // 0, x = -184 passes and -185 fails; at px 160 of a picture 176 wide, the largest x is 183.
    const int32_t left = 4 * px + vector.x;
    const int32_t top = 4 * py + vector.y;
    return left >= -kVectorReach && left + 4 * size < 4 * width_ + kVectorReach && top >= -kVectorReach &&
           top + 4 * size < 4 * height_ + kVectorReach;
}

bool vp6IsDeltaMode(Vp6Mode mode) { return mode == Vp6Mode::InterDelta || mode == Vp6Mode::GoldenDelta; }

Vp6Vector vp6CandidateVector(Vp6Mode mode, const Vp6CandidateSet& set) {
    switch (mode) {
        case Vp6Mode::InterDelta:
        case Vp6Mode::GoldenDelta:
            // Only the macroblock above or to the left predicts a coded difference.
            return set.nearestIndex <= 1 ? set.nearest : Vp6Vector{};
        case Vp6Mode::InterNearest:
        case Vp6Mode::GoldenNearest:
            return set.nearest;
        case Vp6Mode::InterNear:
        case Vp6Mode::GoldenNear:
            return set.near;
        default:
            return {};
    }
}

Vp6Vector Vp6DecoderState::vectorForMode(Vp6Mode mode, Vp6Reference reference) {
    // Uses the candidate set as last filled, so findCandidates must have run for this reference at
    // this macroblock. Only the delta modes read from the stream here.
    const Vp6Vector candidate = vp6CandidateVector(mode, candidates(reference));
    return vp6IsDeltaMode(mode) ? decodeVector(candidate) : candidate;
}

bool Vp6DecoderState::decodeMacroblockHeader(int32_t row, int32_t column) {
    // The search in the previous picture is needed even if the mode turns out to be golden,
    // because its context is an input to decoding the mode.
    const int32_t context = findCandidates(row, column, kVp6Previous);
    const Vp6Mode mode = decodeMode(prevMode_, context);
    // Kept for the next macroblock, whose first flag may repeat it.
    prevMode_ = mode;
    mode_ = mode;
    const int32_t px = 16 * (column - kMargin);
    const int32_t py = 16 * (row - kMargin);

    if (mode != Vp6Mode::InterFourVectors) {
        const Vp6Reference reference = vp6ReferenceOf(mode);
        // The golden set is searched only when a golden mode takes a vector from it; the previous
        // set is already filled.
        if (reference == kVp6Golden && mode != Vp6Mode::GoldenNoVector) (void)findCandidates(row, column, kVp6Golden);
        const Vp6Vector vector = vectorForMode(mode, reference);
        // Stored for the neighbour searches of later macroblocks, even when the limit check below
        // makes the call return false.
        storeMacroblock(row, column, mode, vector);
        for (Vp6BlockRecord& block : blocks_) {
            block.mode = mode;
            block.vector = vector;
        }
        return vectorWithinLimits(px, py, vector, 16);
    }

    // Four vectors: the sub-modes of the luma blocks first, then their vectors in block order.
    static constexpr Vp6Mode kSubModes[4] = {Vp6Mode::InterNoVector, Vp6Mode::InterDelta, Vp6Mode::InterNearest,
                                             Vp6Mode::InterNear};
    for (int32_t b = 0; b < 4; ++b) {
        const uint32_t high = boolDecoder_.decodeBit();
        const uint32_t low = boolDecoder_.decodeBit();
        // The two bits form an index, high bit first: 1 then 0 selects InterNearest.
        blocks_[size_t(b)].mode = kSubModes[2 * high + low];
    }
    blocks_[4].mode = blocks_[5].mode = mode;
    int32_t sumX = 0;
    int32_t sumY = 0;
    for (int32_t b = 0; b < 4; ++b) {
        Vp6BlockRecord& block = blocks_[size_t(b)];
        // All four blocks share the candidates found for the whole macroblock; the vector of an
        // earlier block doesn't predict the next one.
        block.vector = vectorForMode(block.mode, kVp6Previous);
        // b & 1 is the column and b >> 1 the row, so block 3 is checked at (px + 8, py + 8).
        if (!vectorWithinLimits(px + 8 * (b & 1), py + 8 * (b >> 1), block.vector, 8)) {
            storeMacroblock(row, column, mode, block.vector);
            return false;
        }
        sumX += block.vector.x;
        sumY += block.vector.y;
    }
    // The average isn't checked against the limits, since predictBlock copes with areas beyond the
    // border.
    const Vp6Vector chroma{averageOfFour(sumX), averageOfFour(sumY)};
    blocks_[4].vector = blocks_[5].vector = chroma;
    // Later searches see one vector per macroblock, and here it is that of the last luma block.
    storeMacroblock(row, column, mode, blocks_[3].vector);
    return true;
}

}  // namespace lumio
