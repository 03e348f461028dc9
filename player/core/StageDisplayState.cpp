#include "player/core/StageDisplayState.h"

#include <algorithm>
#include <cmath>

#include "base/errors/PlayerErrorTable.h"
#include "player/core/StageViewService.h"

namespace lumio {

int32_t StageDisplayState::displayStateOf(const StageViewService* view) {
    if (view == nullptr || !view->isFullScreen()) return kNormal;
    return view->isFullScreenInteractive() ? kFullScreenInteractive : kFullScreen;
}

int32_t StageDisplayState::fullScreenExtent(const Screen& screen, bool width) {
    const double scale = screen.scaleFactor > 0 ? screen.scaleFactor : 1.0;
    const auto w = static_cast<int32_t>(std::lround(screen.widthPixels / scale));
    const auto h = static_cast<int32_t>(std::lround(screen.heightPixels / scale));
    switch (screen.aspectMode) {
        case kAspectAny: return width ? w : h;
        case kAspectPortrait: return width ? std::min(w, h) : std::max(w, h);
        case kAspectLandscape: return width ? std::max(w, h) : std::min(w, h);
        default: return 0;
    }
}

// Full screen needs a user's input being handled for the caller.
int32_t StageDisplayState::refusal(const StageViewService* view, int32_t state, const Caller& caller) const {
    (void)view;
    if (state != kNormal && !caller.userInitiated) return static_cast<int32_t>(PlayerError::FullScreenModeNot);
    return 0;
}

// A stage without a window of its own has no window to change.
int32_t WorkerStageDisplayState::refusal(const StageViewService* view, int32_t state, const Caller& caller) const {
    (void)view, (void)state, (void)caller;
    return static_cast<int32_t>(PlayerError::CannotPerformOperationClosed);
}

}  // namespace lumio
