#pragma once

#include <cstddef>

namespace pelgc {

// The pages the heap handed out at its busiest over its last few sweeps: what the decommit pass
// after a sweep keeps committed, so that a steady load finds its freed runs again instead of
// giving them back and faulting them in anew. The window is a ring of per-sweep peaks; a sweep with
// a smaller peak pushes out an old one, so the demand drops only once the heap has stayed smaller for
// the window's whole length.
class SweepDemandWindow {
public:
    static constexpr int kLongestWindow = 32;

    // sweeps: the window's length, 1 to kLongestWindow (clamped).
    explicit SweepDemandWindow(int sweeps);

    // Pages handed out now (under the heap lock, after every allocation).
    void noteHandedOut(size_t pages) {
        if (pages > peakSinceSweep_) peakSinceSweep_ = pages;
    }
    // A sweep ended with handedOut pages in use: records the peak since the last sweep and answers the
    // largest peak of the window.
    size_t endSweep(size_t handedOut);

private:
    size_t peaks_[kLongestWindow] = {};
    int length_;
    int next_ = 0;
    size_t peakSinceSweep_ = 0;
};

}  // namespace pelgc
