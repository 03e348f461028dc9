/*
 * Each sweep overwrites the oldest peak in the ring, and the largest remaining one is the answer.
 */
#include "platform/gc/SweepDemandWindow.h"

#include <algorithm>

namespace pelgc {

SweepDemandWindow::SweepDemandWindow(int sweeps) : length_(std::clamp(sweeps, 1, kLongestWindow)) {}

size_t SweepDemandWindow::endSweep(size_t handedOut) {
    peaks_[next_] = std::max(peakSinceSweep_, handedOut);
    next_ = (next_ + 1) % length_;
    // Pages still in use carry over, so the next peak starts from them, not from zero.
    peakSinceSweep_ = handedOut;
    return *std::max_element(peaks_, peaks_ + length_);
}

}  // namespace pelgc
