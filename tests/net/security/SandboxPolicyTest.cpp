/*
 * Tests the policy objects that decide for a sandbox what it may access, load, draw, store and
 * call itself in local connections. A fixture owns a fake host and a context table; tests get
 * contexts by URL and question the policy behind each one, or change the host and ask again. A
 * derived fixture prepares one context each for the local-with-file, application and runtime
 * sandboxes, and must configure the host before it creates them. In the answers, an empty optional
 * means that the policy leaves the matter to others. A last test, outside the fixtures, checks URL
 * re-encoding.
 */
#include "net/security/LocalConnectionDomain.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContextTable.h"
#include "platform/os/UserDirectories.h"
#include "tests/net/security/SecurityTestHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lumio {
namespace {

// Shared setup: each test gets its own host and table, so realms and host settings don't leak
// between tests.
class SandboxPolicyTest : public ::testing::Test {
protected:
    // Dereferences the table's result unchecked, so the URL must be one that yields a context. A
    // networkUse of 2 puts a plain file in the local-with-network sandbox; the default 1 gives
    // local-with-file.
    SecurityContext& context(const char* url, int32_t version, int32_t networkUse = 1) {
        return *table_.contextForURL(UrlResolution(url), version, true, networkUse);
    }

    // Must stay above table_, which takes it on construction. Members are destroyed in reverse
    // order, so the host also outlives the table.
    testing::SecurityTestHost host_;
    SecurityContextTable table_{host_};
};

TEST_F(SandboxPolicyTest, RealmsAndTheirPolicies) {
    SecurityContext& remote = context("http://site.lan/m.lmv", 9);
    SecurityContext& local = context("file:///d/m.lmv", 9);
    SecurityContext& network = context("file:///d/n.lmv", 9, 2);
    // Plain remote content has no policy object, so callers must handle null before they ask it
    // anything.
    EXPECT_EQ(remote.policyDelegate(), nullptr);
    EXPECT_STREQ(remote.sandboxName(), "remote");
    EXPECT_STREQ(network.exactRealm()->sandboxName(), "localWithNetwork");
    ASSERT_NE(local.policyDelegate(), nullptr);
    EXPECT_FALSE(local.policyDelegate()->mayOverrideReferer());
    // Local-with-file and local-with-network content may not load each other.
    EXPECT_EQ(local.policyDelegate()->loadErrorForLoaded(network, local), 2140);
    // Zero means no load error, so local-with-file content is refused network content but not
    // remote content by this call.
    EXPECT_EQ(local.policyDelegate()->loadErrorForLoaded(remote, local), 0);

    EXPECT_TRUE(table_.applicationContext().usesExactDomainRealm());
    // Version 6 content isn't held to its exact domain, while the application context is.
    EXPECT_FALSE(context("http://old.lan/m.lmv", 6).usesExactDomainRealm());

    // The shell's own content: a trusted runtime realm that grants access and refuses callers.
    SecurityDomain* realm = table_.remoteDomainForHost("shell.lan");
    // Asking for an unseen host creates its domain, and asking again returns the same object. A
    // URL in place of a host name gives null.
    ASSERT_NE(realm, nullptr);
    EXPECT_EQ(table_.remoteDomainForHost("shell.lan"), realm);
    EXPECT_EQ(table_.remoteDomainForHost("app:/x"), nullptr);
    // Converts the existing realm in place, so the pointer obtained above stays valid and shows
    // the new type, trust and policy.
    realm->makeRuntime();
    EXPECT_TRUE(realm->isTrusted());
    EXPECT_EQ(realm->sandboxType(), kSandboxRuntime);
    EXPECT_TRUE(realm->policy()->mayOverrideReferer());
    // Access is one-way: the first call has the runtime realm reaching into the remote one, the
    // second has the remote one reaching back.
    EXPECT_EQ(realm->policy()->grantsAccessTo(*realm, *remote.exactRealm()), SandboxPolicy::kAllow);
    EXPECT_EQ(realm->policy()->acceptsAccessFrom(*remote.exactRealm(), *realm), SandboxPolicy::kRefuse);
}

TEST_F(SandboxPolicyTest, TheApplicationSandbox) {
    // Created directly, because a context for an app: URL gets an application realm only when it
    // lies outside the host's root.
    SecurityDomain& application = table_.createDomain(UrlResolution("app:/lib/x.lmv"), kSandboxApplication, true);
    ASSERT_NE(application.policy(), nullptr);
    const SandboxPolicy& policy = *application.policy();
    SecurityContext& remote = context("http://site.lan/m.lmv", 9);
    // The realm was made from a file in /lib/, yet it matches an app: URL in another folder, while
    // http is refused.
    EXPECT_TRUE(application.matchesURL("app:/other.lmv", true));
    EXPECT_FALSE(application.matchesURL("http://site.lan/", true));
    EXPECT_EQ(policy.grantsAccessTo(application, application), SandboxPolicy::kAllow);
    EXPECT_EQ(policy.acceptsAccessFrom(*remote.exactRealm(), application), SandboxPolicy::kRefuse);
    // Refuses even the table's own application context as the loaded content, since that one is of
    // the remote type.
    EXPECT_EQ(policy.loadErrorForLoaded(remote, remote), 2140);
    EXPECT_EQ(policy.loadErrorForLoaded(table_.applicationContext(), remote), 2140);
}

// Content in each sandbox that has a policy: local with file, the application's (its root moved so
// that app: URLs outside it get an application realm) and the shell's runtime realm.
class SandboxPolicySlotsTest : public SandboxPolicyTest {
protected:
    // Runs after the members below are initialized, so runtime_ already has its realm. The context
    // then finds the runtime policy through that realm, although it was created as ordinary remote
    // content.
    SandboxPolicySlotsTest() { runtime_.exactRealm()->makeRuntime(); }

    // Exists for its side effect. Members are initialized in declaration order, so it must stay
    // above the contexts: app:/lib/m.lmv becomes application content only because the root has
    // already been moved to app:/root/.
    bool configured_ = [this] {
        host_.root = "app:/root/";
        host_.application = {"game", "PUB", false};
        return true;
    }();
    SecurityContext& local_ = context("file:///d/m.lmv", 9);
    SecurityContext& application_ = context("app:/lib/m.lmv", 9);
    SecurityContext& runtime_ = context("http://shell.lan/m.lmv", 9);
};

TEST_F(SandboxPolicySlotsTest, DrawingLoadsAndLocalConnections) {
    // Confirms that the root was moved in time; with another sandbox the expectations below would
    // not apply.
    ASSERT_EQ(application_.sandboxType(), kSandboxApplication);
    struct Case {
        SecurityContext* context;
        int32_t draw;
        std::optional<std::string> localConnection;
    };
    // Taken from the platform function so that the expected path fits whatever system runs the
    // test.
    const std::string storage = platform::applicationStorageDirectory("game", "PUB").string();
    for (const Case& c : {Case{&local_, 0, std::nullopt}, Case{&application_, 1, "app#game.PUB"},
                          Case{&runtime_, 1, "runtime#game.PUB"}}) {
        const SandboxPolicy& policy = *c.context->policyDelegate();
        SCOPED_TRACE(c.context->sandboxName());
        EXPECT_EQ(policy.mayDrawObject(*c.context), c.draw);
        EXPECT_EQ(policy.loadErrorForLoader(*c.context, local_), 0);
        EXPECT_EQ(policy.localConnectionDomain(*c.context), c.localConnection);
        // Only the application's content stores its shared objects by the policy's say.
        const bool stores = c.context == &application_;
        EXPECT_EQ(policy.sharedObjectDirectory(*c.context), stores ? std::optional(storage) : std::nullopt);
        EXPECT_EQ(policy.sharedObjectRoot(*c.context), stores ? std::optional<std::string>("#SharedObjects") : std::nullopt);
        EXPECT_EQ(policy.sharedObjectPrefix(*c.context), stores ? std::optional<std::string>("#appid/") : std::nullopt);
    }

    // The runtime's local connection domain by what is known of the application.
    struct Names {
        const char* id;
        const char* publisher;
        const char* domain;
    };
    // With both names known the domain is runtime#game.PUB. Without a publisher the dot goes too,
    // without an identifier the dot stays, and with neither a fixed runtime##runtime is used.
    for (const Names n : {Names{"game", "", "runtime#game"}, Names{"", "", "runtime##runtime"},
                          Names{"", "PUB", "runtime#.PUB"}}) {
        // The contexts are not rebuilt, so the policy must read the host's application data on
        // each call.
        host_.application = {n.id, n.publisher, true};
        EXPECT_EQ(runtime_.policyDelegate()->localConnectionDomain(runtime_), n.domain);
    }
    // The identifier joins the shared-object prefix under the compatibility switch; an application
    // without one has no storage folder.
    host_.application = {"game", "", true};
    // With the switch off, the same identifier left the prefix at "#appid/" in the loop above.
    EXPECT_EQ(application_.policyDelegate()->sharedObjectPrefix(application_), "#appid/game");
    host_.application = {};
    EXPECT_EQ(application_.policyDelegate()->sharedObjectDirectory(application_), std::nullopt);
}

// Local connections take the policy's name first, then the file rule, then the URL's host.
TEST_F(SandboxPolicySlotsTest, TheLocalConnectionDomainOfEachContext) {
    struct Case {
        SecurityContext* context;
        const char* exact;
        const char* superDomain;
    };
    for (const Case& c : {Case{&application_, "app#game.PUB", "app#game.PUB"},
                          Case{&runtime_, "runtime#game.PUB", "runtime#game.PUB"},
                          Case{&local_, "localhost", "localhost"},
                          Case{&context("http://a.b.site.lan/m.lmv", 9), "a.b.site.lan", "b.site.lan"},
                          Case{&context("https://WWW.Site.lan:8080/m.lmv", 9), "www.site.lan", "site.lan"},
                          Case{&context("http://site.lan/m.lmv", 9), "site.lan", "site.lan"},
                          Case{&context("http://10.0.0.5/m.lmv", 9), "10.0.0.5", "10.0.0.5"},
                          Case{&context("http://[::1]/m.lmv", 9), "[::1]", "[::1]"}}) {
        SCOPED_TRACE(c.exact);
        EXPECT_EQ(localConnectionDomain(*c.context, true), c.exact);
        EXPECT_EQ(localConnectionDomain(*c.context, false), c.superDomain);
    }
    // Hosts of two labels, IP addresses, trailing dots and escapes keep every label; longer names lose
    // their first label only.
    struct Host {
        const char* host;
        const char* superDomain;
    };
    for (const Host h : {Host{"www.site.lan", "site.lan"}, Host{"site.lan", "site.lan"}, Host{"site.lan.", "site.lan."},
                         Host{"www.site.lan.", "site.lan."}, Host{"a%2eb.site.lan", "a%2eb.site.lan"},
                         Host{"localhost", "localhost"}, Host{"w.a.b.site.lan", "a.b.site.lan"},
                         Host{"192.168.10.20", "192.168.10.20"}, Host{"", ""}}) {
        EXPECT_EQ(localConnectionSuperDomain(h.host), h.superDomain) << h.host;
    }
}

TEST_F(SandboxPolicySlotsTest, PrivacySettings) {
    const SandboxPolicy& policy = *application_.policyDelegate();
    struct Case {
        const char* key;
        PolicySetting value;
    };
    for (const Case& c : {Case{"allow", true}, Case{"always", true}, Case{"defaultalways", true},
                          Case{"p2pallow", true}, Case{"p2palways", true}, Case{"klimit", -2},
                          Case{"defaultklimit", -2}, Case{"windowlessDisable", false}, Case{"camera", nullptr},
                          Case{"", nullptr}}) {
        // An unknown key such as "camera" gives an optional that holds null, which is an answer.
        // An empty optional would send the caller on to the store.
        EXPECT_EQ(policy.getSetting(application_, c.key), std::optional(c.value)) << c.key;
    }
    // Its answers are fixed: it takes no value, and says so.
    EXPECT_FALSE(policy.setSetting(application_, "allow", false));
    // Asked again to show that the refused write left the value unchanged.
    EXPECT_EQ(policy.getSetting(application_, "allow"), std::optional<PolicySetting>(true));
    // The store answers for other sandboxes, and nobody while the player shuts down.
    for (SecurityContext* other : {&local_, &runtime_}) {
        EXPECT_EQ(other->policyDelegate()->getSetting(*other, "allow"), std::nullopt);
        EXPECT_FALSE(other->policyDelegate()->setSetting(*other, "allow", true));
    }
    // Set last because it silences the policy for the rest of the test, even for a key it answered
    // before.
    host_.shuttingDown = true;
    EXPECT_EQ(policy.getSetting(application_, "allow"), std::nullopt);
}

TEST(UrlReencodingTest, SystemCodePage) {
    // Byte 8E is é in Mac Roman and C3 A9 in UTF-8. The conversion must rewrite the full URL and
    // the separately kept path alike, or the two would disagree.
    UrlResolution url("http://h/caf\x8E");  // Mac Roman
    url.reencodeFromCodePage(true);
    EXPECT_STREQ(url.url.c_str(), "http://h/caf\xC3\xA9");
    EXPECT_STREQ(url.path.c_str(), "/caf\xC3\xA9");
    EXPECT_TRUE(url.reencoded);
    // The way back restores the original single byte, so the round trip loses nothing for this
    // character.
    url.reencodeToCodePage(false);
    EXPECT_STREQ(url.url.c_str(), "http://h/caf\x8E");
}

}  // namespace
}  // namespace lumio
