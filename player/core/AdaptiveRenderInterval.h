#pragma once

#include <cstdint>

namespace lumio {

class RunningAverage;
struct ProcessSettings;

// The adaptive render interval: when frames take longer than the target, render only k of every eight
// frames, k chosen from what scripts and rendering cost. Pure arithmetic over the frame loop's averages.
struct RenderAdaptation {
    int32_t renderInterval;
    int16_t renderSkipLevel;
};

// One adaptation step (run at most every 500 ms, when frames advance one at a time and adaptation is
// enabled). current is the state before; movieFrameInterval the root movie's (ms).
[[nodiscard]] RenderAdaptation adaptRenderInterval(const RenderAdaptation& current, const RunningAverage& frameDurations,
                                                   const RunningAverage& scriptTimes, const RunningAverage& renderTimes,
                                                   double movieFrameInterval, const ProcessSettings& settings);

}  // namespace lumio
