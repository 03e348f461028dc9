#include "net/security/LocalConnectionDomain.h"

#include <cctype>

#include "net/security/SandboxPolicy.h"
#include "net/security/SecurityContext.h"
#include "net/url/UrlDomain.h"
#include "platform/os/AsciiCase.h"

namespace lumio {

std::string localConnectionSuperDomain(std::string_view host) {
    return domainFromURL("http://" + std::string(host), false);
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
    std::string domain = domainFromURL(url, exact);
    if (domain.empty()) return std::nullopt;
    return domain;
}

}  // namespace lumio
