#include "api/net/PolicyFileLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "net/security/NetSettings.h"
#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/vm/LoopbackFixtureServer.h"
#include "tests/support/TestPaths.h"
#include "tests/support/player/TestPlayer.h"
#include "tests/vm/core/ThrowTestCore.h"

namespace lumio::testing {
namespace {

class PolicyFileLoaderTest : public PlayerFixture {
protected:
    // Whether remote content of another host may read a file of the server, decided by the server's
    // master policy as the loader fetched it.
    std::optional<bool> decide(FixtureServer& server) {
        const std::string url = server.start();
        if (url.empty()) return std::nullopt;
        return decideCheck(url + "/data.txt", 0);
    }
    // The check of remote content of another host reaching target, decided by the loader's policy
    // files (socket policies from masterSocketPort when it is given); the log's messages in logged.
    // The player's network interface is net when it is given.
    std::optional<bool> decideCheck(const std::string& target, int32_t masterSocketPort,
                                    const std::string& askedPolicy = {}, INet* net = nullptr) {
        TestPlayer& player = makePlayer();
        auto core = std::make_unique<vexcore::testing::ThrowTestCore>(&gc());
        SecurityTestHost host;
        host.net = net;
        SecurityContextTable table(host);
        PolicyFileLoader loader(player, table, *core);
        host.manager = &loader.manager();
        if (masterSocketPort != 0) loader.manager().setMasterSocketPolicyPort(masterSocketPort);
        if (!askedPolicy.empty()) loader.manager().loadPolicyFile(askedPolicy);
        SecurityContext* site = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
        std::optional<bool> decision;
        UrlCheckRequest check =
            makeUrlCheckRequest(*site, target, 0, [&decision](bool allowed) { decision = allowed; });
        checkSandbox(check);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!decision && std::chrono::steady_clock::now() < end) {
            loader.manager().process();
            player.processMessages(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return decision;
    }
};

TEST_F(PolicyFileLoaderTest, TheMasterPolicyOfTheServerDecides) {
    struct Case {
        const char* name;
        const char* policy;  // none: the server answers 404
        bool allowed;
    };
    const Case cases[] = {
        {"granting", "<cross-domain-policy><allow-access-from domain='*.lan'/></cross-domain-policy>", true},
        {"for others", "<cross-domain-policy><allow-access-from domain='other.test'/></cross-domain-policy>", false},
        {"not a policy", "<html></html>", false},
        {"missing", nullptr, false},
        {"too long", "", false},
    };
    // A granting policy padded past the loader's bound with a comment.
    const std::string tooLong = std::string("<cross-domain-policy><allow-access-from domain='*.lan'/><!--") +
                                std::string(kMaxPolicyBytes, ' ') + "--></cross-domain-policy>";
    for (const Case& test : cases) {
        FixtureServer server(std::string("policy_loader_") + std::to_string(&test - cases));
        if (test.policy != nullptr) server.write("crossdomain.xml", *test.policy != 0 ? std::string(test.policy) : tooLong);
        server.write("data.txt", "data");
        EXPECT_EQ(decide(server), std::optional<bool>(test.allowed)) << test.name;
    }
}

// A policy file goes out with the header fields of the player's network settings: the server hands its
// gated policy only to a request that carries "X-Test: yes" (it has no master policy).
TEST_F(PolicyFileLoaderTest, APolicyFileGoesOutWithTheNetworkSettings) {
    class TestNet final : public INet {
    public:
        [[nodiscard]] std::shared_ptr<NetSettings> settings() override { return settings_; }
        [[nodiscard]] std::string currentValue() const override { return {}; }
        std::shared_ptr<NetSettings> settings_ = std::make_shared<NetSettings>();
    };
    for (const bool withField : {true, false}) {
        SCOPED_TRACE(withField ? "with the field" : "without it");
        FixtureServer server(std::string("policy_settings_") + (withField ? "with" : "without"));
        server.write("policy.xml", "<cross-domain-policy><allow-access-from domain='*.lan'/></cross-domain-policy>");
        const std::string url = server.start();
        ASSERT_FALSE(url.empty());
        TestNet net;
        if (withField) net.settings_->setByName("X-Test", "yes");
        EXPECT_EQ(decideCheck(url + "/gated/data.txt", 0, url + "/gated/policy.xml", &net),
                  std::optional<bool>(withField));
    }
}

// Socket connections are decided by the master socket policy the loader reads from the host's policy
// port: a grant for the port, a server that never answers (given up after 3 s), a reply too big.
TEST_F(PolicyFileLoaderTest, TheMasterSocketPolicyOfTheHostDecides) {
    struct Case {
        const char* mode;
        int32_t port;
        bool allowed;
    };
    const Case cases[] = {{"grant", 5005, true}, {"grant", 5011, false}, {"silent", 5005, false}, {"big", 5005, false}};
    for (const Case& test : cases) {
        FixtureServer server(std::string("socket_policies_") + std::to_string(&test - cases));
        const std::string port = server.startSocketPolicies(test.mode);
        ASSERT_FALSE(port.empty());
        const auto begun = std::chrono::steady_clock::now();
        EXPECT_EQ(decideCheck("xmlsocket://127.0.0.1:" + std::to_string(test.port), std::stoi(port)),
                  std::optional<bool>(test.allowed))
            << test.mode << " " << test.port;
        if (std::string_view(test.mode) == "silent") {
            EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(2990));
        }
    }
}

// A socket policy the content asks for over "tlssocket://" is read through a handshake that verifies
// the host's certificate: the master (plain) grants nothing, the TLS policy grants the port; without the
// test authority among the trust anchors the handshake fails and the connection is refused.
TEST_F(PolicyFileLoaderTest, ASocketPolicyAskedForOverTlsIsReadThroughAVerifiedHandshake) {
    FixtureServer server("socket_policies_tls");
    std::istringstream ports(server.startSocketPolicies("tls"));
    int32_t plainPort = 0;
    int32_t tlsPort = 0;
    ASSERT_TRUE(ports >> plainPort >> tlsPort);
    const std::string asked = "tlssocket://localhost:" + std::to_string(tlsPort);
    const char* before = std::getenv("LUMIO_TLS_TRUST_ANCHORS");
    const std::optional<std::string> anchors = before != nullptr ? std::optional<std::string>(before) : std::nullopt;
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted" : "untrusted");
        if (trusted) {
            ::setenv("LUMIO_TLS_TRUST_ANCHORS", (server.folder() / "trusted.crt").c_str(), 1);
        } else {
            ::unsetenv("LUMIO_TLS_TRUST_ANCHORS");
        }
        EXPECT_EQ(decideCheck("xmlsocket://localhost:5005", plainPort, asked), std::optional<bool>(trusted));
    }
    if (anchors) ::setenv("LUMIO_TLS_TRUST_ANCHORS", anchors->c_str(), 1);
}

}  // namespace
}  // namespace lumio::testing
