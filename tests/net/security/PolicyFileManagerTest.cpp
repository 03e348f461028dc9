#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/security/PolicyFileManager.h"
#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/vm/core/ThrowTestCore.h"

namespace lumio {
namespace {

using M = PolicyMessage;
using State = PolicyFileManager::State;

constexpr const char* kMaster = "http://data.lan/crossdomain.xml";
constexpr const char* kAllowSite = "<cross-domain-policy><allow-access-from domain='site.lan'/></cross-domain-policy>";

// The player's side: the fetches asked for, a clock the test moves, and the log.
class RecordingFetcher final : public PolicyFileFetcher {
public:
    void fetchPolicyFile(const std::string& url) override { fetched.push_back(url); }
    [[nodiscard]] int64_t nowMilliseconds() const override { return now; }
    void writePolicyLog(const PolicyLogEntry& entry) override { logged.push_back(entry.message); }
    [[nodiscard]] bool saw(PolicyMessage message) const {
        return std::find(logged.begin(), logged.end(), message) != logged.end();
    }

    std::vector<std::string> fetched;
    int64_t now = 1000;
    std::vector<PolicyMessage> logged;
};

PolicyFileResponse served(const char* body, const char* headers, const char* finalUrl = "") {
    PolicyFileResponse response;
    response.success = true;
    response.finalUrl = finalUrl;
    response.body = body;
    response.headers = HttpHeaders(headers, static_cast<int>(HttpHeaders::Kind::kVerbatim));
    return response;
}

class PolicyFileManagerTest : public vexcore::testing::ThrowTest {
protected:
    void SetUp() override {
        ThrowTest::SetUp();
        manager_ = std::make_unique<PolicyFileManager>(table_, fetcher_, core());
        host_.manager = manager_.get();
        site_ = table_.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
    }
    void TearDown() override {
        manager_.reset();
        ThrowTest::TearDown();
    }
    // Starts an asynchronous check of the site's content loading the target; its answer lands in
    // decisions.
    void request(const char* target) {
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

TEST_F(PolicyFileManagerTest, ChecksWaitForTheMasterPolicyAndAreDecidedInOrder) {
    request("http://data.lan/a.txt");
    request("http://data.lan/b.txt");
    EXPECT_TRUE(decisions.empty());
    manager_->process();
    ASSERT_EQ(fetcher_.fetched, std::vector<std::string>{kMaster});
    EXPECT_EQ(checkURLSynchronously(*site_, "http://data.lan/c.txt"), UrlCheckRequest::kSyncNeedsPolicy);
    manager_->urlPolicyLoaded(kMaster, served(kAllowSite, "Content-Type: text/x-cross-domain-policy\r\n"));
    EXPECT_EQ(decisions, (std::vector<std::string>{"http://data.lan/a.txt allowed", "http://data.lan/b.txt allowed"}));
    EXPECT_TRUE(fetcher_.saw(M::IDS_CONSOLE_META_POLICY_IMPLICIT));
    EXPECT_TRUE(fetcher_.saw(M::IDS_CONSOLE_REQUEST_ALLOWED_BY_POLICY));
    EXPECT_EQ(checkURLSynchronously(*site_, "http://data.lan/c.txt"), UrlCheckRequest::kSyncAllowed);
    EXPECT_EQ(checkURLSynchronously(*site_, "https://data.lan/c.txt"), UrlCheckRequest::kSyncNeedsPolicy);
    EXPECT_EQ(fetcher_.fetched.size(), 1u);
}

TEST_F(PolicyFileManagerTest, MasterResponsesDecideTheCheck) {
    struct Case {
        const char* name;
        PolicyFileResponse response;
        bool allowed;
        PolicyMessage logged;
    };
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
        testing::SecurityTestHost host;
        SecurityContextTable table(host);
        RecordingFetcher fetcher;
        PolicyFileManager manager(table, fetcher, core());
        host.manager = &manager;
        SecurityContext* site = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
        std::vector<bool> answers;
        UrlCheckRequest check =
            makeUrlCheckRequest(*site, "http://data.lan/x.txt", 0, [&answers](bool allowed) { answers.push_back(allowed); });
        checkSandbox(check);
        manager.process();
        manager.urlPolicyLoaded(kMaster, test.response);
        EXPECT_EQ(answers, std::vector<bool>{test.allowed}) << test.name;
        EXPECT_TRUE(fetcher.saw(test.logged)) << test.name;
    }
}

TEST_F(PolicyFileManagerTest, AFailedMasterIsFetchedAgainTenSecondsLater) {
    request("http://data.lan/a.txt");
    manager_->process();
    manager_->urlPolicyLoaded(kMaster, PolicyFileResponse{});
    fetcher_.now += 5000;
    request("http://data.lan/b.txt");
    fetcher_.now += 5000;
    request("http://data.lan/c.txt");
    EXPECT_EQ(decisions, (std::vector<std::string>{"http://data.lan/a.txt refused", "http://data.lan/b.txt refused"}));
    EXPECT_EQ(manager_->stateOf(kMaster), State::kNew);
    manager_->process();
    EXPECT_EQ(fetcher_.fetched, (std::vector<std::string>{kMaster, kMaster}));
}

TEST_F(PolicyFileManagerTest, AnotherPolicyWaitsForItsHostsMaster) {
    struct Case {
        PolicyFileResponse master;
        bool allowed;
    };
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
        testing::SecurityTestHost host;
        SecurityContextTable table(host);
        RecordingFetcher fetcher;
        PolicyFileManager manager(table, fetcher, core());
        host.manager = &manager;
        SecurityContext* site = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
        manager.loadPolicyFile(other);
        std::vector<bool> answers;
        UrlCheckRequest check = makeUrlCheckRequest(*site, "http://data.lan/sub/x.txt", 0,
                                                    [&answers](bool allowed) { answers.push_back(allowed); });
        checkSandbox(check);
        manager.process();
        manager.urlPolicyLoaded(other, served(kAllowSite, "Content-Type: text/xml\r\n"));
        EXPECT_EQ(manager.stateOf(other), State::kFetching);
        manager.process();
        ASSERT_EQ(fetcher.fetched, (std::vector<std::string>{other, kMaster}));
        EXPECT_TRUE(answers.empty());
        manager.urlPolicyLoaded(kMaster, test.master);
        EXPECT_EQ(answers, std::vector<bool>{test.allowed}) << test.allowed;
    }
}

}  // namespace
}  // namespace lumio
