#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where a request goes, as the cookie rules see it: its host (lower case), its path (without query)
// and whether it is secure (https).
struct CookieTarget {
    std::string_view host;
    std::string_view path;
    bool secure = false;
};

// The cookies the HTTP client keeps for the process: what answers set with "Set-Cookie" and later
// requests send back in "Cookie", by the usual host, path, secure and expiry rules. A cookie of a
// parent domain is kept only for a domain of at least two labels, no public suffix, that the answering
// host is part of (an IP address sets cookies for itself alone); a secure cookie only from a secure
// answer, which alone may replace or remove it. Everything a server sends is bounded: a field of more
// than kMaxFieldBytes or holding a control byte is dropped, a host keeps at most kMaxPerDomain live
// cookies and the jar kMaxCookies (the oldest go first). Safe to use from any thread.
class CookieJar {
public:
    static constexpr std::size_t kMaxFieldBytes = 4096;
    static constexpr std::size_t kMaxPerDomain = 50;
    static constexpr std::size_t kMaxCookies = 3000;

    // The process's jar, which every URL load of the process keeps and sends its cookies with; it
    // lives as long as the process, so a load's thread never outlives it.
    static CookieJar& shared();

    // Takes one "Set-Cookie" field value of an answer from target, at nowSeconds (Unix time).
    void store(const CookieTarget& target, std::string_view field, int64_t nowSeconds);
    // The "Cookie" field value for a request to target: "name=value" pairs joined by "; ", longer paths
    // first, then older cookies first; empty when none applies.
    [[nodiscard]] std::string cookieHeader(const CookieTarget& target, int64_t nowSeconds);
    void clear();

private:
    struct Cookie {
        std::string name;
        std::string value;
        std::string domain;
        std::string path;
        bool hostOnly = true;
        bool secure = false;
        std::optional<int64_t> expires;
        uint64_t created = 0;
    };
    void dropExpired(int64_t nowSeconds);
    void evictOldest(const std::string* domain);

    std::mutex mutex_;
    std::vector<Cookie> cookies_;
    uint64_t nextCreated_ = 0;
};

// The time of an "Expires" attribute's date, in the lenient form answers write it (day, month name,
// year and h:m:s in any order among other words; two-digit years from 1970); none when it names no
// valid date.
[[nodiscard]] std::optional<int64_t> parseCookieDate(std::string_view text);

}  // namespace platform
