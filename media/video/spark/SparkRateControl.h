#pragma once

#include <cstdint>

namespace lumio {

// Steers the encoder's quantiser. In quality mode (no bit budget) every macroblock of a frame uses the
// quality's quantiser. In budget mode each frame gets a share of the accumulated budget, the quantiser
// aimed at is worked out again after every macroblock row from the bits spent so far, macroblocks step
// towards it by at most 2, and the next frames start from the frame's average quantiser.
class SparkRateControl {
public:
    // The quantiser of a quality 0..100: 31 for 0, 1 for 100 (and above).
    [[nodiscard]] static int32_t quantiserForQuality(int32_t quality);

    // The quantiser never exceeds the floor quality's while the floor is on; turning it on lowers the
    // current quantiser to it.
    void setQualityFloor(bool on, int32_t quality);

    // Whether the frame is to be dropped: only with the quality floor on, in budget mode, when the
    // balance fell below minus half a frame's bits; a drop gives one frame's bits back.
    [[nodiscard]] bool dropFrame(int32_t bytesPerFrame);

    // Starts a frame of macroblockCount macroblocks with a budget of bytesPerFrame bytes (0: quality
    // mode with the quality); answers the frame's first quantiser.
    int32_t beginFrame(bool predicted, int32_t bytesPerFrame, int32_t quality, int32_t macroblockCount,
                       bool keyQuantiserOwn);
    // Before a macroblock that may change the quantiser: the change (-2..2) towards the row's aim,
    // already applied; 0 when there is none.
    int32_t changeBeforeMacroblock();
    // A skipped macroblock sends no change: it is taken back.
    void takeBackChange(int32_t change) { quant_ -= change; }
    // After every macroblock.
    void countMacroblock() {
        ++codedCount_;
        quantSum_ += quant_;
    }
    // After every macroblock row, with the bits written so far in the frame.
    void endRow(uint32_t bits);
    // After the frame, with all its bits.
    void endFrame(uint32_t bits);

    [[nodiscard]] int32_t quantiser() const { return quant_; }
    [[nodiscard]] int32_t maxQuantiser() const { return maxQuant_; }
    [[nodiscard]] int64_t balance() const { return balance_; }
    [[nodiscard]] int64_t frameTarget() const { return frameTarget_; }

private:
    [[nodiscard]] bool budgetMode() const { return target_ > 0; }

    // Bits: + target - spent per frame; 64-bit, so that a long run of small frames cannot overflow it.
    int64_t balance_ = 0;
    bool isPredicted_ = false;
    bool previousPredicted_ = true;
    int32_t quant_ = 0;
    bool firstKey_ = true;
    int32_t target_ = 0;
    int64_t frameTarget_ = 0;
    // The first budgeted frames start at 5 whatever came before (a first budgeted predicted frame
    // would start at the lowest quantiser otherwise).
    int32_t keyQuant_ = 5;
    int32_t predictedQuant_ = 5;
    int32_t rowQuant_ = 0;
    int32_t codedCount_ = 0;
    int32_t quantSum_ = 0;
    int32_t macroblockCount_ = 0;
    int32_t maxQuant_ = 31;
    bool floorOn_ = false;
};

}  // namespace lumio
