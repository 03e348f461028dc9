#include "net/url/UrlHost.h"

#include "net/url/IPAddress.h"
#include "net/url/UrlPrefixes.h"
#include "net/url/UrlResolution.h"

namespace lumio {

std::optional<HostAndPort> parseHostAndPort(std::string_view text) {
    HostAndPort result;
    std::size_t hostEnd = 0;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        hostEnd = findFirstOf(text.substr(close), "/:");
        if (hostEnd != std::string_view::npos) hostEnd += close;
    } else {
        hostEnd = findFirstOf(text, "/:");
    }
    if (hostEnd == std::string_view::npos) hostEnd = text.size();
    result.host = text.substr(0, hostEnd);
    result.end = hostEnd;
    if (hostEnd < text.size() && text[hostEnd] == ':') {
        int64_t port = 0;
        std::size_t i = hostEnd + 1;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            port = std::min<int64_t>(port * 10 + (text[i] - '0'), kSaturatedPort);
        }
        result.port = static_cast<int32_t>(port);
        result.end = i;
    }
    return result;
}

bool canonicalizeUrlHost(std::string& url) {
    static constexpr std::string_view kSchemes[] = {"http://", "https://", "ftp://", "xmlsocket://"};
    for (std::string_view scheme : kSchemes) {
        const char* rest = urlPrefixEnd(url, scheme);
        if (rest == nullptr) continue;
        const std::string_view authority(rest, static_cast<std::size_t>(url.data() + url.size() - rest));
        // The host and port end at a query or fragment: a '/' inside one must not extend the host, or
        // a rewritten URL whose port was dropped would no longer read back as the same host.
        const std::optional<HostAndPort> parsed = parseHostAndPort(authority.substr(0, findFirstOf(authority, "?#")));
        if (!parsed) return false;
        // Only a whole authority is rewritten: with anything but a path, query or fragment after the
        // port, dropping a port would glue that text to the host and name another one.
        const std::string_view after = authority.substr(parsed->end);
        if (!after.empty() && after.front() != '/' && after.front() != '?' && after.front() != '#') return false;
        IPAddress address;
        if (!address.parse(parsed->host, parsed->host.starts_with('['))) return false;
        std::string rewritten(scheme);
        rewritten += address.toString();
        if (parsed->port >= 0 && parsed->port < 65536) {
            rewritten.push_back(':');
            rewritten += std::to_string(parsed->port);
        }
        rewritten.append(after);
        url = std::move(rewritten);
        return true;
    }
    return false;
}

std::string hostToHttpURL(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos && text.substr(0, colon).find('[') == std::string_view::npos) {
        return std::string(text);
    }
    IPAddress address;
    if (address.parse(text, text.starts_with('['))) return "http://" + address.toString();
    return "http://" + std::string(text);
}

std::string stripDefaultPort(std::string_view url) {
    struct DefaultPort {
        std::string_view scheme;
        int32_t port;
        std::string_view written;
    };
    static constexpr DefaultPort kDefaults[] = {{"http:", 80, ":80"}, {"https:", 443, ":443"}};
    for (const DefaultPort& entry : kDefaults) {
        if (!hasUrlPrefix(url, entry.scheme) || url.find(entry.written) == std::string_view::npos) continue;
        UrlResolution parsed;
        parsed.url.set(url.data(), static_cast<int32_t>(url.size()));
        parsed.parse();
        if (parsed.port != entry.port) continue;
        return std::string(entry.scheme) + "//" + parsed.host.c_str() + parsed.path.c_str();
    }
    return std::string(url);
}

}  // namespace lumio
