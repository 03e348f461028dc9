/*
 * Exercises three gates a script's file and network access passes: the policy check of an outgoing
 * request, the switch that refuses local file reads, and the table of chosen files. The request
 * tests replace the network by hand. A check is opened with checkRequestSandbox, the manager gets
 * its turn in process(), and the master policy is then handed to urlPolicyLoaded, with the verdict
 * arriving in the callback. Host, context table and manager refer to one another, so they are
 * built in that order and the host learns of the manager last.
 */
#include "api/net/RequestSandbox.h"
#include "player/vm/AdministratorFileSettings.h"
#include "api/net/ChosenFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/security/PolicyFileManager.h"
#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "player/core/ProcessGlobals.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/vm/core/ThrowTestCore.h"

namespace lumio {
namespace {

constexpr const char* kMaster = "http://data.lan/crossdomain.xml";

// Drops each fetch the manager asks for, which leaves the test itself to play the server and
// decide when a response arrives and what it holds.
class NoFetcher final : public PolicyFileFetcher {
public:
    void fetchPolicyFile(const std::string&) override {}
    void fetchSocketPolicy(const std::string&, const std::string&, int32_t) override {}
    void cancelSocketPolicy(const std::string&) override {}
    // The clock stands still, so no elapsed time that the manager works out from it can influence
    // a verdict.
    [[nodiscard]] int64_t nowMilliseconds() const override { return 0; }
    void writePolicyLog(const PolicyLogEntry&) override {}
};

class RequestSandboxTest : public vexcore::testing::ThrowTest {};

// Remote content asks, in order, for the data, the body and the header fields of a request to another
// host; the host's master policy answers, and the first need it does not grant names the refusal.
TEST_F(RequestSandboxTest, TheFirstRefusedNeedNamesTheRefusal) {
    struct Case {
        const char* policy;
        // A default RequestNeeds asks to read the data: the row with only a header grant is
        // refused with kLoad under {}, yet passes with kNone once reads is false.
        RequestNeeds needs;
        const char* body;
        const char* headers;
        RequestRefusal refusal;
    };
    const char* dataOnly = "<cross-domain-policy><allow-access-from domain='site.lan'/></cross-domain-policy>";
    const char* dataAndHeaders =
        "<cross-domain-policy><allow-access-from domain='site.lan'/>"
        "<allow-http-request-headers-from domain='site.lan' headers='X-*'/></cross-domain-policy>";
    const char* headersOnly =
        "<cross-domain-policy><allow-http-request-headers-from domain='site.lan' headers='*'/></cross-domain-policy>";
    // Each row isolates one need. "Y-Test" falls outside the granted 'X-*', so it is refused where
    // "X-Test" passes. An upload with an empty body needs no data grant, hence kNone under the
    // headers-only policy, while the same needs with "body" give kUpload. In the last row the data
    // grant covers the body, so the check moves on and stops at the header field.
    const Case cases[] = {
        {dataOnly, {}, "", "", RequestRefusal::kNone},
        {dataOnly, {}, "", "X-Test: 1\r\n", RequestRefusal::kHeaders},
        {dataAndHeaders, {}, "", "X-Test: 1\r\n", RequestRefusal::kNone},
        {dataAndHeaders, {}, "", "Y-Test: 1\r\n", RequestRefusal::kHeaders},
        {headersOnly, {}, "", "X-Test: 1\r\n", RequestRefusal::kLoad},
        {headersOnly, {.reads = false, .uploads = true}, "body", "", RequestRefusal::kUpload},
        {headersOnly, {.reads = false, .uploads = true}, "", "X-Test: 1\r\n", RequestRefusal::kNone},
        {dataOnly, {.reads = false, .uploads = true}, "body", "X-Test: 1\r\n", RequestRefusal::kHeaders},
    };
    for (const Case& test : cases) {
        // Everything is built anew for each row, so a policy loaded for one row cannot answer the
        // next.
        testing::SecurityTestHost host;
        SecurityContextTable table(host);
        NoFetcher fetcher;
        PolicyFileManager manager(table, fetcher, core());
        host.manager = &manager;
        SecurityContext* site = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
        UrlRequestBody request;
        // Copies the characters without the terminating zero. An empty string must give zero
        // bytes, since a stray one would turn the bodiless upload row into a refused upload.
        request.bytes.assign(test.body, test.body + std::char_traits<char>::length(test.body));
        request.headers = test.headers;
        std::vector<RequestRefusal> answers;
        std::string origin;
        checkRequestSandbox(*site, "http://data.lan/x", request, test.needs, [] { return true; },
                            [&](RequestRefusal refusal, const std::string& originUrl) {
                                answers.push_back(refusal);
                                origin = originUrl;
                            });
        manager.process();
        PolicyFileResponse response;
        response.success = true;
        response.body = test.policy;
        response.headers = HttpHeaders("Content-Type: text/xml\r\n", 0);
        manager.urlPolicyLoaded(kMaster, response);
        // Comparing whole vectors also checks the number of answers: a callback that never came or
        // came twice fails as surely as a wrong refusal.
        EXPECT_EQ(answers, std::vector<RequestRefusal>{test.refusal}) << test.policy << " " << test.headers;
        // The callback reports the URL of the requesting content, not that of the target, and does
        // so for granted requests too.
        EXPECT_EQ(origin, "http://site.lan/m.lmv");
    }
}

// A request whose requester stopped wanting it hears nothing.
TEST_F(RequestSandboxTest, AnAbandonedRequestHearsNothing) {
    testing::SecurityTestHost host;
    SecurityContextTable table(host);
    NoFetcher fetcher;
    PolicyFileManager manager(table, fetcher, core());
    host.manager = &manager;
    SecurityContext* site = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
    bool wanted = true;
    int answers = 0;
    // The predicate captures wanted by reference, so it reports the value at the moment it is
    // asked, not the one at the time of the call.
    checkRequestSandbox(*site, "http://data.lan/x", {}, {}, [&] { return wanted; },
                        [&](RequestRefusal, const std::string&) { ++answers; });
    // Withdrawn after the check was opened but before the manager runs, so the request is already
    // pending when interest in it ends.
    wanted = false;
    manager.process();
    PolicyFileResponse response;
    response.success = true;
    response.body = "<cross-domain-policy><allow-access-from domain='*'/></cross-domain-policy>";
    manager.urlPolicyLoaded(kMaster, response);
    // The counter goes up for a grant and a refusal alike, so zero means that the callback stayed
    // silent altogether.
    EXPECT_EQ(answers, 0);
}

// LocalFileReadDisable refuses file, app: and app-storage: URLs to remote and local untrusted content;
// the application's and trusted local content, and network URLs, are left alone, as is everything while
// the switch is off. Without a requester the switch alone decides.
TEST_F(RequestSandboxTest, LocalFileReadDisableRefusesLocalFilesToContentNotExempt) {
    testing::SecurityTestHost host;
    SecurityContextTable table(host);
    // For file URLs the last argument tells local-with-filesystem (1) from local-with-network (2)
    // content. The trusted context is also made with 1, so only its path sets it apart.
    auto context = [&](const char* url, int32_t networkUse) {
        return table.contextForURL(UrlResolution(url), 9, true, networkUse);
    };
    const SecurityContext* remote = context("http://site.lan/m.lmv", 1);
    const SecurityContext* localWithFile = context("file:///d/m.lmv", 1);
    const SecurityContext* localWithNetwork = context("file:///d/n.lmv", 2);
    const SecurityContext* trusted = context("file:///trusted/m.lmv", 1);
    const SecurityContext* application = &table.applicationContext();
    struct Case {
        const SecurityContext* requester;
        const char* url;
        bool refused;
    };
    const Case cases[] = {
        {remote, "file:///d/a.txt", true},          {localWithFile, "file:///d/a.txt", true},
        {localWithNetwork, "app:/a.txt", true},     {localWithFile, "app-storage:/a.txt", true},
        {localWithFile, "http://site.lan/a.txt", false}, {trusted, "file:///d/a.txt", false},
        {application, "app:/a.txt", false},         {nullptr, "file:///d/a.txt", true},
    };
    ProcessGlobals globals;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.url);
        // Every row runs with the switch on and then off against the same globals, which shows
        // that the setting is read at each call and that the rows marked refused owe it to the
        // switch.
        globals.settings().localFileReadDisabled = true;
        EXPECT_EQ(isLocalFileReadRefused(globals, test.requester, test.url), test.refused);
        globals.settings().localFileReadDisabled = false;
        EXPECT_FALSE(isLocalFileReadRefused(globals, test.requester, test.url));
    }
}

// Handles are passed back as doubles, the form of a script number, so the lookup has to recover
// the integer from a floating-point value. Two files are noted so that dropping one can be seen to
// leave the other in place.
TEST(ChosenFilesTest, AHandleNamesItsFileUntilItIsDropped) {
    const uint64_t first = noteChosenFile("/chosen/a.txt");
    const uint64_t second = noteChosenFile("/chosen/b.txt");
    const auto asNumber = [](uint64_t handle) { return static_cast<double>(handle); };
    EXPECT_EQ(chosenFile(asNumber(first)), std::filesystem::path("/chosen/a.txt"));
    dropChosenFile(first);
    EXPECT_EQ(chosenFile(asNumber(first)), std::nullopt);
    EXPECT_EQ(chosenFile(asNumber(second)), std::filesystem::path("/chosen/b.txt"));
    // Numbers that are no handle name nothing.
    for (const double number : {0.0, -1.0, 1.5, 9007199254740992.0}) {
        // Covers zero, a negative, a fraction and 2^53. From 2^53 on, doubles no longer tell
        // neighbouring integers apart (2^53 + 1 rounds to 2^53), so such a number could not name
        // one handle unambiguously.
        EXPECT_EQ(chosenFileHandle(number), std::nullopt) << number;
    }
    dropChosenFile(second);
    EXPECT_EQ(chosenFile(asNumber(second)), std::nullopt);
}

}  // namespace
}  // namespace lumio
