/*
 * Answers the VM's questions from the player's state and writes its text to the standard streams.
 */
#include "shell/ios/CTPlayerVmOwner.h"

#include "display/list/NodeHost.h"
#include "player/core/FrameContent.h"
#include "shell/ios/CTPlayer.h"
#include "vm/core/ApiVersions.h"

#include <cstdio>

namespace ios {

void CTPlayerVmOwner::traceLine(std::string_view line) {
    // Written by length because a string_view need not end in a null byte.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

bool CTPlayerVmOwner::takeErrorText(ErrorText kind, std::string_view text) {
    // Trace lines may still sit in the stdout buffer; flushing them first keeps the two streams in
    // the order written.
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    if (kind != ErrorText::ConsoleLine) player_.noteUncaughtError();
    return true;
}

int32_t CTPlayerVmOwner::apiVersion() const { return vexcore::ApiVersions::kHighestVersion; }

bool CTPlayerVmOwner::isMainPlayer() const { return player_.isMaster(); }

uint32_t CTPlayerVmOwner::scriptTimeLimitMillis() const { return static_cast<uint32_t>(player_.scriptTimeout()); }

bool CTPlayerVmOwner::watchdogSuspended() const { return player_.isSuspended(); }

lumio::CorePlayer* CTPlayerVmOwner::player() { return &player_; }

// The pointer form of the cast yields null, not an exception, when the content is not a NodeHost.
lumio::NodeHost* CTPlayerVmOwner::nodeHost() { return dynamic_cast<lumio::NodeHost*>(&player_.content()); }

int32_t CTPlayerVmOwner::rootContentVersion() const { return player_.contentVersion(); }

}  // namespace ios
