#include "player/core/SummaryLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lumio {

double averageFrameRate(int32_t frames, int32_t elapsedMs) {
    if (elapsedMs <= 0) return 0;
    const double rate = static_cast<double>(frames) * 1000.0 / elapsedMs;
    return std::floor((rate + 0.005) * 100.0) / 100.0;
}

std::string formatSummaryLine(const SummaryFigures& figures) {
    const char* format =
        "ver=%d,mode=%s,vm=%d,w=%d,h=%d,expfps=%f,avgfps=%f,time=%d,frames=%d,skips=%d,heap=%d,script=%d,"
        "render=%d,url=\"%s\"\r\n";
    const auto heapKilobytes = static_cast<int32_t>(std::min<uint64_t>(figures.peakHeapBytes / 1024, INT32_MAX));
    auto print = [&](char* buffer, size_t size) {
        return std::snprintf(buffer, size, format, figures.contentVersion, figures.gpuRendering ? "gpu" : "cpu",
                             figures.scriptVersion3 ? 3 : 2, figures.stageWidth, figures.stageHeight,
                             figures.expectedFrameRate, averageFrameRate(figures.framesAdvanced, figures.elapsedMs),
                             figures.elapsedMs, figures.framesAdvanced, figures.skips, heapKilobytes, figures.scriptMs,
                             figures.renderMs, figures.url.c_str());
    };
    const int length = print(nullptr, 0);
    if (length <= 0) return {};
    std::string line(static_cast<size_t>(length), '\0');
    (void)print(line.data(), line.size() + 1);
    return line;
}

}  // namespace lumio
