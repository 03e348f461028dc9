// Domain environments: chains, the toplevel found through the bases, script environments, and the
// global memory with its guard.

#include "tests/vm/core/ClassClosureTestSupport.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnv.h"

namespace vexcore::testing {
namespace {

// Three environments over a single domain, each the base of the next: envs_[0] is the outermost
// base and envs_[2] the most derived.
class DomainEnvTest : public ClassClosureTest {
protected:
    void SetUp() override {
        ClassClosureTest::SetUp();
        domain_ = Domain::create(core(), nullptr);
        envs_[0] = DomainEnv::create(core(), domain_, nullptr);
        envs_[1] = DomainEnv::create(core(), domain_, envs_[0]);
        envs_[2] = DomainEnv::create(core(), domain_, envs_[1]);
        envRoot_ = std::make_unique<pelgc::GCRoot>(&gc(), &domain_, sizeof(domain_) + sizeof(envs_));
    }
    void TearDown() override {
        // The root refers to the collector, so it is released before the base fixture is torn
        // down.
        envRoot_.reset();
        ClassClosureTest::TearDown();
    }

    // envs_ must stay directly behind domain_: the root starts at &domain_ and spans the size of
    // both members, so a field put between them would leave part of envs_ unrooted.
    Domain* domain_ = nullptr;
    DomainEnv* envs_[3] = {};
    std::unique_ptr<pelgc::GCRoot> envRoot_;
};

TEST_F(DomainEnvTest, TheChainListsTheEnvironmentThenItsBases) {
    EXPECT_EQ(envs_[0]->chainLength(), 1);
    ASSERT_EQ(envs_[2]->chainLength(), 3);
    EXPECT_EQ(envs_[2]->chainAt(0), envs_[2]);
    EXPECT_EQ(envs_[2]->chainAt(1), envs_[1]);
    EXPECT_EQ(envs_[2]->chainAt(2), envs_[0]);
    EXPECT_EQ(envs_[2]->domain(), domain_);
}

TEST_F(DomainEnvTest, AnEnvironmentWithoutItsOwnToplevelUsesItsBases) {
    // The test only compares this address, so the fixture's own toplevel object can be used under
    // the Toplevel type.
    auto* toplevel = reinterpret_cast<Toplevel*>(static_cast<pelgc::GCObject*>(toplevel_));
    EXPECT_EQ(envs_[2]->toplevel(), nullptr);
    // Set after envs_[2] was created and still seen through it, so the toplevel is searched for
    // along the chain when asked, not copied at creation.
    envs_[0]->setToplevel(toplevel);
    EXPECT_EQ(envs_[2]->toplevel(), toplevel);
    EXPECT_EQ(envs_[0]->toplevel(), toplevel);
}

TEST_F(DomainEnvTest, ScriptEnvironmentsAreFoundByTheirScript) {
    MethodInfo* script = builtinPool_->getMethod(0);
    // Sixteen zeroed bytes are enough here, since only the pointer's identity is checked.
    auto* scriptEnv = reinterpret_cast<ScriptEnv*>(gc().alloc(16, pelgc::GC::kZero));
    EXPECT_EQ(envs_[1]->scriptEnv(script), nullptr);
    envs_[1]->setScriptEnv(script, scriptEnv);
    EXPECT_EQ(envs_[1]->scriptEnv(script), scriptEnv);
    // Unlike the toplevel, script environments are not searched for in the bases: envs_[1] holds
    // one, yet envs_[2] answers null.
    EXPECT_EQ(envs_[2]->scriptEnv(script), nullptr);
}

TEST_F(DomainEnvTest, TheDefaultMemoryServesUntilALargerBufferIsInstalled) {
    DomainEnv* env = envs_[0];
    EXPECT_EQ(env->memoryBase(), env->defaultMemory());
    EXPECT_EQ(env->memorySize(), 1024u);
    for (uint32_t i = 0; i < 1024; ++i) ASSERT_EQ(env->defaultMemory()[i], 0) << i;
    EXPECT_TRUE(env->guardMatches(env->memoryBase(), env->memorySize()));

    // A buffer of 100 bytes is not used: the default memory and 1024 stay.
    std::vector<uint8_t> small(100);
    env->globalMemoryChanged(small.data(), 100);
    EXPECT_EQ(env->memoryBase(), env->defaultMemory());
    EXPECT_EQ(env->memorySize(), 1024u);

    std::vector<uint8_t> large(4096);
    env->globalMemoryChanged(large.data(), 4096);
    EXPECT_EQ(env->memoryBase(), large.data());
    EXPECT_EQ(env->memorySize(), 4096u);
    EXPECT_TRUE(env->guardMatches(large.data(), 4096));
    // The guard compares address and size together: the right buffer with 8192 fails, and so does
    // the right size with the default memory.
    EXPECT_FALSE(env->guardMatches(large.data(), 8192));
    EXPECT_FALSE(env->guardMatches(env->defaultMemory(), 4096));

    // Removing the memory object restores the default memory.
    EXPECT_TRUE(env->setGlobalMemory(nullptr));
    EXPECT_EQ(env->memoryBase(), env->defaultMemory());
    EXPECT_EQ(env->memorySize(), 1024u);
    EXPECT_TRUE(env->guardMatches(env->defaultMemory(), 1024));
}

TEST_F(DomainEnvTest, SizesAreLimitedTo31Bits) {
    std::vector<uint8_t> bytes(2048);
    // The size claimed is far beyond the 2048 bytes that exist, so nothing here may access memory
    // through the environment. 0xFFFFFFFF is cut to 0x7FFFFFFF, and the guard holds the reduced
    // size as well.
    envs_[0]->globalMemoryChanged(bytes.data(), 0xFFFFFFFFu);
    EXPECT_EQ(envs_[0]->memorySize(), 0x7FFFFFFFu);
    EXPECT_TRUE(envs_[0]->guardMatches(bytes.data(), 0x7FFFFFFFu));
}

}  // namespace
}  // namespace vexcore::testing
