// The probability model: key-frame defaults, the per-frame updates in coding order and the values
// derived from them.
#include <algorithm>
#include <cstring>

#include "media/video/vp6/Vp6DecoderState.h"
#include "media/video/vp6/Vp6Tables.h"

namespace lumio {

namespace {

// A signed change of a mode statistic.
int32_t decodeModeDelta(Vp6BoolDecoder& d) {
    // The sign precedes the magnitude in the stream, so it is read first although it is applied
    // last. Results of 1, 1, 0, 1 give -4. The seven-bit literal can reach 4 * 127 = 508; the
    // other branches give at most 24.
    if (d.decodeBool(205) == 0) return 0;
    const bool negative = d.decodeBit() != 0;
    int32_t magnitude;
    if (d.decodeBool(171) == 0) {
        magnitude = d.decodeBool(83) == 0 ? 8 : 4;
    } else if (d.decodeBool(199)) {
        magnitude = 4 * int32_t(d.decodeLiteral(7));
    } else if (d.decodeBool(140)) {
        magnitude = 12;
    } else if (d.decodeBool(125)) {
        magnitude = 16;
    } else if (d.decodeBool(104)) {
        magnitude = 20;
    } else {
        magnitude = 24;
    }
    return negative ? -magnitude : magnitude;
}

// Without the clamp the cast would wrap: 250 + 12 = 262 would be stored as 6 instead of 255.
uint8_t saturate(int32_t value) { return uint8_t(std::clamp(value, 0, 255)); }

}  // namespace

// Only part of the model is reset here. The DC, AC and run probabilities get their key-frame
// values in readCoefficientModel, and the mode probabilities stay as they were until readModeModel
// recomputes them.
void Vp6DecoderState::resetModelForKeyFrame() {
    std::memcpy(model_.sameStat, kVp6DefaultSameStat, sizeof model_.sameStat);
    std::memcpy(model_.otherStat, kVp6DefaultOtherStat, sizeof model_.otherStat);
    std::memcpy(model_.vectorIsLong, kVp6DefaultVectorIsLong, sizeof model_.vectorIsLong);
    std::memcpy(model_.vectorSign, kVp6DefaultVectorSign, sizeof model_.vectorSign);
    std::memcpy(model_.vectorShort, kVp6DefaultVectorShort, sizeof model_.vectorShort);
    std::memcpy(model_.vectorLong, kVp6DefaultVectorLong, sizeof model_.vectorLong);
    std::fill(modes_.begin(), modes_.end(), uint8_t(Vp6Mode::Intra));
    std::memcpy(model_.band, kVp6DefaultBands, sizeof model_.band);
    // Needs the bands just copied and also header_.version, so the version has to be known before
    // the reset.
    rebuildScanOrder();
}

void Vp6DecoderState::readModeModel() {
    Vp6BoolDecoder& d = boolDecoder_;
    for (int32_t c = 0; c < kVp6ModeContexts; ++c) {
        // A preset replaces the statistics of the context.
        if (d.decodeBool(174)) {
            // Four bits give 0..15, exactly the range of presets each context has in the table.
            const uint32_t preset = d.decodeLiteral(4);
            for (int32_t m = 0; m < kVp6ModeCount; ++m) {
                model_.sameStat[c][m] = kVp6ModePresets[c][preset][m][0];
                model_.otherStat[c][m] = kVp6ModePresets[c][preset][m][1];
            }
        }
        // Then signed changes of each statistic, limited to 0..255.
        if (d.decodeBool(254)) {
            for (int32_t m = 0; m < kVp6ModeCount; ++m) {
                // The two changes stay in separate statements because each reads from the stream:
                // same before other, mode by mode.
                model_.sameStat[c][m] = saturate(model_.sameStat[c][m] + decodeModeDelta(d));
                model_.otherStat[c][m] = saturate(model_.otherStat[c][m] + decodeModeDelta(d));
            }
        }
    }
    // Runs even when no statistic was sent, since a key-frame reset changes the statistics without
    // touching the probabilities.
    computeModeProbabilities();
}

void Vp6DecoderState::computeModeProbabilities() {
    for (int32_t c = 0; c < kVp6ModeContexts; ++c) {
        for (int32_t p = 0; p < kVp6ModeCount; ++p) {
            const int32_t s = model_.sameStat[c][p];
            const int32_t o = model_.otherStat[c][p];
            // The + 1 keeps the divisor above zero when both statistics are 0, and the result
            // stays within 1..255. With s = 100 and o = 50 it is 255 - 25500 / 151 = 255 - 168 =
            // 87.
            model_.sameProb[c][p] = uint8_t(255 - (255 * s) / (s + o + 1));
            // Weights of the other modes; the previous mode itself cannot follow this branch.
            int32_t w[kVp6ModeCount];
            // The factor 100 makes the + 1 in the divisors below weigh little. The largest
            // product, 255 * (9 * 25500) = 58522500, still fits 32 bits.
            for (int32_t m = 0; m < kVp6ModeCount; ++m) w[m] = m == p ? 0 : 100 * model_.otherStat[c][m];
            const int32_t w02 = w[0] + w[2];
            const int32_t w34 = w[3] + w[4];
            const int32_t w0234 = w02 + w34;
            const int32_t w17 = w[1] + w[7];
            const int32_t w56 = w[5] + w[6];
            const int32_t w89 = w[8] + w[9];
            const int32_t w5689 = w56 + w89;
            const int32_t w156789 = w17 + w5689;
            const int32_t total = w0234 + w156789;
            auto node = [](int32_t numerator, int32_t denominator) {
                // A numerator is always smaller than its denominator, so the quotient is at most
                // 254 and the node lies in 1..255. Two equal halves of 3000 give 1 + 765000 / 6001
                // = 128; a branch without weight gives 1.
                return uint8_t(1 + (255 * numerator) / denominator);
            };
            uint8_t* t = model_.modeTree[c][p];
            // t[0] splits modes 0, 2, 3, 4 from 1 and 5 to 9, t[1] splits 0, 2 from 3, 4, t[2]
            // splits 1, 7 from 5, 6, 8, 9, and t[6] splits 5, 6 from 8, 9. The remaining nodes
            // tell two single modes apart.
            t[0] = node(w0234, total + 1);
            t[1] = node(w02, w0234 + 1);
            t[2] = node(w17, w156789 + 1);
            t[3] = node(w[0], w02 + 1);
            t[4] = node(w[3], w34 + 1);
            t[5] = node(w[1], w17 + 1);
            t[6] = node(w56, w5689 + 1);
            t[7] = node(w[5], w56 + 1);
            t[8] = node(w[8], w89 + 1);
        }
    }
}

void Vp6DecoderState::readVectorModel() {
    Vp6BoolDecoder& d = boolDecoder_;
    for (int32_t comp = 0; comp < 2; ++comp) {
        const uint8_t* u = kVp6VectorUpdateProbs[comp];
        if (d.decodeBool(u[0])) model_.vectorIsLong[comp] = d.decodeProbability();
        if (d.decodeBool(u[1])) model_.vectorSign[comp] = d.decodeProbability();
    }
    // The stream sends each stage for both components before the next stage starts, so merging
    // these loops per component would read the wrong bits. Values not sent keep their previous
    // state.
    for (int32_t comp = 0; comp < 2; ++comp) {
        for (int32_t node = 0; node < 7; ++node) {
            if (d.decodeBool(kVp6VectorUpdateProbs[comp][2 + node])) model_.vectorShort[comp][node] = d.decodeProbability();
        }
    }
    for (int32_t comp = 0; comp < 2; ++comp) {
        for (int32_t bit = 0; bit < 8; ++bit) {
            if (d.decodeBool(kVp6VectorUpdateProbs[comp][9 + bit])) model_.vectorLong[comp][bit] = d.decodeProbability();
        }
    }
}

void Vp6DecoderState::readCoefficientModel(bool isKeyFrame) {
    Vp6BoolDecoder& d = boolDecoder_;
    // The value last sent for each node; a key frame gives every node not sent that value.
    uint8_t last[11];
    // Indexed by node alone, this carries from plane to plane and on into the AC part. If a key
    // frame sends 90 for node 3 of plane 0 and nothing for plane 1, plane 1 gets 90 too, as do the
    // AC entries of node 3 until another value is sent.
    std::fill(std::begin(last), std::end(last), uint8_t(128));

    // DC token probabilities.
    for (int32_t plane = 0; plane < 2; ++plane) {
        for (int32_t node = 0; node < 11; ++node) {
            if (d.decodeBool(kVp6DcUpdateProbs[plane][node])) {
                last[node] = d.decodeProbability();
                model_.dcProb[plane][node] = last[node];
            } else if (isKeyFrame) {
                model_.dcProb[plane][node] = last[node];
            }
        }
    }

    // Scan order bands.
    if (isKeyFrame) std::memcpy(model_.runProb, kVp6DefaultRunProbs, sizeof model_.runProb);
    if (d.decodeBool(128)) {
        // Index 0 is left out because rebuildScanOrder puts it first whatever its band is.
        for (int32_t k = 1; k < 64; ++k) {
            if (d.decodeBool(kVp6ScanUpdateProbs[k])) model_.band[k] = uint8_t(d.decodeLiteral(4));
        }
        rebuildScanOrder();
    }

    // Zero runs.
    for (int32_t group = 0; group < 2; ++group) {
        for (int32_t node = 0; node < 14; ++node) {
            if (d.decodeBool(kVp6RunUpdateProbs[group][node])) model_.runProb[group][node] = d.decodeProbability();
        }
    }

    // AC token probabilities.
    for (int32_t ct = 0; ct < 3; ++ct) {
        for (int32_t plane = 0; plane < 2; ++plane) {
            for (int32_t band = 0; band < 6; ++band) {
                for (int32_t node = 0; node < 11; ++node) {
                    // The update table is ordered by class and then plane, the model by plane and
                    // then class; the loops follow the table.
                    if (d.decodeBool(kVp6AcUpdateProbs[ct][plane][band][node])) {
                        last[node] = d.decodeProbability();
                        model_.acProb[plane][ct][band][node] = last[node];
                    } else if (isKeyFrame) {
                        model_.acProb[plane][ct][band][node] = last[node];
                    }
                }
            }
        }
    }
    // Has to come after the DC updates, because it reads dcProb.
    deriveDcContextProbs();
}

void Vp6DecoderState::deriveDcContextProbs() {
    for (int32_t plane = 0; plane < 2; ++plane) {
        for (int32_t ctx = 0; ctx < 3; ++ctx) {
            for (int32_t node = 0; node < 5; ++node) {
                const int32_t mult = kVp6DcContextWeights[node][ctx][0];
                const int32_t add = kVp6DcContextWeights[node][ctx][1];
                // mult counts in 256ths and the 128 rounds to nearest: a probability of 200 with
                // mult 128 and add 10 gives 100 + 10 = 110. The lower limit keeps a derived
                // probability from becoming 0.
                const int32_t value = ((model_.dcProb[plane][node] * mult + 128) >> 8) + add;
                model_.dcContextProb[plane][ctx][node] = uint8_t(std::clamp(value, 1, 255));
            }
        }
    }
}

void Vp6DecoderState::rebuildScanOrder() {
    // Zigzag indices by band, each band in increasing index.
    int32_t at = 0;
    model_.scanOrder[at++] = 0;
    // Bands must be 0..15, as the four-bit literal ensures for those sent; a larger one would
    // match no pass and leave its index out. With band[1] = 1, band[2] = 0, band[3] = 1 and the
    // rest higher, the order begins 0, 2, 1, 3.
    for (int32_t b = 0; b < 16; ++b) {
        for (int32_t k = 1; k < 64; ++k) {
            if (model_.band[k] == b) model_.scanOrder[at++] = uint8_t(k);
        }
    }
    // The transform selector of each position: the largest index decoded so far; streams after
    // version 6 count one more.
    const int32_t extra = header_.version > 6 ? 1 : 0;
    int32_t largest = 0;
    for (int32_t i = 0; i < 64; ++i) {
        // For an order of 0, 2, 1, 3 the maxima are 0, 2, 2, 3: a block ending at position 2 has
        // index 1 last but may hold a coefficient at index 2.
        largest = std::max<int32_t>(largest, model_.scanOrder[i]);
        model_.transformSelector[i] = uint8_t(largest + extra);
    }
}

}  // namespace lumio
