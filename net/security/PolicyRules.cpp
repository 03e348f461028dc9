/*
 * Reads the attributes of policy rules into a checked, stored form and later matches requests
 * against them. Adding a rule validates its secure, headers, ports and domain values in turn, and
 * the rule joins its list once all of them have passed. Refusals, dropped ports and ignored
 * attributes are gathered as notes beside the rules. Matching walks one list in document order and
 * needs a single rule that meets every condition of the request. The policy's kind and the port it
 * was served from shape both reading and matching.
 */
#include "net/security/PolicyRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "net/url/IPAddress.h"

namespace lumio {

namespace {

// Ports below this one belong to the system: a policy served from above it may not open them.
constexpr int32_t kFirstUserPort = 1024;
constexpr int32_t kLastPort = 65535;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char above 127 may be.
char lowerPolicyChar(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool policyTextEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerPolicyChar(x) == lowerPolicyChar(y); });
}

bool policyTextEndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && policyTextEquals(text.substr(text.size() - suffix.size()), suffix);
}

// Splits at commas, keeping empty items.
std::vector<std::string_view> policyItems(std::string_view text) {
    std::vector<std::string_view> items;
    for (;;) {
        // The text "80,,443" gives "80", "" and "443", and an empty text gives one empty item, so
        // callers see a stray comma as an item that fails their own checks.
        const std::size_t comma = text.find(',');
        items.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return items;
        text.remove_prefix(comma + 1);
    }
}

// A header name: "!" to ")", "+", "-" to "9" and ";" to "~", maybe ending in one "*".
bool isPolicyHeaderName(std::string_view name) {
    // One star is taken off, and "*" lies outside the ranges below. So "X-*" passes, while "X-**"
    // and a lone "*" fail.
    if (!name.empty() && name.back() == '*') name.remove_suffix(1);
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '!' && c <= ')') || c == '+' || (c >= '-' && c <= '9') || (c >= ';' && c <= '~');
    });
}

// A host name as a rule may name it: a letter or "-" somewhere, no ":", no brackets at its ends and no
// empty label.
bool isPolicyHostName(std::string_view host) {
    if (host.empty() || host.find(':') != std::string_view::npos || host.front() == '[' || host.back() == ']' ||
        host.front() == '.' || host.back() == '.' || host.find("..") != std::string_view::npos) {
        return false;
    }
    return std::any_of(host.begin(), host.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '-'; });
}

// The stored form of a rule's domain; nothing when it is none of the forms a rule may name.
std::optional<std::string> policyDomain(std::string_view domain) {
    if (domain == "*") return std::string(domain);
    if (domain.starts_with("*.") && isPolicyHostName(domain.substr(2))) return std::string(domain);
    if (isPolicyHostName(domain)) return std::string(domain);
    IPAddress address;
    // Addresses are stored in their canonical text because matching compares domains as text.
    if (address.parse(domain, true) || address.parse(domain, false)) return address.toString();
    return std::nullopt;
}

std::optional<int32_t> policyPort(std::string_view text) {
    int32_t value = 0;
    // The whole text must be a number: "80x", " 80", an empty text and a value too large for 32
    // bits all give nothing. Range checks are left to readPorts.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool policyNameCovered(std::string_view asked, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [asked](std::string_view name) {
        if (name == "*") return true;
        if (name.ends_with('*')) {
            // "X-*" covers "x-token" and also "X-" itself, since what is left after the star is
            // compared as a prefix without regard to case.
            name.remove_suffix(1);
            return asked.size() >= name.size() && policyTextEquals(asked.substr(0, name.size()), name);
        }
        return policyTextEquals(asked, name);
    });
}

bool policyDomainMatches(std::string_view rule, std::string_view requester) {
    if (rule == "*") return true;
    // Local content with network access asks as "*": only a rule for everyone lets it in.
    if (requester == "*") return false;
    if (rule.starts_with("*.")) {
        const std::string_view suffix = rule.substr(2);
        // The suffix compared here keeps its dot: "*.example.com" lets in example.com and
        // a.example.com, but not badexample.com.
        return policyTextEquals(requester, suffix) || policyTextEndsWith(requester, rule.substr(1));
    }
    return policyTextEquals(rule, requester);
}

}  // namespace

// Tells whether the rule admits insecure callers, the reverse of the attribute: "true" gives
// false. Nothing is returned for an unknown value, which makes addRule refuse the rule. An ignored
// attribute is reset first, so it is treated as absent and even an unknown value in it does no
// harm to the rule.
std::optional<bool> PolicyRules::readSecure(std::optional<std::string_view> secure) {
    if (secure && kind_ == PolicyKind::kSocket && !localAddress_) {
        notes_.push_back({PolicyRuleNote::kSocketSecureIgnored, std::string(*secure)});
        secure.reset();
    } else if (secure && kind_ != PolicyKind::kSocket && kind_ != PolicyKind::kHttps) {
        notes_.push_back({PolicyRuleNote::kSecureIgnored, std::string(*secure)});
        secure.reset();
    }
    if (secure && policyTextEquals(*secure, "true")) return false;
    if (secure && policyTextEquals(*secure, "false")) return true;
    // Without a say of its own, a rule from an https policy shuts out insecure callers and a rule
    // of another kind admits them.
    if (!secure || policyTextEquals(*secure, "default")) return kind_ != PolicyKind::kHttps;
    return std::nullopt;
}

// An item that is not a number or a range, such as "80-" or an empty one, gives nothing and costs
// the whole rule. An item that reads well but is out of bounds is dropped with a note, and the
// others stay.
std::optional<std::vector<PolicyRules::PortRange>> PolicyRules::readPorts(std::string_view text) {
    if (text == "*") return std::vector<PortRange>{{0, 0, true}};
    std::vector<PortRange> ports;
    const bool userPolicy = servedPort_ >= kFirstUserPort;
    for (std::string_view item : policyItems(text)) {
        const std::size_t dash = item.find('-');
        std::optional<int32_t> first = policyPort(item.substr(0, dash));
        std::optional<int32_t> last = dash == std::string_view::npos ? first : policyPort(item.substr(dash + 1));
        if (!first || !last) return std::nullopt;
        // A range that straddles the limit is cut rather than dropped: served from port 2000,
        // "1000-3000" becomes 1024 to 3000, while "80-443" stays as it is and is dropped below.
        if (userPolicy && *first < kFirstUserPort && *last >= kFirstUserPort) first = kFirstUserPort;
        // Drops "0", "70000" and the reversed "200-100". When every item is dropped the list is
        // empty, and the rule is kept but covers no port.
        if (*first < 1 || *last > kLastPort || *last < *first || (userPolicy && *first < kFirstUserPort)) {
            notes_.push_back({PolicyRuleNote::kPortDropped, std::string(item)});
            continue;
        }
        ports.push_back({*first, *last, false});
    }
    return ports;
}

bool PolicyRules::addRule(PolicyRuleKind kind, std::optional<std::string_view> domain,
                          std::optional<std::string_view> secure, std::optional<std::string_view> headers,
                          std::optional<std::string_view> toPorts) {
    const std::string domainText(domain.value_or(""));
    auto refuse = [&] {
        notes_.push_back({PolicyRuleNote::kRefusedRule, domainText});
        return false;
    };
    if (!domain) return refuse();
    // Filled locally and moved into its list at the end, so a refusal halfway leaves the lists
    // untouched. Notes made on the way remain.
    Rule rule;
    std::optional<bool> insecure = readSecure(secure);
    if (!insecure) return refuse();
    rule.insecureAllowed = *insecure;
    if (kind == PolicyRuleKind::kHeaders) {
        if (!headers) return refuse();
        for (std::string_view name : policyItems(*headers)) {
            // "*" counts when it is the entire attribute; as one item of "X-A,*" it fails the name
            // check and the rule is refused.
            if (*headers != "*" && !isPolicyHeaderName(name)) return refuse();
            rule.headerNames.emplace_back(name);
        }
    }
    // This tests the policy's own kind, not the rule's, so header rules of a socket policy need
    // ports as well.
    if (kind_ == PolicyKind::kSocket) {
        if (!toPorts) return refuse();
        std::optional<std::vector<PortRange>> ports = readPorts(*toPorts);
        if (!ports) return refuse();
        rule.ports = std::move(*ports);
    }
    std::optional<std::string> stored = policyDomain(*domain);
    if (!stored) return refuse();
    rule.domain = std::move(*stored);
    (kind == PolicyRuleKind::kAccess ? access_ : headers_).push_back(std::move(rule));
    return true;
}

bool PolicyRules::matches(PolicyRuleKind kind, std::string_view requester, bool insecureCaller,
                          const std::vector<std::string>* headerNames, int32_t port) const {
    // Comes before the rules because "*" is stored without bounds: a policy served from port 2000
    // cannot open port 80 even with a rule for all ports. A URL policy never covers a port.
    if (port != 0 && (kind_ != PolicyKind::kSocket || (servedPort_ >= kFirstUserPort && port < kFirstUserPort))) {
        return false;
    }
    for (const Rule& rule : rules(kind)) {
        if (insecureCaller && !rule.insecureAllowed) continue;
        if (port != 0 && std::none_of(rule.ports.begin(), rule.ports.end(), [port](const PortRange& range) {
                return range.all || (port >= range.first && port <= range.last);
            })) {
            continue;
        }
        // One rule has to cover all the names; coverage is not added up over several rules. An
        // empty list of names passes.
        if (headerNames != nullptr &&
            !std::all_of(headerNames->begin(), headerNames->end(),
                         [&rule](const std::string& name) { return policyNameCovered(name, rule.headerNames); })) {
            continue;
        }
        if (policyDomainMatches(rule.domain, requester)) return true;
    }
    return false;
}

// The notes stay, so what was noted while reading can still be fetched through notes().
void PolicyRules::clear() {
    access_.clear();
    headers_.clear();
}

}  // namespace lumio
