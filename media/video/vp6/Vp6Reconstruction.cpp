// Reconstruction of a macroblock: the transform of each block, then each block's residual added to
// its prediction in the current picture.
#include <algorithm>

#include "media/video/vp6/Vp6DecoderState.h"
#include "media/video/vp6/Vp6InverseTransform.h"

namespace lumio {

namespace {

// The sum as a 16-bit value, limited to a sample.
inline uint8_t reconstructSample(int32_t residual, int32_t prediction) {
    // The narrowing comes before the clamp and can change the outcome: 32700 + 200 = 32900 wraps
    // to -32636 and gives 0, not 255.
    return uint8_t(std::clamp<int32_t>(int16_t(residual + prediction), 0, 255));
}

}  // namespace

// The mode, plane, offset, stride and selector of each block record must be set before this runs,
// since they decide where and how each block is written.
void Vp6DecoderState::reconstructMacroblock() {
    // A luma-only decoder drops the chroma tokens it had to read.
    const int32_t count = lumaOnly_ || current_->u == nullptr ? 4 : 6;
    // These blocks skip the transform below, so their coefficients are cleared here and do not
    // linger in blocks_. With six blocks the loop does nothing.
    for (int32_t b = count; b < 6; ++b) std::fill(std::begin(blocks_[size_t(b)].coefficients), std::end(blocks_[size_t(b)].coefficients), int16_t(0));
    for (int32_t b = 0; b < count; ++b) {
        Vp6BlockRecord& block = blocks_[size_t(b)];
        const int16_t* factors = b < 4 ? dequantizer_.luma : dequantizer_.chroma;
        vp6InverseTransform(block.coefficients, factors, block.output, block.selector);
    }
    for (int32_t b = 0; b < count; ++b) {
        Vp6BlockRecord& block = blocks_[size_t(b)];
        // One offset and stride serve both the current picture and the references, so their planes
        // must share the same layout.
        auto planeOf = [&](const Vp6FrameBuffer& picture) -> uint8_t* {
            return block.plane == 0 ? picture.y : block.plane == 1 ? picture.u : picture.v;
        };
        uint8_t* target = planeOf(*current_) + block.offset;
        const ptrdiff_t stride = block.stride;
        const int16_t* t = block.output;
        switch (block.mode) {
            case Vp6Mode::Intra:
                for (int32_t y = 0; y < 8; ++y) {
                    // Intra blocks have a flat prediction of mid-grey: a residual of 0 gives 128,
                    // and -128 gives 0.
                    for (int32_t x = 0; x < 8; ++x) target[y * stride + x] = reconstructSample(t[8 * y + x], 128);
                }
                break;
            case Vp6Mode::InterNoVector:
            case Vp6Mode::GoldenNoVector: {
                // With no vector the prediction is the block at the same place in the reference,
                // so it is read directly without filling block.prediction.
                const uint8_t* source = planeOf(referenceOf(block.mode)) + block.offset;
                for (int32_t y = 0; y < 8; ++y) {
                    for (int32_t x = 0; x < 8; ++x) {
                        target[y * stride + x] = reconstructSample(t[8 * y + x], source[y * stride + x]);
                    }
                }
                break;
            }
            default:
                // The remaining modes need block.prediction filled first; it is packed with a row
                // stride of 8, unlike the target.
                predictBlock(block);
                for (int32_t y = 0; y < 8; ++y) {
                    for (int32_t x = 0; x < 8; ++x) {
                        target[y * stride + x] = reconstructSample(t[8 * y + x], block.prediction[8 * y + x]);
                    }
                }
                break;
        }
    }
}

}  // namespace lumio
