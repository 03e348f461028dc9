#include <array>

#include "api_constants.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"

namespace lumio {

namespace {

// The gestures the shared player supports, in the order scripts see them.
constexpr std::array<const char*, 6> kSharedPlayerGestures{
    vexcore::api_constants::TransformGestureEvent::GESTURE_SWIPE,
    vexcore::api_constants::TransformGestureEvent::GESTURE_ZOOM,
    vexcore::api_constants::TransformGestureEvent::GESTURE_PAN,
    vexcore::api_constants::TransformGestureEvent::GESTURE_ROTATE,
    vexcore::api_constants::GestureEvent::GESTURE_TWO_FINGER_TAP,
    vexcore::api_constants::PressAndTapGestureEvent::GESTURE_PRESS_AND_TAP};

}  // namespace

uint32_t CorePlayer::supportedInputModes() { return globals_.touchSupported ? inputMode : 0; }

bool CorePlayer::setInputMode(uint32_t mode) {
    if (globals_.touchSupported) {
        inputMode = static_cast<uint8_t>(mode);
        globals_.inputModes = mode;
        return true;
    }
    if (mode != 0 && (mode & supportedInputModes()) == 0) return false;
    inputMode = static_cast<uint8_t>(mode);
    return true;
}

std::vector<std::string> CorePlayer::copySupportedGestures() {
    if (!supportedGestures_ && (supportedInputModes() & kGestureInputMode) != 0) createSupportedGestures();
    // A copy: scripts cannot change the player's list through what they get.
    return supportedGestures_.value_or(std::vector<std::string>{});
}

void CorePlayer::setSupportedGestures(const std::vector<std::string>* gestures) {
    if (gestures == nullptr || gestures->empty()) {
        if (supportedGestures_) supportedGestures_->clear();
        globals_.inputModes &= ~ProcessGlobals::kGestureFlag;
        return;
    }
    supportedGestures_ = *gestures;
    globals_.inputModes |= ProcessGlobals::kGestureFlag;
}

int32_t CorePlayer::maxTouchPoints() const {
    constexpr int32_t kTouchPoints = 5;
    return globals_.touchSupported ? kTouchPoints : 0;
}

void CorePlayer::createSupportedGestures() {
    if (!globals_.touchSupported || supportedGestures_) return;
    supportedGestures_.emplace(kSharedPlayerGestures.begin(), kSharedPlayerGestures.end());
}

}  // namespace lumio
