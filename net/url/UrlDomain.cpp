#include "net/url/UrlDomain.h"

#include "net/url/IPAddress.h"
#include "net/url/UrlResolution.h"
#include "player/core/text/CText.h"

namespace lumio {

std::string domainFromURL(std::string_view url, bool exact) {
    UrlResolution parsed;
    parsed.url.set(url.data(), static_cast<int32_t>(url.size()));
    parsed.parse();
    std::string host = parsed.comparableHost().c_str();
    for (char& c : host) c = foldLower(c);
    IPAddress address;
    if (address.parse(host, host.starts_with('['))) return address.toString();
    if (exact) return host;
    const std::size_t last = host.rfind('.');
    if (last == std::string::npos || last == 0) return host;
    const std::size_t previous = host.rfind('.', last - 1);
    return previous == std::string::npos ? host : host.substr(previous + 1);
}

}  // namespace lumio
