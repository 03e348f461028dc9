#pragma once

#include <string>

namespace lumio {

// The orientation half of a stage's platform view, as the Stage natives reach it: names are the stage's
// ("default", "upsideDown", "rotatedLeft", "rotatedRight", "unknown"; aspect ratios "portrait",
// "landscape", "any"), each answered or carried out by the shell's view client.
class StageOrientationService {
public:
    virtual ~StageOrientationService() = default;
    [[nodiscard]] virtual std::string stageOrientation() = 0;
    virtual void setStageOrientation(const std::string& name) = 0;
    virtual void setAspectRatio(const std::string& name) = 0;
    [[nodiscard]] virtual std::string deviceOrientation() = 0;
    [[nodiscard]] virtual bool autoOrients() = 0;
    virtual void setAutoOrients(bool on) = 0;
};

}  // namespace lumio
