/*
 * Estimates what eight frames cost when only some of them are rendered, and lowers the number
 * rendered while frames stay slow enough. It builds a new state from the old one and the averages
 * and changes none of its inputs.
 */
#include "player/core/AdaptiveRenderInterval.h"

#include <algorithm>
#include <cmath>

#include "player/core/ProcessSettings.h"
#include "player/core/RunningAverage.h"

namespace lumio {

RenderAdaptation adaptRenderInterval(const RenderAdaptation& current, const RunningAverage& frameDurations,
                                     const RunningAverage& scriptTimes, const RunningAverage& renderTimes,
                                     double movieFrameInterval, const ProcessSettings& settings) {
    const int32_t averageFrame = frameDurations.average();
    // Non-finite and negative intervals become 0, and the 1e9 cap keeps the rounded value inside
    // int32.
    const int32_t roundedInterval =
        std::isfinite(movieFrameInterval) ? static_cast<int32_t>(std::lround(std::clamp(movieFrameInterval, 0.0, 1e9))) : 0;
    const int32_t target = std::max(settings.adaptRateMax, roundedInterval);
    // Adaptation starts only once frames are slower than the trigger.
    if (current.renderInterval == 0 && averageFrame <= settings.adaptRateTrigger) return current;

    // The cost of rendering k of eight frames: all script time plus k renders.
    const int64_t scriptCost = std::max(scriptTimes.eightAverages(), 8);
    const int64_t renderCost = renderTimes.eightAverages();
    const int64_t oneRender = renderTimes.average();
    auto cost = [&](int32_t k) { return scriptCost + renderCost - (8 - k) * oneRender; };

    // With script cost 80, render cost 240, one render 30, target 20 and adaptRateMinRender 100, k
    // falls to 3: cost(3) / 8 is 21, but cost(2) / 8 would be 17, below the target.
    int32_t k = 8;
    while (cost(k) / k < settings.adaptRateMinRender && k > 1 && cost(k - 1) / 8 >= target) --k;

    RenderAdaptation next = current;
    if (k < 8 && frameDurations.eightAverages() - cost(k) > 2 * int64_t{averageFrame}) {
        next.renderInterval = static_cast<int32_t>(cost(k) / k);
    } else if (current.renderSkipLevel < k) {
        next.renderInterval = k == 8 ? 0 : static_cast<int32_t>(cost(k) / k);
    }
    // Stored even when neither branch ran, so the level can drop while the interval keeps its old
    // value.
    next.renderSkipLevel = static_cast<int16_t>(k);
    return next;
}

}  // namespace lumio
