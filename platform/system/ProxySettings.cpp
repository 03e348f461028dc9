/*
 * Turns proxy environment variables into parsed proxies and a list of lower-case exception names,
 * then answers lookups from that stored copy. Creation installs the variable lookup and reads
 * once, so a later change of the environment shows only after another read. Reading and looking up
 * a proxy take the same lock, so a caller gets either the old settings or the new ones, not a
 * mixture. Parsing a proxy text works on its argument alone and needs no lock.
 */
#include "platform/system/ProxySettings.h"

#include "platform/os/AsciiCase.h"
#include "platform/system/CriticalSectionLock.h"

#include <charconv>
#include <cstdlib>

namespace platform {

namespace {

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiLower(c);
    return out;
}

std::string_view trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::unique_ptr<ProxySettings> ProxySettings::create(EnvironmentLookup lookup) {
    if (!lookup) lookup = [](const char* name) { return static_cast<const char*>(std::getenv(name)); };
    std::unique_ptr<ProxySettings> settings(new ProxySettings(std::move(lookup)));
    settings->read();
    return settings;
}

// A variable that is set but empty counts as unset, so an empty http_proxy falls through to
// HTTP_PROXY.
const char* ProxySettings::variable(const char* lowerName, const char* upperName) const {
    const char* value = lookup_(lowerName);
    if (!value || !*value) value = lookup_(upperName);
    return value && *value ? value : nullptr;
}

std::optional<ProxySettings::Proxy> ProxySettings::parseProxy(std::string_view text) {
    text = trim(text);
    int32_t port = 80;
    // The scheme gives the default port.
    if (size_t scheme = text.find("://"); scheme != std::string_view::npos) {
        if (lowerCase(text.substr(0, scheme)) == "https") port = 443;
        text.remove_prefix(scheme + 3);
    }
    text = text.substr(0, text.find('/'));
    // Credentials are not used.
    if (size_t at = text.rfind('@'); at != std::string_view::npos) text.remove_prefix(at + 1);
    std::string_view host = text;
    std::string_view portText;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = text.substr(1, close - 1);
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return std::nullopt;
        if (!rest.empty()) portText = rest.substr(1);
    } else if (size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    // An empty port text, as in "host:", keeps the default port.
    if (!portText.empty()) {
        auto [end, result] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // from_chars stops at the first character that is not part of the number, so the end test
        // rejects "80a"; 0, -5 and 65536 fail the range test.
        if (result != std::errc() || end != portText.data() + portText.size() || port <= 0 || port > 65535) {
            return std::nullopt;
        }
    }
    return Proxy{std::string(host), port};
}

void ProxySettings::read() {
    CriticalSectionLock guard(lock_);
    const char* http = variable("http_proxy", "HTTP_PROXY");
    // The http value is parsed after this second lookup, so a custom lookup must keep its earlier
    // answers valid.
    const char* https = variable("https_proxy", "HTTPS_PROXY");
    http_ = http ? parseProxy(http) : std::nullopt;
    https_ = https ? parseProxy(https) : std::nullopt;
    exceptions_.clear();
    if (const char* noProxy = variable("no_proxy", "NO_PROXY")) {
        std::string_view rest = noProxy;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            std::string_view entry = trim(rest.substr(0, comma));
            // ".example.com" and "example.com" both stand for the domain.
            if (!entry.empty() && entry.front() == '.') entry.remove_prefix(1);
            if (!entry.empty()) exceptions_.push_back(lowerCase(entry));
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
    }
}

// Runs under the lock its caller holds, since read rewrites exceptions_.
bool ProxySettings::isException(std::string_view host) const {
    const std::string name = lowerCase(host);
    for (const std::string& entry : exceptions_) {
        if (entry == "*" || name == entry) return true;
        if (name.size() > entry.size() && name.ends_with(entry) && name[name.size() - entry.size() - 1] == '.') {
            return true;
        }
    }
    return false;
}

bool ProxySettings::proxyFor(std::string_view host, bool secure, std::string& proxyHost, int32_t& proxyPort) {
    CriticalSectionLock guard(lock_);
    const std::optional<Proxy>& proxy = secure ? https_ : http_;
    if (!proxy || isException(host)) return false;
    if (proxy->host.empty() || proxy->port == 0) return false;
    proxyHost = proxy->host;
    proxyPort = proxy->port;
    return true;
}

}  // namespace platform
