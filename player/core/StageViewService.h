#pragma once

#include <cstdint>
#include <string>

namespace lumio {

// The platform side of a stage's view as the Stage natives reach it, each answered or carried out by
// the shell's view client: its orientation (names are the stage's: "default", "upsideDown",
// "rotatedLeft", "rotatedRight", "unknown"; aspect ratios "portrait", "landscape", "any") and its
// display state (0 normal, 1 full screen, 2 full screen with the keyboard).
class StageViewService {
public:
    virtual ~StageViewService() = default;
    [[nodiscard]] virtual std::string stageOrientation() = 0;
    virtual void setStageOrientation(const std::string& name) = 0;
    virtual void setAspectRatio(const std::string& name) = 0;
    [[nodiscard]] virtual std::string deviceOrientation() = 0;
    [[nodiscard]] virtual bool autoOrients() = 0;
    virtual void setAutoOrients(bool on) = 0;
    [[nodiscard]] virtual bool isFullScreen() const = 0;
    [[nodiscard]] virtual bool isFullScreenInteractive() const = 0;
    virtual void setDisplayState(int32_t state, int32_t option) = 0;
    // Whether the view's client is changing its display state now.
    [[nodiscard]] virtual bool displayStateChanging() const { return false; }
};

}  // namespace lumio
