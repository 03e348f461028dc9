#include "shell/ios/CTPlayerVmOwner.h"

#include "shell/ios/CTPlayer.h"
#include "vm/core/ApiVersions.h"

#include <cstdio>

namespace ios {

void CTPlayerVmOwner::traceLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

int32_t CTPlayerVmOwner::apiVersion() const { return vexcore::ApiVersions::kHighestVersion; }

bool CTPlayerVmOwner::isMainPlayer() const { return player_.isMaster(); }

uint32_t CTPlayerVmOwner::scriptTimeLimitMillis() const { return static_cast<uint32_t>(player_.scriptTimeout()); }

bool CTPlayerVmOwner::watchdogSuspended() const { return player_.isSuspended(); }

}  // namespace ios
