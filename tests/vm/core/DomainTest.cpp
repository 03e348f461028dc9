// Domains: chains fixed at creation, lookups in which base domains win, caches filled on the way,
// definitions that never override, and the weakly held Vector classes.

#include "tests/vm/core/ClassClosureTestSupport.h"
#include "vm/core/Domain.h"
#include "vm/core/NameTable.h"

namespace vexcore::testing {
namespace {

// A chain of three domains in which root() is the base of middle() and middle() the base of
// leaf(). The whole array is one root range, so the domains stay alive while the tests use them.
class DomainTest : public ClassClosureTest {
protected:
    void SetUp() override {
        ClassClosureTest::SetUp();
        domains_[0] = Domain::create(core(), nullptr);
        domains_[1] = Domain::create(core(), domains_[0]);
        domains_[2] = Domain::create(core(), domains_[1]);
        domainRoot_ = std::make_unique<pelgc::GCRoot>(&gc(), domains_, sizeof(domains_));
        // Two distinct traits stand for two definitions.
        first_ = builtinPool_->getClass(0)->instanceTraits();
        // Only the identity of first_ and second_ matters: a lookup's result tells which domain's
        // definition was found.
        second_ = builtinPool_->getClass(2)->instanceTraits();
    }
    void TearDown() override {
        domainRoot_.reset();
        ClassClosureTest::TearDown();
    }

    Domain* root() { return domains_[0]; }
    Domain* middle() { return domains_[1]; }
    Domain* leaf() { return domains_[2]; }

    Domain* domains_[3] = {};
    std::unique_ptr<pelgc::GCRoot> domainRoot_;
    Traits* first_ = nullptr;
    Traits* second_ = nullptr;
};

TEST_F(DomainTest, TheChainListsTheDomainThenItsBases) {
    EXPECT_EQ(root()->chainLength(), 1);
    EXPECT_EQ(root()->base(), nullptr);
    ASSERT_EQ(leaf()->chainLength(), 3);
    EXPECT_EQ(leaf()->chainAt(0), leaf());
    EXPECT_EQ(leaf()->chainAt(1), middle());
    EXPECT_EQ(leaf()->chainAt(2), root());
    EXPECT_EQ(leaf()->base(), middle());
}

TEST_F(DomainTest, ABaseDefinitionHidesTheChildsDefinitionOfTheSameName) {
    String* name = interned("Thing");
    // The leaf defines the name first and the root second, yet the root's first_ wins for both
    // domains, so precedence follows the chain and not the order of definition. Passing false
    // keeps the caches from being filled.
    leaf()->addClass(name, publicNs(), second_);
    root()->addClass(name, publicNs(), first_);
    EXPECT_EQ(leaf()->findClass(name, publicNs(), false), first_);
    EXPECT_EQ(root()->findClass(name, publicNs(), false), first_);
    EXPECT_EQ(leaf()->findClass(interned("Other"), publicNs(), true), nullptr);
}

TEST_F(DomainTest, ACachingLookupRemembersTheHitInThePassedDomains) {
    String* name = interned("Thing");
    root()->addClass(name, publicNs(), first_);
    EXPECT_EQ(leaf()->findClass(name, publicNs(), false), first_);
    // The lookup with false found the class but left no entry behind. The same lookup with true
    // stores it in the leaf, which was asked, and in the root, which holds the definition; the
    // middle domain's cache stays empty.
    EXPECT_EQ(leaf()->namedTraitsCache()->count(), 0);
    EXPECT_EQ(leaf()->findClass(name, publicNs(), true), first_);
    // Cache entries are plain integers, so the traits pointer is compared in its uintptr_t form.
    EXPECT_EQ(leaf()->namedTraitsCache()->get(name, publicNs()), reinterpret_cast<uintptr_t>(first_));
    EXPECT_EQ(root()->namedTraitsCache()->get(name, publicNs()), reinterpret_cast<uintptr_t>(first_));
    EXPECT_EQ(middle()->namedTraitsCache()->count(), 0);
    // The next lookup is answered from the leaf's cache: a later child definition cannot change it.
    leaf()->addClass(name, publicNs(), second_);
    EXPECT_EQ(leaf()->findClass(name, publicNs()), first_);
}

TEST_F(DomainTest, ScriptsAreLookedUpLikeClasses) {
    String* name = interned("run");
    MethodInfo* script = builtinPool_->getMethod(0);
    // Defined in the middle of the chain: the leaf finds it through its base, while the root does
    // not, because lookups go towards the bases and never to derived domains.
    middle()->addScript(name, publicNs(), script);
    EXPECT_EQ(leaf()->findScript(name, publicNs()), script);
    EXPECT_EQ(root()->findScript(name, publicNs()), nullptr);
    // The call without a third argument filled the leaf's cache, so caching is the default.
    EXPECT_EQ(leaf()->namedScriptsCache()->get(name, publicNs()), reinterpret_cast<uintptr_t>(script));
}

TEST_F(DomainTest, ParameterisedClassesAreHeldWeakly) {
    ClassClosure* element = classObject(builtinPool_, 2);
    ClassClosure* vector = classObject(builtinPool_, 0);
    // A null element or a null vector class is tolerated and records nothing: the element still
    // has no entry after both calls.
    leaf()->setParameterisedClass(nullptr, vector);
    leaf()->setParameterisedClass(element, nullptr);
    EXPECT_EQ(leaf()->parameterisedClass(element), nullptr);
    leaf()->setParameterisedClass(element, vector);
    EXPECT_EQ(leaf()->parameterisedClass(element), vector);
    // The entry belongs to the domain it was set on, and the base does not see it.
    EXPECT_EQ(root()->parameterisedClass(element), nullptr);
}

}  // namespace
}  // namespace vexcore::testing
