// The tool's menu: requests that zoom the main stage and drive the root timeline, and the menu state it
// is shown. The quality request changes nothing: content sets the quality.

#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "player/movie/ScriptThread.h"
#include "player/debugger/PlayerDebugger.h"

namespace lumio {

namespace {

// Enabled items: the ones always there, "zoom out" (only away from the natural size), the frame
// steps (with more than one frame), "rewind" and "back" (past the first frame), "play" (before the
// end).
constexpr uint32_t kMenuAlwaysEnabled = (1u << 0) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 12);
constexpr uint32_t kMenuZoomOut = 1u << 1;
constexpr uint32_t kMenuFrameSteps = (1u << 7) | (1u << 8);
constexpr uint32_t kMenuPastFirstFrame = (1u << 9) | (1u << 11);
constexpr uint32_t kMenuPlayable = 1u << 10;
// Checked items: the natural size, playing, looping.
constexpr uint32_t kMenuNaturalSize = 1u << 3;
constexpr uint32_t kMenuPlaying = 1u << 7;
constexpr uint32_t kMenuLooping = 1u << 8;

}  // namespace

void PlayerDebugger::handleMenuRequest(DebuggerRequest request) {
    FrameStages* stages = commandPlayer_ != nullptr ? commandPlayer_->stages() : nullptr;
    const auto zoom = [stages](FrameStages::Zoom kind) {
        if (stages != nullptr) stages->zoomMainView(kind);
    };
    const auto moveTo = [this](int32_t frame) {
        if (commandPlayer_ != nullptr) commandPlayer_->gotoFrameAndRedraw(frame);
    };
    switch (request) {
        case DebuggerRequest::kZoomIn: zoom(FrameStages::Zoom::In); return;
        case DebuggerRequest::kZoomOut: zoom(FrameStages::Zoom::Out); return;
        case DebuggerRequest::kZoomReset: zoom(FrameStages::Zoom::ActualSize); return;
        case DebuggerRequest::kShowAll: zoom(FrameStages::Zoom::ShowAll); return;
        default: break;
    }
    ScriptThread* timeline = rootTimeline_ ? rootTimeline_() : nullptr;
    if (timeline == nullptr) return;
    switch (request) {
        case DebuggerRequest::kPlayOrStop:
            if (timeline->has(ScriptThread::kPlaying)) {
                timeline->stop();
            } else {
                timeline->play(false);
            }
            return;
        case DebuggerRequest::kLoop: timeline->setLooping(!timeline->has(ScriptThread::kLoop)); return;
        case DebuggerRequest::kRewind: moveTo(0); return;
        case DebuggerRequest::kForward: moveTo(timeline->currentFrame() + 1); return;
        case DebuggerRequest::kBack: moveTo(timeline->currentFrame() - 1); return;
        default: return;
    }
}

void PlayerDebugger::sendMenuState() {
    if (!isConnected()) return;
    uint32_t enabled = 0;
    uint32_t checked = 0;
    // Both masks stay 0 until there is a root timeline.
    if (const ScriptThread* timeline = rootTimeline_ ? rootTimeline_() : nullptr) {
        enabled = kMenuAlwaysEnabled;
        if (timeline->frameCount() > 1) enabled |= kMenuFrameSteps;
        if (!timeline->has(ScriptThread::kAtEndFlag)) enabled |= kMenuPlayable;
        if (timeline->currentFrame() > 0) enabled |= kMenuPastFirstFrame;
        const FrameStages* stages = commandPlayer_ != nullptr ? commandPlayer_->stages() : nullptr;
        const bool zoomed = stages != nullptr && stages->mainViewZoomed();
        if (zoomed) enabled |= kMenuZoomOut;
        checked = zoomed ? 0 : kMenuNaturalSize;
        if (timeline->has(ScriptThread::kPlaying)) checked |= kMenuPlaying;
        if (timeline->has(ScriptThread::kLoop)) checked |= kMenuLooping;
    }
    if (enabled == menuEnabled_ && checked == menuChecked_) return;
    menuEnabled_ = enabled;
    menuChecked_ = checked;
    writeDebuggerNotice(outgoing_, DebuggerNotice::kMenuState, {uint64_t{enabled}, uint64_t{checked}});
    flush();
}

}  // namespace lumio
