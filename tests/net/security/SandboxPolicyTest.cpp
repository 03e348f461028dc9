#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContextTable.h"
#include "tests/net/security/SecurityTestHost.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

class SandboxPolicyTest : public ::testing::Test {
protected:
    SecurityContext& context(const char* url, int32_t version, int32_t networkUse = 1) {
        return *table_.contextForURL(UrlResolution(url), version, true, networkUse);
    }

    testing::SecurityTestHost host_;
    SecurityContextTable table_{host_};
};

TEST_F(SandboxPolicyTest, RealmsAndTheirPolicies) {
    SecurityContext& remote = context("http://site.lan/m.lmv", 9);
    SecurityContext& local = context("file:///d/m.lmv", 9);
    SecurityContext& network = context("file:///d/n.lmv", 9, 2);
    EXPECT_EQ(remote.policyDelegate(), nullptr);
    EXPECT_STREQ(remote.sandboxName(), "remote");
    EXPECT_STREQ(network.exactRealm()->sandboxName(), "localWithNetwork");
    ASSERT_NE(local.policyDelegate(), nullptr);
    EXPECT_FALSE(local.policyDelegate()->mayOverrideReferer());
    // Local-with-file and local-with-network content may not load each other.
    EXPECT_EQ(local.policyDelegate()->loadErrorForLoaded(network, local), 2140);
    EXPECT_EQ(local.policyDelegate()->loadErrorForLoaded(remote, local), 0);

    EXPECT_TRUE(table_.applicationContext().usesExactDomainRealm());
    EXPECT_FALSE(context("http://old.lan/m.lmv", 6).usesExactDomainRealm());

    // The shell's own content: a trusted runtime realm that grants access and refuses callers.
    SecurityDomain* realm = table_.remoteDomainForHost("shell.lan");
    ASSERT_NE(realm, nullptr);
    EXPECT_EQ(table_.remoteDomainForHost("shell.lan"), realm);
    EXPECT_EQ(table_.remoteDomainForHost("app:/x"), nullptr);
    realm->makeRuntime();
    EXPECT_TRUE(realm->isTrusted());
    EXPECT_EQ(realm->sandboxType(), kSandboxRuntime);
    EXPECT_TRUE(realm->policy()->mayOverrideReferer());
    EXPECT_EQ(realm->policy()->grantsAccessTo(*realm, *remote.exactRealm()), SandboxPolicy::kAllow);
    EXPECT_EQ(realm->policy()->acceptsAccessFrom(*remote.exactRealm(), *realm), SandboxPolicy::kRefuse);
}

TEST_F(SandboxPolicyTest, TheApplicationSandbox) {
    SecurityDomain& application = table_.createDomain(UrlResolution("app:/lib/x.lmv"), kSandboxApplication, true);
    ASSERT_NE(application.policy(), nullptr);
    const SandboxPolicy& policy = *application.policy();
    SecurityContext& remote = context("http://site.lan/m.lmv", 9);
    EXPECT_TRUE(application.matchesURL("app:/other.lmv", true));
    EXPECT_FALSE(application.matchesURL("http://site.lan/", true));
    EXPECT_EQ(policy.grantsAccessTo(application, application), SandboxPolicy::kAllow);
    EXPECT_EQ(policy.acceptsAccessFrom(*remote.exactRealm(), application), SandboxPolicy::kRefuse);
    EXPECT_EQ(policy.loadErrorForLoaded(remote, remote), 2140);
    EXPECT_EQ(policy.loadErrorForLoaded(table_.applicationContext(), remote), 2140);
}

TEST(UrlReencodingTest, SystemCodePage) {
    UrlResolution url("http://h/caf\x8E");  // Mac Roman
    url.reencodeFromCodePage(true);
    EXPECT_STREQ(url.url.c_str(), "http://h/caf\xC3\xA9");
    EXPECT_STREQ(url.path.c_str(), "/caf\xC3\xA9");
    EXPECT_TRUE(url.reencoded);
    url.reencodeToCodePage(false);
    EXPECT_STREQ(url.url.c_str(), "http://h/caf\x8E");
}

}  // namespace
}  // namespace lumio
