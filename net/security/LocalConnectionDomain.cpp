#include "net/security/LocalConnectionDomain.h"

#include <algorithm>
#include <cctype>

#include "net/security/SandboxPolicy.h"
#include "net/security/SecurityContext.h"
#include "net/url/IPAddress.h"
#include "net/url/UrlDomain.h"
#include "platform/os/AsciiCase.h"

namespace lumio {

std::string localConnectionSuperDomain(std::string_view host) {
    IPAddress address;
    if (address.parse(host, host.starts_with('['))) return std::string(host);
    std::string_view named = host;
    while (!named.empty() && named.back() == '.') named.remove_suffix(1);
    if (named.find('%') != std::string_view::npos || std::count(named.begin(), named.end(), '.') < 2) {
        return std::string(host);
    }
    return std::string(host.substr(host.find('.') + 1));
}

bool localConnectionSecure(const SecurityContext& context, bool skipLeadingSpace) {
    std::string_view url = context.urlResolution().url.c_str();
    while (skipLeadingSpace && !url.empty() && std::isspace(static_cast<unsigned char>(url.front())) != 0) {
        url.remove_prefix(1);
    }
    return platform::asciiStartsWithNoCase(url, "https:");
}

std::optional<std::string> localConnectionDomain(const SecurityContext& context, bool exact) {
    if (const SandboxPolicy* policy = context.policyDelegate()) {
        if (std::optional<std::string> named = policy->localConnectionDomain(context)) return named;
    }
    const char* url = context.urlResolution().url.c_str();
    if (platform::asciiStartsWithNoCase(url, "file:")) return std::string(kLocalConnectionFileDomain);
    const std::string host = domainFromURL(url, true);
    if (host.empty()) return std::nullopt;
    return exact ? host : localConnectionSuperDomain(host);
}

}  // namespace lumio
