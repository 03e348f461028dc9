#include "net/security/NavigationRules.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContextTable.h"
#include "player/core/URLRequest.h"
#include "tests/net/security/SecurityTestHost.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

TEST(NavigationRulesTest, SameWindowTargets) {
    for (const char* window : {"", "_self", "_SELF", "_parent", "_Top"}) EXPECT_TRUE(isSameWindowTarget(window)) << window;
    for (const char* window : {"_blank", "news", "_selfish", "_level0"}) EXPECT_FALSE(isSameWindowTarget(window)) << window;
}

TEST(NavigationRulesTest, SchemesBySandboxAndUserAction) {
    testing::SecurityTestHost host;
    SecurityContextTable table(host);
    SecurityContext* remote = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
    SecurityContext* local = table.contextForURL(UrlResolution("file:///d/m.lmv"), 9, true, 1);
    // The application's content (its realm privileged, of the remote kind) navigates as the runtime.
    const SecurityContext* application = &table.applicationContext();
    ASSERT_EQ(remote->sandboxType(), kSandboxRemote);
    ASSERT_EQ(local->sandboxType(), kSandboxLocalWithFile);
    struct Case {
        const SecurityContext* context;
        const char* url;
        bool userInitiated;
        bool allowed;
    };
    const Case cases[] = {
        {remote, "http://other.lan/", false, false},   {remote, "http://other.lan/", true, true},
        {remote, " HTTPS://other.lan/", true, true},   {remote, "mailto:a@b.c", true, true},
        {remote, "ftp://other.lan/", true, false},     {remote, "page.html", true, true},  // resolved to http
        {local, "file:///d/other.html", true, true},   {local, "http://site.lan/", true, false},
        {local, "file:///d/other.html", false, false}, {nullptr, "http://site.lan/", true, false},
        {application, "https://studio.lan/", false, true}, {application, "ftp://other.lan/", false, true},
        {application, "mailto:a@b.c", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNavigationAllowed(c.url, c.context, c.userInitiated), c.allowed) << c.url << " " << c.userInitiated;
    }
}

TEST(NavigationRulesTest, PageScriptingWithoutAKnownPage) {
    testing::SecurityTestHost host;
    SecurityContextTable table(host);
    SecurityContext* remote = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
    SecurityContext* local = table.contextForURL(UrlResolution("file:///d/m.lmv"), 9, true, 1);
    EXPECT_FALSE(mayScriptPage(nullptr, true));
    EXPECT_TRUE(mayScriptPage(remote, false));
    EXPECT_TRUE(mayScriptPage(remote, true));
    // Local-with-file content may navigate its own window, but not evaluate script in the page.
    EXPECT_TRUE(mayScriptPage(local, true));
    EXPECT_FALSE(mayScriptPage(local, false));
    // Networking limited in any way keeps content that is not privileged from the page, local-trusted
    // content (which may script it otherwise) included.
    const SecurityContext& application = table.applicationContext();
    const SecurityContext* trusted = table.contextForURL(UrlResolution("file:///trusted/m.lmv"), 9, true, 1);
    ASSERT_EQ(trusted->sandboxType(), kSandboxLocalTrusted);
    EXPECT_TRUE(mayScriptPage(trusted, false));
    for (const int32_t mode : {kNetworkingInternal, kNetworkingNone}) {
        host.networking = mode;
        EXPECT_FALSE(mayScriptPage(remote, true)) << mode;
        EXPECT_FALSE(mayScriptPage(trusted, false)) << mode;
        EXPECT_TRUE(mayScriptPage(&application, false)) << mode;
    }
}

// A window navigation the sandbox allows is refused under limited networking, except to privileged
// content; the free host commands are no navigation and stay free.
TEST(NavigationRulesTest, NavigationUnderEachNetworkingMode) {
    testing::SecurityTestHost host;
    SecurityContextTable table(host);
    const SecurityContext* remote = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
    const SecurityContext* application = &table.applicationContext();
    struct Case {
        int32_t mode;
        const SecurityContext* context;
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {kNetworkingAll, remote, "http://other.lan/", true},
        {kNetworkingInternal, remote, "http://other.lan/", false},
        {kNetworkingNone, remote, "http://other.lan/", false},
        {kNetworkingInternal, application, "http://other.lan/", true},
        {kNetworkingNone, application, "http://other.lan/", true},
        {kNetworkingInternal, remote, "QSCommand:quit", true},
    };
    for (const Case& c : cases) {
        host.networking = c.mode;
        URLRequest request;
        request.url = c.url;
        request.securityContext = c.context;
        request.fromUserAction = true;
        EXPECT_EQ(mayNavigate(request, false), c.allowed) << networkingModeName(c.mode) << " " << c.url;
    }
}

TEST(NavigationRulesTest, FreeHostCommandsAndTheRest) {
    testing::SecurityTestHost host;
    SecurityContextTable table(host);
    SecurityContext* remote = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
    SecurityContext* local = table.contextForURL(UrlResolution("file:///d/m.lmv"), 9, true, 1);
    for (const char* command : {"allowscale", "exec", "quit", "fullscreen", "trapAllKeys"}) {
        EXPECT_TRUE(mayRunHostCommand(command, local)) << command;
        EXPECT_TRUE(mayRunHostCommand(command, nullptr)) << command;
    }
    // Another spelling of a free command is a command like any other.
    for (const char* command : {"Quit", "trapallkeys", "quit ", "showmenu", ""}) {
        EXPECT_FALSE(mayRunHostCommand(command, local)) << command;
        EXPECT_FALSE(mayRunHostCommand(command, nullptr)) << command;
        EXPECT_TRUE(mayRunHostCommand(command, remote)) << command;
    }
}

}  // namespace
}  // namespace lumio
