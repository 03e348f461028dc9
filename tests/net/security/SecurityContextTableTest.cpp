/*
 * Tests how the table turns a URL, a version and a network-use value into a SecurityContext, and
 * what is then kept on that context and its realms. A lookup may return a known context, make a
 * new one or answer null, so many checks compare pointers. Realms are shared between contexts and
 * hold the grants of version 6 and 7 content, while version 9 content keeps its own. State builds
 * up in the table during a test, so a lookup can depend on the ones before it.
 */
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContextTable.h"
#include "net/security/SettingsDomain.h"
#include "tests/net/security/SecurityTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumio {
namespace {

class SecurityContextTableTest : public ::testing::Test {
protected:
    // Passes null on, since some tests expect it. A test that goes on to read the context needs an
    // assertion first, or a failed lookup crashes the run instead of failing one check.
    SecurityContext* context(const char* url, int32_t version, int32_t networkUse = 1, bool vm = true) {
        return table_.contextForURL(UrlResolution(url), version, vm, networkUse);
    }

    testing::SecurityTestHost host_;
    SecurityContextTable table_{host_};
};

TEST_F(SecurityContextTableTest, SandboxDecisions) {
    const struct {
        const char* url;
        int32_t version;
        int32_t networkUse;
        int32_t sandboxDefault;
        bool enforced;
        int32_t sandbox;
    } cases[] = {
        {"http://site.lan/m.lmv", 9, 1, 0, true, kSandboxRemote},
        {"rtmp://media.lan/live", 9, 1, 0, true, kSandboxRemote},
        {"app:/Main.lmv", 9, 1, 0, true, kSandboxApplication},
        {"file:///d/m.lmv", 9, 1, 0, true, kSandboxLocalWithFile},
        {"file:///d/m.lmv", 9, 2, 0, true, kSandboxLocalWithNetwork},
        {"file:///d/m.lmv", 7, 1, 0, true, kSandboxLocalWithFile},
        {"file:///d/m.lmv", 7, 1, 3, true, kSandboxLocalTrusted},
        {"file:///d/m.lmv", 9, 1, 3, true, kSandboxLocalWithFile},
        {"file:///trusted/m.lmv", 9, 2, 0, true, kSandboxLocalTrusted},
        {"app-storage:/s.lmv", 9, 1, 0, true, kSandboxLocalWithFile},
        {"file:///d/m.lmv", 9, 2, 0, false, kSandboxLocalTrusted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Both switches are set for each row because the host outlives the row. One table serves
        // all rows, so it must ask the host again on each decision and not keep an earlier answer.
        host_.sandboxDefault = c.sandboxDefault;
        host_.enforced = c.enforced;
        EXPECT_EQ(table_.decideSandbox(UrlResolution(c.url), c.version, c.networkUse), c.sandbox);
    }
    EXPECT_STREQ(sandboxTypeName(kSandboxLocalWithNetwork), "localWithNetwork");
    // A number without a sandbox gives a null pointer, not an empty name, so a caller has to test
    // the result before using it as text.
    EXPECT_EQ(sandboxTypeName(6), nullptr);
}

TEST_F(SecurityContextTableTest, ApplicationContextForEverythingUnderTheRoot) {
    SecurityContext& application = table_.applicationContext();
    EXPECT_TRUE(application.isPrivileged());
    EXPECT_EQ(application.version(), 7);
    EXPECT_EQ(application.superRealm(), nullptr);
    // Neither version 9 nor another network use leads to a separate context for a URL under the
    // root.
    EXPECT_EQ(context("app:/Main.lmv", 9, 1), &application);
    EXPECT_EQ(context("app:/images/a.lmv", 9, 2), &application);
    // Media under the root also gets the application context, even when its version is not known.
    EXPECT_EQ(&table_.contextForLoadedURL(UrlResolution("app:/a.png"), std::nullopt), &application);
    EXPECT_NE(context("http://site.lan/m.lmv", 9), &application);
}

TEST_F(SecurityContextTableTest, LookupsOfKnownContent) {
    // A local movie keeps the sandbox of its first load.
    SecurityContext* local = context("file:///d/m.lmv", 8, 1);
    // Stops the test here on null, because local is dereferenced further down.
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(context("file:///d/m.lmv", 8, 1), local);
    // networkUse 2 would call for local-with-network, but this URL is already settled as
    // local-with-file. The table answers null; it neither moves the context nor makes a second
    // one.
    EXPECT_EQ(context("file:///d/m.lmv", 8, 2), nullptr);
    // The same URL as script content of the other VM is refused; another version raises it.
    EXPECT_EQ(context("file:///d/m.lmv", 8, 1, false), nullptr);
    // The same context comes back and its version goes from 8 to 9, so holders of the pointer see
    // the new version too.
    EXPECT_EQ(context("file:///d/m.lmv", 9, 1), local);
    EXPECT_EQ(local->version(), 9);
    // Version 6 content gets a super-domain realm shared across the domain; version 7 does not.
    SecurityContext* old = context("http://a.x.lan/m.lmv", 6);
    SecurityContext* sibling = context("http://b.x.lan/m.lmv", 6);
    // Without this check the next comparison would also pass if both super realms were null.
    ASSERT_NE(old->superRealm(), nullptr);
    EXPECT_EQ(old->superRealm(), sibling->superRealm());
    EXPECT_NE(old->exactRealm(), sibling->exactRealm());
    EXPECT_EQ(context("http://c.x.lan/m.lmv", 7)->superRealm(), nullptr);
    // An https URL never shares the exact realm of its http twin.
    EXPECT_NE(context("https://a.x.lan/m.lmv", 9)->exactRealm(), context("http://a.x.lan/n.lmv", 9)->exactRealm());
    // Two files of one host, scheme and version share the exact realm, so the https result above
    // is due to the scheme and not to the file name.
    EXPECT_EQ(context("http://a.x.lan/o.lmv", 9)->exactRealm(), context("http://a.x.lan/n.lmv", 9)->exactRealm());

    SecurityContext& media = table_.contextForLoadedURL(UrlResolution("http://img.lan/a.png"), std::nullopt);
    EXPECT_TRUE(media.loadedMedia);
    EXPECT_EQ(media.version(), SecurityContextTable::kUnknownContentVersion);
}

TEST_F(SecurityContextTableTest, ContextsNameTheMovieTheyWereMadeFor) {
    // Only identities matter here: the table never reads a movie.
    alignas(8) static char firstMovie;
    // Each buffer just supplies a distinct, aligned address. No ScriptPlayer lives there, so
    // reading through either pointer would be undefined behaviour.
    alignas(8) static char secondMovie;
    auto* first = reinterpret_cast<ScriptPlayer*>(&firstMovie);
    auto* second = reinterpret_cast<ScriptPlayer*>(&secondMovie);
    const UrlResolution url("http://site.lan/m.lmv");
    SecurityContext* made = table_.contextForURL(url, 9, true, 1, first);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getScriptPlayer(), first);
    // A second movie of the URL shares the context, which keeps naming the first.
    EXPECT_EQ(table_.contextForURL(url, 9, true, 1, second), made);
    EXPECT_EQ(made->getScriptPlayer(), first);
    // The context holds a plain pointer, so the table has to be told when a movie goes. The name
    // becomes null and does not pass to the second movie, although that one uses the same context.
    table_.forgetMovie(first);
    EXPECT_EQ(made->getScriptPlayer(), nullptr);
    // The application context belongs to no movie.
    EXPECT_EQ(table_.contextForURL(UrlResolution("app:/Main.lmv"), 9, true, 1, first)->getScriptPlayer(), nullptr);
    // A provisional page context takes the movie that completes it.
    SecurityContext& page = table_.contextForPageURL(UrlResolution("http://site.lan/page.lmv"));
    EXPECT_EQ(table_.contextForURL(UrlResolution("http://site.lan/page.lmv"), 9, true, 1, second), &page);
    // A completed page context can name a movie because it had none before; a context that already
    // names one keeps it.
    EXPECT_EQ(page.getScriptPlayer(), second);
}

TEST_F(SecurityContextTableTest, PrivilegedContextsRecordOnlyNewerVersions) {
    // These realms are built directly, not through a lookup, so that a privileged one can be
    // paired with any version. They are declared outside the loop and so outlive the contexts that
    // point to them.
    SecurityDomain privileged(table_, UrlResolution("http://root.lan/"), kSandboxRemote, true);
    privileged.markPrivileged();
    SecurityDomain plain(table_, UrlResolution("http://site.lan/"), kSandboxRemote, true);
    // On a privileged realm version 6 is recorded as 0, while 7 and 9 are kept. A plain realm
    // records even 5 as given.
    const struct {
        SecurityDomain* realm;
        int32_t version;
        int32_t recorded;
    } cases[] = {{&privileged, 6, 0}, {&privileged, 7, 7}, {&privileged, 9, 9}, {&plain, 6, 6}, {&plain, 5, 5}};
    for (const auto& c : cases) {
        const SecurityContext context(table_, c.realm->url(), c.version, false, c.realm, nullptr);
        EXPECT_EQ(context.version(), c.recorded) << c.version;
    }
}

TEST_F(SecurityContextTableTest, ProvisionalAndDerivedContexts) {
    const UrlResolution page("file:///d/page.lmv");
    SecurityContext& provisional = table_.contextForPageURL(page);
    EXPECT_TRUE(provisional.provisional);
    // The page lookup has no network use to go by, so the context starts as local-with-file and
    // may change sandbox when its movie arrives.
    EXPECT_EQ(provisional.sandboxType(), kSandboxLocalWithFile);
    // A second page lookup makes another provisional context: none of the known ones is complete.
    EXPECT_NE(&table_.contextForPageURL(page), &provisional);
    // Provisional local-with-file content does not yet reach the local files' realm.
    SecurityContext* local = context("file:///d/m.lmv", 9);
    EXPECT_EQ(local->exactRealm(), provisional.exactRealm());
    // Both contexts have the same exact realm, which would normally allow this. The provisional
    // state alone causes the refusal.
    EXPECT_FALSE(SecurityContext::canAccess(provisional, local, true));
    EXPECT_TRUE(table_.localSecurityDialogOffered());
    // Its movie's first lookup completes it: a movie using the network moves to that sandbox.
    EXPECT_EQ(context("file:///d/page.lmv", 9, 2), &provisional);
    EXPECT_FALSE(provisional.provisional);
    EXPECT_EQ(provisional.version(), 9);
    // Compare the finished context in LookupsOfKnownContent, where networkUse 2 gave null. The
    // sandbox can still move here because the context was provisional until this lookup.
    EXPECT_EQ(provisional.sandboxType(), kSandboxLocalWithNetwork);
    EXPECT_EQ(provisional.superRealm(), nullptr);
    // Now that the first context is complete, a page lookup finds it again, although another
    // provisional context for the same URL was made above.
    EXPECT_EQ(&table_.contextForPageURL(page), &provisional);

    SecurityContext& derived = table_.deriveContext(*local);
    EXPECT_TRUE(derived.derived);
    // sourceContext() leads from a copy to its original, and an original answers itself, so
    // callers need no separate case.
    EXPECT_EQ(&derived.sourceContext(), local);
    EXPECT_EQ(&local->sourceContext(), local);
    EXPECT_EQ(derived.exactRealm(), local->exactRealm());
    // The copy shares its source's realm and is not provisional, so it reaches the source without
    // a grant.
    EXPECT_TRUE(SecurityContext::canAccess(derived, local, true));
    // Lookups never answer a derived copy.
    EXPECT_EQ(context("file:///d/m.lmv", 9), local);
}

TEST_F(SecurityContextTableTest, ImportAndDynamicContexts) {
    SecurityContext* movie = context("http://host.lan/m.lmv", 9);
    SecurityContext* library = table_.importContext(*movie, UrlResolution("http://lib.lan/a/lib.lmv"), false);
    ASSERT_NE(library, nullptr);
    // The library gets a URL below the importing movie's host, with its own host and path after
    // the marker. It therefore runs in the movie's realm, while originUrl() still tells where it
    // came from.
    EXPECT_STREQ(library->urlResolution().url.c_str(), "http://host.lan/[[IMPORT]]/lib.lan/a/lib.lmv");
    EXPECT_STREQ(library->originUrl().url.c_str(), "http://lib.lan/a/lib.lmv");
    EXPECT_EQ(library->exactRealm(), movie->exactRealm());
    // The same import gives the same context, so repeated imports do not pile up.
    EXPECT_EQ(table_.importContext(*movie, UrlResolution("http://lib.lan/a/lib.lmv"), false), library);
    // A relative URL names no host to place after the marker, and the import is refused with null.
    EXPECT_EQ(table_.importContext(*movie, UrlResolution("lib.lmv"), false), nullptr);

    // Unlike imports, each call makes a new context, numbered 1, 2, 3 under the movie's URL.
    for (int n = 1; n <= 3; ++n) {
        SecurityContext& dynamic = table_.dynamicContext(*movie, false, true);
        EXPECT_EQ(std::string(dynamic.urlResolution().url.c_str()), "http://host.lan/m.lmv/[[DYNAMIC]]/" + std::to_string(n));
        // Compares addresses, not text: originUrl() refers to the movie context's own URL object
        // and holds no copy.
        EXPECT_EQ(&dynamic.originUrl(), &movie->urlResolution());
        EXPECT_EQ(dynamic.exactRealm(), movie->exactRealm());
    }
}

TEST_F(SecurityContextTableTest, AllowDomainEntries) {
    SecurityContext* modern = context("http://host.lan/m.lmv", 9);
    EXPECT_TRUE(table_.allowDomains(*modern, {"*"}, false));
    // An assertion, because the next line reads entry 0 and would run off an empty list.
    ASSERT_EQ(modern->allowList().size(), 1u);
    EXPECT_TRUE(modern->allowList()[0].allowAll);

    // The grant of version 7 content goes to the exact realm and leaves the context's own list
    // empty, so it also speaks for other content in that realm.
    SecurityContext* seven = context("http://seven.lan/m.lmv", 7);
    EXPECT_TRUE(table_.allowDomains(*seven, {"other.lan"}, false));
    EXPECT_TRUE(seven->allowList().empty());
    ASSERT_EQ(seven->exactRealm()->allowList().size(), 1u);
    // A bare host is stored as an http URL.
    EXPECT_STREQ(seven->exactRealm()->allowList()[0].url.url.c_str(), "http://other.lan");
    EXPECT_FALSE(seven->exactRealm()->allowList()[0].insecureAllowed);

    // Version 6 grants are insecure too, and go to both realms.
    SecurityContext* six = context("http://six.lan/m.lmv", 6);
    // The leading zero is dropped and the part is read as decimal, so 010 becomes 10 and not the
    // octal 8.
    EXPECT_TRUE(table_.allowDomains(*six, {"010.0.0.1"}, false));
    ASSERT_EQ(six->superRealm()->allowList().size(), 1u);
    EXPECT_TRUE(six->exactRealm()->allowList()[0].insecureAllowed);
    EXPECT_STREQ(six->exactRealm()->allowList()[0].url.url.c_str(), "http://10.0.0.1");
    // A grant that names no domain reports failure.
    EXPECT_FALSE(table_.allowDomains(*six, {}, false));
}

TEST_F(SecurityContextTableTest, GrantingRequestsOfTheSecurityClass) {
    using Kind = SecurityRequest::Kind;
    SecurityContext* modern = context("http://host.lan/m.lmv", 9);
    // The rows run in order on one caller and its list grows: two entries, then three. The last
    // row adds nothing, so its count stays at 3 and its insecure flag is that of b.lan from the
    // row before.
    const struct {
        Kind kind;
        std::vector<std::string> arguments;
        bool result;
        std::size_t entries;  // in the caller's allow list afterwards
        bool insecure;        // of the last entry
    } cases[] = {
        {Kind::kAllowDomain, {"a.lan", "*"}, true, 2, false},
        {Kind::kAllowInsecureDomain, {"b.lan"}, true, 3, true},
        {Kind::kAllowDomain, {}, false, 3, true},
    };
    for (const auto& c : cases) {
        SecurityRequest request{.caller = modern, .kind = c.kind, .arguments = c.arguments};
        EXPECT_EQ(table_.handleSecurityRequest(request), c.result);
        // The outcome is returned and also written into the request, and the two must agree.
        EXPECT_EQ(request.result, c.result);
        // Must hold before back() is called, which is undefined on an empty list.
        ASSERT_EQ(modern->allowList().size(), c.entries);
        EXPECT_EQ(modern->allowList().back().insecureAllowed, c.insecure);
    }
    // A request without a caller is refused, even for the wildcard.
    SecurityRequest nobody{.caller = nullptr, .kind = Kind::kAllowDomain, .arguments = {"*"}};
    EXPECT_FALSE(table_.handleSecurityRequest(nobody));
}

TEST_F(SecurityContextTableTest, ExactSettingsLockOnceRead) {
    SecurityContext* modern = context("http://host.lan/m.lmv", 9);
    // The starting value depends on the version: true for this version 9 content, false for the
    // version 6 content below.
    EXPECT_TRUE(modern->getExactSettings());
    modern->setExactSettings(false);
    modern->lockExactSettings();
    // Comes after the lock and has no effect, so the false set before it stands.
    modern->setExactSettings(true);
    EXPECT_FALSE(modern->getExactSettings());

    SecurityContext* old = context("http://a.y.lan/m.lmv", 6);
    EXPECT_FALSE(old->getExactSettings());
    old->lockExactSettings();
    // For version 6 content the lock sits on the super realm, so it also binds other content that
    // shares that realm.
    EXPECT_TRUE(old->superRealm()->isExactSettingsLocked());
    old->setExactSettings(true);
    EXPECT_FALSE(old->getExactSettings());
}

TEST_F(SecurityContextTableTest, SettingsDomains) {
    SecurityContext* modern = context("http://www.host.lan/m.lmv", 9);
    SecurityContext* old = context("http://www.old.lan/m.lmv", 6);
    const struct {
        const char* url;
        SecurityContext* context;
        bool forceExact;
        const char* domain;
    } cases[] = {
        {"file:///d/m.lmv", modern, false, "local"},
        {"http://u:p@WWW.Host.lan:8080/m.lmv", modern, false, "www.host.lan"},
        {"http://www.old.lan/m.lmv", old, false, "old.lan"},
        {"http://www.old.lan/m.lmv", old, true, "www.old.lan"},
        {"http://old.lan/m.lmv", old, false, "old.lan"},
        {"http://a.b.old.lan/m.lmv", old, false, "b.old.lan"},  // only the first label goes
        {"http://www.host.lan/m.lmv", &table_.applicationContext(), false, "host.lan"},
        {"rtmp://media.stream.lan/live", modern, false, "media.stream.lan"},
        {"http://[0::1]/m.lmv", modern, false, "[::1]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settingsDomain(UrlResolution(c.url), c.context, c.forceExact), c.domain) << c.url;
    }
    // Reading the value for storage locks it.
    EXPECT_TRUE(modern->isExactSettingsLocked());
    // Older content is locked by the same reading, although its value is false.
    EXPECT_TRUE(old->isExactSettingsLocked());
}

}  // namespace
}  // namespace lumio
