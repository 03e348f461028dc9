#include "net/security/NavigationRules.h"

#include <array>
#include <vector>

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/url/UrlResolution.h"

namespace lumio {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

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
        if (window.size() == name.size() && startsWithNoCase(window, name)) return true;
    }
    return false;
}

bool isNavigationAllowed(std::string_view url, const SecurityContext* context, bool userInitiated) {
    if (context == nullptr) return false;
    const int32_t sandbox = context->sandboxType();
    if (sandbox < 0 || sandbox > kSandboxApplication) return false;
    const UrlResolution resolved(url, &context->urlResolution());
    std::string_view text = resolved.url.c_str();
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    text = start == std::string_view::npos ? std::string_view() : text.substr(start);
    const NavigationCell& cell = navigationTable()[static_cast<std::size_t>(sandbox)];
    for (const std::string_view prefix : userInitiated ? cell.userInitiated : cell.plain) {
        if (prefix == "*" || startsWithNoCase(text, prefix)) return true;
    }
    return false;
}

bool mayScriptPage(const SecurityContext* context, bool sameWindow) {
    if (context == nullptr) return false;
    if (context->isPrivileged()) return true;
    if (context->sandboxType() == kSandboxLocalTrusted) return true;
    // No hosting page is known.
    return sameWindow || context->sandboxType() != kSandboxLocalWithFile;
}

const char* allowScriptAccessName() { return ""; }

}  // namespace lumio
