#include "platform/os/CookieJar.h"

#include "platform/os/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

#include <libpsl.h>

namespace platform {

namespace {

std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isIpLiteral(std::string_view host) {
    return host.find(':') != std::string_view::npos ||
           (!host.empty() && host.find_first_not_of("0123456789.") == std::string_view::npos);
}

// Whether host is domain or a name under it.
bool domainMatches(std::string_view host, std::string_view domain) {
    if (host == domain) return true;
    return !isIpLiteral(host) && host.size() > domain.size() && host.ends_with(domain) &&
           host[host.size() - domain.size() - 1] == '.';
}

// Whether domain is a suffix under which anyone may register names (a top-level domain, "co.uk",
// "github.io"), by the installed public suffix list; the list is read once and kept for the process.
bool isPublicSuffix(const std::string& domain) {
    static const psl_ctx_t* const list = psl_latest(nullptr);
    return list != nullptr && psl_is_public_suffix2(list, domain.c_str(), PSL_TYPE_ANY) != 0;
}

// Whether a request path lies under a cookie's path.
bool pathMatches(std::string_view requestPath, std::string_view cookiePath) {
    if (!requestPath.starts_with(cookiePath)) return false;
    return requestPath.size() == cookiePath.size() || cookiePath.ends_with('/') || requestPath[cookiePath.size()] == '/';
}

// The folder of a request path: up to its last "/" (not included), "/" when there is none past the first.
std::string defaultPath(std::string_view requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return "/";
    const std::size_t last = requestPath.rfind('/');
    return last == 0 ? "/" : std::string(requestPath.substr(0, last));
}

bool isDateDelimiter(unsigned char c) {
    return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

// The number of token's leading digits, when there are from least to most of them (what follows is
// not a digit, and the date rules let it be).
std::optional<int> leadingNumber(std::string_view token, std::size_t least, std::size_t most) {
    std::size_t digits = 0;
    while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits])) != 0) ++digits;
    if (digits < least || digits > most) return std::nullopt;
    int value = 0;
    std::from_chars(token.data(), token.data() + digits, value);
    return value;
}

// "h:m:s", one or two digits each (anything after the seconds' digits is let be).
bool parseTime(std::string_view token, int& hour, int& minute, int& second) {
    int* parts[3] = {&hour, &minute, &second};
    for (int index = 0; index < 3; ++index) {
        const std::optional<int> part = leadingNumber(token, 1, 2);
        if (!part) return false;
        *parts[index] = *part;
        token.remove_prefix(std::min(token.size(), token.find_first_not_of("0123456789")));
        if (index < 2) {
            if (!token.starts_with(':')) return false;
            token.remove_prefix(1);
        }
    }
    return true;
}

std::optional<int> monthOf(std::string_view token) {
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    if (token.size() < 3) return std::nullopt;
    const std::string name = lowered(token.substr(0, 3));
    for (int index = 0; index < 12; ++index) {
        if (name == kMonths[index]) return index;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int64_t> parseCookieDate(std::string_view text) {
    std::optional<int> day;
    std::optional<int> month;
    std::optional<int> year;
    bool timeFound = false;
    int hour = 0;
    int minute = 0;
    int second = 0;
    for (std::size_t start = 0; start < text.size();) {
        while (start < text.size() && isDateDelimiter(static_cast<unsigned char>(text[start]))) ++start;
        std::size_t end = start;
        while (end < text.size() && !isDateDelimiter(static_cast<unsigned char>(text[end]))) ++end;
        const std::string_view token = text.substr(start, end - start);
        start = end;
        if (token.empty()) continue;
        // Each token is the first of these still missing that it can be: time, day, month, year.
        if (!timeFound && parseTime(token, hour, minute, second)) {
            timeFound = true;
        } else if (std::optional<int> number; !day && (number = leadingNumber(token, 1, 2))) {
            day = number;
        } else if (std::optional<int> name; !month && (name = monthOf(token))) {
            month = name;
        } else if (std::optional<int> digits; !year && (digits = leadingNumber(token, 2, 4))) {
            year = digits;
        }
    }
    if (!day || !month || !year || !timeFound) return std::nullopt;
    int fullYear = *year;
    if (fullYear >= 70 && fullYear <= 99) fullYear += 1900;
    if (fullYear >= 0 && fullYear <= 69) fullYear += 2000;
    if (*day < 1 || *day > 31 || fullYear < 1601 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    std::tm fields{};
    fields.tm_year = fullYear - 1900;
    fields.tm_mon = *month;
    fields.tm_mday = *day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    const int64_t seconds = ::timegm(&fields);
    // A day past the month's end rolls over in timegm: such a date is no date.
    if (fields.tm_mday != *day) return std::nullopt;
    return seconds;
}

CookieJar& CookieJar::shared() {
    static auto* jar = new CookieJar();
    return *jar;
}

void CookieJar::store(const CookieTarget& target, std::string_view field, int64_t nowSeconds) {
    if (field.size() > kMaxFieldBytes || target.host.empty() || asciiHoldsControlByte(field)) return;
    const std::size_t semicolon = std::min(field.find(';'), field.size());
    const std::string_view pair = field.substr(0, semicolon);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return;
    Cookie cookie;
    cookie.name = std::string(trimmed(pair.substr(0, equals)));
    cookie.value = std::string(trimmed(pair.substr(equals + 1)));
    if (cookie.name.empty()) return;
    const std::string host = lowered(target.host);
    cookie.domain = host;
    cookie.path = defaultPath(target.path);
    std::optional<int64_t> maxAge;
    std::optional<int64_t> expires;
    for (std::size_t start = semicolon + 1; start < field.size();) {
        const std::size_t end = std::min(field.find(';', start), field.size());
        const std::string_view attribute = field.substr(start, end - start);
        start = end + 1;
        const std::size_t sign = attribute.find('=');
        const std::string name = lowered(trimmed(attribute.substr(0, sign)));
        const std::string_view value = sign == std::string_view::npos ? std::string_view() : trimmed(attribute.substr(sign + 1));
        if (name == "expires") {
            expires = parseCookieDate(value);
        } else if (name == "max-age") {
            int64_t seconds = 0;
            const char* last = value.data() + value.size();
            const auto [stop, error] = std::from_chars(value.data(), last, seconds);
            if (error == std::errc() && stop == last) maxAge = seconds;
            // Too many digits for 64 bits: as long as a cookie can live, or gone at once.
            if (error == std::errc::result_out_of_range && stop == last) {
                maxAge = value.starts_with('-') ? INT64_MIN : INT64_MAX;
            }
        } else if (name == "domain" && !value.empty()) {
            std::string domain = lowered(value.starts_with('.') ? value.substr(1) : value);
            // The host must lie under the domain, and the domain be no public suffix and more than one
            // label, unless it is the host itself; a final dot would hide a suffix from the list.
            if (!domainMatches(host, domain) || domain.ends_with('.') ||
                (domain != host && (domain.find('.') == std::string::npos || isPublicSuffix(domain)))) {
                return;
            }
            cookie.domain = std::move(domain);
            cookie.hostOnly = cookie.domain == host;
        } else if (name == "path") {
            cookie.path = value.starts_with('/') ? std::string(value) : defaultPath(target.path);
        } else if (name == "secure") {
            cookie.secure = true;
        }
    }
    if (cookie.secure && !target.secure) return;
    // Max-Age wins over Expires; a lifetime already over removes the cookie.
    if (maxAge) {
        cookie.expires = *maxAge <= 0 ? INT64_MIN : (*maxAge > INT64_MAX - nowSeconds ? INT64_MAX : nowSeconds + *maxAge);
    } else {
        cookie.expires = expires;
    }

    std::lock_guard<std::mutex> lock(mutex_);
    dropExpired(nowSeconds);
    // A plain answer may neither replace nor remove a secure cookie of its name whose domain and path
    // overlap its own.
    if (!target.secure && std::any_of(cookies_.begin(), cookies_.end(), [&](const Cookie& kept) {
            return kept.secure && kept.name == cookie.name &&
                   (domainMatches(kept.domain, cookie.domain) || domainMatches(cookie.domain, kept.domain)) &&
                   (pathMatches(kept.path, cookie.path) || pathMatches(cookie.path, kept.path));
        })) {
        return;
    }
    auto same = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& kept) {
        return kept.name == cookie.name && kept.domain == cookie.domain && kept.path == cookie.path;
    });
    if (same != cookies_.end()) {
        cookie.created = same->created;
        cookies_.erase(same);
    } else {
        cookie.created = nextCreated_++;
    }
    if (cookie.expires && *cookie.expires <= nowSeconds) return;
    cookies_.push_back(std::move(cookie));
    const std::string& domain = cookies_.back().domain;
    if (std::count_if(cookies_.begin(), cookies_.end(), [&](const Cookie& kept) { return kept.domain == domain; }) >
        static_cast<std::ptrdiff_t>(kMaxPerDomain)) {
        const std::string kept = domain;
        evictOldest(&kept);
    }
    if (cookies_.size() > kMaxCookies) evictOldest(nullptr);
}

void CookieJar::evictOldest(const std::string* domain) {
    auto oldest = cookies_.end();
    for (auto it = cookies_.begin(); it != cookies_.end(); ++it) {
        if (domain != nullptr && it->domain != *domain) continue;
        if (oldest == cookies_.end() || it->created < oldest->created) oldest = it;
    }
    if (oldest != cookies_.end()) cookies_.erase(oldest);
}

void CookieJar::dropExpired(int64_t nowSeconds) {
    std::erase_if(cookies_, [nowSeconds](const Cookie& kept) { return kept.expires && *kept.expires <= nowSeconds; });
}

std::string CookieJar::cookieHeader(const CookieTarget& target, int64_t nowSeconds) {
    const std::string host = lowered(target.host);
    const std::string_view path = target.path.empty() ? std::string_view("/") : target.path;
    std::lock_guard<std::mutex> lock(mutex_);
    dropExpired(nowSeconds);
    std::vector<const Cookie*> sent;
    for (const Cookie& cookie : cookies_) {
        if (cookie.hostOnly ? host != cookie.domain : !domainMatches(host, cookie.domain)) continue;
        if (!pathMatches(path, cookie.path) || (cookie.secure && !target.secure)) continue;
        sent.push_back(&cookie);
    }
    std::stable_sort(sent.begin(), sent.end(), [](const Cookie* a, const Cookie* b) {
        return a->path.size() != b->path.size() ? a->path.size() > b->path.size() : a->created < b->created;
    });
    std::string header;
    for (const Cookie* cookie : sent) {
        if (!header.empty()) header += "; ";
        header += cookie->name + "=" + cookie->value;
    }
    return header;
}

void CookieJar::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    cookies_.clear();
}

}  // namespace platform
