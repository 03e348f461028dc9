// The player's display-property setter by number, the stage's quality by name, the root movie's frame
// moves of the command handler, and the profiler's redraw regions.
#include <cmath>
#include <optional>

#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/core/FrameStages.h"
#include "player/core/LegacyNames.h"
#include "player/core/PlayerVm.h"

namespace lumio {

namespace {

bool isNodeDisplayProperty(int32_t number) {
    switch (number) {
        case CorePlayer::kDisplayPropertyX:
        case CorePlayer::kDisplayPropertyY:
        case CorePlayer::kDisplayPropertyXScale:
        case CorePlayer::kDisplayPropertyYScale:
        case CorePlayer::kDisplayPropertyAlpha:
        case CorePlayer::kDisplayPropertyVisible:
        case CorePlayer::kDisplayPropertyWidth:
        case CorePlayer::kDisplayPropertyHeight:
        case CorePlayer::kDisplayPropertyRotation: return true;
        default: return false;
    }
}

// Truncated toward zero within the int32 range; NaN gives 0.
int32_t displayPropertySeconds(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

const char* CorePlayer::legacyPropertyName(int32_t number) {
    if (number < 0 || static_cast<size_t>(number) >= kLegacyPropertyNames.size()) return nullptr;
    return kLegacyPropertyNames[static_cast<size_t>(number)];
}

void CorePlayer::setDisplayProperty(SObject* node, int32_t number, double value) {
    if (node == nullptr) return;
    if (isNodeDisplayProperty(number)) {
        // The node's own properties are the VM's display layer's to set; a player without a VM has no
        // script-made changes to apply.
        if (vm_) vm_->setNodeDisplayProperty(*node, number, value);
        return;
    }
    switch (number) {
        case CorePlayer::kDisplayPropertyHighQuality: {
            // Low, or high; best once asked for stays on through a later high (only a quality by name
            // turns it off).
            const bool best = value > 1.5 || (value != 0.0 && bestQuality());
            setQuality(value == 0.0 ? 0 : best ? (kQualityHighLevel | kQualityBest) : kQualityHighLevel);
            return;
        }
        case CorePlayer::kDisplayPropertyFocusRect:
            if (stages_ != nullptr) stages_->setShowsFocusRects(value != 0.0);
            return;
        case CorePlayer::kDisplayPropertySoundBufferTime: soundBufferTime_ = displayPropertySeconds(value); return;
        default: return;  // read-only and unknown numbers
    }
}

bool CorePlayer::setQualityByName(const char* name) {
    const std::optional<uint32_t> bits = qualityBitsOfName(name);
    if (!bits) return false;
    setQuality(*bits);
    return true;
}

void CorePlayer::setQuality(uint32_t bits) {
    if (bits == quality_) return;
    quality_ = bits;
    if (stages_ != nullptr) stages_->qualityChanged();
}

void CorePlayer::showRedrawRegions(bool on, uint32_t color) {
    constexpr uint32_t kOpaque = 0xFF000000u;
    if (stages_ != nullptr) {
        stages_->setRedrawRegionColor(color | kOpaque);
        if (showsRedrawRegions_ && !on) stages_->invalidateMainView();
    }
    showsRedrawRegions_ = on;
}

void CorePlayer::gotoFrameAndRedraw(int32_t frame) {
    content_->gotoRootFrame(frame);
    if (stages_ != nullptr) stages_->invalidateMainView();
}

}  // namespace lumio
