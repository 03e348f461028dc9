#include "api/net/SendOnlyStreams.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "net/security/PolicyFileManager.h"
#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/core/ASyncManager.h"
#include "player/core/ProcessGlobals.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/vm/LoopbackFixtureServer.h"
#include "tests/support/player/TestPlayer.h"
#include "tests/vm/core/ThrowTestCore.h"

namespace lumio::testing {
namespace {

class SendOnlyStreamsTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Larger than one read block, so that it is read on a thread of its own while the player runs.
        path_ = std::filesystem::temp_directory_path() / ("send_only_" + std::to_string(::getpid()) + ".bin");
        std::ofstream(path_, std::ios::binary) << std::string(URLStreamProvider::kBlockSize * 3, 'x');
    }
    void TearDown() override {
        std::filesystem::remove(path_);
        PlayerFixture::TearDown();
    }

    [[nodiscard]] LocalUrlTarget target() const { return {"file://" + path_.string(), path_.string(), true}; }

    // Delivers the player's messages until done answers true or five seconds pass.
    template <typename Done>
    static bool deliverUntil(CorePlayer& player, Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            player.processMessages(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::filesystem::path path_;
};

// A send lives until its load ends, and then goes.
TEST_F(SendOnlyStreamsTest, ASendGoesWhenItsLoadEnds) {
    TestPlayer& player = makePlayer();
    SendOnlyStreams sends(globals_.asyncManager());
    sends.start(player, target(), {}, nullptr);
    sends.start(player, LocalUrlTarget{"file:///no/such/file", std::string("/no/such/file"), true}, {}, nullptr);
    EXPECT_EQ(sends.size(), 2u);
    EXPECT_TRUE(deliverUntil(player, [&] { return sends.size() == 0; }));
}

// A holder that goes while its send reads stops the load, which then reports to nobody; a player that
// closes before its send's load reports its end closes its receivers without reporting to their
// clients, and the holder still frees the send.
TEST_F(SendOnlyStreamsTest, SendsAreFreedWhenThePlayerClosesMidLoad) {
    ASyncManager& manager = globals_.asyncManager();
    for (const bool holderFirst : {false, true}) {
        TestPlayer& player = makePlayer();
        auto sends = std::make_unique<SendOnlyStreams>(manager);
        sends->start(player, target(), {}, nullptr);
        // The first delivery opens the file and hands it to its reader thread; the registry's lock, held
        // here, keeps the reader's first report back, so the load is still reading after it.
        std::optional<platform::CriticalSectionLock> holdReports(std::in_place, manager.lock());
        player.processMessages(50);
        ASSERT_EQ(sends->size(), 1u) << holderFirst;
        if (holderFirst) {
            // The release does not wait for the reader: it cancels the load while the reader still
            // waits to post its first block.
            sends.reset();
            holdReports.reset();
            EXPECT_TRUE(deliverUntil(player, [&] { return !manager.hasOpenReceiverOf(&player); })) << holderFirst;
        } else {
            // Let go first, or the shutdown would wait out its limit for the reader; the reader may be
            // reading still or have ended, and either way its end never reaches the send.
            holdReports.reset();
            manager.shutdownPlayer(player);
            EXPECT_EQ(sends->size(), 1u);
            sends.reset();
        }
        manager.shutdownPlayer(player);
        EXPECT_FALSE(manager.hasOpenReceiverOf(&player)) << holderFirst;
    }
}

// What the server last answered at url, read by curl.
std::string curlRead(const std::string& url) {
    std::string text;
    if (std::FILE* pipe = ::popen(("curl -s --max-time 10 '" + url + "'").c_str(), "r")) {
        std::array<char, 256> block{};
        for (std::size_t count; (count = std::fread(block.data(), 1, block.size(), pipe)) > 0;) text.append(block.data(), count);
        ::pclose(pipe);
    }
    return text;
}

// Every redirect of a send goes on, to another host too, with the method and body a redirect gives
// (a POST goes on as a GET): the server records each send where it ends (a gated file, refused, so
// the answer is an error nobody hears).
TEST_F(SendOnlyStreamsTest, EveryRedirectOfASendGoesOn) {
    FixtureServer server("send_only_redirects");
    const std::string url = server.start();
    ASSERT_FALSE(url.empty());
    struct Case {
        const char* path;
        const char* method;
        const char* recorded;  // by the server's gated area: method, path, type, X-Test field, body
    } const cases[] = {
        {"/status/302/gated/a.txt", "GET", "GET /gated/a.txt - - "},
        {"/elsewhere/gated/b.txt", "GET", "GET /gated/b.txt - - "},
        {"/status/303/gated/c.txt", "POST", "GET /gated/c.txt - - "},
    };
    TestPlayer& player = makePlayer();
    SendOnlyStreams sends(globals_.asyncManager());
    for (const Case& c : cases) {
        UrlRequestBody request;
        request.method = c.method;
        if (request.method == "POST") {
            request.contentType = "text/plain";
            request.bytes = {'s', 'e', 'n', 't'};
        }
        sends.start(player, LocalUrlTarget{url + c.path, std::nullopt, false}, std::move(request), nullptr);
        EXPECT_TRUE(deliverUntil(player, [&] { return sends.size() == 0; })) << c.path;
        EXPECT_EQ(curlRead(url + "/last-gated"), c.recorded) << c.path;
    }
}

// A policy fetcher whose fetches the test answers.
class AnsweredFetcher final : public PolicyFileFetcher {
public:
    void fetchPolicyFile(const std::string& url) override { asked.push_back(url); }
    void fetchSocketPolicy(const std::string&, const std::string&, int32_t) override {}
    void cancelSocketPolicy(const std::string&) override {}
    [[nodiscard]] int64_t nowMilliseconds() const override { return 0; }
    void writePolicyLog(const PolicyLogEntry&) override {}
    std::vector<std::string> asked;
};

// A redirect that would carry the send's header fields to another host goes on when the sender's
// sandbox may send them there (that host's policy file grants them, with or without reading its
// data: nobody reads a send's answer), and not otherwise.
TEST_F(SendOnlyStreamsTest, ARedirectCarryingHeaderFieldsElsewhereGoesOnWhenTheSendersSandboxAllowsIt) {
    FixtureServer server("send_only_fields");
    const std::string url = server.start();
    ASSERT_FALSE(url.empty());
    struct Case {
        const char* policy;
        const char* field;     // the X-Test field's value
        const char* recorded;  // by the server's gated area, or "none" when nothing arrived there
    } const cases[] = {
        // (Refused first: the server keeps the last request it saw.)
        {"<cross-domain-policy><allow-access-from domain='127.0.0.1'/></cross-domain-policy>", "yes", "none"},
        {"<cross-domain-policy><allow-access-from domain='127.0.0.1'/>"
         "<allow-http-request-headers-from domain='127.0.0.1' headers='X-Test'/></cross-domain-policy>",
         "yes", "GET /gated/h.txt - yes "},
        {"<cross-domain-policy><allow-http-request-headers-from domain='127.0.0.1' headers='X-Test'/>"
         "</cross-domain-policy>",
         "only", "GET /gated/h.txt - only "},
    };
    const auto core = std::make_unique<vexcore::testing::ThrowTestCore>(&gc());
    TestPlayer& player = makePlayer();
    for (const Case& c : cases) {
        SecurityTestHost host;
        SecurityContextTable table(host);
        AnsweredFetcher fetcher;
        PolicyFileManager manager(table, fetcher, *core);
        host.manager = &manager;
        const SecurityContext* sender = table.contextForURL(UrlResolution(url + "/m.lmv"), 9, true, 1);
        SendOnlyStreams sends(globals_.asyncManager());
        UrlRequestBody request;
        request.headers = std::string("X-Test: ") + c.field + "\n";
        sends.start(player, LocalUrlTarget{url + "/elsewhere/gated/h.txt", std::nullopt, false}, std::move(request),
                    sender);
        EXPECT_TRUE(deliverUntil(player, [&] {
            manager.process();
            for (const std::string& asked : std::exchange(fetcher.asked, {})) {
                PolicyFileResponse response;
                response.success = true;
                response.body = c.policy;
                response.headers = HttpHeaders("Content-Type: text/xml\r\n", 0);
                manager.urlPolicyLoaded(asked, response);
            }
            return sends.size() == 0;
        }));
        EXPECT_EQ(curlRead(url + "/last-gated"), c.recorded) << c.policy;
    }
}

}  // namespace
}  // namespace lumio::testing
