#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/video/vp6/Vp6BitReader.h"
#include "media/video/vp6/Vp6BoolDecoder.h"
#include "media/video/vp6/Vp6FrameBuffer.h"
#include "media/video/vp6/Vp6HuffmanTree.h"

namespace lumio {

// Macroblock modes of an inter frame; a key frame has only intra macroblocks.
enum class Vp6Mode : uint8_t {
    InterNoVector = 0,
    Intra = 1,
    InterDelta = 2,
    InterNearest = 3,
    InterNear = 4,
    GoldenNoVector = 5,
    GoldenDelta = 6,
    InterFourVectors = 7,
    GoldenNearest = 8,
    GoldenNear = 9,
};

// Reference frames: what a mode predicts from.
enum Vp6Reference : uint16_t { kVp6Intra = 0, kVp6Previous = 1, kVp6Golden = 2, kVp6NoReference = 4 };

[[nodiscard]] Vp6Reference vp6ReferenceOf(Vp6Mode mode);

struct Vp6Vector {
    int16_t x = 0;
    int16_t y = 0;
    friend bool operator==(Vp6Vector, Vp6Vector) = default;
};

// The prediction context of one 8-sample column or row position.
struct Vp6BlockContext {
    uint8_t nonZero = 0;            // the block's DC token was not zero
    uint16_t refFrame = kVp6NoReference;
    int16_t dc = 0;                 // the block's decoded DC value
};

// Dequantisation factors by zigzag index (entry 0 DC, the rest AC), per plane.
class Vp6Dequantizer {
public:
    // Rebuilds the tables when q differs from the quantiser they were built for.
    void setQuantizer(int32_t q);

    int32_t quantizer = 0;
    int32_t builtFor = -1;
    int16_t luma[64] = {};
    int16_t chroma[64] = {};
};

// The work record of one of the six blocks of a macroblock (0-3 luma in raster order, 4 U, 5 V).
struct Vp6BlockRecord {
    alignas(16) int16_t coefficients[64] = {};  // zigzag order, not dequantised
    alignas(16) int16_t output[64] = {};        // transform output, raster order
    alignas(16) uint8_t prediction[64] = {};
    alignas(16) uint8_t fetch[12 * 16] = {};    // the edge-filtered reference area, row stride 16
    int32_t plane = 0;                          // 0 luma, 1 U, 2 V
    int32_t vectorShift = 2;
    int32_t vectorMask = 3;
    int32_t stride = 0;
    ptrdiff_t offset = 0;                       // of the block from the plane's first sample
    int32_t pixelX = 0;                         // position of the block in its plane
    int32_t pixelY = 0;
    Vp6Mode mode = Vp6Mode::Intra;
    Vp6Vector vector;
    int32_t selector = 0;
};

// The nearest and near vectors of one reference frame around a macroblock.
struct Vp6CandidateSet {
    Vp6Vector nearest;
    Vp6Vector near;
    int32_t nearestIndex = 12;
};

// Whether the mode codes its vector as a difference from a predictor.
[[nodiscard]] bool vp6IsDeltaMode(Vp6Mode mode);
// The vector a mode takes from the neighbour candidates of its reference; for the delta modes, the
// predictor the coded difference is added to.
[[nodiscard]] Vp6Vector vp6CandidateVector(Vp6Mode mode, const Vp6CandidateSet& set);

// The whole decoder: header fields, probability model, contexts, pictures and the steps that decode
// one compressed frame.
class Vp6DecoderState {
public:
    [[nodiscard]] static std::unique_ptr<Vp6DecoderState> create();
    Vp6DecoderState();
    ~Vp6DecoderState();
    Vp6DecoderState(const Vp6DecoderState&) = delete;
    Vp6DecoderState& operator=(const Vp6DecoderState&) = delete;

    // Decodes one frame: 0 when it was accepted (even when its macroblock loop stopped early at a
    // vector out of limits), -1 when its header was rejected (nothing but the parsed header fields
    // changes then).
    [[nodiscard]] int32_t decodeFrame(const uint8_t* data, uint32_t length);
    // Parses the header of the frame given to the bit reader; resizes on a key frame of a new size.
    [[nodiscard]] bool parseHeader(const uint8_t* data, uint32_t length);
    // Allocates pictures and arrays for the coded size; the old pictures wait in the retired slots.
    [[nodiscard]] bool resize(int32_t newWidth, int32_t newHeight);
    void freeRetiredPictures();

    // The last decoded picture (null before the first frame).
    [[nodiscard]] const Vp6FrameBuffer* outputPicture() const { return output_; }
    // An alpha decoder keeps luma only, from its next resize and its next frame on.
    void setLumaOnly() { lumaOnly_ = true; }

    // Header fields, kept from frame to frame.
    struct Header {
        bool isInterFrame = false;
        int32_t quantizer = 0;
        bool separatedCoefficients = false;
        int32_t version = 0;
        int32_t profile = 0;
        int32_t macroblockRows = 0;
        int32_t macroblockCols = 0;
        uint32_t partition2Offset = 0;
        bool goldenRefresh = false;
        int32_t loopFilter = 0;
        int32_t filterMode = 0;
        int32_t varianceThreshold = 0;
        int32_t maxVectorExponent = 0;
        int32_t filterSelection = 0;
        bool useHuffman = false;
        [[nodiscard]] bool hasPartition2() const { return separatedCoefficients || profile == 0; }
    };
    [[nodiscard]] const Header& header() const { return header_; }
    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }

    // Model steps, exposed for tests of the model on its own.
    void resetModelForKeyFrame();
    void readModeModel();
    void readVectorModel();
    void readCoefficientModel(bool isKeyFrame);
    void rebuildScanOrder();
    void computeModeProbabilities();
    void deriveDcContextProbs();
    void buildHuffmanTrees();

    // Macroblock steps.
    [[nodiscard]] int32_t findCandidates(int32_t row, int32_t column, Vp6Reference reference);
    [[nodiscard]] Vp6Mode decodeMode(Vp6Mode previous, int32_t context);
    [[nodiscard]] Vp6Vector decodeVector(Vp6Vector predictor);
    [[nodiscard]] bool decodeMacroblockHeader(int32_t row, int32_t column);
    void decodeCoefficients();
    void decodeCoefficientsHuffman();
    void predictDc(Vp6Mode mode);
    void resetFrameContexts();
    void resetRowContexts();
    void predictBlock(Vp6BlockRecord& block);
    void reconstructMacroblock();

    // Probability model.
    struct Model {
        uint8_t sameStat[3][10] = {};
        uint8_t otherStat[3][10] = {};
        uint8_t sameProb[3][10] = {};
        uint8_t modeTree[3][10][9] = {};
        uint8_t vectorIsLong[2] = {};
        uint8_t vectorSign[2] = {};
        uint8_t vectorShort[2][7] = {};
        uint8_t vectorLong[2][8] = {};
        uint8_t dcProb[2][11] = {};
        uint8_t dcContextProb[2][3][5] = {};
        uint8_t acProb[2][3][6][11] = {};
        uint8_t runProb[2][14] = {};
        uint8_t band[64] = {};
        uint8_t scanOrder[64] = {};
        uint8_t transformSelector[64] = {};
    };
    [[nodiscard]] Model& model() { return model_; }
    [[nodiscard]] Vp6BoolDecoder& firstDecoder() { return boolDecoder_; }
    [[nodiscard]] const Vp6CandidateSet& candidates(Vp6Reference reference) const {
        return reference == kVp6Golden ? goldenCandidates_ : previousCandidates_;
    }
    // Places a mode and vector in the bordered macroblock arrays (interior rows and columns from 3).
    void storeMacroblock(int32_t row, int32_t column, Vp6Mode mode, Vp6Vector vector);
    // Points the six block records at the macroblock at bordered row and column (both from 3).
    void placeBlocks(int32_t row, int32_t column);

private:
    static constexpr int32_t kMargin = 3;

    void decodeMacroblocks();
    void rotatePictures();
    void parseFilterInfo(bool shiftThreshold);
    [[nodiscard]] bool vectorWithinLimits(int32_t px, int32_t py, Vp6Vector vector, int32_t size) const;
    [[nodiscard]] Vp6Vector vectorForMode(Vp6Mode mode, Vp6Reference reference);
    void bindBlocks();
    [[nodiscard]] Vp6BlockContext& aboveContext(int32_t block);
    [[nodiscard]] Vp6BlockContext& leftContext(int32_t block);
    [[nodiscard]] const Vp6FrameBuffer& referenceOf(Vp6Mode mode) const;
    void decodeBlockTokens(Vp6BoolDecoder& decoder, int32_t blockIndex);
    void decodeBlockHuffman(int32_t blockIndex);

    Vp6BitReader bitReader_;
    Vp6BoolDecoder boolDecoder_;
    Vp6BoolDecoder coefficientDecoder_;
    Vp6HuffmanReader huffmanReader_;
    bool tokensFromPartition2_ = false;

    Header header_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t mbRowsBordered_ = 0;
    int32_t mbColsBordered_ = 0;
    int32_t candidateOffsets_[12] = {};

    Model model_;
    Vp6HuffmanTree dcTrees_[2];
    Vp6HuffmanTree acTrees_[3][2][6];
    Vp6HuffmanTree runTrees_[2];
    int32_t dcZeroRun_[2] = {};
    int32_t eobRun_[2] = {};

    Vp6Dequantizer dequantizer_;

    std::vector<Vp6BlockContext> aboveLuma_;
    std::vector<Vp6BlockContext> aboveU_;
    std::vector<Vp6BlockContext> aboveV_;
    Vp6BlockContext left_[4];
    int16_t lastDc_[3][3] = {};
    Vp6Mode prevMode_ = Vp6Mode::InterNoVector;
    int32_t macroblockColumn_ = 0;  // interior column of the current macroblock, from 0

    std::array<Vp6BlockRecord, 6> blocks_;
    Vp6Mode mode_ = Vp6Mode::Intra;
    Vp6CandidateSet previousCandidates_;
    Vp6CandidateSet goldenCandidates_;

    std::vector<uint8_t> modes_;
    std::vector<Vp6Vector> vectors_;

    std::unique_ptr<Vp6FrameBuffer> current_;
    std::unique_ptr<Vp6FrameBuffer> previous_;
    std::unique_ptr<Vp6FrameBuffer> golden_;
    std::unique_ptr<Vp6FrameBuffer> retired_[3];
    const Vp6FrameBuffer* output_ = nullptr;

    bool lumaOnly_ = false;
};

}  // namespace lumio
