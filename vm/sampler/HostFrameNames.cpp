/*
 * Ties each host frame to its bracketed text and to the index one sampler gave that text. The enum
 * value subscripts both arrays, so a new frame needs its text at the same position.
 */
#include "vm/sampler/HostFrameNames.h"

#include "vm/sampler/Sampler.h"

namespace vexcore {

namespace {

// In the order of HostFrame.
constexpr std::array<const char*, kHostFrameCount> kNames = {
    "[lmv]",
    "[update-screen]",
    "[render]",
    "[pre-render]",
    "[vex1]",
    "[abc-decode]",
    "[parse-query-string]",
    "[mouseEvent]",
    "[enter-frame]",
    "[jarwell]",
    "[io]",
    "[focusEvent]",
    "[keyboardEvent]",
    "[textEvent]",
    "[openEvent]",
    "[progressEvent]",
    "[stageEvent]",
    "[fullScreenEvent]",
    "[fullScreenInteractiveAcceptedEvent]",
    "[enterFrameEvent]",
    "[activateEvent]",
    "[all-complete]",
    "[builtins]",
    "[apiglobal.abc]",
    "[execute-queued]",
    "[connectEvent]",
};

}  // namespace

const char* hostFrameName(HostFrame frame) { return kNames[static_cast<std::size_t>(frame)]; }

// Indexes are fetched only here: a sampler disabled now leaves -1 in place even if it is enabled
// later.
HostFrameNames::HostFrameNames(Sampler& sampler) {
    for (std::size_t i = 0; i < kHostFrameCount; ++i) indexes_[i] = sampler.registerFakeName(kNames[i]);
}

}  // namespace vexcore
