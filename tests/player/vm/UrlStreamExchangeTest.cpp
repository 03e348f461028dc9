// Each exchange of a URL stream with the loopback HTTP server beside what curl, an independent client,
// receives from the same server for the same request: the status, the header fields, the length, the
// bytes and how the exchange ends. The paced bodies pause half a second between pieces, for both
// clients: most of the test's few seconds.
#include "api/net/URLStreamProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/security/SandboxTypes.h"
#include "platform/os/CookieJar.h"
#include "player/core/UserAgent.h"
#include "platform/host/AuthenticationPrompt.h"
#include "tests/player/vm/LoopbackFixtureServer.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// One request of the table: what both clients send, and whether curl follows redirects (our stream
// follows them for GET and HEAD, turns a POST into a GET except on 307, and keeps other methods'
// redirects as the answer).
struct Exchange {
    const char* name;
    const char* method;
    const char* path;
    const char* body;    // sent as a form (curl's type for its data) when not empty
    const char* header;  // one extra request field, or empty
    bool follows;
};

// What one client saw.
struct Seen {
    int32_t status = 0;
    std::vector<std::string> fields;  // "name: value", names in lower case, sorted; no Date
    std::optional<int64_t> length;
    std::string bytes;
    std::string ending;  // "complete" or "error"
};

std::vector<std::string> exchangeFields(std::string_view block) {
    std::vector<std::string> fields;
    for (std::size_t start = 0; start < block.size();) {
        const std::size_t end = std::min(block.find("\r\n", start), block.size());
        const std::string line(block.substr(start, end - start));
        start = end + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        // The server writes its clock into Date: two requests may straddle a second.
        if (name != "date") fields.push_back(name + ": " + value);
    }
    std::sort(fields.begin(), fields.end());
    return fields;
}

std::string exchangeFileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Our side: the stream's reports, in the order they came, as words.
class ExchangeRecorder final : public UrlStreamClient {
public:
    void onStreamOpen() override { order.push_back("open"); }
    void onStreamLength(int64_t length) override {
        order.push_back("length");
        seen.length = length;
    }
    void onStreamData(std::span<const uint8_t> bytes) override {
        if (order.empty() || order.back() != "data") order.push_back("data");
        seen.bytes.append(bytes.begin(), bytes.end());
    }
    void onStreamStatus(int32_t status) override {
        order.push_back("status");
        seen.status = status;
    }
    void onStreamComplete() override { end("complete"); }
    void onStreamError() override { end("error"); }
    void onStreamResponseStatus(int32_t /*status*/) override { order.push_back("head"); }
    void onStreamHeaders(std::string_view block) override { seen.fields = exchangeFields(block); }
    [[nodiscard]] bool wantsResponseHeaders() const override { return true; }

    Seen seen;
    std::vector<std::string> order;
    bool ended = false;

private:
    void end(const char* ending) {
        order.push_back(ending);
        seen.ending = ending;
        ended = true;
    }
};

class UrlStreamExchangeTest : public PlayerFixture {
protected:
    // Serves the fixtures over HTTP, or over HTTPS with the server's test authority as the one trust
    // anchor of both clients.
    void serve(bool secure) {
        server_ = std::make_unique<FixtureServer>(secure ? "url_exchange_tls" : "url_exchange");
        server_->write("text.txt", "hello, world\nsecond line\n");
        url_ = secure ? server_->startSecure() : server_->start();
        ASSERT_FALSE(url_.empty());
        if (secure) {
            anchors_ = (server_->folder() / "trusted.crt").string();
            if (const char* before = std::getenv("LUMIO_TLS_TRUST_ANCHORS")) anchorsBefore_ = before;
            ::setenv("LUMIO_TLS_TRUST_ANCHORS", anchors_.c_str(), 1);
        }
    }
    void TearDown() override {
        if (anchorsBefore_) {
            ::setenv("LUMIO_TLS_TRUST_ANCHORS", anchorsBefore_->c_str(), 1);
        } else if (!anchors_.empty()) {
            ::unsetenv("LUMIO_TLS_TRUST_ANCHORS");
        }
        PlayerFixture::TearDown();
    }

    Seen ours(const Exchange& exchange, std::vector<std::string>& order) {
        TestPlayer& player = makePlayer();
        ExchangeRecorder client;
        UrlRequestBody request;
        request.method = exchange.method;
        request.bytes.assign(exchange.body, exchange.body + std::char_traits<char>::length(exchange.body));
        if (!request.bytes.empty()) request.contentType = "application/x-www-form-urlencoded";
        if (*exchange.header != 0) request.headers = std::string(exchange.header) + "\n";
        if (adjust_) adjust_(request);
        URLStreamProvider::start(player, LocalUrlTarget{url_ + exchange.path, std::nullopt, false}, client,
                                 std::move(request));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!client.ended && std::chrono::steady_clock::now() < end) {
            player.processMessages(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        order = client.order;
        return client.seen;
    }

    // curl's side: the last answer's head and body; an answer that ended early or a redirect limit is
    // an error, as is any status from 400 on.
    Seen theirs(const Exchange& exchange) {
        const std::filesystem::path& folder = server_->folder();
        std::ofstream(folder / "sent.bin", std::ios::binary) << exchange.body;
        // curl writes no body file for an empty body, and no head without an answer.
        std::filesystem::remove(folder / "body.bin");
        std::filesystem::remove(folder / "head.txt");
        std::ostringstream command;
        command << "curl -sS --max-time 10 -o '" << (folder / "body.bin").string() << "' -D '"
                << (folder / "head.txt").string() << "' -w '%{http_code}'";
        // GET and POST are curl's own choice (so that it may turn a POST into a GET on a redirect).
        if (std::string_view(exchange.method) != "GET" && std::string_view(exchange.method) != "POST") {
            command << " -X " << exchange.method;
        }
        if (exchange.follows) command << " -L --max-redirs 20";
        if (!anchors_.empty()) command << " --cacert '" << anchors_ << "'";
        if (!curlLogin_.empty()) command << " -u '" << curlLogin_ << "'";
        if (!curlOptions_.empty()) command << " " << curlOptions_;
        if (!curlCookies_.empty()) command << " -b '" << curlCookies_ << "' -c '" << curlCookies_ << "'";
        if (*exchange.body != 0) command << " --data-binary '@" << (folder / "sent.bin").string() << "'";
        if (*exchange.header != 0) command << " -H '" << exchange.header << "'";
        command << " '" << url_ << exchange.path << "' > '" << (folder / "code.txt").string() << "' 2>/dev/null";
        const int exit = std::system(command.str().c_str());
        Seen seen;
        seen.status = std::atoi(exchangeFileText(folder / "code.txt").c_str());
        // The dump holds every answer of the redirects: the last head is the answer's.
        const std::string heads = exchangeFileText(folder / "head.txt");
        const std::size_t last = heads.rfind("\r\nHTTP/");
        const std::string head = last == std::string::npos ? heads : heads.substr(last + 2);
        seen.fields = exchangeFields(head);
        for (const std::string& field : seen.fields) {
            if (field.starts_with("content-length: ")) seen.length = std::stoll(field.substr(16));
        }
        seen.bytes = exchangeFileText(folder / "body.bin");
        seen.ending = exit == 0 && seen.status < 400 ? "complete" : "error";
        return seen;
    }

    std::unique_ptr<FixtureServer> server_;
    std::string url_;
    std::string anchors_;
    std::optional<std::string> anchorsBefore_;
    // curl's cookie file, when its cookie engine keeps cookies from one exchange to the next.
    std::string curlCookies_;
    // The login curl sends ("user:password"), when it sends one.
    std::string curlLogin_;
    // What our request sets beyond the exchange, and the curl options that ask curl for the same.
    std::function<void(UrlRequestBody&)> adjust_;
    std::string curlOptions_;
};

// The same status, header fields, bytes and ending on both sides.
void expectSameAnswer(const Seen& mine, const Seen& curl) {
    EXPECT_EQ(mine.status, curl.status);
    EXPECT_EQ(mine.fields, curl.fields);
    EXPECT_EQ(mine.bytes, curl.bytes);
    EXPECT_EQ(mine.ending, curl.ending);
}

// "Content-Length: 0" is a length the stream does not report.
std::optional<int64_t> reportedLength(const Seen& seen) {
    return seen.length && *seen.length > 0 ? seen.length : std::nullopt;
}

class UrlStreamExchangeSchemes : public UrlStreamExchangeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UrlStreamExchangeSchemes, EachExchangeMatchesWhatCurlReceives) {
    ASSERT_NO_FATAL_FAILURE(serve(GetParam()));
    const Exchange exchanges[] = {
        {"file", "GET", "/text.txt", "", "", true},
        {"missing file", "GET", "/missing.txt", "", "", true},
        {"redirect", "GET", "/redirect/text.txt", "", "", true},
        {"POST to GET on 302", "POST", "/status/302/echo", "raw", "X-Test: yes", true},
        {"307 not followed", "POST", "/status/307/echo", "raw", "", false},
        {"PUT kept", "PUT", "/echo", "put body", "", true},
        {"PUT redirect not followed", "PUT", "/status/302/echo", "put body", "", false},
        {"range", "GET", "/ranged", "", "Range: bytes=2-5", true},
        {"conditional", "GET", "/ranged", "", "If-None-Match: \"v1\"", true},
        {"chunked", "GET", "/paced/chunked", "", "", true},
        {"cut short", "GET", "/paced/cut", "", "", true},
    };
    for (const Exchange& exchange : exchanges) {
        SCOPED_TRACE(exchange.name);
        std::vector<std::string> order;
        const Seen mine = ours(exchange, order);
        const Seen curl = theirs(exchange);
        EXPECT_EQ(mine.status, curl.status);
        EXPECT_EQ(mine.fields, curl.fields);
        EXPECT_EQ(mine.length, reportedLength(curl));
        EXPECT_EQ(mine.bytes, curl.bytes);
        EXPECT_EQ(mine.ending, curl.ending);
        // The head, the open, the length when one came, the bytes when there were any, the status, the end.
        std::vector<std::string> expected = {"head", "open"};
        if (reportedLength(curl)) expected.emplace_back("length");
        if (!curl.bytes.empty()) expected.emplace_back("data");
        expected.emplace_back("status");
        expected.push_back(curl.ending);
        EXPECT_EQ(order, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(HttpAndHttps, UrlStreamExchangeSchemes, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "https" : "http"; });

// A request's own trust anchors replace the environment's: the handshake goes through only when the
// request's file holds the authority that signed the server's certificate.
TEST_F(UrlStreamExchangeTest, ARequestsTrustAnchorsReplaceTheEnvironments) {
    ASSERT_NO_FATAL_FAILURE(serve(true));
    const std::string trusted = anchors_;
    const std::string untrusted = (server_->folder() / "untrusted.crt").string();
    struct Case {
        const std::string& environment;
        const std::string& request;
        const char* ending;
    };
    const Case cases[] = {{trusted, untrusted, "error"}, {untrusted, trusted, "complete"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        ::setenv("LUMIO_TLS_TRUST_ANCHORS", c.environment.c_str(), 1);
        adjust_ = [&c](UrlRequestBody& request) { request.trustAnchorsFile = c.request; };
        std::vector<std::string> order;
        EXPECT_EQ(ours({"file", "GET", "/text.txt", "", "", true}, order).ending, c.ending);
    }
}

// A redirect loop: curl gives up after 20 redirects, and so does the stream, with the redirect's status.
TEST_F(UrlStreamExchangeTest, ARedirectLoopEndsAsCurlsDoes) {
    ASSERT_NO_FATAL_FAILURE(serve(false));
    const Exchange loop{"loop", "GET", "/loop", "", "", true};
    std::vector<std::string> order;
    const Seen mine = ours(loop, order);
    const Seen curl = theirs(loop);
    EXPECT_EQ(curl.status, 302);
    EXPECT_EQ(curl.ending, "error");
    EXPECT_EQ(order, (std::vector<std::string>{"status", "error"}));
    EXPECT_EQ(mine.status, curl.status);
}

// A redirect to a port the URL rules refuse (another service's) is not followed, with or without extra
// header fields: it ends with the redirect's status, as a loop does. (curl follows it, to the fixture
// server's answer on that port.) A requester whose sandbox the URL rules let reach those ports follows
// it as curl does, a trusted one they do not exempt does not.
TEST_F(UrlStreamExchangeTest, ARedirectToARefusedPortIsNotFollowed) {
    ASSERT_NO_FATAL_FAILURE(serve(false));
    const Seen curl = theirs({"curl", "GET", "/to-refused-port", "", "", true});
    if (curl.bytes != "answered on a refused port") GTEST_SKIP() << "every refused port the server tries is taken";
    struct Requester {
        const char* what;
        int32_t sandbox;  // -1: none marked
        bool follows;
    };
    for (const Requester& requester : {Requester{"unmarked", -1, false}, Requester{"remote", kSandboxRemote, false},
                                       Requester{"the runtime's", kSandboxRuntime, false},
                                       Requester{"the application's", kSandboxApplication, true},
                                       Requester{"trusted local", kSandboxLocalTrusted, true}}) {
        adjust_ = [&requester](UrlRequestBody& request) {
            if (requester.sandbox >= 0) markRequesterTrust(request, requester.sandbox);
        };
        const Exchange exchanges[] = {{"GET", "GET", "/to-refused-port", "", "", true},
                                      {"with a field", "GET", "/to-refused-port", "", "X-Test: yes", true}};
        for (const Exchange& exchange : exchanges) {
            std::vector<std::string> order;
            const Seen mine = ours(exchange, order);
            if (requester.follows) {
                SCOPED_TRACE(std::string(requester.what) + ", " + exchange.name);
                expectSameAnswer(mine, curl);
                continue;
            }
            EXPECT_EQ(mine.ending, "error") << requester.what << ", " << exchange.name;
            EXPECT_EQ(mine.status, 302) << requester.what << ", " << exchange.name;
            EXPECT_EQ(order, (std::vector<std::string>{"status", "error"})) << requester.what << ", " << exchange.name;
        }
    }
    adjust_ = {};
}

// The cookies of a Cookie field, in order of name: the order of cookies of paths of one length is a
// client's own choice.
std::vector<std::string> cookieSet(const std::string& field) {
    std::vector<std::string> cookies;
    for (std::size_t start = 0; start < field.size();) {
        const std::size_t end = std::min(field.find("; ", start), field.size());
        cookies.push_back(field.substr(start, end - start));
        start = end + 2;
    }
    std::sort(cookies.begin(), cookies.end());
    return cookies;
}

// A run of exchanges that set, replace and remove cookies (on a redirect too): every answer, and so the
// Cookie fields each request carried, is what curl's cookie engine gets from the same answers. The
// players of one process share their cookies (the process's jar starts empty here).
TEST_F(UrlStreamExchangeTest, CookiesAreSetAndSentAsCurlsAre) {
    ASSERT_NO_FATAL_FAILURE(serve(false));
    platform::CookieJar::shared().clear();
    curlCookies_ = (server_->folder() / "curl-cookies.txt").string();
    const char* paths[] = {
        "/cookies/set?a%3D1",
        "/cookies/show",
        "/cookies/then/cookies/show?b%3D2%3B%20Path%3D%2Fcookies%2Fshow",
        "/cookies/set?a%3D3&c%3D4%3B%20Max-Age%3D3600",
        "/cookies/set?gone%3D1&gone%3D2%3B%20Max-Age%3D0",
        "/cookies/show",
        // (curl counts the loopback address as secure and would also send a Secure cookie set over
        // plain http here; our jar does not, so none is set.)
        "/cookies/set?d%3D5%3B%20Path%3D%2Fnowhere&e%3D6%3B%20Domain%3Dexample.org",
        "/cookies/show",
        "/text.txt",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const Exchange exchange{path, "GET", path, "", "", true};
        std::vector<std::string> order;
        const Seen mine = ours(exchange, order);
        const Seen curl = theirs(exchange);
        EXPECT_EQ(mine.status, curl.status);
        EXPECT_EQ(cookieSet(mine.bytes), cookieSet(curl.bytes));
        // The longer path's cookie comes first.
        if (mine.bytes.find("b=2") != std::string::npos) {
            EXPECT_TRUE(mine.bytes.starts_with("b=2")) << mine.bytes;
        }
    }
    platform::CookieJar::shared().clear();
}

// The host's side of a login, as a user would answer it: the right password, a wrong one every time,
// the right one for the loopback address only, or a cancel. It notes every challenge it was asked about.
class LoginDouble final : public host::AuthenticationPrompt {
public:
    enum class Answer { Right, Wrong, RightHereOnly, Cancel };
    explicit LoginDouble(Answer answer) : answer_(answer) {}

    std::optional<host::LoginCredentials> credentialsFor(const host::AuthenticationChallenge& challenge) override {
        asked.push_back(challenge.realm + " " + std::to_string(challenge.failures) + (challenge.secure ? " secure" : ""));
        if (answer_ == Answer::Cancel) return std::nullopt;
        const bool right =
            answer_ == Answer::Right || (answer_ == Answer::RightHereOnly && challenge.host == "127.0.0.1");
        return host::LoginCredentials("user", right ? "right" : "wrong");
    }

    std::vector<std::string> asked;

private:
    const Answer answer_;
};

// Basic challenges answered right, wrong (the server refusing each login the load may send) and not
// at all, beside curl sending the same login from the start (or none): the same answer, with the 401's
// head and body when the login fails. A login follows a redirect on its server only; another server
// asks for its own. A request carrying its own login is sent as curl sends it, the host not asked.
TEST_P(UrlStreamExchangeSchemes, BasicChallengesEndAsCurlsLoginsDo) {
    ASSERT_NO_FATAL_FAILURE(serve(GetParam()));
    const char* secure = GetParam() ? " secure" : "";
    struct Row {
        const char* path;
        LoginDouble::Answer answer;
        const char* curlLogin;
        std::vector<std::string> asked;
        // The request's own Authorization field, sent by curl as it stands.
        const char* header = "";
    };
    const std::string first = std::string("fixtures 0") + secure;
    const Row rows[] = {
        {"/basic/text.txt", LoginDouble::Answer::Right, "user:right", {first}},
        {"/basic/text.txt", LoginDouble::Answer::Wrong, "user:wrong",
         {first, std::string("fixtures 1") + secure, std::string("fixtures 2") + secure}},
        {"/basic/text.txt", LoginDouble::Answer::Cancel, "", {first}},
        {"/text.txt", LoginDouble::Answer::Right, "", {}},
        {"/basic/redirect/authorization", LoginDouble::Answer::Right, "user:right", {first}},
        {"/basic/elsewhere/authorization", LoginDouble::Answer::Right, "user:right", {first}},
        // The other server's refusals are counted for it alone.
        {"/basic/elsewhere/basic/text.txt", LoginDouble::Answer::RightHereOnly, "user:right",
         {first, "fixtures 0", "fixtures 1"}},
        // A request with its own login is answered as it stands, the host not asked.
        {"/basic/text.txt", LoginDouble::Answer::Right, "", {}, "Authorization: Basic dXNlcjp3cm9uZw=="},
        {"/basic/text.txt", LoginDouble::Answer::Wrong, "", {}, "Authorization: Basic dXNlcjpyaWdodA=="},
    };
    for (const Row& row : rows) {
        // The other server is plain http on the same port.
        if (GetParam() && std::string_view(row.path).starts_with("/basic/elsewhere/")) continue;
        SCOPED_TRACE(std::string(row.path) + " " + row.curlLogin + " " + row.header);
        auto installed = std::make_shared<LoginDouble>(row.answer);
        const LoginDouble& login = *installed;
        host::setAuthenticationPrompt(installed);
        const Exchange exchange{row.path, "GET", row.path, "", row.header, true};
        std::vector<std::string> order;
        const Seen mine = ours(exchange, order);
        host::setAuthenticationPrompt(nullptr);
        curlLogin_ = row.curlLogin;
        const Seen curl = theirs(exchange);
        expectSameAnswer(mine, curl);
        EXPECT_EQ(login.asked, row.asked);
    }
    curlLogin_.clear();
}

// A request's load options beside curl asked for the same: the request's own agent (-A), the player's,
// none (an empty -A drops the field), a redirect not followed (no -L), cookies neither sent nor kept
// (no cookie engine: the jar's cookie stays as it was) and a login challenge left as the answer (the
// host, which would give the right login, not asked).
TEST_F(UrlStreamExchangeTest, LoadOptionsGoOutAsCurlsDo) {
    ASSERT_NO_FATAL_FAILURE(serve(false));
    platform::CookieJar::shared().clear();
    std::vector<std::string> order;
    const Exchange kept{"kept cookie", "GET", "/cookies/set?a%3D1", "", "", true};
    (void)ours(kept, order);
    auto installed = std::make_shared<LoginDouble>(LoginDouble::Answer::Right);
    host::setAuthenticationPrompt(installed);
    struct Row {
        const char* path;
        std::function<void(UrlRequestBody&)> adjust;
        std::string curlOptions;
        bool follows;
    };
    const Row rows[] = {
        {"/agent", [](UrlRequestBody& request) { request.userAgent = "Own/2"; }, "-A 'Own/2'", true},
        {"/agent", {}, "-A '" + playerUserAgent(kPlainUserAgentLanguage) + "'", true},
        {"/agent", [](UrlRequestBody& request) { request.userAgent = ""; }, "-A ''", true},
        {"/redirect/text.txt", [](UrlRequestBody& request) { request.followRedirects = false; }, "", false},
        {"/cookies/show", [](UrlRequestBody& request) { request.manageCookies = false; }, "", true},
        {"/cookies/set?a%3D2", [](UrlRequestBody& request) { request.manageCookies = false; }, "", true},
        {"/basic/text.txt", [](UrlRequestBody& request) { request.authenticate = false; }, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const Exchange exchange{row.path, "GET", row.path, "", "", row.follows};
        adjust_ = row.adjust;
        const Seen mine = ours(exchange, order);
        curlOptions_ = row.curlOptions;
        const Seen curl = theirs(exchange);
        expectSameAnswer(mine, curl);
    }
    host::setAuthenticationPrompt(nullptr);
    EXPECT_TRUE(installed->asked.empty());
    adjust_ = {};
    curlOptions_.clear();
    const Exchange shown{"jar", "GET", "/cookies/show", "", "", true};
    EXPECT_EQ(ours(shown, order).bytes, "a=1");
    platform::CookieJar::shared().clear();
}

// A login stored for the request's server answers that server's first challenge, the host not asked:
// as curl's -u, which also keeps the login from the other server of a redirect, whose challenge goes to
// the host (which cancels here). A wrong stored login leaves the next challenge to the host.
TEST_F(UrlStreamExchangeTest, AStoredLoginAnswersItsServersFirstChallenge) {
    ASSERT_NO_FATAL_FAILURE(serve(false));
    struct Row {
        const char* path;
        const char* password;
        std::vector<std::string> asked;
    };
    const Row rows[] = {
        {"/basic/text.txt", "right", {}},
        {"/basic/text.txt", "wrong", {"fixtures 1"}},
        {"/basic/elsewhere/basic/text.txt", "right", {"fixtures 0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.path) + " " + row.password);
        auto installed = std::make_shared<LoginDouble>(LoginDouble::Answer::Cancel);
        host::setAuthenticationPrompt(installed);
        adjust_ = [&row](UrlRequestBody& request) {
            request.storedLogin = std::make_shared<const host::LoginCredentials>("user", row.password);
        };
        const Exchange exchange{row.path, "GET", row.path, "", "", true};
        std::vector<std::string> order;
        const Seen mine = ours(exchange, order);
        host::setAuthenticationPrompt(nullptr);
        curlLogin_ = std::string("user:") + row.password;
        const Seen curl = theirs(exchange);
        expectSameAnswer(mine, curl);
        EXPECT_EQ(installed->asked, row.asked);
    }
    adjust_ = {};
    curlLogin_.clear();
}

// An idle time shorter than the server's half-second pause ends the load as an error after the bytes
// that came; a longer one, or none, lets it complete.
TEST_F(UrlStreamExchangeTest, AnIdleTimeEndsALoadWhoseServerFallsSilent) {
    ASSERT_NO_FATAL_FAILURE(serve(false));
    struct Row {
        double idleTimeoutMs;
        const char* bytes;
        const char* ending;
    };
    for (const Row& row : {Row{200, "first", "error"}, Row{3000, "first-then", "complete"}, Row{0, "first-then", "complete"}}) {
        SCOPED_TRACE(row.idleTimeoutMs);
        adjust_ = [&row](UrlRequestBody& request) { request.idleTimeoutMs = row.idleTimeoutMs; };
        std::vector<std::string> order;
        const Seen mine = ours({"paced", "GET", "/paced/sized", "", "", true}, order);
        EXPECT_EQ(mine.bytes, row.bytes);
        EXPECT_EQ(mine.ending, row.ending);
    }
    adjust_ = {};
}

}  // namespace
}  // namespace lumio::testing
