/*
 * Checks which URLs content in each sandbox may request, as a full table of sandbox, target and
 * request type. The main test makes one context per sandbox from a shared table and host, sets the
 * host's networking for each row, and sends the target through the length limit and then the
 * permission check. Rows, targets, contexts and request types are tied together only by array
 * position, so their orders must stay in step. Two smaller tests cover the error number of each
 * result and the scheme, port and length rules by themselves.
 */
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContextTable.h"
#include "net/security/UrlPermission.h"
#include "tests/net/security/SecurityTestHost.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace lumio {
namespace {

// The content asking, by its sandbox.
enum MatrixSandbox { kRemote, kLocalWithFile, kLocalWithNetwork, kLocalTrusted, kApplication, kSandboxCount };

// The URL asked for. "networking off" is an http URL asked while the player's networking is off.
struct MatrixTarget {
    const char* name;
    std::string url;
    bool networkingOff = false;
};

// One row: a sandbox and a target, and the result for each request type (data, movie or image, sound,
// navigation).
struct MatrixRow {
    MatrixSandbox sandbox;
    // Index into the test's targets array, written with the enum declared right after that array.
    int target;
    // In the order of the test's requestTypes array, which the inner loop walks with the same
    // index.
    std::array<int32_t, 4> results;
};

constexpr std::array<int32_t, 4> all(int32_t result) { return {result, result, result, result}; }

// Every URL the loading natives open passes the queue's length limit and then the permission check.
int32_t permissionForLoad(const MatrixTarget& target, const SecurityContext& context, int32_t requestType) {
    // The length comes first, so an overlong URL is refused silently in every sandbox, the
    // application's included, before its scheme or port is looked at.
    if (!mayQueueURL(target.url)) return kUrlRefusedSilently;
    // The last argument stays false here; passing true can turn an allowed navigation into
    // kUrlNeedsUserAction, as the last test shows.
    return checkURLPermission(target.url, &context, requestType, false);
}

TEST(SandboxMatrixTest, EverySandboxAgainstEveryTarget) {
    const MatrixTarget targets[] = {
        {"http", "http://site.lan/data.txt"},
        {"https", "https://other.lan/data.txt"},
        {"ftp", "ftp://ftp.lan/pub/f.txt"},
        {"file", "file:///d/x.txt"},
        {"app", "app:/x.png"},
        {"app-storage", "app-storage:/save.dat"},
        {"scripting", "javascript:go()"},
        {"malformed scheme", "x.y:thing"},
        {"refused port", "http://site.lan:25/"},
        {"8192 characters", "http://site.lan/" + std::string(8192 - 16, 'a')},
        {"networking off", "http://site.lan/data.txt", true},
    };
    // Names the positions in targets, so a new target goes at the same place in both lists and
    // needs a row for each sandbox.
    enum { kHttp, kHttps, kFtp, kFile, kApp, kAppStorage, kScripting, kMalformed, kPort, kLong, kOff };
    // Only the fourth slot, navigation, lets a scripting URL through.
    const std::array<int32_t, 4> scripting = {kUrlScriptingNotNavigation, kUrlScriptingNotNavigation,
                                              kUrlScriptingNotNavigation, kUrlAllowed};
    // The rows also fix which refusal wins when several apply. Local-with-file content gets
    // kUrlRefusedPort for port 25 and kUrlNetworkingOff with networking off, not its general
    // kUrlLocalWithFileRefused, so those two are decided earlier. Local-with-network content may
    // show images or play sounds from a file but can't read it as data or navigate to it. Trusted
    // local content passes the port rule but is still bound by the networking switch.
    const MatrixRow rows[] = {
        {kRemote, kHttp, all(kUrlAllowed)},
        {kRemote, kHttps, all(kUrlAllowed)},
        {kRemote, kFtp, all(kUrlAllowed)},
        {kRemote, kFile, all(kUrlNoLocalFileAccess)},
        {kRemote, kApp, all(kUrlAllowed)},
        {kRemote, kAppStorage, all(kUrlAllowed)},
        {kRemote, kScripting, scripting},
        {kRemote, kMalformed, all(kUrlMalformedScheme)},
        {kRemote, kPort, all(kUrlRefusedPort)},
        {kRemote, kLong, all(kUrlRefusedSilently)},
        {kRemote, kOff, all(kUrlNetworkingOff)},

        {kLocalWithFile, kHttp, all(kUrlLocalWithFileRefused)},
        {kLocalWithFile, kHttps, all(kUrlLocalWithFileRefused)},
        {kLocalWithFile, kFtp, all(kUrlLocalWithFileRefused)},
        {kLocalWithFile, kFile, all(kUrlAllowed)},
        {kLocalWithFile, kApp, all(kUrlAllowed)},
        {kLocalWithFile, kAppStorage, all(kUrlAllowed)},
        {kLocalWithFile, kScripting, scripting},
        {kLocalWithFile, kMalformed, all(kUrlMalformedScheme)},
        {kLocalWithFile, kPort, all(kUrlRefusedPort)},
        {kLocalWithFile, kLong, all(kUrlRefusedSilently)},
        {kLocalWithFile, kOff, all(kUrlNetworkingOff)},

        {kLocalWithNetwork, kHttp, all(kUrlAllowed)},
        {kLocalWithNetwork, kHttps, all(kUrlAllowed)},
        {kLocalWithNetwork, kFtp, all(kUrlAllowed)},
        {kLocalWithNetwork, kFile, {kUrlNoLocalFileAccess, kUrlAllowed, kUrlAllowed, kUrlNoLocalFileAccess}},
        {kLocalWithNetwork, kApp, all(kUrlAllowed)},
        {kLocalWithNetwork, kAppStorage, all(kUrlAllowed)},
        {kLocalWithNetwork, kScripting, scripting},
        {kLocalWithNetwork, kMalformed, all(kUrlMalformedScheme)},
        {kLocalWithNetwork, kPort, all(kUrlRefusedPort)},
        {kLocalWithNetwork, kLong, all(kUrlRefusedSilently)},
        {kLocalWithNetwork, kOff, all(kUrlNetworkingOff)},

        {kLocalTrusted, kHttp, all(kUrlAllowed)},
        {kLocalTrusted, kHttps, all(kUrlAllowed)},
        {kLocalTrusted, kFtp, all(kUrlAllowed)},
        {kLocalTrusted, kFile, all(kUrlAllowed)},
        {kLocalTrusted, kApp, all(kUrlAllowed)},
        {kLocalTrusted, kAppStorage, all(kUrlAllowed)},
        {kLocalTrusted, kScripting, scripting},
        {kLocalTrusted, kMalformed, all(kUrlMalformedScheme)},
        {kLocalTrusted, kPort, all(kUrlAllowed)},
        {kLocalTrusted, kLong, all(kUrlRefusedSilently)},
        {kLocalTrusted, kOff, all(kUrlNetworkingOff)},

        // The application context is a privileged remote realm: the networking switch does not bind
        // it, the remote rules on ports and local files do.
        {kApplication, kHttp, all(kUrlAllowed)},
        {kApplication, kHttps, all(kUrlAllowed)},
        {kApplication, kFtp, all(kUrlAllowed)},
        {kApplication, kFile, all(kUrlNoLocalFileAccess)},
        {kApplication, kApp, all(kUrlAllowed)},
        {kApplication, kAppStorage, all(kUrlAllowed)},
        {kApplication, kScripting, scripting},
        {kApplication, kMalformed, all(kUrlMalformedScheme)},
        {kApplication, kPort, all(kUrlRefusedPort)},
        {kApplication, kLong, all(kUrlRefusedSilently)},
        {kApplication, kOff, all(kUrlAllowed)},
    };
    // Five sandboxes by eleven targets make 55 rows. This is a count only, so each pair has to be
    // listed once.
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(kSandboxCount) * std::size(targets));

    testing::SecurityTestHost host;
    SecurityContextTable table(host);
    // In MatrixSandbox order. For the two files under /d/, the last argument makes the difference:
    // 1 gives local-with-file and 2 local-with-network. The file under /trusted/ is trusted even
    // with 1.
    const std::array<SecurityContext*, kSandboxCount> contexts = {
        table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1),
        table.contextForURL(UrlResolution("file:///d/m.lmv"), 9, true, 1),
        table.contextForURL(UrlResolution("file:///d/n.lmv"), 9, true, 2),
        table.contextForURL(UrlResolution("file:///trusted/m.lmv"), 9, true, 1),
        &table.applicationContext(),
    };
    // The application context reports the remote type, so its type alone can't tell it from web
    // content.
    const int32_t sandboxes[] = {kSandboxRemote, kSandboxLocalWithFile, kSandboxLocalWithNetwork,
                                 kSandboxLocalTrusted, kSandboxRemote};
    // Stops the test at once if a context landed in another sandbox, since every row for it would
    // then be judged against the wrong expectations.
    for (int s = 0; s < kSandboxCount; ++s) ASSERT_EQ(contexts[s]->sandboxType(), sandboxes[s]);

    const int32_t requestTypes[] = {kRequestData, kRequestMovieOrImage, kRequestSound, kRequestNavigation};
    for (const MatrixRow& row : rows) {
        const MatrixTarget& target = targets[row.target];
        // Set again for each row because all contexts share this host; an "off" left by one row
        // would otherwise carry over into the next. The contexts already exist by now, so the
        // check has to see the current value.
        host.networking = target.networkingOff ? kNetworkingNone : kNetworkingAll;
        for (int type = 0; type < 4; ++type) {
            // The suffix is needed because the application and remote contexts have the same type
            // name.
            SCOPED_TRACE(std::string(sandboxTypeName(sandboxes[row.sandbox])) + (row.sandbox == kApplication ? " (application)" : "") +
                         " -> " + target.name + ", request type " + std::to_string(requestTypes[type]));
            const int32_t result = permissionForLoad(target, *contexts[row.sandbox], requestTypes[type]);
            EXPECT_EQ(result, row.results[type]);
        }
    }
}

TEST(SandboxMatrixTest, ResultCodesRaiseTheirSecurityErrors) {
    // Zero means there is no error to raise, and it stands for both kUrlAllowed and
    // kUrlRefusedSilently. A caller must therefore test the result itself and not take a zero id
    // as permission.
    const std::pair<int32_t, int32_t> ids[] = {
        {kUrlRefusedSilently, 0},        {kUrlAllowed, 0},          {kUrlNoLocalFileAccess, 2148},
        {kUrlLocalWithFileRefused, 2028}, {kUrlMalformedScheme, 2147}, {kUrlNetworkingOff, 2146},
        {kUrlRefusedPort, 2156},         {kUrlScriptingNotNavigation, 2169}, {kUrlNeedsUserAction, 2176},
    };
    for (const auto& [result, id] : ids) EXPECT_EQ(urlPermissionErrorId(result), id) << result;
}

TEST(SandboxMatrixTest, SchemesPortsAndScriptingUrls) {
    // A scheme that ends in "script" counts, whatever precedes it, and so does one nested behind
    // jar:. "scripts:" doesn't end that way, and "javascript-less" has no colon and so no scheme.
    EXPECT_TRUE(isScriptingURL("xyzscript:go"));
    EXPECT_TRUE(isScriptingURL("jar:JavaScript:go"));
    EXPECT_TRUE(isScriptingURL("data:text/plain,x"));
    EXPECT_TRUE(isScriptingURL("QSCommand:quit"));
    EXPECT_FALSE(isScriptingURL("scripts:x"));
    EXPECT_FALSE(isScriptingURL("javascript-less"));
    // The port rule depends on the URL kind: 21 is refused for http but open to ftp, and 25 is
    // refused for http but open to rtmp.
    EXPECT_FALSE(isPortAllowed(25, UrlKindHttp));
    EXPECT_FALSE(isPortAllowed(21, UrlKindHttp));
    EXPECT_TRUE(isPortAllowed(21, UrlKindFtp));
    EXPECT_TRUE(isPortAllowed(25, UrlKindRtmp));
    EXPECT_TRUE(isPortAllowed(8080, UrlKindHttp));

    testing::SecurityTestHost host;
    SecurityContextTable table(host);
    SecurityContext* local = table.contextForURL(UrlResolution("file:///d/m.lmv"), 9, true, 1);
    SecurityContext* remote = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
    // A scheme without a rule of its own counts as network access: refused to local-with-file
    // content, allowed to remote.
    EXPECT_EQ(checkURLPermission("news:group", local, kRequestData, false), kUrlLocalWithFileRefused);
    EXPECT_EQ(checkURLPermission("news:group", remote, kRequestData, false), kUrlAllowed);
    // The drive letter's colon must not be read as a scheme, or this path would be refused like
    // news: above.
    EXPECT_EQ(checkURLPermission("c:\\dir\\x.txt", local, kRequestData, false), kUrlAllowed);
    // Other file URLs are open to this context; the .URL ending, found in front of the query, is
    // what gets this one refused.
    EXPECT_EQ(checkURLPermission("file:///d/link.URL?x", local, kRequestData, false), kUrlLocalWithFileRefused);
    EXPECT_EQ(checkURLPermission("http://site.lan/x", remote, kRequestNavigation, true), kUrlNeedsUserAction);
    EXPECT_EQ(checkURLPermission("http://site.lan:21/x", remote, kRequestData, false), kUrlRefusedPort);
    EXPECT_EQ(checkURLPermission("ftp://site.lan:21/x", remote, kRequestData, false), kUrlAllowed);
    // Without a context the answer is a refusal that raises no error.
    EXPECT_EQ(checkURLPermission("x", nullptr, kRequestData, false), kUrlRefusedSilently);
    // The longest URL the queue takes has 8191 characters.
    EXPECT_TRUE(mayQueueURL(std::string(8191, 'a')));
    EXPECT_FALSE(mayQueueURL(std::string(8192, 'a')));
}

}  // namespace
}  // namespace lumio
