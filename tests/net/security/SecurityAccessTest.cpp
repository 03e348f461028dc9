/*
 * Checks which content may script, read or load which other content, judged by sandbox, version,
 * scheme and grants. The fixture asks one SecurityContextTable for contexts by URL and puts pairs
 * of them to the checks of SecurityContext; the outcome is a return value and, for many refusals,
 * a code recorded by the test host. Contexts and grants stay in the table for the length of a
 * test, so the steps inside a test build on each other and their order matters. The last test
 * sends target URLs through checkSandbox instead and takes the answer from a callback.
 */
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContextTable.h"
#include "net/security/SecurityFlagGuard.h"
#include "net/security/UrlCheckRequest.h"
#include "tests/net/security/SecurityTestHost.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

// GoogleTest builds a new fixture for each test, so grants, reports and the dialog flag do not
// carry over from one test to the next.
class SecurityAccessTest : public ::testing::Test {
protected:
    // The table can answer null, for instance when a known local URL is asked for with another
    // networkUse or as content of the other VM. The result is dereferenced unchecked, so a test
    // must give each such variant a URL of its own, such as n.lmv beside m.lmv.
    SecurityContext& context(const char* url, int32_t version, int32_t networkUse = 1, bool vmContent = true) {
        return *table_.contextForURL(UrlResolution(url), version, vmContent, networkUse);
    }
    bool canAccess(SecurityContext& caller, SecurityContext& target) {
        return SecurityContext::canAccess(caller, &target, true);
    }

    // Must stay above table_: members are built in declaration order and destroyed in reverse, so
    // the host exists for the table's whole life.
    testing::SecurityTestHost host_;
    SecurityContextTable table_{host_};
};

TEST_F(SecurityAccessTest, LegacyContentSharesItsSuperDomain) {
    SecurityContext& a6 = context("http://a.x.lan/m.lmv", 6);
    SecurityContext& b6 = context("http://b.x.lan/m.lmv", 6);
    EXPECT_TRUE(canAccess(a6, b6));
    EXPECT_TRUE(canAccess(b6, a6));

    // New file names are needed here. Asking for m.lmv again with version 7 would find the version
    // 6 contexts made above.
    SecurityContext& a7 = context("http://a.x.lan/n.lmv", 7);
    SecurityContext& b7 = context("http://b.x.lan/n.lmv", 7);
    EXPECT_FALSE(canAccess(a7, b7));
    EXPECT_EQ(host_.reports.back(), kReportRefused);
    // A grant works in one direction: b7 lists a.x.lan, which lets a7 into b7, while a7 has
    // granted nothing to b7.
    ASSERT_TRUE(table_.allowDomains(b7, {"a.x.lan"}, false));
    EXPECT_TRUE(canAccess(a7, b7));
    EXPECT_FALSE(canAccess(b7, a7));
}

TEST_F(SecurityAccessTest, LocalAndRemoteContent) {
    SecurityContext& local = context("file:///d/m.lmv", 9);
    SecurityContext& network = context("file:///d/n.lmv", 9, 2);
    SecurityContext& remote = context("http://site.lan/m.lmv", 9);
    EXPECT_FALSE(canAccess(local, remote));
    // Checked straight after the first refusal, so it is local-with-file content reaching for
    // remote content that must offer the dialog.
    EXPECT_TRUE(table_.localSecurityDialogOffered());
    // networkUse 1 and 2 put two files of one folder into different sandboxes, and neither may
    // reach the other.
    EXPECT_FALSE(canAccess(local, network));
    EXPECT_FALSE(canAccess(network, local));
    // A grant from local-with-file content does not let remote content in.
    ASSERT_TRUE(table_.allowDomains(local, {"*"}, false));
    EXPECT_FALSE(canAccess(remote, local));
    // Local files share one realm.
    EXPECT_TRUE(canAccess(local, context("file:///e/other.lmv", 9)));
    // Loaded media data is readable by anyone who reaches this far.
    SecurityContext& media = table_.contextForLoadedURL(UrlResolution("http://img.lan/a.png"), 9);
    EXPECT_TRUE(canAccess(remote, media));
}

TEST_F(SecurityAccessTest, SecureAndInsecureContent) {
    SecurityContext& secure = context("https://site.lan/s.lmv", 9);
    SecurityContext& plain = context("http://site.lan/p.lmv", 9);
    EXPECT_TRUE(canAccess(secure, plain));
    EXPECT_FALSE(canAccess(plain, secure));
    // With false the grant does not cover an http caller, even though its host matches. The later
    // grant with true lets it in, and the earlier entry for the same host does not stand in its
    // way.
    ASSERT_TRUE(table_.allowDomains(secure, {"site.lan"}, false));
    EXPECT_FALSE(canAccess(plain, secure));
    ASSERT_TRUE(table_.allowDomains(secure, {"site.lan"}, true));
    EXPECT_TRUE(canAccess(plain, secure));
}

TEST_F(SecurityAccessTest, TheApplicationContext) {
    SecurityContext& application = table_.applicationContext();
    SecurityContext& remote = context("http://site.lan/m.lmv", 9);
    SecurityContext& local = context("file:///d/m.lmv", 9);
    EXPECT_TRUE(canAccess(application, remote));
    EXPECT_TRUE(canAccess(application, local));
    // Access between the application and remote content is one-way, and this refusal has a report
    // code of its own instead of kReportRefused.
    EXPECT_FALSE(canAccess(remote, application));
    EXPECT_EQ(host_.reports.back(), kReportTargetPrivileged);
    EXPECT_FALSE(SecurityContext::canAccess(remote, nullptr, true));
    // Local-trusted content may script any content but the application's.
    EXPECT_TRUE(canAccess(context("file:///trusted/m.lmv", 9), remote));
}

TEST_F(SecurityAccessTest, AcrossScriptWorldsAndToTheRoot) {
    // The false at the end makes this legacy script content; contexts that leave it out are VM
    // content. The rows below need both worlds.
    SecurityContext& legacy8 = context("http://a.x.lan/m.lmv", 8, 1, false);
    SecurityContext& otherLegacy8 = context("http://b.y.lan/m.lmv", 8, 1, false);
    SecurityContext& legacy9 = context("http://c.z.lan/m.lmv", 9, 1, false);
    SecurityContext& vm9 = context("http://d.w.lan/m.lmv", 9);
    SecurityContext& sameSiteVm = context("http://d.w.lan/n.lmv", 9);
    SecurityContext& localLegacy8 = context("file:///d/legacy.lmv", 8, 1, false);
    SecurityContext& application = table_.applicationContext();
    // reported is separate from allowed because a refusal can be silent: the null target is turned
    // down without a report, while the refused real targets each send one.
    const struct {
        SecurityContext* caller;
        SecurityContext* target;
        bool allowed;
        bool reported;
    } cases[] = {
        // Legacy content of version 8 and below is left to the legacy lookups' own rules.
        {&legacy8, &otherLegacy8, true, false},
        {&legacy9, &otherLegacy8, false, true},
        {&legacy8, &vm9, false, true},
        {&vm9, &legacy8, false, true},
        {&vm9, &sameSiteVm, true, false},
        {&legacy8, nullptr, false, false},
        // Not across sandboxes, nor into the application's own context, which is legacy-shaped too.
        {&legacy8, &localLegacy8, false, true},
        {&legacy8, &application, false, true},
    };
    for (const auto& c : cases) {
        // Cleared for each row, or a report left by an earlier row would count as this row's.
        host_.reports.clear();
        EXPECT_EQ(SecurityContext::canAccessAcrossScriptWorlds(*c.caller, c.target), c.allowed)
            << c.caller->urlResolution().url.c_str();
        EXPECT_EQ(!host_.reports.empty(), c.reported);
    }

    // The stage belongs to the root movie's content.
    EXPECT_TRUE(application.canAccessRoot(&vm9));
    // This context has another URL than the root movie's content but the same host, and that is
    // enough.
    EXPECT_TRUE(sameSiteVm.canAccessRoot(&vm9));
    host_.reports.clear();
    EXPECT_FALSE(vm9.canAccessRoot(&application));
    // Comparing the whole list proves that there was one report and no more, which back() alone
    // would not show.
    EXPECT_EQ(host_.reports, std::vector<int32_t>{kReportTargetPrivileged});
    EXPECT_FALSE(vm9.canAccessRoot(nullptr));
    EXPECT_FALSE(legacy8.canAccessRoot(&application));
}

// Native code testing access on its own behalf silences the reports and the local security dialog
// for a scope.
TEST_F(SecurityAccessTest, SwitchesForAScope) {
    SecurityContext& local = context("file:///d/m.lmv", 9);
    SecurityContext& remote = context("http://site.lan/m.lmv", 9);
    {
        // The guards need names. An unnamed temporary would end with its own statement, and the
        // switch would be back before the checks below ran.
        const PlayerFlagGuard quiet(table_, false);
        const PlayerDialogFlagGuard noDialog(table_, false);
        EXPECT_FALSE(canAccess(local, remote));
        {
            // Turns reports on for this block, then puts back the value it found, which is off.
            // The refusal after the block is therefore silent again.
            const PlayerFlagGuard reporting(table_, true);
            EXPECT_FALSE(canAccess(remote, table_.applicationContext()));
        }
        EXPECT_FALSE(canAccess(local, remote));
    }
    // Three refusals ran under the guards, and the one in the inner block is the one that left a
    // report.
    EXPECT_EQ(host_.reports, std::vector<int32_t>{kReportTargetPrivileged});
    EXPECT_FALSE(table_.localSecurityDialogOffered());
    EXPECT_FALSE(canAccess(local, remote));
    EXPECT_EQ(host_.reports.back(), kReportRefused);
    EXPECT_TRUE(table_.localSecurityDialogOffered());
}

// Access statuses and the security error each raises in scripts.
TEST_F(SecurityAccessTest, AccessStatusesAndTheirErrors) {
    SecurityContext& remote = context("http://site.lan/m.lmv", 9);
    SecurityContext& other = context("http://other.lan/m.lmv", 9);
    SecurityContext& network = context("file:///d/n.lmv", 9, 2);
    SecurityContext& sameSiteMedia = table_.contextForLoadedURL(UrlResolution("http://site.lan/a.png"), 9);
    SecurityContext& otherMedia = table_.contextForLoadedURL(UrlResolution("http://img.lan/a.png"), 9);
    SecurityContext& localMedia = table_.contextForLoadedURL(UrlResolution("file:///d/a.png"), 9);
    SecurityContext& forced = context("http://forced.lan/m.lmv", 9);
    // The two hosts differ, so this pair would otherwise be refused with 2193 like other.lan. The
    // status forced on the target replaces that result and leads to 2123.
    forced.forcedAccessStatus = kAccessNoPolicy;
    // The kind of target decides how a cross-site failure reads: content of other.lan gives 2193,
    // while loaded media from img.lan gives 2122. A null target counts as refused, and an allowed
    // access has error 0.
    const struct {
        SecurityContext* caller;
        SecurityContext* target;
        int32_t status;
        int32_t errorId;
    } cases[] = {
        {&remote, &remote, kAccessAllowed, 0},
        {&remote, &other, kAccessRefused, 2193},
        {&remote, nullptr, kAccessRefused, 2193},
        {&remote, &sameSiteMedia, kAccessAllowed, 0},
        {&remote, &otherMedia, kAccessNeedsPolicy, 2122},
        {&network, &localMedia, kAccessLocalReadsRemote, 2148},
        {&remote, &forced, kAccessNoPolicy, 2123},
    };
    for (const auto& c : cases) {
        const int32_t status = SecurityContext::getAccessStatus(*c.caller, c.target);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(accessStatusErrorId(status), c.errorId);
    }
}

TEST_F(SecurityAccessTest, CrossDomainChecks) {
    SecurityContext& remote = context("http://site.lan:80/m.lmv", 9);
    SecurityContext& secure = context("https://site.lan/m.lmv", 9);
    SecurityContext& network = context("file:///d/n.lmv", 9, 2);
    const struct {
        SecurityContext* context;
        const char* target;
        int32_t domainMode;
        bool allowed;
    } cases[] = {
        {&remote, "http://site.lan/data.txt", 0, true},
        {&remote, "data.txt", 0, true},
        {&remote, "http://other.lan/data.txt", 0, false},
        {&remote, "https://site.lan/data.txt", 1, false},
        {&secure, "https://site.lan/data.txt", 1, true},
        {&remote, "xmlsocket://site.lan:843", 0, false},
        {&remote, "gopher://site.lan/", 0, false},
        {&network, "file:///d/x.txt", 0, true},
        {&network, "http://site.lan/x.txt", 0, false},
        {&table_.applicationContext(), "http://anywhere.lan/", 0, true},
        {&context("file:///d/m.lmv", 9), "http://anywhere.lan/", 0, true},
        // The upgrade question has nobody to answer it: refused at once.
        {&remote, "http://www.site.lan/x", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        int calls = 0;
        // Starts as the wrong answer, so a row also fails when the callback never runs.
        bool allowed = !c.allowed;
        // The callback refers to locals of this iteration and must not run after it ends. The
        // checks below rely on checkSandbox answering exactly once before it returns.
        UrlCheckRequest request = makeUrlCheckRequest(*c.context, c.target, c.domainMode, [&](bool answer) {
            ++calls;
            allowed = answer;
        });
        request.resolvedAddressValid = true;
        checkSandbox(request);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(allowed, c.allowed);
    }
    // This state comes from the last row, the one with mode 2. The refusal is remembered on the
    // realm as well as passed to the callback.
    EXPECT_EQ(remote.exactRealm()->upgradeState(), SecurityDomain::UpgradeState::kRefused);
}

}  // namespace
}  // namespace lumio
