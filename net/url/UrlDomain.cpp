#include "net/url/UrlDomain.h"

#include <algorithm>

#include "net/url/IPAddress.h"
#include "net/url/UrlResolution.h"
#include "base/text/CText.h"

namespace lumio {

namespace {

// A host name without its first label when it holds at least two dots (trailing dots not counted) and
// no '%'; any other name as it is.
std::string superDomainOfName(const std::string& host) {
    std::string_view named = host;
    while (!named.empty() && named.back() == '.') named.remove_suffix(1);
    if (named.find('%') != std::string_view::npos || std::count(named.begin(), named.end(), '.') < 2) return host;
    return host.substr(host.find('.') + 1);
}

}  // namespace

std::string domainFromURL(std::string_view url, bool exact) {
    UrlResolution parsed;
    parsed.url.set(url.data(), static_cast<int32_t>(url.size()));
    parsed.parse();
    std::string host = parsed.comparableHost().c_str();
    for (char& c : host) c = foldLower(c);
    IPAddress address;
    if (address.parse(host, host.starts_with('['))) return address.toString();
    return exact ? host : superDomainOfName(host);
}

}  // namespace lumio
