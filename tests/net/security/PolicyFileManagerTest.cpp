/*
 * Drives a PolicyFileManager through the fetches, replies and clock steps a player would supply,
 * and checks which URL checks end up allowed, refused or still waiting. The fetcher records what
 * it is asked for and answers nothing itself, so a test delivers each reply by hand through
 * urlPolicyLoaded or socketPolicyLoaded, or queues a downloaded item that a NetContext hands on
 * during components.runAll(). The usual order is to start a check, call process() so the wanted
 * policy is fetched, deliver the reply and then read the recorded answers. The manager remembers
 * what a master said, so loops that reuse one host name build separate objects for each case. The
 * last tests cover how network settings are swapped, merged and reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/security/NetContext.h"
#include "net/security/NetSettings.h"
#include "net/security/PolicyFileManager.h"
#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/vm/core/ThrowTestCore.h"

namespace lumio {
namespace {

using M = PolicyMessage;
using State = PolicyFileManager::State;

// The master's URL for data.lan. Replies are matched to fetches by URL, so tests must pass this
// same string to urlPolicyLoaded and stateOf.
constexpr const char* kMaster = "http://data.lan/crossdomain.xml";
// Grants site.lan, which is the host of the content that both fixtures set up. Cases that serve
// this body and still expect a refusal therefore test something other than the rule itself.
constexpr const char* kAllowSite = "<cross-domain-policy><allow-access-from domain='site.lan'/></cross-domain-policy>";

// The player's side: the fetches asked for, a clock the test moves, and the log.
class RecordingFetcher final : public PolicyFileFetcher {
public:
    void fetchPolicyFile(const std::string& url) override { fetched.push_back(url); }
    void fetchSocketPolicy(const std::string& url, const std::string& /*host*/, int32_t /*port*/) override {
        fetched.push_back(url);
    }
    // Kept apart from fetched, so a test can tell a fetch that was given up from one that is still
    // waiting for its reply.
    void cancelSocketPolicy(const std::string& url) override { cancelled.push_back(url); }
    [[nodiscard]] int64_t nowMilliseconds() const override { return now; }
    void writePolicyLog(const PolicyLogEntry& entry) override { logged.push_back(entry.message); }
    // Looks through the whole log, so a message left by an earlier case would count too. A loop
    // that keeps one fetcher has to clear logged between cases.
    [[nodiscard]] bool saw(PolicyMessage message) const {
        return std::find(logged.begin(), logged.end(), message) != logged.end();
    }

    std::vector<std::string> fetched;
    std::vector<std::string> cancelled;
    // Milliseconds, moved by hand. Time stands still between the additions a test makes, which
    // lets the retry and timeout limits be checked to the exact millisecond.
    int64_t now = 1000;
    std::vector<PolicyMessage> logged;
};

// Builds the reply of a fetch that succeeded. Failed fetches are written as a default
// PolicyFileResponse{} instead. An empty finalUrl is the normal case here; the redirect case
// passes one on another host.
PolicyFileResponse served(const char* body, const char* headers, const char* finalUrl = "") {
    PolicyFileResponse response;
    response.success = true;
    response.finalUrl = finalUrl;
    response.body = body;
    response.headers = HttpHeaders(headers, static_cast<int>(HttpHeaders::Kind::kVerbatim));
    return response;
}

// A player's own policy files, for a case that must not see another case's.
struct FreshPolicies {
    // The members are built in the order they are declared, so table and fetcher exist before the
    // manager that is given them, and they outlive it on destruction. The host comes before the
    // manager, so its pointer can be set only in the body.
    explicit FreshPolicies(vexcore::VmCore& core) : manager(table, fetcher, core) {
        host.manager = &manager;
        site = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
    }
    testing::SecurityTestHost host;
    SecurityContextTable table{host};
    RecordingFetcher fetcher;
    PolicyFileManager manager;
    SecurityContext* site = nullptr;
};

// The shared setup for tests that need one manager throughout. Each test gets a new fixture
// object, so policies, clock and settings start afresh for each test, but not for each pass of a
// loop inside one.
class PolicyFileManagerTest : public vexcore::testing::ThrowTest {
protected:
    void SetUp() override {
        ThrowTest::SetUp();
        // Must follow the base SetUp, because core() is used here.
        manager_ = std::make_unique<PolicyFileManager>(table_, fetcher_, core());
        host_.manager = manager_.get();
        site_ = table_.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
    }
    void TearDown() override {
        // The manager was built on core(), so it is released before the base class tears down its
        // part.
        manager_.reset();
        ThrowTest::TearDown();
    }
    // Starts an asynchronous check of the site's content loading the target; its answer lands in
    // decisions.
    void request(const char* target) {
        // The callback keeps the target pointer, not a copy of the text, so the string must live
        // until the check is decided. Literals do; the socket loop below keeps its std::string
        // alive until its decision has been read.
        UrlCheckRequest check = makeUrlCheckRequest(*site_, target, 0, [this, target](bool allowed) {
            decisions.push_back(std::string(target) + (allowed ? " allowed" : " refused"));
        });
        checkSandbox(check);
    }

    testing::SecurityTestHost host_;
    SecurityContextTable table_{host_};
    RecordingFetcher fetcher_;
    std::unique_ptr<PolicyFileManager> manager_;
    SecurityContext* site_ = nullptr;
    std::vector<std::string> decisions;
};

// Two checks on one host share a single fetch of its master, and both are answered inside
// urlPolicyLoaded, in the order they were asked, without a further process().
TEST_F(PolicyFileManagerTest, ChecksWaitForTheMasterPolicyAndAreDecidedInOrder) {
    request("http://data.lan/a.txt");
    request("http://data.lan/b.txt");
    EXPECT_TRUE(decisions.empty());
    manager_->process();
    ASSERT_EQ(fetcher_.fetched, std::vector<std::string>{kMaster});
    // The synchronous form has no way to wait, so it reports that a policy is needed while the
    // master is still on its way.
    EXPECT_EQ(checkURLSynchronously(*site_, "http://data.lan/c.txt"), UrlCheckRequest::kSyncNeedsPolicy);
    manager_->urlPolicyLoaded(kMaster, served(kAllowSite, "Content-Type: text/x-cross-domain-policy\r\n"));
    EXPECT_EQ(decisions, (std::vector<std::string>{"http://data.lan/a.txt allowed", "http://data.lan/b.txt allowed"}));
    EXPECT_TRUE(fetcher_.saw(M::IDS_CONSOLE_META_POLICY_IMPLICIT));
    EXPECT_TRUE(fetcher_.saw(M::IDS_CONSOLE_REQUEST_ALLOWED_BY_POLICY));
    EXPECT_EQ(checkURLSynchronously(*site_, "http://data.lan/c.txt"), UrlCheckRequest::kSyncAllowed);
    // The answer for http does not carry over to https on the same host. The fetch count below
    // stays at 1, which shows that asking synchronously starts no fetch by itself.
    EXPECT_EQ(checkURLSynchronously(*site_, "https://data.lan/c.txt"), UrlCheckRequest::kSyncNeedsPolicy);
    EXPECT_EQ(fetcher_.fetched.size(), 1u);
}

TEST_F(PolicyFileManagerTest, MasterResponsesDecideTheCheck) {
    struct Case {
        const char* name;
        PolicyFileResponse response;
        bool allowed;
        PolicyMessage logged;
        const char* written = nullptr;  // the target as the content writes it, when not plain
    };
    // Most cases serve the same granting body, so the header lines or the final URL alone turn the
    // answer. The 'master says none' case goes the other way: it grants '*', yet its own
    // site-control makes the whole file count for nothing. The expected log message tells apart
    // refusals that would otherwise look alike.
    const Case cases[] = {
        {"plain text master", served(kAllowSite, "Content-Type: text/plain; charset=utf-8\r\n"), true,
         M::IDS_CONSOLE_META_POLICY_DEFAULT},
        {"policy for another site", served("<cross-domain-policy><allow-access-from domain='other.lan'/>"
                                           "</cross-domain-policy>",
                                           "Content-Type: text/xml\r\n"),
         false, M::IDS_CONSOLE_REQUEST_DENIED_NO_POLICY},
        {"json", served(kAllowSite, "Content-Type: application/json\r\n"), false, M::IDS_CONSOLE_BAD_POLICY_FILE_TYPE},
        {"no content type", served(kAllowSite, "Server: x\r\n"), false, M::IDS_CONSOLE_NO_POLICY_FILE_TYPE},
        {"none-this-response", served(kAllowSite, "Content-Type: text/xml\r\nX-Permitted-Cross-Domain-Policies: none-this-response\r\n"),
         false, M::IDS_CONSOLE_POLICY_FILE_NONE_THIS_RSP},
        {"header none", served(kAllowSite, "Content-Type: text/xml\r\nPermitted-Cross-Domain-Policies: none\r\n"), false,
         M::IDS_CONSOLE_META_POLICY_REJECT},
        {"master says none", served("<cross-domain-policy><site-control permitted-cross-domain-policies='none'/>"
                                    "<allow-access-from domain='*'/></cross-domain-policy>",
                                    "Content-Type: text/xml\r\n"),
         false, M::IDS_CONSOLE_MASTER_SELF_INVALIDATED},
        {"not a policy", served("<html/>", "Content-Type: text/html\r\n"), false, M::IDS_CONSOLE_BAD_POLICY_FILE},
        {"redirected away", served(kAllowSite, "Content-Type: text/xml\r\n", "http://elsewhere.lan/crossdomain.xml"),
         false, M::IDS_CONSOLE_POLICY_FILE_CROSS_DOMAIN},
        {"not found", PolicyFileResponse{}, false, M::IDS_CONSOLE_NO_POLICY_FILE},
    };
    for (const Case& test : cases) {
        // Each case answers the same kMaster URL, and a manager keeps what it heard, so a shared
        // one would decide the second case from the first reply.
        FreshPolicies fresh(core());
        RecordingFetcher& fetcher = fresh.fetcher;
        PolicyFileManager& manager = fresh.manager;
        SecurityContext* site = fresh.site;
        std::vector<bool> answers;
        UrlCheckRequest check =
            makeUrlCheckRequest(*site, "http://data.lan/x.txt", 0, [&answers](bool allowed) { answers.push_back(allowed); });
        checkSandbox(check);
        manager.process();
        manager.urlPolicyLoaded(kMaster, test.response);
        // Comparing with a one-element vector also proves that the callback ran exactly once.
        EXPECT_EQ(answers, std::vector<bool>{test.allowed}) << test.name;
        EXPECT_TRUE(fetcher.saw(test.logged)) << test.name;
    }
}

// The failure happens at clock 1000. The check at 6000 is refused at once from the remembered
// failure. The one at 11000, exactly 10,000 ms later, is left waiting, so c.txt is missing from
// decisions.
TEST_F(PolicyFileManagerTest, AFailedMasterIsFetchedAgainTenSecondsLater) {
    request("http://data.lan/a.txt");
    manager_->process();
    manager_->urlPolicyLoaded(kMaster, PolicyFileResponse{});
    fetcher_.now += 5000;
    request("http://data.lan/b.txt");
    fetcher_.now += 5000;
    request("http://data.lan/c.txt");
    EXPECT_EQ(decisions, (std::vector<std::string>{"http://data.lan/a.txt refused", "http://data.lan/b.txt refused"}));
    // Read before process() runs: the late check itself puts the failed policy back to kNew, and
    // the pass that follows starts the second fetch.
    EXPECT_EQ(manager_->stateOf(kMaster), State::kNew);
    manager_->process();
    EXPECT_EQ(fetcher_.fetched, (std::vector<std::string>{kMaster, kMaster}));
}

TEST_F(PolicyFileManagerTest, AnotherPolicyWaitsForItsHostsMaster) {
    struct Case {
        PolicyFileResponse master;
        bool allowed;
    };
    // The same policy for /sub/ is served in each case, and the master alone decides whether it
    // counts. With site-control 'all' it does. The empty master in the second case is a valid
    // file, but it neither grants anything nor lets other files in, so the check is refused.
    const Case cases[] = {
        {served("<cross-domain-policy><site-control permitted-cross-domain-policies='all'/></cross-domain-policy>",
                "Content-Type: text/xml\r\n"),
         true},
        {served("<cross-domain-policy/>", "Content-Type: text/xml\r\n"), false},
        // A master that never arrives leaves the host's default, master-only, to decide.
        {PolicyFileResponse{}, false},
    };
    const char* other = "http://data.lan/sub/policy.xml";
    for (const Case& test : cases) {
        FreshPolicies fresh(core());
        RecordingFetcher& fetcher = fresh.fetcher;
        PolicyFileManager& manager = fresh.manager;
        SecurityContext* site = fresh.site;
        // Asked for before the check, which is why this file comes ahead of the master in the
        // expected fetch list.
        manager.loadPolicyFile(other);
        std::vector<bool> answers;
        UrlCheckRequest check = makeUrlCheckRequest(*site, "http://data.lan/sub/x.txt", 0,
                                                    [&answers](bool allowed) { answers.push_back(allowed); });
        checkSandbox(check);
        manager.process();
        manager.urlPolicyLoaded(other, served(kAllowSite, "Content-Type: text/xml\r\n"));
        // The reply has arrived, but the policy still reads as kFetching, because it cannot be
        // judged until the master of its host has been heard.
        EXPECT_EQ(manager.stateOf(other), State::kFetching);
        manager.process();
        ASSERT_EQ(fetcher.fetched, (std::vector<std::string>{other, kMaster}));
        EXPECT_TRUE(answers.empty());
        // This one reply settles the master, the policy held back behind it and the waiting check,
        // so the answer can be read without another process().
        manager.urlPolicyLoaded(kMaster, test.master);
        EXPECT_EQ(answers, std::vector<bool>{test.allowed}) << test.allowed;
    }
}

// Security.loadPolicyFile: the policy is fetched only from where the content may read data.
TEST_F(PolicyFileManagerTest, PolicyFilesContentNames) {
    // result is what the content is told, and known is whether the manager holds an entry for the
    // URL afterwards. The two differ on purpose: port 25 and the gopher scheme are reported as
    // true although no policy is registered. The empty argument is reported as false.
    const struct {
        const char* argument;
        bool result;
        bool known;
    } cases[] = {
        {"http://data.lan/sub/policy.xml", true, true},
        {"http://data.lan:25/policy.xml", true, false},
        {"gopher://data.lan/policy.xml", true, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SecurityRequest request{.caller = site_, .kind = SecurityRequest::Kind::kLoadPolicyFile, .arguments = {c.argument}};
        EXPECT_EQ(table_.handleSecurityRequest(request), c.result) << c.argument;
        EXPECT_EQ(request.result, c.result);
        EXPECT_EQ(manager_->stateOf(c.argument).has_value(), c.known) << c.argument;
    }
}

// The reply of a connection that was made, whatever came over it. A failed connection is written
// as a default SocketPolicyResponse{}, as in the silent.lan case.
SocketPolicyResponse socketReply(SocketPolicyReply::Outcome outcome, const char* text = "") {
    return {.connected = true, .outcome = outcome, .text = text};
}

// Socket connections need the host's master socket policy (its port a setting); the policies content
// asks for join once the master was heard.
TEST_F(PolicyFileManagerTest, SocketChecksWaitForTheHostsMasterSocketPolicy) {
    using Outcome = SocketPolicyReply::Outcome;
    const char* grant5000 =
        "<cross-domain-policy><allow-access-from domain='site.lan' to-ports='5000'/></cross-domain-policy>";
    // Each case on a host of its own: a host keeps what its master said.
    struct Case {
        const char* host;
        SocketPolicyResponse reply;
        int32_t port;
        bool allowed;
        PolicyMessage logged;
        const char* written = nullptr;  // the target as the content writes it, when not plain
    };
    const Case cases[] = {
        {"granted.lan", socketReply(Outcome::kComplete, grant5000), 5000, true,
         M::IDS_CONSOLE_REQUEST_ALLOWED_BY_POLICY},
        {"other-port.lan", socketReply(Outcome::kComplete, grant5000), 5001, false,
         M::IDS_CONSOLE_REQUEST_DENIED_NO_POLICY},
        {"too-big.lan", socketReply(Outcome::kTooBig), 5000, false, M::IDS_CONSOLE_POLICY_FILE_TOO_BIG},
        {"not-policy.lan", socketReply(Outcome::kNotPolicy), 5000, false, M::IDS_CONSOLE_BAD_POLICY_FILE},
        {"silent.lan", SocketPolicyResponse{}, 5000, false, M::IDS_CONSOLE_SOCKET_UNAVAILABLE},
        {"127.0.0.1", socketReply(Outcome::kComplete, grant5000), 5000, true, M::IDS_CONSOLE_REQUEST_ALLOWED_BY_POLICY,
         "xmlsocket://127.000.000.001:5000"},
    };
    // Set before the first check, since the master's URL is built from it. Tests that leave it
    // alone expect port 843.
    manager_->setMasterSocketPolicyPort(8430);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // This string must outlive the decision, because request() holds a pointer into it.
        const std::string target = c.written != nullptr ? std::string(c.written)
                                                        : std::string("xmlsocket://") + c.host + ":" + std::to_string(c.port);
        const std::string master = std::string("xmlsocket://") + c.host + ":8430";
        decisions.clear();
        // The fetcher is shared by these cases, so an 'allowed' message from the first would
        // satisfy a later one. The fetched list is not cleared, which is why its last entry is the
        // one compared.
        fetcher_.logged.clear();
        request(target.c_str());
        manager_->process();
        ASSERT_EQ(fetcher_.fetched.back(), master);
        EXPECT_TRUE(decisions.empty());
        manager_->socketPolicyLoaded(master, c.reply);
        manager_->process();
        EXPECT_EQ(decisions, std::vector<std::string>{target + (c.allowed ? " allowed" : " refused")});
        EXPECT_TRUE(fetcher_.saw(c.logged));
    }
}

// Follows the clock from 1000: a.lan and b.lan start there, c.lan at 2000. At 3992 b.lan has
// waited 2992 ms and is left alone; at 4000 it reaches 3000 ms and is cancelled. c.lan has then
// waited 2000 ms, so it is neither cancelled nor decided.
TEST_F(PolicyFileManagerTest, SocketPoliciesTimeOutRunTwoAtOnceAndAreFetchedAgainLater) {
    using Outcome = SocketPolicyReply::Outcome;
    // Three hosts: the third fetch waits for one of the first two to end.
    request("xmlsocket://a.lan:5000");
    request("xmlsocket://b.lan:5000");
    request("xmlsocket://c.lan:5000");
    manager_->process();
    // Just two of the three waiting masters are started in this pass, in the order of the checks.
    EXPECT_EQ(fetcher_.fetched, (std::vector<std::string>{"xmlsocket://a.lan:843", "xmlsocket://b.lan:843"}));
    // The first answers with no grant; the third starts at the next pass, a second later.
    manager_->socketPolicyLoaded("xmlsocket://a.lan:843", socketReply(Outcome::kComplete, "<cross-domain-policy/>"));
    fetcher_.now += 1000;
    manager_->process();
    EXPECT_EQ(fetcher_.fetched.back(), "xmlsocket://c.lan:843");
    // 3 s after its start the silent second is given up (80), and its check refused.
    fetcher_.now += 1992;
    manager_->process();
    EXPECT_TRUE(fetcher_.cancelled.empty());
    fetcher_.now += 8;
    manager_->process();
    EXPECT_EQ(fetcher_.cancelled, std::vector<std::string>{"xmlsocket://b.lan:843"});
    EXPECT_TRUE(fetcher_.saw(M::IDS_CONSOLE_POLICY_FILE_SOCK_TIMEOUT));
    EXPECT_EQ(decisions,
              (std::vector<std::string>{"xmlsocket://a.lan:5000 refused", "xmlsocket://b.lan:5000 refused"}));
    // Within 10 s of the failure a check is refused at once; after that the master is asked again.
    request("xmlsocket://b.lan:5000");
    EXPECT_EQ(decisions.back(), "xmlsocket://b.lan:5000 refused");
    fetcher_.now += 10000;
    request("xmlsocket://b.lan:5000");
    manager_->process();
    // One fetch at 1000 and one at 14000. The check refused at 4000 added none, since it was
    // answered from the remembered failure.
    EXPECT_EQ(std::count(fetcher_.fetched.begin(), fetcher_.fetched.end(), "xmlsocket://b.lan:843"), 2);
}

TEST_F(PolicyFileManagerTest, SocketPoliciesContentAsksForJoinAfterTheMaster) {
    using Outcome = SocketPolicyReply::Outcome;
    // Leading blanks and capitals are dropped: the fetch and its reply below use the plain
    // lower-case form of this URL.
    manager_->loadPolicyFile("  XMLSocket://Data.lan:1234");  // as content may write it
    // data.lan already has a policy asked for by content, so this second one is not taken up; the
    // fetch expected later is for port 1234.
    manager_->loadPolicyFile("xmlsocket://data.lan:1235");  // one per host
    request("xmlsocket://data.lan:5000");
    manager_->process();
    // The master grants nothing but lets the host's other policies count.
    manager_->socketPolicyLoaded("xmlsocket://data.lan:843", socketReply(Outcome::kComplete, "<cross-domain-policy/>"));
    manager_->process();
    manager_->process();
    EXPECT_EQ(fetcher_.fetched.back(), "xmlsocket://data.lan:1234");
    manager_->socketPolicyLoaded("xmlsocket://data.lan:1234",
                                 socketReply(Outcome::kComplete,
                                             "<cross-domain-policy><allow-access-from "
                                             "domain='*' to-ports='5000-5010'/></cross-domain-policy>"));
    // Port 5000 is the lower end of the granted range 5000-5010. The check was held through the
    // master's empty answer and is decided from this second policy.
    manager_->process();
    EXPECT_EQ(decisions, std::vector<std::string>{"xmlsocket://data.lan:5000 allowed"});
}

// A request handler that keeps its answers.
class RecordingHandler final : public NetRequestHandler {
public:
    void complete(bool success) override { answers.push_back(success); }
    std::vector<bool> answers;
};

// A finished download of data.lan's master with a body that grants site.lan, so the status
// arguments alone decide whether it is accepted. Tests overwrite the URLs or ready when they need
// another item.
std::unique_ptr<DownloadedPolicyItem> downloadedMaster(int32_t status, bool statusKnown = true) {
    auto item = std::make_unique<DownloadedPolicyItem>();
    item->ready = true;
    item->statusKnown = statusKnown;
    item->hasData = true;
    item->data = kAllowSite;
    item->requestedUrl = kMaster;
    item->finalUrl = kMaster;
    item->contentType = "text/x-cross-domain-policy";
    item->status = status;
    return item;
}

TEST_F(PolicyFileManagerTest, TheNetContextHandsDownloadsOnWithTheirStatus) {
    struct Case {
        int32_t status;
        bool statusKnown;
        bool allowed;
    };
    // 200 and 304 both count as success. A 404 is a failure even though a granting body came with
    // it, and so is a 200 that is not marked as known.
    const Case cases[] = {
        {200, true, true},
        {304, true, true},
        {404, true, false},
        {200, false, false},
    };
    for (const Case& test : cases) {
        FreshPolicies fresh(core());
        testing::SecurityTestHost& host = fresh.host;
        PolicyFileManager& manager = fresh.manager;
        SecurityContext* site = fresh.site;
        MediaComponentManager components;
        NetContext context(host, site, components);
        auto handler = std::make_shared<RecordingHandler>();
        // Puts the request on the new list without answering it. The frame run by runAll() moves
        // it to the running list, and process() then asks for the master.
        context.startRequest("http://data.lan/a.txt", handler);
        EXPECT_EQ(context.newRequestCount(), 1u);
        EXPECT_FALSE(components.runAll());
        manager.process();
        EXPECT_EQ(context.runningRequestCount(), 1u) << test.status;
        // Queued before the second runAll(), which hands it to the manager. The answer then
        // reaches the handler, and the request leaves the running list.
        context.addDownloadedItem(downloadedMaster(test.status, test.statusKnown));
        (void)components.runAll();
        manager.process();
        EXPECT_EQ(handler->answers, std::vector<bool>{test.allowed}) << test.status;
        EXPECT_EQ(context.runningRequestCount(), 0u) << test.status;
    }
}

TEST_F(PolicyFileManagerTest, TheNetContextHandsOnOneReadyItemPerFrameInOrder) {
    MediaComponentManager components;
    NetContext context(host_, site_, components);
    manager_->loadPolicyFile("http://one.lan/crossdomain.xml");
    manager_->loadPolicyFile("http://two.lan/crossdomain.xml");
    manager_->process();
    for (const char* url : {"http://one.lan/crossdomain.xml", "http://two.lan/crossdomain.xml"}) {
        auto item = downloadedMaster(200);
        item->requestedUrl = url;
        item->finalUrl = url;
        // Both items are ready before the first frame, so the order and the one-per-frame limit
        // come from the context and not from when the downloads finished.
        context.addDownloadedItem(std::move(item));
    }
    // A URL the manager does not know reads as kNew here, so the comparisons with kFetching hold
    // only for a policy that is really on its way.
    const auto stateOf = [this](const char* url) { return manager_->stateOf(url).value_or(State::kNew); };
    (void)components.runAll();
    EXPECT_NE(stateOf("http://one.lan/crossdomain.xml"), State::kFetching);
    EXPECT_EQ(stateOf("http://two.lan/crossdomain.xml"), State::kFetching);
    (void)components.runAll();
    EXPECT_NE(stateOf("http://two.lan/crossdomain.xml"), State::kFetching);
}

TEST_F(PolicyFileManagerTest, TheNetContextAnswersEveryRequestOfOneHandler) {
    // Same-domain requests end during the frame's submission; each must take only itself off the lists.
    MediaComponentManager components;
    NetContext context(host_, site_, components);
    // One handler stands behind both requests, so a request cannot be told from the other by its
    // handler when it is taken off a list.
    auto handler = std::make_shared<RecordingHandler>();
    context.startRequest("http://site.lan/a.txt", handler);
    context.startRequest("http://site.lan/b.txt", handler);
    (void)components.runAll();
    EXPECT_EQ(handler->answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(context.newRequestCount(), 0u);
    EXPECT_EQ(context.runningRequestCount(), 0u);
}

TEST_F(PolicyFileManagerTest, TheNetContextRefusesRequestsItCannotMake) {
    struct Case {
        const char* name;
        bool shuttingDown;
        bool withHolder;
    };
    // In both cases startRequest answers false inside the call itself. No frame is run, and the
    // request does not enter the new list.
    for (const Case& test : {Case{"player shutting down", true, true}, Case{"no security holder", false, false}}) {
        host_.shuttingDown = test.shuttingDown;
        MediaComponentManager components;
        NetContext context(host_, test.withHolder ? site_ : nullptr, components);
        auto handler = std::make_shared<RecordingHandler>();
        context.startRequest("http://data.lan/a.txt", handler);
        EXPECT_EQ(handler->answers, std::vector<bool>{false}) << test.name;
        EXPECT_EQ(context.newRequestCount(), 0u) << test.name;
    }
    host_.shuttingDown = false;
}

TEST_F(PolicyFileManagerTest, TheNetContextChecksRequestsWhileADownloadWithDataWaits) {
    // A waiting download says nothing of a request's URL: the request is queued for its check, and a
    // cross-domain one waits for its policy rather than passing at once.
    MediaComponentManager components;
    NetContext context(host_, site_, components);
    auto waiting = downloadedMaster(200);
    // An item that is not ready stays queued. It would grant the request if it were handed on, as
    // it is data.lan's own master, yet the request goes on waiting.
    waiting->ready = false;
    context.addDownloadedItem(std::move(waiting));
    auto handler = std::make_shared<RecordingHandler>();
    context.startRequest("http://data.lan/a.txt", handler);
    EXPECT_TRUE(handler->answers.empty());
    EXPECT_EQ(context.newRequestCount(), 1u);
    (void)components.runAll();
    EXPECT_TRUE(handler->answers.empty());
    EXPECT_EQ(context.runningRequestCount(), 1u);
}

TEST(NetSettingsTest, SettingsAreSwappedByIdAndHeaderFieldsSetByName) {
    NetSettings settings;
    settings.setByName("X-One", "1");
    settings.setByName("x-two", "2");
    // The value is replaced and the spelling of the first call stays, hence 'X-One: one' below.
    settings.setByName("X-ONE", "one");  // the same field, whatever the case
    settings.setByName("X-Two", "");     // an empty value removes it
    EXPECT_EQ(settings.headerFields(), "X-One: one\r\n");
    std::string value = "/ca.pem";
    // The argument is exchanged with the stored value: the setting takes '/ca.pem', and value
    // comes back holding the old one, empty here.
    settings.setById(NetSettings::kTrustAnchorsFile, value);
    EXPECT_EQ(value, "");
    EXPECT_EQ(settings.trustAnchorsFile(), "/ca.pem");
    value = "A: 1\r\nB:\r\nC: 3\r\n";
    // Setting the field list by id replaces all of it instead of merging, and the old list comes
    // back in value. 'B:' has no value, so it is dropped from the new list.
    settings.setById(NetSettings::kHeaderFields, value);
    EXPECT_EQ(value, "X-One: one\r\n");
    EXPECT_EQ(settings.headerFields(), "A: 1\r\nC: 3\r\n");
    value = "unchanged";
    // An id that is not a known setting leaves the argument as it was.
    settings.setById(7, value);
    EXPECT_EQ(value, "unchanged");
}

TEST_F(PolicyFileManagerTest, TheNetContextKeepsThePlayersNetworkSettingsInStep) {
    class TestNet final : public INet {
    public:
        [[nodiscard]] std::shared_ptr<NetSettings> settings() override { return settings_; }
        [[nodiscard]] std::string currentValue() const override { return "/anchors.pem"; }
        std::shared_ptr<NetSettings> settings_ = std::make_shared<NetSettings>();
    };
    struct Case {
        const char* headers;
        bool reset;
        const char* fields;
        const char* agent;
    };
    // Without a reset, new fields join those already there and the user agent stays. With a reset,
    // the old fields and agent are cleared first, so 'Kept: 3' in the last case is a new field and
    // not an update. 'Empty:' has no value and is left out.
    const Case cases[] = {
        {"", false, "Kept: 1\r\n", "agent/1"},
        {"Added: 2\r\nEmpty:\r\n", false, "Kept: 1\r\nAdded: 2\r\n", "agent/1"},
        {"", true, "", ""},
        {"Kept: 3\r\n", true, "Kept: 3\r\n", ""},
    };
    for (const Case& test : cases) {
        TestNet net;
        net.settings_->setByName("Kept", "1");
        std::string agent = "agent/1";
        net.settings_->setById(NetSettings::kUserAgent, agent);
        host_.net = &net;
        MediaComponentManager components;
        NetContext context(host_, site_, components);
        context.syncSettings(test.headers, test.reset);
        EXPECT_EQ(net.settings_->headerFields(), test.fields) << test.headers << test.reset;
        EXPECT_EQ(net.settings_->userAgent(), test.agent) << test.headers << test.reset;
        // Holds in each case, reset or not, because the context takes this path from the host's
        // currentValue().
        EXPECT_EQ(net.settings_->trustAnchorsFile(), "/anchors.pem");
        // net belongs to this pass of the loop, so the host must let go of it before the pass
        // ends.
        host_.net = nullptr;
    }
}

}  // namespace
}  // namespace lumio
