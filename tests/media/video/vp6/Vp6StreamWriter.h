/*
 * Builds coded frames from plain descriptions and supplies random block content to fill them. A
 * frame passes through write() in bitstream order: raw header bytes, the bool-coded header fields,
 * the model updates, then the macroblocks with their tokens. Each model change is applied to the
 * shadow state as it is coded, because every later symbol takes its probability or its Huffman
 * code from that state. The tokens go either through the bool coder, with contexts from
 * neighbouring blocks, or through Huffman codes, with runs that span several blocks. The state
 * outlives the call, so the frames of a stream go through one writer in decoding order, starting
 * with a key frame.
 */
#pragma once

// Test-only VP6 frame writer. It codes what a test describes (frame fields, macroblock modes, vector
// differences and the tokens of every block) and tracks the state the decoder will derive (contexts,
// neighbour vectors, the probability model and Huffman codes), so the frames it makes are valid
// streams whose decoded content both our decoder and an independent one must agree on.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "media/video/vp6/Vp6CoefficientTokens.h"
#include "media/video/vp6/Vp6DecoderState.h"
#include "media/video/vp6/Vp6HuffmanTree.h"
#include "media/video/vp6/Vp6Tables.h"
#include "tests/media/video/vp6/Vp6BoolEncoder.h"

namespace lumio::media::testing {

// What is coded at each scan position of one block (position 0 is the DC difference from its
// predictor).
using Vp6TestBlock = std::array<int16_t, 64>;

// Blocks 0 to 3 are luma, in rows of two, and 4 and 5 are the chroma blocks. A key frame codes
// only the blocks; the mode and vector fields are not read.
struct Vp6TestMacroblock {
    Vp6Mode mode = Vp6Mode::Intra;
    Vp6Vector delta;                  // the coded difference of the delta modes
    std::array<Vp6Mode, 4> subModes{};  // four-vector mode: InterNoVector, InterDelta, InterNearest, InterNear
    std::array<Vp6Vector, 4> subDeltas{};
    std::array<Vp6TestBlock, 6> blocks{};
};

// An inter frame takes its size and profile from the last key frame, so rows, cols, the display
// size, scaling and profile are read on key frames only. The macroblock list must still hold an
// entry for every position of that size.
struct Vp6TestFrame {
    bool key = true;
    // Six bits in the first header byte, so 0 to 63; a larger value would run into the frame type
    // bit.
    int32_t quantizer = 20;
    bool separated = false;
    bool huffman = false;
    // Key frames.
    int32_t version = 6;
    int32_t profile = 0;
    int32_t rows = 1;
    int32_t cols = 1;
    // Zero means the same as the coded rows or cols.
    int32_t displayRows = 0;
    int32_t displayCols = 0;
    int32_t scaling = 0;
    // Profile 1 and up: the filter information (key frames always, inter frames of version 8 on
    // request), and the edge filter of inter frames.
    bool sendFilterInfo = true;
    // 0, 1 or 2; the variance threshold and the vector exponent are coded for 2 only.
    int32_t filterMode = 0;
    int32_t varianceThreshold = 0;  // as coded (5 bits)
    int32_t maxVectorExponent = 0;
    int32_t filterSelection = 0;    // version 8
    int32_t loopFilter = 0;         // 0, 2 or 3
    // Inter frames.
    bool golden = false;
    // Coded in four bits, so 0 to 15; a negative value sends no preset.
    int32_t modePreset = -1;        // a preset of mode statistics for context 0
    // Model updates: a DC probability of luma node 0 and the band of zigzag index 1.
    int32_t dcUpdate = 0;           // 0 none, else the 7-bit value
    // Coded in four bits; a negative value sends no band update at all.
    int32_t bandOfFirstAc = -1;
    std::vector<Vp6TestMacroblock> macroblocks;  // rows x cols, row by row
};

class Vp6StreamWriter {
public:
    Vp6StreamWriter() : shadow_(Vp6DecoderState::create()) {}

    // The coded frame; the writer keeps the state for the frames that follow.
    [[nodiscard]] std::vector<uint8_t> write(const Vp6TestFrame& frame) {
        // The profile and size are kept for the inter frames that follow. The shadow is resized
        // only when the macroblock counts change, and it takes its size in pixels, hence the
        // factor 16.
        if (frame.key) {
            version_ = frame.version;
            profile_ = frame.profile;
            if (frame.rows != rows_ || frame.cols != cols_) {
                rows_ = frame.rows;
                cols_ = frame.cols;
                (void)shadow_->resize(16 * cols_, 16 * rows_);
            }
        }
        // The tokens get a partition of their own when the frame asks for it, and in profile 0
        // regardless of the flag. Huffman bits are appended only with this second partition, so a
        // Huffman frame of another profile must set separated.
        const bool partition2 = frame.separated || profile_ == 0;
        Vp6BoolEncoder first;
        std::vector<uint8_t> frameBytes;
        // Bit 7 marks an inter frame, bits 1 to 6 hold the quantizer and bit 0 the separated flag.
        // Quantizer 20 without separation gives 0x28 on a key frame and 0xA8 on an inter frame.
        frameBytes.push_back(uint8_t((frame.key ? 0 : 0x80) | (frame.quantizer << 1) | (frame.separated ? 1 : 0)));
        // Version 6 with profile 0 gives 0x30; version 8 with profile 3 gives 0x46.
        if (frame.key) frameBytes.push_back(uint8_t(frame.version << 3 | frame.profile << 1));
        const size_t offsetAt = frameBytes.size();
        // Two placeholder bytes, since the length of the first partition is known only after it is
        // finished.
        if (partition2) frameBytes.insert(frameBytes.end(), 2, 0);

        Vp6DecoderState::Model& model = shadow_->model();
        if (frame.key) {
            first.encodeLiteral(uint32_t(frame.rows), 8);
            first.encodeLiteral(uint32_t(frame.cols), 8);
            first.encodeLiteral(uint32_t(frame.displayRows ? frame.displayRows : frame.rows), 8);
            first.encodeLiteral(uint32_t(frame.displayCols ? frame.displayCols : frame.cols), 8);
            first.encodeLiteral(uint32_t(frame.scaling), 2);
            if (frame.profile != 0) writeFilterInfo(first, frame);
        } else {
            first.encodeBool(frame.golden, 128);
            if (profile_ != 0) {
                first.encodeBool(frame.loopFilter != 0, 128);
                // Values 2 and 3 become the bit 0 or 1; a loopFilter of 0 has already been told by
                // the flag before.
                if (frame.loopFilter != 0) first.encodeBool(uint32_t(frame.loopFilter - 2), 128);
                if (version_ >= 8) {
                    first.encodeBool(frame.sendFilterInfo, 128);
                    if (frame.sendFilterInfo) writeFilterInfo(first, frame);
                }
            }
        }
        first.encodeBool(frame.huffman, 128);

        // Model updates, mirrored in the shadow model.
        if (frame.key) {
            // The reset comes before writeCoefficientModel, which then writes the key frame's
            // probabilities over the reset model.
            shadow_->resetModelForKeyFrame();
        } else {
            for (int32_t c = 0; c < 3; ++c) {
                // Only context 0 can take a preset; the other two contexts send a zero flag and
                // keep their statistics.
                const bool preset = c == 0 && frame.modePreset >= 0;
                first.encodeBool(preset, 174);
                if (preset) {
                    first.encodeLiteral(uint32_t(frame.modePreset), 4);
                    for (int32_t m = 0; m < 10; ++m) {
                        model.sameStat[c][m] = kVp6ModePresets[c][frame.modePreset][m][0];
                        model.otherStat[c][m] = kVp6ModePresets[c][frame.modePreset][m][1];
                    }
                }
                // No single statistics are updated, whether or not a preset was sent.
                first.encodeBool(0, 254);
            }
            // The mode probabilities derive from the statistics just changed, and writeMode reads
            // them, so this has to run before the first macroblock header.
            shadow_->computeModeProbabilities();
            // The update flags follow the table's layout: entries 0 and 1 of both components come
            // first, then the 15 remaining entries of each, which are 7 short-tree nodes and 8
            // long-form bits. All are zero, so the vector model never changes here.
            for (int32_t comp = 0; comp < 2; ++comp) {
                first.encodeBool(0, kVp6VectorUpdateProbs[comp][0]);
                first.encodeBool(0, kVp6VectorUpdateProbs[comp][1]);
            }
            for (int32_t comp = 0; comp < 2; ++comp) {
                for (int32_t node = 0; node < 15; ++node) first.encodeBool(0, kVp6VectorUpdateProbs[comp][2 + node]);
            }
        }
        writeCoefficientModel(first, frame);

        // Macroblocks.
        aboveNonZero_.assign(size_t(2 * cols_ + 2 * cols_), 0);
        Vp6BoolEncoder second;
        // Without a second partition the tokens share the first one's bool encoder, so each
        // macroblock's tokens directly follow its header.
        Vp6BoolEncoder& tokens = partition2 ? second : first;
        Vp6BitWriter huffmanBits;
        // The codes are built from the probabilities of this frame, so this follows
        // writeCoefficientModel.
        if (frame.huffman) prepareHuffman(frame);
        Vp6Mode previousMode = Vp6Mode::InterNoVector;
        for (int32_t r = 0; r < rows_; ++r) {
            // Left contexts start empty in each row, while the above contexts are cleared once per
            // frame and carry from row to row.
            leftNonZero_.fill(0);
            for (int32_t c = 0; c < cols_; ++c) {
                const Vp6TestMacroblock& mb = frame.macroblocks[size_t(r * cols_ + c)];
                if (!frame.key) {
                    // Shadow positions are shifted by three in both directions: macroblock (0, 0)
                    // is row 3, column 3 there.
                    writeMacroblockHeader(first, mb, r + 3, c + 3, previousMode);
                    // The previous mode carries over from the end of one row to the start of the
                    // next; only a new frame resets it to InterNoVector.
                    previousMode = mb.mode;
                }
                for (int32_t b = 0; b < 6; ++b) {
                    if (frame.huffman) {
                        writeBlockHuffman(huffmanBits, mb.blocks[size_t(b)], b);
                    } else {
                        writeBlockTokens(tokens, mb.blocks[size_t(b)], b, c);
                    }
                }
            }
        }
        std::vector<uint8_t> firstBytes = first.finish();
        frameBytes.insert(frameBytes.end(), firstBytes.begin(), firstBytes.end());
        if (partition2) {
            // The offset counts from the start of the frame, header included, and is stored high
            // byte first. Four header bytes and a first partition of 300 bytes give 304, stored as
            // 1 and 48. Sixteen bits have to hold it.
            const size_t offset = frameBytes.size();
            frameBytes[offsetAt] = uint8_t(offset >> 8);
            frameBytes[offsetAt + 1] = uint8_t(offset);
            std::vector<uint8_t> secondBytes = frame.huffman ? huffmanBits.finish() : second.finish();
            frameBytes.insert(frameBytes.end(), secondBytes.begin(), secondBytes.end());
        }
        return frameBytes;
    }

private:
    // Mode 2 is told by the first flag alone and brings its two parameters; modes 0 and 1 need a
    // second flag. The version is read from the frame and not from the writer's stored one, so an
    // inter frame that sends this information must carry its version too.
    static void writeFilterInfo(Vp6BoolEncoder& e, const Vp6TestFrame& frame) {
        e.encodeBool(frame.filterMode == 2, 128);
        if (frame.filterMode == 2) {
            e.encodeLiteral(uint32_t(frame.varianceThreshold), 5);
            e.encodeLiteral(uint32_t(frame.maxVectorExponent), 3);
        } else {
            e.encodeBool(frame.filterMode == 1, 128);
        }
        if (frame.version >= 8) e.encodeLiteral(uint32_t(frame.filterSelection), 4);
    }

    // Codes the update flags in the order DC, scan bands, runs, AC, and makes the same changes in
    // the shadow. A key frame gives every DC and AC probability a value; an inter frame changes
    // only what is updated.
    void writeCoefficientModel(Vp6BoolEncoder& e, const Vp6TestFrame& frame) {
        Vp6DecoderState::Model& model = shadow_->model();
        // The latest value of each node, 128 until one is sent. On a key frame, nodes without an
        // update take it, so an update spreads: dcUpdate 50 sets node 0 of luma DC to 100, and
        // through this array node 0 of chroma DC and of every AC set becomes 100 as well.
        uint8_t last[11];
        std::fill(std::begin(last), std::end(last), uint8_t(128));
        for (int32_t plane = 0; plane < 2; ++plane) {
            for (int32_t node = 0; node < 11; ++node) {
                const bool update = plane == 0 && node == 0 && frame.dcUpdate != 0;
                e.encodeBool(update, kVp6DcUpdateProbs[plane][node]);
                if (update) {
                    e.encodeLiteral(uint32_t(frame.dcUpdate), 7);
                    // Seven coded bits are doubled, so 1 to 127 stand for the probabilities 2 to
                    // 254.
                    last[node] = uint8_t(2 * frame.dcUpdate);
                    model.dcProb[plane][node] = last[node];
                } else if (frame.key) {
                    model.dcProb[plane][node] = last[node];
                }
            }
        }
        // Both groups of 14 run probabilities are copied in one go. No run update is ever coded,
        // so they stay at these defaults.
        if (frame.key) std::copy(&kVp6DefaultRunProbs[0][0], &kVp6DefaultRunProbs[0][0] + 28, &model.runProb[0][0]);
        e.encodeBool(frame.bandOfFirstAc >= 0, 128);
        if (frame.bandOfFirstAc >= 0) {
            // Once band updates are announced, every index from 1 to 63 has its flag, even though
            // only index 1 is changed.
            for (int32_t k = 1; k < 64; ++k) {
                e.encodeBool(k == 1, kVp6ScanUpdateProbs[k]);
                if (k == 1) e.encodeLiteral(uint32_t(frame.bandOfFirstAc), 4);
            }
            model.band[1] = uint8_t(frame.bandOfFirstAc);
            shadow_->rebuildScanOrder();
        }
        for (int32_t group = 0; group < 2; ++group) {
            for (int32_t node = 0; node < 14; ++node) e.encodeBool(0, kVp6RunUpdateProbs[group][node]);
        }
        // The flags are coded by token class first and plane second, whereas the model's acProb is
        // indexed by plane first.
        for (int32_t ct = 0; ct < 3; ++ct) {
            for (int32_t plane = 0; plane < 2; ++plane) {
                for (int32_t band = 0; band < 6; ++band) {
                    for (int32_t node = 0; node < 11; ++node) {
                        e.encodeBool(0, kVp6AcUpdateProbs[ct][plane][band][node]);
                        if (frame.key) model.acProb[plane][ct][band][node] = last[node];
                    }
                }
            }
        }
        // The context probabilities are derived from dcProb, so they are refreshed after its last
        // change and before any block is written.
        shadow_->deriveDcContextProbs();
    }

    // A repeated mode costs one flag. Any other mode walks a binary tree whose probabilities
    // depend on the context and the previous mode. Mode 6, for example, is coded as 1 at t[0], 1
    // at t[2], 0 at t[6] and 1 at t[7].
    void writeMode(Vp6BoolEncoder& e, Vp6Mode mode, Vp6Mode previous, int32_t context) {
        const Vp6DecoderState::Model& model = shadow_->model();
        const int32_t p = int32_t(previous);
        e.encodeBool(mode == previous, model.sameProb[context][p]);
        if (mode == previous) return;
        const uint8_t* t = model.modeTree[context][p];
        const int32_t m = int32_t(mode);
        if (m == 0 || m == 2 || m == 3 || m == 4) {
            e.encodeBool(0, t[0]);
            if (m == 0 || m == 2) {
                e.encodeBool(0, t[1]);
                e.encodeBool(m == 2, t[3]);
            } else {
                e.encodeBool(1, t[1]);
                e.encodeBool(m == 4, t[4]);
            }
            return;
        }
        e.encodeBool(1, t[0]);
        if (m == 1 || m == 7) {
            e.encodeBool(0, t[2]);
            e.encodeBool(m == 7, t[5]);
            return;
        }
        e.encodeBool(1, t[2]);
        if (m == 5 || m == 6) {
            e.encodeBool(0, t[6]);
            e.encodeBool(m == 6, t[7]);
        } else {
            e.encodeBool(1, t[6]);
            e.encodeBool(m == 9, t[8]);
        }
    }

    void writeVector(Vp6BoolEncoder& e, Vp6Vector delta) {
        const Vp6DecoderState::Model& model = shadow_->model();
        const int32_t components[2] = {delta.x, delta.y};
        for (int32_t c = 0; c < 2; ++c) {
            const int32_t a = std::abs(components[c]);
            // Magnitudes below 8 use a three-level tree, high bit first, where each node has its
            // own probability: 6 is coded as 1 at s[0], 1 at s[4] and 0 at s[6].
            if (a < 8) {
                e.encodeBool(0, model.vectorIsLong[c]);
                const uint8_t* s = model.vectorShort[c];
                e.encodeBool(a >= 4, s[0]);
                if (a < 4) {
                    e.encodeBool(a >= 2, s[1]);
                    e.encodeBool(a & 1, a >= 2 ? s[3] : s[2]);
                } else {
                    e.encodeBool(a >= 6, s[4]);
                    e.encodeBool(a & 1, a >= 6 ? s[6] : s[5]);
                }
            } else {
                e.encodeBool(1, model.vectorIsLong[c]);
                // The long form sends eight bits at most, so a magnitude must not exceed 255. Bit
                // 3 comes last because it can be implied.
                for (int32_t bit : {0, 1, 2, 7, 6, 5, 4}) e.encodeBool((a >> bit) & 1, model.vectorLong[c][bit]);
                // With bits 4 to 7 all zero, a long magnitude lies between 8 and 15 and bit 3 must
                // be set, so it is not sent. For 9 it is left out; for 20 it is sent as 0.
                if (a & 0xF0) e.encodeBool((a >> 3) & 1, model.vectorLong[c][3]);
            }
            // A zero component has no sign bit.
            if (a != 0) e.encodeBool(components[c] < 0, model.vectorSign[c]);
        }
    }

    static Vp6Vector plus(Vp6Vector a, Vp6Vector b) { return {int16_t(a.x + b.x), int16_t(a.y + b.y)}; }

    // Returns the vector that the mode yields and writes bits only for delta modes. Candidates of
    // the previous frame must already have been found by writeMacroblockHeader; those of the
    // golden frame are searched here, when a mode first needs them.
    Vp6Vector vectorFor(Vp6BoolEncoder& e, Vp6Mode mode, Vp6Vector delta, int32_t row, int32_t column) {
        const Vp6Reference reference = vp6ReferenceOf(mode);
        if (reference == kVp6Golden) (void)shadow_->findCandidates(row, column, kVp6Golden);
        const Vp6Vector candidate = vp6CandidateVector(mode, shadow_->candidates(reference));
        if (!vp6IsDeltaMode(mode)) return candidate;
        writeVector(e, delta);
        return plus(candidate, delta);
    }

    void writeMacroblockHeader(Vp6BoolEncoder& e, const Vp6TestMacroblock& mb, int32_t row, int32_t column,
                               Vp6Mode previous) {
        // The search supplies the mode context as well as the candidates that vectorFor uses, so
        // it precedes both.
        const int32_t context = shadow_->findCandidates(row, column, kVp6Previous);
        writeMode(e, mb.mode, previous, context);
        if (mb.mode != Vp6Mode::InterFourVectors) {
            // The vector is stored even for modes that code none, because later macroblocks search
            // it as a neighbour.
            shadow_->storeMacroblock(row, column, mb.mode, vectorFor(e, mb.mode, mb.delta, row, column));
            return;
        }
        // All four sub-modes are coded before the first vector, each as two plain bits, high bit
        // first: InterNearest is 1, 0.
        for (Vp6Mode sub : mb.subModes) {
            const int32_t t = sub == Vp6Mode::InterNoVector ? 0 : sub == Vp6Mode::InterDelta ? 1 : sub == Vp6Mode::InterNearest ? 2 : 3;
            e.encodeBit(uint32_t(t >> 1));
            e.encodeBit(uint32_t(t & 1));
        }
        Vp6Vector last;
        // Each block adds its difference to the macroblock's candidates, not to the vector of the
        // block before it. The vector of block 3 then stands for the whole macroblock.
        for (int32_t b = 0; b < 4; ++b) last = vectorFor(e, mb.subModes[size_t(b)], mb.subDeltas[size_t(b)], row, column);
        shadow_->storeMacroblock(row, column, mb.mode, last);
    }

    // Searches from the highest category down, so the first base not above the magnitude is the
    // right one. Returns -1 for magnitudes too small for a category.
    static int32_t categoryOf(int32_t magnitude) {
        for (int32_t c = 5; c >= 0; --c) {
            if (magnitude >= kVp6TokenCategories[c].base) return c;
        }
        return -1;
    }

    // Codes a magnitude of at least 1; the zero decision is the caller's. Nodes 2 to 4 come from
    // low and 5 to 10 from high, because DC takes the first from its neighbour context and the
    // others from the plane's own probabilities. AC passes the same array twice. A 3 is coded as 1
    // at low[2], 0 at low[3], 1 at low[4] and 0 at high[5].
    static void writeMagnitude(Vp6BoolEncoder& e, int32_t m, const uint8_t* low, const uint8_t* high) {
        e.encodeBool(m > 1, low[2]);
        if (m == 1) return;
        e.encodeBool(m > 4, low[3]);
        if (m <= 4) {
            e.encodeBool(m > 2, low[4]);
            if (m > 2) e.encodeBool(m == 4, high[5]);
            return;
        }
        const int32_t c = categoryOf(m);
        e.encodeBool(c >= 2, high[6]);
        if (c < 2) {
            e.encodeBool(uint32_t(c), high[7]);
        } else {
            e.encodeBool(c >= 4, high[8]);
            e.encodeBool(uint32_t(c & 1), c >= 4 ? high[10] : high[9]);
        }
        const Vp6TokenCategory& cat = kVp6TokenCategories[c];
        const int32_t extra = m - cat.base;
        // The distance from the category's base goes high bit first, each bit with its own
        // probability.
        for (int32_t i = 0; i < cat.extraBits; ++i) e.encodeBool((extra >> (cat.extraBits - 1 - i)) & 1, cat.probabilities[i]);
    }

    // Position 0 is left out, so 0 means that the block has no AC coefficients, whatever its DC
    // is.
    static int32_t lastNonZero(const Vp6TestBlock& block) {
        for (int32_t i = 63; i >= 1; --i) {
            if (block[size_t(i)] != 0) return i;
        }
        return 0;
    }

    // Runs of 1 to 8 use tree nodes; longer ones send run - 9 in six bits, low bit first. A run of
    // 7 is coded as 1 at r[0], 0 at r[4], 1 at r[5] and 0 at r[7]; a run of 12 ends with the bits
    // 1, 1, 0, 0, 0, 0. The longest possible run, 62, gives 53 and fits.
    static void writeRun(Vp6BoolEncoder& e, int32_t run, const uint8_t r[14]) {
        e.encodeBool(run > 4, r[0]);
        if (run <= 4) {
            e.encodeBool(run > 2, r[1]);
            e.encodeBool((run - 1) & 1, run > 2 ? r[3] : r[2]);
            return;
        }
        e.encodeBool(run > 8, r[4]);
        if (run <= 8) {
            e.encodeBool(run > 6, r[5]);
            e.encodeBool((run - 1) & 1, run > 6 ? r[7] : r[6]);
            return;
        }
        for (int32_t bit = 0; bit < 6; ++bit) e.encodeBool(((run - 9) >> bit) & 1, r[8 + bit]);
    }

    void writeBlockTokens(Vp6BoolEncoder& e, const Vp6TestBlock& block, int32_t b, int32_t column) {
        const Vp6DecoderState::Model& model = shadow_->model();
        const int32_t plane = b < 4 ? 0 : 1;
        // Two luma flags per macroblock column come first, then one flag per column for each
        // chroma plane. With three columns, block 5 of column 1 uses entry 6 + 3 + 1 = 10 of 12.
        uint8_t& above = aboveNonZero_[size_t(b < 4 ? 2 * column + (b & 1) : 2 * cols_ + (b - 4) * cols_ + column)];
        // Entries 0 and 1 are the two luma rows, 2 and 3 the chroma planes.
        uint8_t& left = leftNonZero_[size_t(b < 4 ? b >> 1 : b - 2)];
        const uint8_t* d = model.dcContextProb[plane][above + left];
        int32_t ct = 0;
        e.encodeBool(block[0] != 0, d[0]);
        // Both flags are references, so they may change only after their old sum, 0 to 2, has
        // picked the DC probabilities above.
        above = left = block[0] != 0;
        if (block[0] != 0) {
            const int32_t m = std::abs(block[0]);
            writeMagnitude(e, m, d, model.dcProb[plane]);
            e.encodeBit(block[0] < 0);
            ct = vp6TokenClass(m);
        }
        const int32_t last = lastNonZero(block);
        int32_t i = 1;
        while (i < 64) {
            const uint8_t* p = model.acProb[plane][ct][vp6CoefficientBand(i)];
            // Two zero flags end the block. A block whose last coefficient is at position 63
            // leaves the loop without them.
            if (i > last) {
                e.encodeBool(0, p[0]);
                e.encodeBool(0, p[1]);
                return;
            }
            if (block[size_t(i)] == 0) {
                int32_t run = 0;
                while (block[size_t(i + run)] == 0) ++run;
                e.encodeBool(0, p[0]);
                e.encodeBool(1, p[1]);
                // The run probabilities depend on where the run starts, not on where it ends.
                writeRun(e, run, model.runProb[i >= 6 ? 1 : 0]);
                i += run;
                // Class 0 records that the token before was a zero, which the check for the next
                // coefficient relies on.
                ct = 0;
                continue;
            }
            // After a zero run the next coefficient cannot be zero, so its flag is implied and
            // left out. At position 1 class 0 may come from a zero DC instead, and the flag is
            // needed.
            if (i == 1 || ct != 0) e.encodeBool(1, p[0]);
            const int32_t m = std::abs(block[size_t(i)]);
            writeMagnitude(e, m, p, p);
            e.encodeBit(block[size_t(i)] < 0);
            ct = vp6TokenClass(m);
            ++i;
        }
    }

    // Huffman coding: codes of every tree and the frame's blocks per plane for the block runs.
    struct Code {
        // Right-aligned, with the first branch from the root as the highest of the length bits,
        // the order in which the code is written.
        uint32_t bits = 0;
        int32_t length = 0;
    };
    using CodeTable = std::array<Code, Vp6HuffmanTree::kTokenSymbols>;

    // Walks the tree from the root and notes the path to each leaf. An odd entry is a leaf holding
    // its symbol in the upper bits; an even one is the index of the next pair. For a tree with
    // entries 2, 5, 3, 1, symbol 2 gets the code 1, symbol 1 gets 00 and symbol 0 gets 01. Symbols
    // outside the tree keep length 0.
    static CodeTable codesOf(const Vp6HuffmanTree& tree) {
        CodeTable table{};
        struct Item {
            int32_t index;
            Code code;
        };
        std::vector<Item> stack{{0, {}}};
        while (!stack.empty()) {
            const Item item = stack.back();
            stack.pop_back();
            for (uint32_t b = 0; b < 2; ++b) {
                const uint16_t entry = tree.entry(item.index + int32_t(b));
                const Code code{(item.code.bits << 1) | b, item.code.length + 1};
                if (entry & 1) {
                    table[entry >> 1] = code;
                } else {
                    stack.push_back({entry, code});
                }
            }
        }
        return table;
    }

    // Rebuilds every code table and restarts the block runs for one frame. The lists point into
    // the frame's macroblocks, so they are valid only while write() runs.
    void prepareHuffman(const Vp6TestFrame& frame) {
        const Vp6DecoderState::Model& model = shadow_->model();
        uint32_t f[Vp6HuffmanTree::kTokenSymbols];
        Vp6HuffmanTree tree;
        for (int32_t plane = 0; plane < 2; ++plane) {
            Vp6HuffmanTree::tokenFrequencies(model.dcProb[plane], f);
            tree.build(f, Vp6HuffmanTree::kTokenSymbols);
            dcCodes_[plane] = codesOf(tree);
            for (int32_t ct = 0; ct < 3; ++ct) {
                for (int32_t band = 0; band < 6; ++band) {
                    Vp6HuffmanTree::tokenFrequencies(model.acProb[plane][ct][band], f);
                    tree.build(f, Vp6HuffmanTree::kTokenSymbols);
                    acCodes_[ct][plane][band] = codesOf(tree);
                }
            }
        }
        for (int32_t group = 0; group < 2; ++group) {
            Vp6HuffmanTree::runFrequencies(model.runProb[group], f);
            tree.build(f, Vp6HuffmanTree::kRunSymbols);
            runCodes_[group] = codesOf(tree);
        }
        for (auto& list : planeBlocks_) list.clear();
        for (const Vp6TestMacroblock& mb : frame.macroblocks) {
            // Listed in the order in which write() codes the blocks, since the runs count blocks
            // of one plane across macroblocks.
            for (int32_t b = 0; b < 6; ++b) planeBlocks_[b < 4 ? 0 : 1].push_back(&mb.blocks[size_t(b)]);
        }
        planeAt_ = {0, 0};
        dcZeroRun_ = {0, 0};
        eobRun_ = {0, 0};
    }

    static void writeCode(Vp6BitWriter& w, const Code& code) { w.write(code.bits, code.length); }

    // Four ranges with growing codes: 1 to 2, 3 to 6, 7 to 10, and 11 to 74 with six bits. A
    // length of 20 is written as 3, then 1, then 9. The limit of 74 is the current block plus the
    // 73 that followingBlocks counts at most.
    static void writeBlockRun(Vp6BitWriter& w, int32_t length) {
        if (length <= 2) {
            w.write(uint32_t(length - 1), 2);
        } else if (length <= 6) {
            w.write(2, 2);
            w.write(uint32_t(length - 3), 2);
        } else if (length <= 10) {
            w.write(3, 2);
            w.write(0, 1);
            w.write(uint32_t(length - 7), 2);
        } else {
            w.write(3, 2);
            w.write(1, 1);
            w.write(uint32_t(length - 11), 6);
        }
    }

    // How many of the plane's blocks after the current one satisfy the test, up to 73.
    template <typename Test>
    int32_t followingBlocks(int32_t plane, Test test) const {
        const auto& list = planeBlocks_[size_t(plane)];
        int32_t count = 0;
        // Starts one past the current block, which holds only because planeAt_ moves on at the
        // very end of writeBlockHuffman.
        for (size_t k = size_t(planeAt_[size_t(plane)]) + 1; k < list.size() && count < 73 && test(*list[k]); ++k) ++count;
        return count;
    }

    // Takes a nonzero value. Extra bits and sign follow the code as plain bits without
    // probabilities, so -3 is the code of symbol 3 and then a 1.
    void writeValue(Vp6BitWriter& w, const Code& code, int32_t value) {
        writeCode(w, code);
        const int32_t m = std::abs(value);
        if (m > 4) {
            const Vp6TokenCategory& cat = kVp6TokenCategories[categoryOf(m)];
            w.write(uint32_t(m - cat.base), cat.extraBits);
        }
        w.write(value < 0, 1);
    }

    // Magnitudes 0 to 4 are their own symbols and the six categories follow as 5 to 10, just below
    // the end-of-block symbol 11.
    static int32_t symbolOf(int32_t magnitude) { return magnitude <= 4 ? magnitude : 5 + categoryOf(magnitude); }

    void writeBlockHuffman(Vp6BitWriter& w, const Vp6TestBlock& block, int32_t b) {
        const int32_t plane = b < 4 ? 0 : 1;
        int32_t ct = 0;
        // An earlier block's run has already told that this DC is zero, so nothing is written and
        // the token class stays 0.
        if (dcZeroRun_[size_t(plane)] > 0) {
            --dcZeroRun_[size_t(plane)];
        } else if (block[0] == 0) {
            writeCode(w, dcCodes_[plane][0]);
            const int32_t more = followingBlocks(plane, [](const Vp6TestBlock& next) { return next[0] == 0; });
            // The coded length includes this block, while the counter holds only the blocks still
            // to be skipped. Luma DCs of 0, 0, 0, 5 give a length of 3 here and a counter of 2.
            writeBlockRun(w, more + 1);
            dcZeroRun_[size_t(plane)] = more;
        } else {
            writeValue(w, dcCodes_[plane][size_t(symbolOf(std::abs(block[0])))], block[0]);
            ct = vp6TokenClass(std::abs(block[0]));
        }
        const int32_t last = lastNonZero(block);
        // The block is covered by a run of blocks without AC coefficients; its DC has still been
        // handled above.
        if (eobRun_[size_t(plane)] > 0) {
            --eobRun_[size_t(plane)];
        } else {
            int32_t i = 1;
            while (i < 64) {
                const CodeTable& codes = acCodes_[ct][plane][vp6HuffmanBand(i)];
                if (i > last) {
                    writeCode(w, codes[Vp6HuffmanTree::kEobSymbol]);
                    // Only an end at position 1, a block without AC coefficients, is followed by a
                    // block run. An end further on stands alone.
                    if (i == 1) {
                        const int32_t more = followingBlocks(plane, [](const Vp6TestBlock& next) { return lastNonZero(next) == 0; });
                        writeBlockRun(w, more + 1);
                        eobRun_[size_t(plane)] = more;
                    }
                    break;
                }
                if (block[size_t(i)] == 0) {
                    int32_t run = 0;
                    while (block[size_t(i + run)] == 0) ++run;
                    writeCode(w, codes[0]);
                    const CodeTable& runs = runCodes_[i >= 6 ? 1 : 0];
                    // Symbols 0 to 7 are runs of 1 to 8. Symbol 8 is an escape followed by run - 9
                    // in six bits, so a run of 12 sends a 3.
                    if (run <= 8) {
                        writeCode(w, runs[size_t(run - 1)]);
                    } else {
                        writeCode(w, runs[8]);
                        w.write(uint32_t(run - 9), 6);
                    }
                    i += run;
                    ct = 0;
                    continue;
                }
                const int32_t m = std::abs(block[size_t(i)]);
                writeValue(w, codes[size_t(symbolOf(m))], block[size_t(i)]);
                ct = vp6TokenClass(m);
                ++i;
            }
        }
        ++planeAt_[size_t(plane)];
    }

    // Lives as long as the writer, since inter frames build on the model and vectors left by the
    // frames before.
    std::unique_ptr<Vp6DecoderState> shadow_;
    int32_t version_ = 0;
    int32_t profile_ = 0;
    int32_t rows_ = 0;
    int32_t cols_ = 0;
    std::vector<uint8_t> aboveNonZero_;
    std::array<uint8_t, 4> leftNonZero_{};
    CodeTable dcCodes_[2];
    CodeTable acCodes_[3][2][6];
    CodeTable runCodes_[2];
    std::array<std::vector<const Vp6TestBlock*>, 2> planeBlocks_;
    // Per plane, the index in planeBlocks_ of the block being written.
    std::array<int32_t, 2> planeAt_{};
    std::array<int32_t, 2> dcZeroRun_{};
    std::array<int32_t, 2> eobRun_{};
};

// Random token content: most positions zero, a few small values and now and then a large one.
class Vp6ContentMaker {
public:
    explicit Vp6ContentMaker(uint32_t seed) : random_(seed) {}

    // The DC is nonzero in 70 percent of blocks. For other positions the chance falls with the
    // index: density 32 gives 31 percent at position 1, 16 at 32 and 0 at 63. largest must be at
    // least 5, the lower bound of its distribution.
    Vp6TestBlock block(int32_t density, int32_t largest) {
        Vp6TestBlock block{};
        std::uniform_int_distribution<int32_t> percent(0, 99);
        std::uniform_int_distribution<int32_t> small(1, 4);
        std::uniform_int_distribution<int32_t> large(5, largest);
        for (int32_t i = 0; i < 64; ++i) {
            const int32_t chance = i == 0 ? 70 : density * (64 - i) / 64;
            if (percent(random_) >= chance) continue;
            // Four in five nonzero values are 1 to 4; the others reach into the token categories.
            const int32_t magnitude = percent(random_) < 80 ? small(random_) : large(random_);
            block[size_t(i)] = int16_t(percent(random_) < 50 ? -magnitude : magnitude);
        }
        return block;
    }

    // Sets only the mode and the blocks; a caller that wants coded vector differences or sub-modes
    // fills them in afterwards.
    Vp6TestMacroblock macroblock(Vp6Mode mode, int32_t density, int32_t largest) {
        Vp6TestMacroblock mb;
        mb.mode = mode;
        for (Vp6TestBlock& b : mb.blocks) b = block(density, largest);
        return mb;
    }

    // Both bounds are included. It draws from the same generator as the blocks, so an added call
    // changes all content made after it for that seed.
    int32_t pick(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }

private:
    std::mt19937 random_;
};

}  // namespace lumio::media::testing
