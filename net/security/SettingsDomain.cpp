/*
 * Turns a URL into a storage key by taking its domain, with the context's setting choosing between
 * exact host and super-domain unless exactness is forced.
 */
#include "net/security/SettingsDomain.h"

#include "net/security/SecurityContext.h"
#include "net/url/UrlDomain.h"
#include "net/url/UrlHost.h"
#include "net/url/UrlResolution.h"

namespace lumio {

std::optional<std::string> settingsDomain(const UrlResolution& url, SecurityContext* context, bool forceExact) {
    if (url.kind == UrlKindFile) return std::string("local");
    if (url.url.data() == nullptr) return std::nullopt;
    bool exact = forceExact;
    if (!exact && context != nullptr && !context->isPrivileged()) {
        // Locked before the read, so the setting stays as it was when the key was built.
        context->lockExactSettings();
        exact = context->getExactSettings();
    }
    if (url.kind == UrlKindHttp || url.kind == UrlKindFtp) {
        return domainFromURL(hostToHttpURL(url.serverHost.c_str()), exact);
    }
    return domainFromURL(url.url.c_str(), exact);
}

}  // namespace lumio
