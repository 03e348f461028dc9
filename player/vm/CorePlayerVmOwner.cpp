/*
 * Answers the VM core's questions by forwarding them to the CorePlayer, which is held by reference
 * and must outlive this object. The two trace outputs write to the standard streams directly.
 */
#include "player/vm/CorePlayerVmOwner.h"

#include <cstdio>

#include "display/list/NodeHost.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"

namespace lumio {

void CorePlayerVmOwner::traceLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

int32_t CorePlayerVmOwner::apiVersion() const { return player_.apiVersion; }

bool CorePlayerVmOwner::isMainPlayer() const { return player_.isMaster(); }

uint32_t CorePlayerVmOwner::scriptTimeLimitMillis() const { return static_cast<uint32_t>(player_.scriptTimeout()); }

bool CorePlayerVmOwner::watchdogSuspended() const { return player_.isSuspended(); }

void CorePlayerVmOwner::platformTrace(std::string_view text) {
    // Flushing standard output first keeps earlier trace lines ahead of this text when both
    // streams go to the same place.
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void CorePlayerVmOwner::requestShutdown() { player_.requestShutdown(); }

int32_t CorePlayerVmOwner::rootContentVersion() const { return player_.contentVersion(); }
// The cast gives null when the content is no NodeHost, so callers must check.
NodeHost* CorePlayerVmOwner::nodeHost() { return dynamic_cast<NodeHost*>(&player_.content()); }

}  // namespace lumio
