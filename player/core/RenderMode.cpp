#include <array>
#include <string_view>

#include "api_constants.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "base/text/CText.h"

namespace lumio {

namespace {

// The descriptor's render-mode names in value order; matched exactly.
constexpr std::array<std::string_view, 4> kDescriptorRenderModeNames{
    vexcore::api_constants::NativeWindowRenderMode::AUTO, vexcore::api_constants::NativeWindowRenderMode::CPU,
    vexcore::api_constants::NativeWindowRenderMode::GPU, vexcore::api_constants::NativeWindowRenderMode::DIRECT};

// The descriptor's boolean texts: "true" in any case.
bool descriptorTextIsTrue(const std::optional<std::string>& text) {
    return text && equalsNoCase(text->c_str(), "true");
}

}  // namespace

uint32_t CorePlayer::renderMode() {
    if (!renderModeKnown_) {
        if (isMaster()) {
            readRenderModeSetting();
        } else {
            renderModeValue_ = masterPlayer_->renderMode();
            renderModeKnown_ = true;
        }
    }
    return renderModeValue_;
}

void CorePlayer::readRenderModeSetting() {
    if (const std::optional<std::string> name = descriptorInitialWindowText("renderMode")) {
        for (uint32_t mode = 0; mode < kDescriptorRenderModeNames.size(); ++mode) {
            if (*name != kDescriptorRenderModeNames[mode]) continue;
            setRenderMode(mode);
            if (mode == kRenderModeDirect) {
                depthAndStencilWanted_ =
                    acceptDepthAndStencil(descriptorTextIsTrue(descriptorInitialWindowText("depthAndStencil")));
            }
            break;
        }
    }
    renderModeKnown_ = true;
}

void CorePlayer::setRenderMode(uint32_t mode) {
    if (mode == renderModeValue_) return;
    renderModeValue_ = mode;
    if (stages_ != nullptr) stages_->applyRenderMode(mode);
}

}  // namespace lumio
