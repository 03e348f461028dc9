/*
 * Runs the decoding of a VP6 frame and owns the pictures and per-macroblock arrays it needs.
 * decodeFrame parses the header, selects the token source, decodes macroblocks in raster order
 * into current_ and then rotates the pictures, so the finished one is previous_ and the output. A
 * resize replaces all buffers but parks the old pictures in retired_, which keeps planes already
 * handed out readable until freeRetiredPictures or another resize. Macroblock arrays carry a
 * margin of three on each side, so bordered rows and columns start at 3 while pixel positions
 * start at 0.
 */
#include "media/video/vp6/Vp6DecoderState.h"

#include <new>

#include "media/video/vp6/Vp6Tables.h"

namespace lumio {

Vp6Reference vp6ReferenceOf(Vp6Mode mode) {
    switch (mode) {
        case Vp6Mode::Intra:
            return kVp6Intra;
        case Vp6Mode::GoldenNoVector:
        case Vp6Mode::GoldenDelta:
        case Vp6Mode::GoldenNearest:
        case Vp6Mode::GoldenNear:
            return kVp6Golden;
        // Every remaining inter mode, four-vector macroblocks included, predicts from the previous
        // picture.
        default:
            return kVp6Previous;
    }
}

void Vp6Dequantizer::setQuantizer(int32_t q) {
    quantizer = q;
    // Frames often repeat the quantiser, and the tables depend on nothing else. q is used directly
    // as an index, so it must lie within the factor tables.
    if (q == builtFor) return;
    builtFor = q;
    const int16_t ac = int16_t(4 * kVp6AcFactors[q]);
    const int16_t dc = int16_t(4 * kVp6DcFactors[q]);
    for (int32_t k = 1; k < 64; ++k) luma[k] = chroma[k] = ac;
    // The chroma DC factors are the luma ones.
    luma[0] = chroma[0] = dc;
}

Vp6DecoderState::Vp6DecoderState() = default;
Vp6DecoderState::~Vp6DecoderState() = default;

std::unique_ptr<Vp6DecoderState> Vp6DecoderState::create() {
    std::unique_ptr<Vp6DecoderState> state(new (std::nothrow) Vp6DecoderState);
    // Size 0x0 still allocates the picture objects and a 7x7 margin grid, as (0 - 1) / 16
    // truncates to 0.
    if (!state || !state->resize(0, 0)) return nullptr;
    return state;
}

void Vp6DecoderState::storeMacroblock(int32_t row, int32_t column, Vp6Mode mode, Vp6Vector vector) {
    const size_t at = size_t(row) * size_t(mbColsBordered_) + size_t(column);
    modes_[at] = uint8_t(mode);
    vectors_[at] = vector;
}

bool Vp6DecoderState::resize(int32_t newWidth, int32_t newHeight) {
    // Sizes of the new grid, with a margin of three macroblocks on every side.
    width_ = newWidth;
    height_ = newHeight;
    // Rounds up to whole macroblocks and adds both margins: a width of 640 gives 639 / 16 + 6 + 1
    // = 46 columns.
    mbRowsBordered_ = (newHeight - 1) / 16 + 2 * kMargin + 1;
    mbColsBordered_ = (newWidth - 1) / 16 + 2 * kMargin + 1;
    static constexpr int32_t kCandidatePositions[12][2] = {{-1, 0},  {0, -1}, {-1, -1}, {-1, 1},  {-2, 0},  {0, -2},
                                                           {-1, -2}, {-2, -1}, {-2, 1},  {-1, 2}, {-2, -2}, {-2, 2}};
    for (int32_t i = 0; i < 12; ++i) {
        // The pairs are row then column, flattened for the bordered grid: with 46 columns, {-2, 1}
        // becomes -91. The offsets depend on the grid width, so they are rebuilt at each resize.
        // They reach two macroblocks at most, which the margin of three covers.
        candidateOffsets_[i] = kCandidatePositions[i][1] + mbColsBordered_ * kCandidatePositions[i][0];
    }
    const size_t mbCount = size_t(mbRowsBordered_) * size_t(mbColsBordered_);
    const size_t blockCols = size_t(newWidth / 8);

    // The old pictures wait until the next output request: planes handed out stay readable. Pictures
    // retired by an earlier size change with no output request since are freed here.
    std::unique_ptr<Vp6FrameBuffer>* pictures[3] = {&current_, &previous_, &golden_};
    for (int32_t i = 0; i < 3; ++i) {
        if (!*pictures[i]) continue;
        // The assignment below frees whatever the slot still holds, so an output pointing there
        // has to be dropped first.
        if (retired_[i] && output_ == retired_[i].get()) output_ = nullptr;
        retired_[i] = std::move(*pictures[i]);
    }
    try {
        blocks_ = {};
        // The 8 spare entries cover the context margins: 640 samples give 88 luma entries, and the
        // last macroblock uses up to 6 + 78 + 1 = 85.
        aboveLuma_.assign(blockCols + 8, Vp6BlockContext{});
        aboveU_.assign(blockCols / 2 + 8, Vp6BlockContext{});
        aboveV_.assign(blockCols / 2 + 8, Vp6BlockContext{});
        modes_.assign(mbCount, uint8_t(Vp6Mode::Intra));
        vectors_.assign(mbCount, Vp6Vector{});
    } catch (const std::bad_alloc&) {
        aboveLuma_.clear();
        aboveU_.clear();
        aboveV_.clear();
        modes_.clear();
        vectors_.clear();
        // current_ was already moved to its retired slot, so decodeFrame refuses frames until a
        // resize succeeds.
        width_ = height_ = 0;
        return false;
    }
    for (std::unique_ptr<Vp6FrameBuffer>* picture : pictures) {
        picture->reset(new (std::nothrow) Vp6FrameBuffer);
        if (!*picture || (*picture)->allocate(newWidth, newHeight, Vp6FrameBuffer::kBorder, lumaOnly_) != 0) {
            // All three are dropped together, so the decoder never runs with only some of its
            // pictures.
            current_.reset();
            previous_.reset();
            golden_.reset();
            width_ = height_ = 0;
            return false;
        }
    }
    // Needs the new current_ for its strides, and has to follow the reset of blocks_ above, which
    // wiped the plane and stride fields.
    bindBlocks();
    return true;
}

void Vp6DecoderState::bindBlocks() {
    for (int32_t b = 0; b < 6; ++b) {
        Vp6BlockRecord& block = blocks_[size_t(b)];
        block.plane = b < 4 ? 0 : b - 3;
        const bool luma = b < 4;
        // The mask covers exactly the bits the shift drops. A component of 13 splits into 3 and 1
        // for luma, and into 1 and 5 for chroma.
        block.vectorShift = luma ? 2 : 3;
        block.vectorMask = luma ? 3 : 7;
        block.stride = luma ? current_->yStride : current_->chromaStride;
    }
}

void Vp6DecoderState::freeRetiredPictures() {
    for (std::unique_ptr<Vp6FrameBuffer>& picture : retired_) {
        // Cleared before the picture is freed, so outputPicture() returns null rather than a
        // dangling pointer.
        if (picture && output_ == picture.get()) output_ = nullptr;
        picture.reset();
    }
}

const Vp6FrameBuffer& Vp6DecoderState::referenceOf(Vp6Mode mode) const {
    // Any mode that is not golden gets the previous picture, Intra included, so the result only
    // means something for inter modes.
    return vp6ReferenceOf(mode) == kVp6Golden ? *golden_ : *previous_;
}

void Vp6DecoderState::placeBlocks(int32_t row, int32_t column) {
    const int32_t mbRow = row - kMargin;
    const int32_t mbColumn = column - kMargin;
    // aboveContext() indexes with this column, so blocks have to be placed before their tokens are
    // decoded.
    macroblockColumn_ = mbColumn;
    for (int32_t b = 0; b < 6; ++b) {
        Vp6BlockRecord& block = blocks_[size_t(b)];
        if (b < 4) {
            // Bordered row 4 and column 5 are macroblock row 1 and column 2: luma block 3 lands at
            // x 40, y 24, and both chroma blocks at x 16, y 8.
            block.pixelX = 16 * mbColumn + 8 * (b & 1);
            block.pixelY = 16 * mbRow + 8 * (b >> 1);
        } else {
            block.pixelX = 8 * mbColumn;
            block.pixelY = 8 * mbRow;
        }
        block.offset = ptrdiff_t{block.pixelY} * block.stride + block.pixelX;
    }
}

int32_t Vp6DecoderState::decodeFrame(const uint8_t* data, uint32_t length) {
    // The header first: a rejected frame changes nothing else.
    if (!parseHeader(data, length)) return -1;
    // Null after a resize that ran out of memory.
    if (!current_) return -1;

    // Where the coefficient tokens come from.
    const uint8_t* end = data + length;
    huffmanReader_.init(data, end);
    tokensFromPartition2_ = false;
    if (header_.hasPartition2()) {
        // An offset beyond the data is clamped to the end, so the reader starts empty instead of
        // outside the buffer.
        const uint8_t* partition = header_.partition2Offset <= length ? data + header_.partition2Offset : end;
        if (header_.useHuffman) {
            huffmanReader_.init(partition, end);
        } else {
            coefficientDecoder_.init(partition, end);
            tokensFromPartition2_ = true;
        }
    }

    decodeMacroblocks();
    rotatePictures();
    // Set after the rotation, when previous_ is the picture just decoded. A frame whose macroblock
    // loop stopped early is output as well.
    output_ = previous_.get();
    return 0;
}

void Vp6DecoderState::decodeMacroblocks() {
    // Model updates of the frame.
    if (header_.isInterFrame) {
        readModeModel();
        readVectorModel();
        // The mode carried from one macroblock to the next starts afresh in each inter frame.
        prevMode_ = Vp6Mode::InterNoVector;
    } else {
        resetModelForKeyFrame();
    }
    readCoefficientModel(!header_.isInterFrame);
    if (header_.useHuffman) {
        // Follows readCoefficientModel so that the trees match this frame's probabilities. The run
        // counters are cleared with them, so no run carries over from the previous frame.
        buildHuffmanTrees();
        dcZeroRun_[0] = dcZeroRun_[1] = 0;
        eobRun_[0] = eobRun_[1] = 0;
    }
    resetFrameContexts();

    const int32_t rows = height_ / 16;
    const int32_t columns = width_ / 16;
    for (int32_t mbRow = 0; mbRow < rows; ++mbRow) {
        // Only the left contexts restart with each row; the above contexts carry the results of
        // the row before.
        resetRowContexts();
        for (int32_t mbColumn = 0; mbColumn < columns; ++mbColumn) {
            const int32_t row = mbRow + kMargin;
            const int32_t column = mbColumn + kMargin;
            placeBlocks(row, column);
            mode_ = Vp6Mode::Intra;
            if (header_.isInterFrame) {
                // A vector out of limits ends the frame here; the rest keeps the target's old content.
                if (!decodeMacroblockHeader(row, column)) return;
            } else {
                // Key frames code no macroblock header, so the modes and vectors left by an
                // earlier inter frame are overwritten here.
                for (Vp6BlockRecord& block : blocks_) {
                    block.mode = Vp6Mode::Intra;
                    block.vector = {};
                }
            }
            if (header_.useHuffman) {
                decodeCoefficientsHuffman();
            } else {
                decodeCoefficients();
            }
            // Has to sit between the two steps: it needs the decoded DC difference and replaces it
            // with the full value before reconstruction.
            predictDc(mode_);
            reconstructMacroblock();
        }
    }
}

void Vp6DecoderState::rotatePictures() {
    // The picture just decoded becomes the previous one; the older one is the next target.
    std::swap(current_, previous_);
    previous_->extendBorders(lumaOnly_);
    // Golden gets a copy rather than a pointer, because the previous picture's buffer becomes a
    // decoding target again two frames later, while golden may have to last much longer.
    if (!header_.isInterFrame || header_.goldenRefresh) previous_->copyPicture(*golden_, lumaOnly_);
}

}  // namespace lumio
