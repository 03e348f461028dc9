/*
 * Splits a URL text into kind, host, ports and path. set joins the text to a base and
 * canonicalises its host, setFromPathOrURL escapes a local path instead, and both then store url
 * and call parse. parse drops the wrappers and takes one of three ways: a file path, a scheme from
 * the table with its authority, or the whole text as a path. It does not reset kind, so a kind set
 * beforehand survives a text without a known scheme. Code that changes url directly must call
 * parse to bring the other members into line.
 */
#include "net/url/UrlResolution.h"

#include <string>

#include "net/url/IPAddress.h"
#include "net/url/UrlHost.h"
#include "net/url/UrlPrefixes.h"
#include "platform/os/Legacy8BitText.h"
#include "base/text/CTextNumbers.h"
#include "vm/core/RegexMatch.h"
#include "vm/core/RegexPattern.h"

namespace lumio {

namespace {

constexpr uint32_t kExtendedSyntax = 0x00000080u;  // PCRE2_EXTENDED
// The system code page of this platform is single-byte: no byte leads a double-byte character.
constexpr int32_t kSystemCodePageKind = 6;

void setText(LumioString& target, std::string_view text) {
    target.set(text.data(), static_cast<int32_t>(text.size()));
}

bool isUrlSeparator(char c) { return c == '/' || c == '\\'; }

// A recognised scheme: its prefix, the kind it gives and its two default ports.
struct UrlScheme {
    std::string_view prefix;
    int32_t kind;
    int32_t port;
    int32_t serverPort;
};

// No prefix here begins another, since each includes its ':', so the order of the rows does not
// matter. A -1 stays in the record when the URL writes no port.
constexpr UrlScheme kUrlSchemes[] = {
    {"http:", UrlKindHttp, 80, 80},
    {"https:", UrlKindHttp, 443, 443},
    {"rtmp:", UrlKindRtmp, -1, -1},
    {"rtmpt:", UrlKindRtmp, -1, -1},
    {"rtmps:", UrlKindRtmp, -1, -1},
    {"rtmfp:", UrlKindRtmp, -1, -1},
    {"app:/", UrlKindApp, -1, 80},
    {"app-storage:/", UrlKindAppStorage, -1, 80},
    {"ad://", UrlKindAd, -1, 80},
    {"ftp:", UrlKindFtp, 80, 80},
};

// The start of a hierarchical authority: at most two '/' after the scheme.
std::string_view skipTwoSlashes(std::string_view text) {
    for (int i = 0; i < 2 && !text.empty() && text.front() == '/'; ++i) text.remove_prefix(1);
    return text;
}

// end must point into text, as a result of urlPrefixEnd on the same view does.
std::string_view after(std::string_view text, const char* end) {
    return text.substr(static_cast<std::size_t>(end - text.data()));
}

}  // namespace

UrlResolution::UrlResolution(std::string_view text, const UrlResolution* base, bool resolve) {
    set(text, base, resolve);
}

void UrlResolution::clear() {
    url.clear();
    host.clear();
    serverHost.clear();
    path.clear();
    port = kDefaultPort;
    serverPort = kDefaultPort;
    kind = UrlKindFile;
    reencoded = false;
}

void UrlResolution::set(std::string_view text, const UrlResolution* base, bool resolve) {
    // The text and the base may be this record's own: both are read before it is cleared.
    std::string joined(text);
    const int32_t baseKind = base != nullptr ? base->kind : UrlKindFile;
    if (base != nullptr && resolve) joined = joinURL(base->url.c_str(), text, base->isHierarchical());
    clear();
    // Must come before parse: with an http base, a text in which no scheme is found keeps kind 0
    // instead of the file kind that clear has just set.
    kind = baseKind;
    canonicalizeUrlHost(joined);
    setText(url, joined);
    parse();
}

void UrlResolution::setFromPathOrURL(std::string_view text, bool utf8, bool keepQuery) {
    // Converted before clear, so the text may be a view of this record's own strings.
    const std::string converted = pathToURL(text, utf8, keepQuery);
    clear();
    setText(url, converted);
    parse();
}

void UrlResolution::parse() {
    host.clear();
    path.clear();
    serverHost.clear();
    port = kDefaultPort;
    serverPort = kDefaultPort;
    if (url.data() == nullptr) url.assign("");

    // The views below point into url's buffer, so url must stay unchanged until parsing ends; only
    // the other strings are written.
    const UnwrappedUrl unwrapped = skipUrlWrappers(url.c_str());
    const std::string_view text = unwrapped.rest;
    // Both slashes are required: "file:x" does not match here and ends up as a path with its
    // scheme still in it.
    if (const char* rest = urlPrefixEnd(text, "file://")) {
        kind = UrlKindFile;
        parseFilePath(after(text, rest));
        return;
    }

    for (const UrlScheme& scheme : kUrlSchemes) {
        const char* rest = urlPrefixEnd(text, scheme.prefix);
        // After "blob:" the colon of http and https may be written escaped.
        if (rest == nullptr && unwrapped.afterBlob && scheme.kind == UrlKindHttp) {
            const std::string escaped = std::string(scheme.prefix.substr(0, scheme.prefix.size() - 1)) + "%3a";
            rest = urlPrefixEnd(text, escaped);
        }
        if (rest == nullptr) continue;
        kind = scheme.kind;
        port = scheme.port;
        serverPort = scheme.serverPort;
        std::string_view authority = after(text, rest);
        if (kind == UrlKindApp || kind == UrlKindAppStorage) {
            // "app:/x" is a path; "app://host/x" has an authority.
            if (authority.empty() || authority.front() != '/') {
                setText(path, authority);
                return;
            }
            authority.remove_prefix(1);
        } else if (kind != UrlKindAd) {
            authority = skipTwoSlashes(authority);
        }
        parseAuthority(authority);
        return;
    }

    // An unknown scheme: the whole text (after its wrappers) is a path.
    setText(path, text);
    detectNetworkShare();
}

void UrlResolution::parseFilePath(std::string_view rest) {
    // The authority runs to the first '/'; it is skipped when it ends at a '/' and holds no ':', '\\'
    // or '|' (a bracketed IPv6 literal may hold ':').
    const std::size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    bool skip = slash != std::string_view::npos;
    if (findFirstOf(authority, "\\|") != std::string_view::npos) skip = false;
    if (authority.find(':') != std::string_view::npos &&
        !(authority.starts_with('[') && authority.ends_with(']'))) {
        skip = false;
    }
    if (skip) rest.remove_prefix(slash);
    // Only a single leading slash goes; a double one stays and becomes "::" at the front of the
    // path.
    if (rest.size() >= 1 && rest[0] == '/' && !(rest.size() >= 2 && rest[1] == '/')) rest.remove_prefix(1);

    std::string decoded;
    decoded.reserve(rest.size());
    bool barSeen = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '/') {
            // Only a written '/' turns into the separator. An escaped one stays a slash inside a
            // name: "a%2Fb/c" becomes "a/b:c".
            decoded.push_back(':');
        } else if (c == '|' && !barSeen) {
            barSeen = true;
            decoded.push_back(':');
        } else if (c == '%') {
            uint8_t byte = 0;
            // A cut-off or malformed escape ends the path at that point, so "a%4" gives "a".
            if (i + 2 >= rest.size() || decodeHexPair(rest[i + 1], rest[i + 2], &byte) != 2) break;
            decoded.push_back(static_cast<char>(byte));
            i += 2;
        } else {
            decoded.push_back(c);
        }
    }
    setText(path, decoded);
}

void UrlResolution::parseAuthority(std::string_view authority) {
    if (kind == UrlKindHttp || kind == UrlKindFtp) {
        // User information ends at an '@' before the first '/', '#' and '?'.
        std::string_view server = authority;
        // The search stops at the path, query or fragment, so the '@' in "h/a@b" does not cut off
        // the host.
        const std::size_t at = authority.substr(0, findFirstOf(authority, "/#?")).find('@');
        if (at != std::string_view::npos) server = authority.substr(at + 1);
        if (const std::optional<HostAndPort> parsed = parseHostAndPort(server)) {
            setText(serverHost, parsed->host);
            // Only -1 keeps the scheme's default. A ':' without digits gives 0, which replaces it.
            if (parsed->port >= 0) serverPort = parsed->port;
        }
    }

    // This second reading keeps user information: "u@h:81/x" gives host "u@h" but serverHost "h",
    // with 81 in both ports. When the host does not parse, as for a '[' without ']', the whole
    // authority becomes the path.
    std::string_view rest = authority;
    if (const std::optional<HostAndPort> parsed = parseHostAndPort(authority)) {
        setText(host, parsed->host);
        if (parsed->port >= 0) port = parsed->port;
        rest = authority.substr(parsed->end);
    }

    if (kind == UrlKindApp || kind == UrlKindAppStorage) {
        // The application directory has no host: "localhost" is dropped, any other name is the path's
        // first folder.
        if (host.length() > 0) {
            if (!host.equals("localhost")) rest = authority;
        }
        if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        host.assign("");
    }
    setText(path, rest);
    if (kind != UrlKindHttp) detectNetworkShare();
}

void UrlResolution::detectNetworkShare() {
    const std::string_view text = path.c_str();
    if (kind == UrlKindHttp || text.size() < 2 || !isUrlSeparator(text[0]) || !isUrlSeparator(text[1])) return;
    std::size_t start = 2;
    while (start < text.size() && isUrlSeparator(text[start])) ++start;
    std::size_t end = start;
    while (end < text.size() && !isUrlSeparator(text[end])) ++end;
    const std::string_view server = text.substr(start, end - start);

    const bool onlyDots = server.find_first_not_of('.') == std::string_view::npos;
    const bool numeric = server.find_first_not_of("0123456789.") == std::string_view::npos;
    // An empty server counts as only dots and is turned away too. A name without a dot, such as
    // "nas", stays a path, but plain digits such as "12" go on, as they can be a numeric address.
    if (onlyDots || (server.find('.') == std::string_view::npos && !numeric)) return;
    IPAddress address;
    if (address.parse(server, server.starts_with('[')) && address.isPrivateOrLinkLocal()) return;

    kind = UrlKindNetworkShare;
    // server and this remainder both view path's buffer, so host is filled first and the remainder
    // copied before path is overwritten. "//a.b/c" becomes host "a.b" and path "/c".
    const std::string rest(text.substr(end));
    setText(host, server);
    setText(path, rest);
}

bool UrlResolution::isHierarchical() const {
    // The app kinds end parsing with an empty host, so they do not count as hierarchical.
    if (kind != UrlKindFile) return host.length() > 0;
    const std::string_view text = url.c_str();
    if (hasUrlPrefix(text, "file://") || text.starts_with("\\\\")) return true;
    // A drive text counts as a directory base, a plain "dir/x" does not. joinURL therefore appends
    // "y" to the latter as "dir/x/y" instead of replacing the last segment to get "dir/y".
    return text.size() >= 2 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
           (text[1] == ':' || text[1] == '|');
}

bool UrlResolution::extractOrigin(UrlResolution& origin) const {
    if (kind != UrlKindHttp) return false;
    vexcore::RegexPattern pattern;
    if (!pattern.compileText(" ^ [A-Za-z0-9]+ :// [^/?#]+ ", kExtendedSyntax)) return false;
    vexcore::RegexMatch match;
    if (pattern.match(url.c_str(), 0, 0, match) < 1) return false;
    std::string text(url.c_str(), match.end(0));
    text.push_back('/');
    origin.set(text, nullptr, false);
    return true;
}

const LumioString& UrlResolution::comparableHost() const {
    return kind == UrlKindHttp || kind == UrlKindFtp ? serverHost : host;
}

void UrlResolution::reencodeFromCodePage(bool markAsReencoded) {
    // The strings are converted one by one without a new parse, so serverHost, the ports and kind
    // stay as they were.
    for (LumioString* text : {&url, &host, &path}) {
        const std::string converted = platform::codePageToUtf8(text->c_str(), kSystemCodePageKind, false);
        if (converted.empty()) continue;
        setText(*text, converted);
        if (markAsReencoded) reencoded = true;
    }
}

void UrlResolution::reencodeToCodePage(bool markAsReencoded) {
    for (LumioString* text : {&url, &host, &path}) {
        const std::string converted = platform::utf8ToSystemCodePage(text->c_str(), false);
        if (converted.empty()) continue;
        setText(*text, converted);
        // The flag is only raised here, not lowered; clear is what resets it.
        if (markAsReencoded) reencoded = true;
    }
}

std::string UrlResolution::pathToURL(std::string_view text, bool utf8, bool keepQuery) {
    static constexpr std::string_view kKeptPrefixes[] = {
        "app:/",    "http://", "https://",       "ftp://", "file://", "mk:@MSITStore:", "Ms-its:",
        "mhtml:",   "wmhtml:", "vnd.ms.wmhtml:", "etc:",   "ms-help:", "hcp:",          "msencdata:"};
    for (std::string_view prefix : kKeptPrefixes) {
        // The test ignores case and leading white space, yet the text is returned with both as
        // written.
        if (hasUrlPrefix(text, prefix)) return std::string(text);
    }
    if (text.find(':') == std::string_view::npos && !text.starts_with('\\')) return "file://" + std::string(text);

    std::string out = "file:///";
    std::size_t i = 0;
    if (text.starts_with("\\\\")) {
        // A server name; a bracketed IPv6 literal goes in as written.
        const std::size_t end = text.find_first_of("/\\", 2);
        const std::string_view server = text.substr(2, end == std::string_view::npos ? end : end - 2);
        if (server.starts_with('[') && server.find(']') != std::string_view::npos) {
            const std::size_t close = server.find(']');
            out.append(server.substr(0, close + 1));
            i = 2 + close + 1;
        } else {
            i = 1;
        }
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (utf8 && c >= 0xC0) {
            // A multi-byte sequence, its length from the lead byte, copied whole.
            const std::size_t length = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            // substr stops at the end of the text, so a sequence cut short is copied as far as it
            // goes. The bytes after the lead byte are not looked at for escaping.
            out.append(text.substr(i, length));
            i += length - 1;
        } else if (c == ':') {
            out.push_back('/');
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                   c >= 0x80 || (keepQuery && (c == '&' || c == '=' || c == '?'))) {
            out.push_back(static_cast<char>(c));
        } else {
            // A '/' or '\\' in the path is escaped too, as is a '?' without keepQuery, so it stays
            // part of a name.
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

}  // namespace lumio
