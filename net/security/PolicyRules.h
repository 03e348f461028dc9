#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

// Where a cross-domain policy came from; it decides how its secure attributes and ports are read.
enum class PolicyKind : int32_t { kOther = 0, kHttp = 1, kHttps = 2, kFtp = 3, kSocket = 4 };

// The two rule lists of a policy document: access rules and request-header rules.
enum class PolicyRuleKind : int32_t { kAccess = 0, kHeaders = 1 };

// What reading a rule may note in the policy log.
enum class PolicyRuleNote : int32_t {
    kRefusedRule,          // the rule was refused (the document goes on)
    kPortDropped,          // one item of to-ports was dropped
    kSecureIgnored,        // a secure attribute in a URL policy that is not https
    kSocketSecureIgnored,  // a secure attribute in a socket policy from an address that is not local
};

// The rules of one cross-domain policy, in document order, and the match of a request against them.
class PolicyRules {
public:
    struct PortRange {
        int32_t first = 0;
        int32_t last = 0;  // both 0 with all
        bool all = false;
    };
    struct Rule {
        std::string domain;  // "*", "*." and a host name, a host name, or a canonical IP address
        bool insecureAllowed = true;
        std::vector<std::string> headerNames;  // header rules: "*" or names, each maybe ending in "*"
        std::vector<PortRange> ports;          // socket policies
    };
    struct Note {
        PolicyRuleNote note;
        std::string text;  // the domain of a refused rule, the item of a dropped port
    };

    // servedPort: the port a socket policy came from; localAddress: whether that connection's peer is
    // a loopback, link-local or local-network address (only then is a socket policy's secure read).
    PolicyRules(PolicyKind kind, int32_t servedPort = 0, bool localAddress = false)
        : kind_(kind), servedPort_(servedPort), localAddress_(localAddress) {}

    // Adds the rule an element's attributes give (absent ones are nothing); false when it is refused.
    bool addRule(PolicyRuleKind kind, std::optional<std::string_view> domain, std::optional<std::string_view> secure,
                 std::optional<std::string_view> headers, std::optional<std::string_view> toPorts);
    // Whether a rule of that kind lets the requester's domain in: an insecure (not https) caller needs a
    // rule that allows one, a port (0 for none) and header names (null for none) must be covered.
    [[nodiscard]] bool matches(PolicyRuleKind kind, std::string_view requester, bool insecureCaller,
                               const std::vector<std::string>* headerNames, int32_t port) const;
    void clear();

    [[nodiscard]] const std::vector<Rule>& rules(PolicyRuleKind kind) const {
        return kind == PolicyRuleKind::kAccess ? access_ : headers_;
    }
    [[nodiscard]] const std::vector<Note>& notes() const { return notes_; }

private:
    [[nodiscard]] std::optional<bool> readSecure(std::optional<std::string_view> secure);
    [[nodiscard]] std::optional<std::vector<PortRange>> readPorts(std::string_view text);

    PolicyKind kind_;
    int32_t servedPort_;
    bool localAddress_;
    std::vector<Rule> access_;
    std::vector<Rule> headers_;
    std::vector<Note> notes_;
};

}  // namespace lumio
