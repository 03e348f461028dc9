/*
 * Feeds literal documents to PolicyFile and literal byte chunks to SocketPolicyReply, with no
 * fetcher, manager or clock involved. parse() reports whether the document is valid, and the tests
 * then read the rules, the log and the host's meta policy it left behind. That meta policy is
 * passed in and may be written, so what one document sets can bear on the next one parsed with it.
 * The URL tests check which targets a policy covers, and the last two tests check how soon a
 * partial reply can be judged and where it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/security/PolicyFile.h"
#include "net/security/SocketPolicyReply.h"
#include "tests/vm/core/ThrowTestCore.h"

namespace lumio {
namespace {

using Kind = PolicyRuleKind;

// parse() passes the fixture's own host_, which lasts for the whole test. The site-control test
// calls PolicyFile::parse directly instead, because it needs a separate host state for each case.
class PolicyFileTest : public vexcore::testing::ThrowTest {
protected:
    bool parse(PolicyFile& policy, const char* document) { return policy.parse(core(), text(document), host_); }
    static std::vector<PolicyMessage> messages(PolicyFile& policy) {
        std::vector<PolicyMessage> out;
        for (const PolicyLogEntry& entry : policy.log()) out.push_back(entry.message);
        return out;
    }
    HostMetaPolicy host_;
};

TEST_F(PolicyFileTest, DocumentGrammar) {
    struct Case {
        const char* document;
        bool valid;
        size_t accessRules;
    };
    // An element of an unknown name is skipped with all it holds: the rule inside x is not
    // counted, which leaves 1 for c.lan. Inside a rule a child element is an error, while a plain
    // end tag is accepted. site-control is stricter: it must close itself and may appear once.
    const Case cases[] = {
        {"\xEF\xBB\xBF \n<?xml version='1.0'?><!DOCTYPE cross-domain-policy SYSTEM 'x.dtd'>"
         "<cross-domain-policy><!-- c --><allow-access-from domain='*.a.lan'/>"
         "<allow-access-from domain='b.lan'></allow-access-from></cross-domain-policy>",
         true, 2},
        {"<cross-domain-policy/>", true, 0},
        {"<cross-domain-policy>text<allow-access-from domain='*'/></cross-domain-policy>", false, 0},
        {"<cross-domain-policy><![CDATA[x]]></cross-domain-policy>", false, 0},
        {"<policy><allow-access-from domain='*'/></policy>", false, 0},
        {"<cross-domain-policy><x a='1'><allow-access-from domain='*'/><y/></x>"
         "<allow-access-from domain='c.lan'/></cross-domain-policy>",
         true, 1},
        {"<cross-domain-policy><x><y></x></cross-domain-policy>", false, 0},
        {"<cross-domain-policy><allow-access-from domain='*'><z/></allow-access-from></cross-domain-policy>", false, 0},
        {"<cross-domain-policy><allow-access-from domain='*'/></cross-domain-policy><x/>", false, 0},
        {"<cross-domain-policy><?xml version='1.0'?></cross-domain-policy>", false, 0},
        {"<cross-domain-policy><allow-access-from domain='*'/>", false, 0},
        {"<cross-domain-policy></other>", false, 0},
        {"<cross-domain-policy><site-control permitted-cross-domain-policies='all'></site-control>"
         "</cross-domain-policy>",
         false, 0},
        {"<cross-domain-policy><site-control/><site-control/></cross-domain-policy>", false, 0},
        {"<cross-domain-policy><allow-access-from domain='a.lan'/><allow-access-from x='1'/>", false, 0},
        {"", false, 0},
        {"<cross-domain-policy><allow-access-from domain='a.lan", false, 0},
    };
    for (const Case& test : cases) {
        PolicyFile policy("http://h.lan/crossdomain.xml", true);
        EXPECT_EQ(parse(policy, test.document), test.valid) << test.document;
        // A document that fails leaves no rules, even those read before the error: the unclosed
        // one that starts with a rule for a.lan ends with 0.
        EXPECT_EQ(policy.rules().rules(Kind::kAccess).size(), test.accessRules) << test.document;
    }
}

TEST_F(PolicyFileTest, RefusedRulesAreLoggedAndReadingGoesOn) {
    PolicyFile policy("http://h.lan/sub/policy.xml");
    // The first rule has no domain, and the second has a blank after the comma in its header list;
    // both are dropped. The third has the list without the blank. It draws a warning for its
    // secure attribute but is kept, and the document as a whole stays valid.
    ASSERT_TRUE(parse(policy,
                      "<cross-domain-policy><allow-access-from/>"
                      "<allow-http-request-headers-from domain='*' headers='SOAPAction, X-*'/>"
                      "<allow-http-request-headers-from domain='*' headers='SOAPAction,X-*' secure='true'/>"
                      "</cross-domain-policy>"));
    const std::vector<PolicyLogEntry> expected = {
        {PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_POLICY_FILE_BAD_ALLOW,
         {"allow-access-from", "", "http://h.lan/sub/policy.xml"}},
        {PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_POLICY_FILE_BAD_ALLOW,
         {"allow-http-request-headers-from", "*", "http://h.lan/sub/policy.xml"}},
        {PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_POLICY_BAD_SECURE_ATTR, {"http://h.lan/sub/policy.xml"}},
    };
    // Compares level, message, arguments and order. The missing domain shows up as an empty
    // argument.
    EXPECT_EQ(policy.log(), expected);
    const std::vector<std::string> asked = {"x-foo"};
    // Matches through the third rule: x-foo fits 'X-*' whatever the case, and '*' takes any host.
    EXPECT_TRUE(policy.matches(Kind::kHeaders, "any.lan", true, &asked, 0));
}

TEST_F(PolicyFileTest, SocketPoliciesReadPortsAndTheirTlsDemand) {
    const char* document =
        "<cross-domain-policy><tls-required/><allow-access-from domain='*.lan' to-ports='80,1000-1100'/>"
        "</cross-domain-policy>";
    PolicyFile plain("a.lan", 5000, false, false);
    // The same document fails on a plain socket because of its tls-required element. The policy
    // keeps no rules, but it remembers the demand, so the caller can learn that TLS was wanted.
    EXPECT_FALSE(parse(plain, document));
    EXPECT_TRUE(plain.wantsTlsSocket());
    EXPECT_TRUE(plain.rules().rules(Kind::kAccess).empty());

    PolicyFile tls("a.lan", 5000, true, false);
    ASSERT_TRUE(parse(tls, document));
    EXPECT_EQ(messages(tls), std::vector<PolicyMessage>{PolicyMessage::IDS_CONSOLE_POLICY_FILE_BAD_PORT_SPEC});
    // The port list was logged as bad, yet the rule still works. The range 1000-1100 includes its
    // upper end, so 1100 matches and 1101 does not.
    EXPECT_TRUE(tls.matches(Kind::kAccess, "b.lan", true, nullptr, 1100));
    EXPECT_FALSE(tls.matches(Kind::kAccess, "b.lan", true, nullptr, 1101));
    EXPECT_EQ(tls.url(), "tlssocket://a.lan:5000");
}

TEST_F(PolicyFileTest, SiteControlSetsTheHostMetaPolicyOnce) {
    struct Case {
        const char* url;
        bool master;
        HostMetaPolicy known;
        const char* value;
        std::optional<MetaPolicy> stored;
        std::vector<PolicyMessage> logged;
    };
    using M = PolicyMessage;
    const HostMetaPolicy none;
    const HostMetaPolicy fromHeader{MetaPolicy::kAll, MetaPolicySource::kHeader};
    // The value 'by-content-type' is taken for http and https but not ftp, and 'by-ftp-filename'
    // is taken for ftp but not http. A file that is not the master sets nothing. Once a header has
    // set 'all', a differing 'none' is logged and ignored, while a repeated 'all' passes in
    // silence.
    const Case cases[] = {
        {"http://h.lan/crossdomain.xml", true, none, "master-only", MetaPolicy::kMasterOnly, {}},
        {"https://h.lan/crossdomain.xml", true, none, "by-content-type", MetaPolicy::kByContentType, {}},
        {"ftp://h.lan/crossdomain.xml", true, none, "by-content-type", std::nullopt, {M::IDS_CONSOLE_META_POLICY_BAD_BY_TYPE}},
        {"http://h.lan/crossdomain.xml", true, none, "by-ftp-filename", std::nullopt, {M::IDS_CONSOLE_META_POLICY_BAD_BY_FTP}},
        {"ftp://h.lan/crossdomain.xml", true, none, "by-ftp-filename", MetaPolicy::kByFtpFilename, {}},
        {"http://h.lan/crossdomain.xml", true, none, "none-this-response", std::nullopt,
         {M::IDS_CONSOLE_META_POLICY_BAD_THIS_RESPONSE}},
        {"http://h.lan/crossdomain.xml", true, none, "some", std::nullopt, {M::IDS_CONSOLE_META_POLICY_FILE_UNKNOWN}},
        {"http://h.lan/other.xml", false, none, "none", std::nullopt, {M::IDS_CONSOLE_POLICY_FILE_SITE_NONMASTER}},
        {"http://h.lan/crossdomain.xml", true, fromHeader, "none", MetaPolicy::kAll, {M::IDS_CONSOLE_META_POLICY_FILE_PREV}},
        {"http://h.lan/crossdomain.xml", true, fromHeader, "all", MetaPolicy::kAll, {}},
    };
    for (const Case& test : cases) {
        PolicyFile policy(test.url, test.master);
        // A copy for each case, because parse() writes the accepted value into it.
        HostMetaPolicy host = test.known;
        const std::string document = std::string("<cross-domain-policy><site-control permitted-cross-domain-policies='") +
                                     test.value + "'/></cross-domain-policy>";
        // True in each case: a site-control value that is refused is logged, but it does not make
        // the document invalid.
        EXPECT_TRUE(policy.parse(core(), text(document.c_str()), host)) << test.url << " " << test.value;
        EXPECT_EQ(host.value, test.stored) << test.url << " " << test.value;
        EXPECT_EQ(messages(policy), test.logged) << test.url << " " << test.value;
        // The source is checked just where this document supplied the value. In the cases that
        // began with a header value, the value was there before.
        if (test.stored && !test.known.value) {
            EXPECT_EQ(host.source, MetaPolicySource::kMasterFile);
        }
    }
}

TEST_F(PolicyFileTest, CoversUrlsUnderItsDirectory) {
    struct Case {
        const char* target;
        bool covered;
    };
    PolicyFile policy("http://h.lan/a/policy.xml");
    const Case urlCases[] = {
        {"http://h.lan/a/b/file.txt", true},
        {"HTTP://H.LAN:80/a/file", true},
        {"http://h.lan/a%2Fx", true},
        {"http://h.lan/b/file", false},
        {"http://h.lan/a/../b/file", false},
        {"http://h.lan/a%2F..%2Fb", false},
        {"http://h.lan:8080/a/file", false},
        {"https://h.lan/a/file", false},
    };
    for (const Case& test : urlCases) EXPECT_EQ(policy.coversURL(test.target), test.covered) << test.target;

    // With no path, the query is cut off and the directory becomes the root of the host.
    PolicyFile root("http://h.lan?x");
    EXPECT_EQ(root.directory(), "http://h.lan/");
    // After a redirect, the directory and the protocol follow the final URL, so coverage moves
    // with them.
    root.setFinalURL("https://h.lan/p/q.xml#f");
    EXPECT_EQ(root.directory(), "https://h.lan/p/");
    EXPECT_EQ(root.protocolKind(), PolicyKind::kHttps);

    PolicyFile socket("a.lan", 843, false, false);
    EXPECT_TRUE(socket.isMaster());
    // A socket policy covers its host on other ports and for both socket schemes. The host must be
    // equal as a whole: 'a.lan.other.net' begins with the same text and is still refused.
    const Case socketCases[] = {
        {"xmlsocket://a.lan:5000", true},
        {"tlssocket://A.lan:5000", true},
        {"xmlsocket://a.lan.other.net:5000", false},
        {"xmlsocket://b.lan:5000", false},
    };
    for (const Case& test : socketCases) EXPECT_EQ(socket.coversURL(test.target), test.covered) << test.target;
}

TEST_F(PolicyFileTest, CheckRootElementOnPartialText) {
    struct Case {
        const char* text;
        bool plausible;
    };
    // The answer turns false once a finished start tag has the wrong name. '<other' may still
    // grow, so it passes, while '<other>' does not. Text without a tag passes as well, so true
    // means 'not ruled out yet' and not 'is a policy'.
    const Case cases[] = {
        {"", true},
        {"\xEF\xBB\xBF<?xml version='1.0'?>", true},
        {"<!-- x --><!DOCTYPE d><cross-dom", true},
        {"<cross-domain-policy>", true},
        {"<cross-domain-policy/>", true},
        {"<other", true},
        {"<other>", false},
        {"<!-- x --><html><body>", false},
        {"HTTP/1.1 200 OK", true},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(PolicyFile::checkRootElement(core(), text(test.text)), test.plausible) << test.text;
    }
}

// Socket replies in chunks of the given sizes: the outcome after the last chunk (and the close when
// the connection closes after it), and the text of a complete reply.
TEST_F(PolicyFileTest, SocketRepliesEndAtTheirNulWithinTheBufferLimit) {
    using Outcome = SocketPolicyReply::Outcome;
    // The first 21 characters are just the opening root tag. The size cases start with them, so
    // the reply still looks like a policy while the blanks pile up behind it.
    const std::string policy =
        "<cross-domain-policy><allow-access-from domain='*' to-ports='*'/></cross-domain-policy>";
    const std::string filler(20000, ' ');
    struct Case {
        const char* label;
        std::vector<std::string> chunks;
        bool closes;
        Outcome outcome;
        std::string text;
    };
    // In 'limit by capacity' the text is 19,482 bytes, under 20,480, but the buffer had already
    // grown to 20,000 and 481 more make 20,481. The limit thus goes by the buffer's size and not
    // by what it holds. Strings with a nul inside are given an explicit length, since a plain
    // literal would be cut at the nul.
    const Case cases[] = {
        {"one chunk", {policy + std::string(1, '\0')}, false, Outcome::kComplete, policy},
        {"nul in a later chunk, rest ignored",
         {policy.substr(0, 30), policy.substr(30) + std::string("\0tail", 5)},
         false,
         Outcome::kComplete,
         policy},
        {"closed without nul", {policy}, true, Outcome::kComplete, policy},
        {"closed before anything", {}, true, Outcome::kNothing, ""},
        {"root still unfinished", {"<cross-dom"}, false, Outcome::kMore, "<cross-dom"},
        {"not a policy", {"<html><body>"}, false, Outcome::kNotPolicy, "<html><body>"},
        // 20,000 bytes in reads of 4096: the fifth read would take the buffer past 20,480 bytes.
        {"too big",
         {policy.substr(0, 21) + filler.substr(0, 4075), filler.substr(0, 4096), filler.substr(0, 4096),
          filler.substr(0, 4096), filler.substr(0, 3616)},
         false,
         Outcome::kTooBig,
         ""},
        // The buffer grows by 1000 bytes: 19,001 bytes take it to 20,000, and 481 more reach the limit.
        {"within the limit",
         {policy.substr(0, 21) + filler.substr(0, 18979), std::string("\0", 1)},
         false,
         Outcome::kComplete,
         policy.substr(0, 21) + filler.substr(0, 18979)},
        {"limit by capacity",
         {policy.substr(0, 21) + filler.substr(0, 18980), filler.substr(0, 481)},
         false,
         Outcome::kTooBig,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SocketPolicyReply reply(core());
        // Stands when a case has no chunks; such a case goes straight to closed().
        Outcome outcome = Outcome::kMore;
        for (const std::string& chunk : c.chunks) outcome = reply.append(chunk);
        // A close turns a reply that still lacks its nul into a complete one, or into kNothing
        // when no bytes came.
        if (c.closes) outcome = reply.closed();
        EXPECT_EQ(outcome, c.outcome);
        // The text is compared for complete replies, where it must leave out the nul and whatever
        // followed it.
        if (outcome == Outcome::kComplete) {
            EXPECT_EQ(reply.text(), c.text);
        }
    }
}

}  // namespace
}  // namespace lumio
