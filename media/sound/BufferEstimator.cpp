#include "media/sound/BufferEstimator.h"

#include <algorithm>
#include <limits>

namespace lumio::media {

namespace {

constexpr double kEmptySlotFirst = std::numeric_limits<double>::infinity();
// Spreads beyond this are taken for a clock that jumped: the slot starts over.
constexpr double kLargestLagSpread = 2147483647.0;
// Weights of the fifteen slots, the earliest first, and their sum.
constexpr std::array<double, 15> kEstimatorSlotWeights = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987};
constexpr double kEstimatorWeightSum = 2582;

}  // namespace

void BufferEstimator::empty(Slot& slot) { slot = Slot{kEmptySlotFirst, 0, 0}; }

void BufferEstimator::addSample(int32_t nowMs, int32_t timestampMs, int32_t durationMs) {
    // Lateness kept positive whatever the clocks' origins.
    const double lag = double(nowMs) - double(timestampMs) + 4294967295.0;
    Slot& slot = slots_[static_cast<size_t>(index_)];
    if (slot.first == kEmptySlotFirst) {
        slot.first = lag;
        slot.latest = lag;
    } else {
        slot.latest = std::max(lag, slot.latest);
        if (slot.latest - slot.first + slot.carried > kLargestLagSpread) {
            mediaMs_ = 0;
            empty(slot);
        }
    }
    // Ten seconds of media fill a slot; the next one starts empty.
    mediaMs_ += durationMs;
    if (mediaMs_ > kSlotMs) {
        index_ = (index_ + 1) % kSlotCount;
        mediaMs_ = 0;
        empty(slots_[static_cast<size_t>(index_)]);
    }
}

void BufferEstimator::closeSegment() {
    Slot& slot = slots_[static_cast<size_t>(index_)];
    if (slot.first != kEmptySlotFirst) slot.carried += slot.latest - slot.first;
    slot.latest = 0;
    slot.first = kEmptySlotFirst;
}

void BufferEstimator::restartSlot() {
    mediaMs_ = 0;
    empty(slots_[static_cast<size_t>(index_)]);
}

uint32_t BufferEstimator::estimate() const {
    double sum = 0;
    for (int32_t i = 1; i < kSlotCount; ++i) {
        const Slot& slot = slots_[static_cast<size_t>((index_ + i) % kSlotCount)];
        // A slot whose last segment was closed still counts the spread it carries.
        const double spread = slot.first == kEmptySlotFirst ? slot.carried : slot.latest - slot.first + slot.carried;
        sum += kEstimatorSlotWeights[static_cast<size_t>(i - 1)] * std::max(spread, double(kMinimumMs));
    }
    return static_cast<uint32_t>(std::clamp(sum / kEstimatorWeightSum, double(kMinimumMs), double(kMaximumMs)));
}

void BufferEstimator::reset() {
    index_ = 0;
    mediaMs_ = 0;
    for (Slot& slot : slots_) empty(slot);
}

}  // namespace lumio::media
