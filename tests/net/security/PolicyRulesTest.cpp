/*
 * Tests the socket and URL policy rule store and the parser of the meta-policy header. A test
 * builds a PolicyRules for a policy kind, feeds attribute strings to addRule, then reads the
 * stored rules and notes or asks matches whether a requester is let in. The kind given at
 * construction decides how the attributes are read later, so the same strings give other results
 * for socket, http and https. Absent attributes travel as nullopt, distinct from empty text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/security/MetaPolicy.h"
#include "net/security/PolicyRules.h"

namespace lumio {
namespace {

using Kind = PolicyRuleKind;

// A port item that can't be used is dropped with a note while the rule stays. Served from 843,
// "80,1000-1100" keeps both items. Served from 5000, 80 is dropped with one note and 1000-1100 is
// clipped to 1024-1100 without one. In the third case 0, 70000 and 20-10 each leave a note and 443
// remains.
TEST(PolicyRulesTest, ReadsSocketPortsByTheServingPort) {
    struct Case {
        int32_t servedPort;
        const char* toPorts;
        std::vector<std::pair<int32_t, int32_t>> ports;
        size_t droppedItems;
    };
    const Case cases[] = {
        {843, "80,1000-1100", {{80, 80}, {1000, 1100}}, 0},
        {5000, "80,1000-1100", {{1024, 1100}}, 1},
        {843, "0,70000,20-10,443", {{443, 443}}, 3},
    };
    for (const Case& test : cases) {
        // A fresh object for each case makes index 0 this case's rule and keeps earlier notes out
        // of the count.
        PolicyRules rules(PolicyKind::kSocket, test.servedPort);
        ASSERT_TRUE(rules.addRule(Kind::kAccess, "*.lan", std::nullopt, std::nullopt, test.toPorts)) << test.toPorts;
        const auto& rule = rules.rules(Kind::kAccess).at(0);
        std::vector<std::pair<int32_t, int32_t>> ports;
        for (const auto& range : rule.ports) ports.emplace_back(range.first, range.last);
        EXPECT_EQ(ports, test.ports) << test.servedPort << " " << test.toPorts;
        EXPECT_EQ(rules.notes().size(), test.droppedItems) << test.servedPort << " " << test.toPorts;
    }
    PolicyRules rules(PolicyKind::kSocket, 843);
    // A socket access rule needs ports, so leaving them out refuses it. An item that isn't a
    // number refuses the whole rule as well, unlike 70000 above, which costs only that item.
    EXPECT_FALSE(rules.addRule(Kind::kAccess, "*", std::nullopt, std::nullopt, std::nullopt));
    EXPECT_FALSE(rules.addRule(Kind::kAccess, "*", std::nullopt, std::nullopt, "80,x"));
    EXPECT_TRUE(rules.addRule(Kind::kAccess, "*", std::nullopt, std::nullopt, "*"));
    EXPECT_TRUE(rules.matches(Kind::kAccess, "any.test", true, nullptr, 9999));
}

TEST(PolicyRulesTest, RefusesMalformedRules) {
    struct Case {
        Kind kind;
        std::optional<std::string_view> domain;
        std::optional<std::string_view> secure;
        std::optional<std::string_view> headers;
        bool added;
    };
    // A domain is required. Empty labels, a port or a bare number spoil it, while a full IPv4
    // address or a bracketed IPv6 address is accepted. The secure value may be in upper case but
    // must be true or false. A header list must be present and hold neither spaces nor empty
    // items.
    const Case cases[] = {
        {Kind::kAccess, std::nullopt, std::nullopt, std::nullopt, false},
        {Kind::kAccess, "*", "maybe", std::nullopt, false},
        {Kind::kAccess, "a..b.test", std::nullopt, std::nullopt, false},
        {Kind::kAccess, ".b.test", std::nullopt, std::nullopt, false},
        {Kind::kAccess, "host:80", std::nullopt, std::nullopt, false},
        {Kind::kAccess, "12345", std::nullopt, std::nullopt, false},
        {Kind::kAccess, "10.0.0.1", std::nullopt, std::nullopt, true},
        {Kind::kAccess, "[::1]", std::nullopt, std::nullopt, true},
        {Kind::kHeaders, "*", std::nullopt, std::nullopt, false},
        {Kind::kHeaders, "*", std::nullopt, "SOAPAction, X-*", false},
        {Kind::kHeaders, "*", std::nullopt, "SOAPAction,,X-*", false},
        {Kind::kHeaders, "*", std::nullopt, "SOAPAction,X-*", true},
        {Kind::kHeaders, "*", "TRUE", "*", true},
    };
    for (const Case& test : cases) {
        PolicyRules rules(PolicyKind::kHttps);
        EXPECT_EQ(rules.addRule(test.kind, test.domain, test.secure, test.headers, std::nullopt), test.added)
            << test.domain.value_or("(none)") << " " << test.headers.value_or("(none)");
        // A refused rule leaves exactly one note and an accepted one none, so the notes tell how
        // many rules were lost.
        EXPECT_EQ(rules.notes().size(), test.added ? 0U : 1U) << test.domain.value_or("(none)");
    }
}

TEST(PolicyRulesTest, MatchesRequestersDomainsHeadersAndSecurity) {
    PolicyRules https(PolicyKind::kHttps);
    // With no secure attribute, an https policy asks for a secure requester: x.lan matches when
    // secure and fails when insecure. The "false" on the next rules lifts that.
    ASSERT_TRUE(https.addRule(Kind::kAccess, "*.x.lan", std::nullopt, std::nullopt, std::nullopt));
    ASSERT_TRUE(https.addRule(Kind::kAccess, "open.lan", "false", std::nullopt, std::nullopt));
    // Written in full here and asked for as [::1] below, so addresses must be compared by value,
    // not by text.
    ASSERT_TRUE(https.addRule(Kind::kAccess, "[0:0:0:0:0:0:0:1]", "false", std::nullopt, std::nullopt));
    ASSERT_TRUE(https.addRule(Kind::kHeaders, "*", "false", "SOAPAction,X-*", std::nullopt));
    // The names match without regard to case: x-foo falls under X-* and soapaction under
    // SOAPAction. In the next list Accept falls under neither, and one uncovered name fails the
    // request.
    const std::vector<std::string> covered = {"x-foo", "soapaction"};
    const std::vector<std::string> uncovered = {"x-foo", "Accept"};
    struct Case {
        Kind kind;
        const char* requester;
        bool insecure;
        const std::vector<std::string>* headers;
        bool matches;
    };
    // "*.x.lan" covers x.lan itself and names at any depth below it, but not ax.lan, where the
    // suffix doesn't start at a label. A requester named "*" is plain text and gets no wildcard
    // meaning.
    const Case cases[] = {
        {Kind::kAccess, "x.lan", false, nullptr, true},
        {Kind::kAccess, "a.b.X.lan", false, nullptr, true},
        {Kind::kAccess, "ax.lan", false, nullptr, false},
        {Kind::kAccess, "x.lan", true, nullptr, false},
        {Kind::kAccess, "open.lan", true, nullptr, true},
        {Kind::kAccess, "[::1]", true, nullptr, true},
        {Kind::kAccess, "*", false, nullptr, false},
        {Kind::kHeaders, "any.test", true, &covered, true},
        {Kind::kHeaders, "any.test", true, &uncovered, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(https.matches(test.kind, test.requester, test.insecure, test.headers, 0), test.matches)
            << test.requester << " " << test.insecure;
    }
    // A port is asked only of socket policies.
    EXPECT_FALSE(https.matches(Kind::kAccess, "x.lan", false, nullptr, 8080));
    // A secure attribute counts in a URL policy only over https, in a socket policy only from a local address.
    PolicyRules http(PolicyKind::kHttp);
    ASSERT_TRUE(http.addRule(Kind::kAccess, "*", "true", std::nullopt, std::nullopt));
    EXPECT_TRUE(http.matches(Kind::kAccess, "a.test", true, nullptr, 0));
    for (bool local : {false, true}) {
        PolicyRules socket(PolicyKind::kSocket, 843, local);
        ASSERT_TRUE(socket.addRule(Kind::kAccess, "*", "true", std::nullopt, "*"));
        // The requester is insecure and the rule asks for security. With local false the attribute
        // doesn't count and the rule matches; with local true it counts and the requester is
        // refused.
        EXPECT_EQ(socket.matches(Kind::kAccess, "a.test", true, nullptr, 5000), !local) << local;
    }
    // Served from a user port, a socket policy opens no system port.
    PolicyRules user(PolicyKind::kSocket, 5000);
    // "*" is narrowed by the serving port just as a listed range is: port 80 stays closed and 5001
    // opens.
    ASSERT_TRUE(user.addRule(Kind::kAccess, "*", std::nullopt, std::nullopt, "*"));
    EXPECT_FALSE(user.matches(Kind::kAccess, "a.test", true, nullptr, 80));
    EXPECT_TRUE(user.matches(Kind::kAccess, "a.test", true, nullptr, 5001));
}

TEST(PolicyRulesTest, ReadsMetaPolicyHeaders) {
    struct Case {
        const char* value;
        std::optional<MetaPolicy> policy;
        bool notThisResponse;
        bool conflict;
        bool ftp;
        bool unknown;
    };
    // When different values meet, the stricter one wins wherever it stands: " all ,none,ALL" gives
    // none, and "master-only, all" gives master-only, both with conflict set. The same value twice
    // is no conflict. Spaces and case are ignored. none-this-response and by-ftp-filename only
    // raise their flags and leave the policy empty, and an unknown token is flagged without
    // disturbing the valid one beside it.
    const Case cases[] = {
        {"master-only", MetaPolicy::kMasterOnly, false, false, false, false},
        {"master-only, all", MetaPolicy::kMasterOnly, false, true, false, false},
        {" all ,none,ALL", MetaPolicy::kNone, false, true, false, false},
        {"by-content-type,by-content-type", MetaPolicy::kByContentType, false, false, false, false},
        {"none-this-response", std::nullopt, true, false, false, false},
        {"by-ftp-filename", std::nullopt, false, false, true, false},
        {"all,sometimes", MetaPolicy::kAll, false, false, false, true},
        {"", std::nullopt, false, false, false, false},
    };
    for (const Case& test : cases) {
        const MetaPolicyHeader header = readMetaPolicyHeader(test.value);
        EXPECT_EQ(header.value, test.policy) << test.value;
        EXPECT_EQ(header.notThisResponse, test.notThisResponse) << test.value;
        EXPECT_EQ(header.conflict, test.conflict) << test.value;
        EXPECT_EQ(header.ftpValue, test.ftp) << test.value;
        EXPECT_EQ(header.unknownToken, test.unknown) << test.value;
    }
    EXPECT_STREQ(metaPolicyText(MetaPolicy::kByContentType), "by-content-type");
}

}  // namespace
}  // namespace lumio
