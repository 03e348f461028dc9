// The security errors scripts see for a refused URL permission.
#include <string>
#include <string_view>

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityContextTable.h"
#include "net/url/UrlPrefixes.h"
#include "net/url/UrlResolution.h"
#include "platform/host/NetworkingModes.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"

namespace lumio {

namespace {

// The protocol word of a refused port's message.
const char* portProtocolWord(std::string_view url) {
    if (hasUrlPrefix(url, "http:")) return "http";
    if (hasUrlPrefix(url, "https:")) return "https";
    if (hasUrlPrefix(url, "ftp:")) return "ftp";
    return "<unknown>";
}

// The host's allowNetworking mode for the core's player, privileged content or not ("all" for a core
// of no player).
int32_t hostNetworkingModeOf(vexcore::VmCore& core) {
    auto* playerCore = dynamic_cast<PlayerVmCore*>(&core);
    return playerCore != nullptr ? playerCore->securityContext().hostNetworkingMode() : kNetworkingAll;
}

}  // namespace

void PlayerToplevel::refuseWhenNetworkingOff(vexcore::String* operation) {
    // Only a player's core has a mode other than "all".
    if (hostNetworkingModeOf(*core()) != kNetworkingNone) return;
    const vexcore::StringUtf8Buffer name(operation);
    throwSandboxError(kUrlNetworkingOff, name.c_str(), requestingMovieUrl(static_cast<PlayerVmCore&>(*core())), "");
}

void PlayerToplevel::throwSandboxError(int32_t result, const char* operation, std::string_view callerUrl,
                                       std::string_view targetUrl) {
    // Codes 2 to 4 are those of the access checks, 5 and above those of the URL rules.
    const int32_t errorId = result <= kAccessNoPolicy ? accessStatusErrorId(result) : urlPermissionErrorId(result);
    if (errorId == 0) return;
    vexcore::VmCore& vm = *core();
    auto text = [&vm](std::string_view value) {
        return vm.newStringUTF8(value.data(), static_cast<int32_t>(value.size()));
    };
    vexcore::ErrorClass& securityError = errorClassById(vexcore::BuiltinClassId::SecurityError);
    const auto id = static_cast<vexcore::ErrorId>(errorId);
    switch (result) {
        case kAccessRefused:
        case kAccessNeedsPolicy:
        case kAccessNoPolicy:
            securityError.throwError(id, text(operation), text(callerUrl), text(targetUrl));
        case kUrlMalformedScheme:
            securityError.throwError(id, text(targetUrl));
        case kUrlNetworkingOff:
            securityError.throwError(id, text(callerUrl), text(operation),
                                     text(networkingModeName(hostNetworkingModeOf(vm))));
        case kUrlRefusedPort: {
            const UrlResolution target(targetUrl);
            securityError.throwError(id, text(std::to_string(target.serverPort)), text(portProtocolWord(targetUrl)),
                                     text(callerUrl));
        }
        case kUrlScriptingNotNavigation:
            securityError.throwError(id, text(operation), text(targetUrl), text(callerUrl));
        case kUrlNeedsUserAction:
            securityError.throwError(id);
        default:
            securityError.throwError(id, text(callerUrl), text(targetUrl));
    }
}

}  // namespace lumio
