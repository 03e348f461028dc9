#include <cstdio>

#include "player/core/CorePlayer.h"
#include "player/core/PlayerVm.h"
#include "player/core/ProcessGlobals.h"

namespace lumio {

namespace {

// The host's message ids of the prefixes of the kinds that are written; 0 for the others.
int32_t securityMessagePrefixId(int32_t kind) {
    switch (kind) {
        case 0: return 57;
        case 2: return 58;
        case 3: return 59;
        default: return 0;
    }
}

}  // namespace

void CorePlayer::logSecurityMessage(int32_t kind, int32_t messageId, bool toPolicyLog,
                                    const std::vector<std::string>& arguments) {
    const int32_t prefixId = securityMessagePrefixId(kind);
    if (prefixId == 0) return;
    const bool securityError = kind != 0;
    const bool toWarnings = securityError && globals_.settings().errorReportingEnabled;
    const bool toDebugger = vm_ != nullptr && vm_->isDebuggerActive();
    if (!toDebugger && !toWarnings && !toPolicyLog) return;
    const std::string prefix = hostMessageText(prefixId, {});
    const std::string text = hostMessageText(messageId, arguments);
    if (prefix.empty() || text.empty()) return;
    const std::string line = prefix + text + "\n";
    if (toWarnings) writeWarning(line);
    if (toPolicyLog) globals_.appendToLogFile("policyfiles.txt", line);
    if (toDebugger && securityError) vm_->traceToDebugger(line);
}

void CorePlayer::writeWarning(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace lumio
