#pragma once

#include <cstdint>
#include <string>

namespace lumio {

// The figures of the player's periodic summary line (the "playerstats.txt" diagnostic).
struct SummaryFigures {
    int32_t contentVersion = 0;
    bool gpuRendering = false;
    // Content of the current script generation (vm=3), else 2.
    bool scriptVersion3 = false;
    int32_t stageWidth = 0;
    int32_t stageHeight = 0;
    double expectedFrameRate = 0;
    int32_t elapsedMs = 0;
    int32_t framesAdvanced = 0;
    int32_t skips = 0;
    uint64_t peakHeapBytes = 0;
    int32_t scriptMs = 0;
    int32_t renderMs = 0;
    std::string url;
};

// Frames per second over elapsedMs, rounded to the nearest hundredth; 0 when no time has passed.
[[nodiscard]] double averageFrameRate(int32_t frames, int32_t elapsedMs);

// The whole line, ending in a carriage return and a line feed.
[[nodiscard]] std::string formatSummaryLine(const SummaryFigures& figures);

}  // namespace lumio
