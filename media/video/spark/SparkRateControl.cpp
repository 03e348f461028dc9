#include "media/video/spark/SparkRateControl.h"

#include <algorithm>
#include <climits>

#include "media/video/spark/SparkQuantTables.h"

namespace lumio {

namespace {

// The quantiser of the first budgeted key frame.
constexpr int32_t kSparkFirstKeyQuantiser = 5;
// How strongly an overshoot of the frame's share raises the quantiser aimed at.
constexpr float kSparkOvershootGain = 1.2f;

// Bits of a byte budget, kept within an int.
int32_t bitsOf(int32_t bytesPerFrame) { return std::clamp(bytesPerFrame, 0, INT_MAX / 8) * 8; }

// The quantiser q raised or lowered by the overshoot (bits spent less bits allowed) against the
// frame's target, rounded, within 1..31.
int32_t steeredQuantiser(float q, float overshoot, float target) {
    const float steered = q * (overshoot * kSparkOvershootGain / target + 1.0f) + 0.5f;
    return static_cast<int32_t>(std::clamp(steered, float(kSparkMinQuantiser), float(kSparkMaxQuantiser)));
}

}  // namespace

int32_t SparkRateControl::quantiserForQuality(int32_t quality) {
    // Qualities outside 0..100 give what their end of the range gives.
    const int32_t scaled = 3050 - 30 * std::clamp(quality, 0, 100);
    return scaled / 100 + 1;
}

void SparkRateControl::setQualityFloor(bool on, int32_t quality) {
    floorOn_ = on;
    maxQuant_ = on ? quantiserForQuality(quality) : kSparkMaxQuantiser;
    quant_ = std::min(quant_, maxQuant_);
}

bool SparkRateControl::dropFrame(int32_t bytesPerFrame) {
    const int32_t target = bitsOf(bytesPerFrame);
    if (!floorOn_ || target <= 0 || balance_ >= -(target / 2)) return false;
    balance_ += target;
    return true;
}

int32_t SparkRateControl::beginFrame(bool predicted, int32_t bytesPerFrame, int32_t quality, int32_t macroblockCount,
                                     bool keyQuantiserOwn) {
    target_ = bitsOf(bytesPerFrame);
    macroblockCount_ = macroblockCount;
    isPredicted_ = predicted;
    codedCount_ = 0;
    quantSum_ = 0;
    if (!budgetMode()) {
        quant_ = std::min(quantiserForQuality(quality), maxQuant_);
        rowQuant_ = quant_;
        return quant_;
    }
    if (predicted) {
        // A frame after a large overshoot gets half a frame's bits; otherwise its share and the balance.
        frameTarget_ = balance_ < -(target_ / 2) ? target_ / 2 : target_ + balance_;
        quant_ = predictedQuant_;
    } else {
        if (firstKey_) {
            keyQuant_ = predictedQuant_ = kSparkFirstKeyQuantiser;
            firstKey_ = false;
        }
        quant_ = keyQuantiserOwn ? keyQuant_ : predictedQuant_;
        frameTarget_ = target_;
    }
    quant_ = std::clamp(quant_, kSparkMinQuantiser, maxQuant_);
    rowQuant_ = quant_;
    return quant_;
}

int32_t SparkRateControl::changeBeforeMacroblock() {
    if (rowQuant_ == quant_) return 0;
    const int32_t change = std::clamp(rowQuant_ - quant_, -2, 2);
    quant_ += change;
    return change;
}

void SparkRateControl::endRow(uint32_t bits) {
    if (!budgetMode() || codedCount_ == 0) return;
    // Key frames keep one quantiser.
    if (!isPredicted_) {
        rowQuant_ = quant_;
        return;
    }
    // Aim at the average so far, raised or lowered by how far the bits run ahead of the rows' share.
    const float average = static_cast<float>(quantSum_) / static_cast<float>(codedCount_);
    const float share =
        static_cast<float>(codedCount_) / static_cast<float>(macroblockCount_) * static_cast<float>(frameTarget_);
    rowQuant_ = std::min(steeredQuantiser(average, static_cast<float>(bits) - share, static_cast<float>(frameTarget_)),
                         maxQuant_);
}

void SparkRateControl::endFrame(uint32_t bits) {
    if (!budgetMode() || macroblockCount_ == 0) return;
    balance_ += target_ - int64_t{bits};
    const float average = static_cast<float>(quantSum_) / static_cast<float>(macroblockCount_);
    keyQuant_ = predictedQuant_ = static_cast<int32_t>(average + 0.5f);
    if (isPredicted_) {
        // Key frames come out large: the next one starts finer.
        keyQuant_ = std::max(static_cast<int32_t>(static_cast<float>(predictedQuant_) * 0.5f + 0.5f), 1);
    } else if (!previousPredicted_) {
        const float target = static_cast<float>(frameTarget_);
        keyQuant_ = steeredQuantiser(average, static_cast<float>(bits) - target, target);
    }
    previousPredicted_ = isPredicted_;
}

}  // namespace lumio
