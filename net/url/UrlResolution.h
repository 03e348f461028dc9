#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text/LumioString.h"

namespace lumio {

// Which kind of resource a URL names; the sandbox rules compare these numbers.
enum UrlKind : int32_t {
    UrlKindHttp = 0,          // "http:" and "https:"
    UrlKindFtp = 1,           // "ftp:"
    UrlKindFile = 2,          // "file://", plain paths and texts without a known scheme
    UrlKindRtmp = 3,          // "rtmp:", "rtmpt:", "rtmps:", "rtmfp:"
    UrlKindNetworkShare = 4,  // "//server.name/..." with a dotted or numeric public server
    UrlKindApp = 5,           // "app:/", the application directory
    UrlKindAppStorage = 6,    // "app-storage:/", the application storage directory
    UrlKindAd = 7,            // "ad://"
};

// A URL text with what the rest of the system asks of it: its kind, its host and port as the sandbox
// rules compare them, and its path. Parsing never fails: a text without a known scheme is a local
// path of kind 2.
class UrlResolution {
public:
    static constexpr int32_t kDefaultPort = 80;

    UrlResolution() { clear(); }
    // set(text, base, resolve).
    explicit UrlResolution(std::string_view text, const UrlResolution* base = nullptr, bool resolve = true);

    // Empty strings, both ports 80, kind 2, not re-encoded.
    void clear();
    // The text joined to the base (when resolve is set; a base alone lends its kind to texts without a
    // scheme), its IP-literal host canonicalised, then parsed.
    void set(std::string_view text, const UrlResolution* base, bool resolve);
    // A path or URL as a URL (pathToURL), parsed without host canonicalisation.
    void setFromPathOrURL(std::string_view text, bool utf8, bool keepQuery);
    // Fills every member but the URL text from it.
    void parse();

    // Whether the record can serve as a directory base for relative texts.
    [[nodiscard]] bool isHierarchical() const;
    // For http and https: the scheme, "://", the authority and "/" of the URL, parsed into origin.
    [[nodiscard]] bool extractOrigin(UrlResolution& origin) const;
    // serverHost for http, https and ftp, else host.
    [[nodiscard]] const LumioString& comparableHost() const;

    // The URL, host and path converted from the system code page to UTF-8 (or back), each only when the
    // conversion gives text; reencoded is set when markAsReencoded is and a string was replaced.
    void reencodeFromCodePage(bool markAsReencoded);
    void reencodeToCodePage(bool markAsReencoded);

    // A path or URL as URL text: known schemes as they are, a text without ':' as "file://" and it,
    // anything else as "file:///" and the escaped path with ':' as '/'.
    [[nodiscard]] static std::string pathToURL(std::string_view text, bool utf8, bool keepQuery);

    LumioString url;
    LumioString host;        // as written after the scheme, user information and IPv6 brackets kept
    LumioString serverHost;  // http, https, ftp: the host without user information
    LumioString path;        // the rest after host and port; for file URLs the decoded ':'-separated path
    int32_t port = kDefaultPort;
    int32_t serverPort = kDefaultPort;
    int32_t kind = UrlKindFile;
    bool reencoded = false;

private:
    // Parses the rest of a URL after a file:// prefix.
    void parseFilePath(std::string_view rest);
    // Parses the authority and path of a URL whose scheme was recognised.
    void parseAuthority(std::string_view authority);
    // A path starting with two separators and naming a public dotted or numeric server.
    void detectNetworkShare();
};

// The relative text resolved against a base URL text (none: the text alone) by the player's joining
// rules; hierarchical is whether the base serves as a directory.
[[nodiscard]] std::string joinURL(const char* base, std::string_view relative, bool hierarchical);

}  // namespace lumio
