#include "net/security/NavigationRules.h"

#include <array>
#include <vector>

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityHost.h"
#include "net/security/UrlPermission.h"
#include "net/url/UrlPrefixes.h"
#include "net/url/UrlResolution.h"
#include "player/core/CorePlayer.h"
#include "platform/host/NetworkingModes.h"
#include "player/core/URLRequest.h"
#include "base/text/CText.h"

namespace lumio {

namespace {

// The URL prefixes each sandbox accepts, without and with a user action; "*" accepts any URL.
struct NavigationCell {
    std::vector<std::string_view> plain;
    std::vector<std::string_view> userInitiated;
};
const std::array<NavigationCell, 6>& navigationTable() {
    static const std::array<NavigationCell, 6> table = {{
        {{}, {"http:/", "https:/", "mailto:"}},             // remote
        {{}, {"file:/", "mailto:"}},                        // local with file
        {{}, {"http:/", "https:/", "file:", "mailto:"}},    // local with network
        {{}, {"http:/", "https:/", "file:/", "mailto:"}},   // local trusted
        {{"*"}, {"*"}},                                     // runtime
        {{"*"}, {"*"}},                                     // application
    }};
    return table;
}

}  // namespace

bool isSameWindowTarget(std::string_view window) {
    if (window.empty()) return true;
    for (const std::string_view name : {"_self", "_parent", "_top"}) {
        if (window.size() == name.size() &&
            compareNoCaseN(window.data(), name.data(), static_cast<uint32_t>(name.size())) == 0) {
            return true;
        }
    }
    return false;
}

bool isNavigationAllowed(std::string_view url, const SecurityContext* context, bool userInitiated) {
    if (context == nullptr) return false;
    // The application's own content runs in a privileged realm kept with the remote kind; it is the
    // runtime's realm and navigates as the runtime does, to any address with or without a user action.
    const int32_t sandbox = context->isPrivileged() ? static_cast<int32_t>(kSandboxRuntime) : context->sandboxType();
    if (sandbox < 0 || sandbox > kSandboxApplication) return false;
    const UrlResolution resolved(url, &context->urlResolution());
    const std::string_view text = resolved.url.c_str();
    const NavigationCell& cell = navigationTable()[static_cast<std::size_t>(sandbox)];
    for (const std::string_view prefix : userInitiated ? cell.userInitiated : cell.plain) {
        if (prefix == "*" || hasUrlPrefix(text, prefix)) return true;
    }
    return false;
}

bool mayScriptPage(const SecurityContext* context, bool sameWindow) {
    if (context == nullptr) return false;
    if (context->isPrivileged()) return true;
    // Content whose networking is limited may not script the page.
    if (context->networkingMode() != kNetworkingAll) return false;
    if (context->sandboxType() == kSandboxLocalTrusted) return true;
    // No hosting page is known.
    return sameWindow || context->sandboxType() != kSandboxLocalWithFile;
}

bool mayRunHostCommand(std::string_view command, const SecurityContext* context) {
    for (const std::string_view free : {"allowscale", "exec", "quit", "fullscreen", "trapAllKeys"}) {
        if (command == free) return true;
    }
    return mayScriptPage(context, false);
}

const char* allowScriptAccessName() { return ""; }

bool mayNavigate(const URLRequest& request, bool multipart) {
    const SecurityContext* context = request.securityContext;
    if (checkURLPermission(request.url, context, kRequestNavigation, multipart) != kUrlAllowed) return false;
    if (isHostCommandURL(request.url)) {
        return mayRunHostCommand(std::string_view(request.url).substr(std::string_view(CorePlayer::kCommandPrefix).size()),
                                 context);
    }
    if (isScriptingURL(request.url) && !mayScriptPage(context, false)) return false;
    if (!isNavigationAllowed(request.url, context, request.fromUserAction)) return false;
    // Content whose networking is limited opens no window.
    return context->networkingMode() == kNetworkingAll;
}

bool mayLoadIntoLevel(const URLRequest& request, bool multipart) {
    return request.url.empty() ||
           checkURLPermission(request.url, request.securityContext, kRequestMovieOrImage, multipart) == kUrlAllowed;
}

}  // namespace lumio
