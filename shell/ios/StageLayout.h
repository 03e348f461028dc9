#pragma once

#include <array>
#include <cstdint>

namespace ios {

// A rectangle in pixels, {xmin, xmax, ymin, ymax}.
struct PixelRect {
    int32_t xmin = 0;
    int32_t xmax = 0;
    int32_t ymin = 0;
    int32_t ymax = 0;
    [[nodiscard]] bool isEmpty() const { return !(xmin < xmax && ymin < ymax); }
    bool operator==(const PixelRect&) const = default;
};

// What the stage's placement on a drawing surface depends on.
struct StageLayoutInput {
    bool fullScreen = false;
    int32_t backingWidth = 0;   // the surface's bitmap, used when not full screen
    int32_t backingHeight = 0;
    int32_t screenWidth = 0;    // the player's screen in pixels, used in full screen
    int32_t screenHeight = 0;
    PixelRect fullScreenSource;  // the core's full-screen source rectangle; empty for none
};

struct StageLayout {
    PixelRect source;
    PixelRect dest;
    std::array<PixelRect, 2> bars{};  // the letterbox bars that are not empty, first barCount of them
    int32_t barCount = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
};

// Places the stage: outside full screen it fills the surface; in full screen the source is scaled to fit
// the screen keeping its aspect, centred, with letterbox bars before and after it.
[[nodiscard]] StageLayout layoutStage(const StageLayoutInput& input);

// The pixel format of a drawing surface's format index 0 to 8; absent above 8.
[[nodiscard]] bool surfaceFormatForIndex(int32_t index, int32_t& format);
// Kinds 0 to 3 give themselves, plus 16 with the flag; any other kind gives 5.
[[nodiscard]] int32_t surfaceFormatFor(int32_t kind, bool flag);

}  // namespace ios
