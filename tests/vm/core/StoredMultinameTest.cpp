/*
 * Checks that multinames kept in a StoredMultinameArray equal those decoded from the pool, and
 * that storing them keeps reference counts exact. The fixture builds a block with the various
 * multiname kinds and loads it into a rooted pool. One test compares the pool's own array with
 * fresh decoding, entry by entry; the other reassigns one entry of a separate array and follows
 * the counts of its namespace and name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/gc/GCRoot.h"
#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/Namespace.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/StoredMultiname.h"
#include "vm/core/StoredMultinameArray.h"

namespace vexcore::testing {
namespace {

// A block whose pool holds a multiname of every kind, loaded and rooted.
class StoredMultinameTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        // The root covers the field itself and is made while the pointer is still null, so the
        // pool is rooted as soon as load's result is stored.
        root_ = std::make_unique<pelgc::GCRoot>(&gc(), &pool_, sizeof(pool_));
        BlockModel m;
        auto& pools = m.pools;
        const uint32_t ns = pools.namespaceIndex(lb::ConstantKind::Namespace, "urn:stored");
        const uint32_t set = pools.namespaceSetIndex({pools.publicNamespace(), ns});
        const uint32_t name = pools.stringIndex("value");
        for (const lb::ConstantKind kind : {lb::ConstantKind::QName, lb::ConstantKind::QNameAttribute}) {
            (void)pools.multinameIndex(lb::Multiname::of(kind, ns, name, 0));
        }
        // Each kind is given only the parts it stores in the pool: these have a name but no
        // namespace, the late forms below lack the name too, and the Multiname kinds carry a set
        // in place of a single namespace.
        for (const lb::ConstantKind kind : {lb::ConstantKind::RtQName, lb::ConstantKind::RtQNameAttribute}) {
            (void)pools.multinameIndex(lb::Multiname::of(kind, 0, name, 0));
        }
        for (const lb::ConstantKind kind : {lb::ConstantKind::RtQNameLate, lb::ConstantKind::RtQNameLateAttribute}) {
            (void)pools.multinameIndex(lb::Multiname::of(kind, 0, 0, 0));
        }
        for (const lb::ConstantKind kind : {lb::ConstantKind::Multiname, lb::ConstantKind::MultinameAttribute}) {
            (void)pools.multinameIndex(lb::Multiname::of(kind, 0, name, set));
        }
        for (const lb::ConstantKind kind : {lb::ConstantKind::MultinameLate, lb::ConstantKind::MultinameLateAttribute}) {
            (void)pools.multinameIndex(lb::Multiname::of(kind, 0, 0, set));
        }
        (void)pools.multinameIndex(lb::Multiname::typeApplication(m.name("Vector"), m.name("int")));
        m.addScript();
        pool_ = load(m.bytes());
    }
    void TearDown() override {
        // The root goes before the base fixture is torn down, the reverse of the order in SetUp.
        root_.reset();
        BlockTest::TearDown();
    }

    PoolObject* pool_ = nullptr;
    std::unique_ptr<pelgc::GCRoot> root_;
};

TEST_F(StoredMultinameTest, EveryEntryMatchesTheDecodedName) {
    StoredMultinameArray* stored = pool_->storedMultinames();
    ASSERT_EQ(stored->count(), pool_->multinameCount());
    EXPECT_EQ(pool_->storedMultinames(), stored) << "made once";
    EXPECT_EQ(stored->at(0).name(), nullptr);
    EXPECT_EQ(stored->at(0).flags(), 0);

    // Collecting between the filling of the array and the comparison means the entries must still
    // hold valid names, namespaces and sets afterwards. The loop starts at 1 because entry 0 is
    // the empty one checked above.
    gc().collect(false);
    for (uint32_t i = 1; i < pool_->multinameCount(); ++i) {
        Multiname decoded;
        pool_->parseMultiname(decoded, i);
        const Multiname copy = stored->at(i).toMultiname();
        EXPECT_EQ(copy.name(), decoded.name()) << i;
        EXPECT_EQ(copy.flags(), decoded.flags()) << i;
        EXPECT_EQ(copy.nextIndex(), decoded.nextIndex()) << i;
        EXPECT_EQ(copy.singleNamespace(), decoded.singleNamespace()) << i;
        EXPECT_EQ(copy.namespaceSet(), decoded.namespaceSet()) << i;
    }
}

// Reassigning an entry, also between a single namespace and a set, gives back exactly the references
// it held.
TEST_F(StoredMultinameTest, AssignmentMovesTheCountedReferences) {
    StoredMultinameArray* stored = StoredMultinameArray::create(&gc(), 2);
    pelgc::GCRoot arrayRoot(&gc(), &stored, sizeof(stored));
    Namespace* ns = core().newNamespaceFromString(core().newStringLatin1("urn:counted", 11), Namespace::kExplicit);
    String* name = core().newStringLatin1("counted", 7);
    // Held by the test, so that neither dies when its count falls back to zero.
    ns->incrementRef();
    name->incrementRef();
    // The baselines are read after the test's own references are added, so later differences come
    // from the array entry alone.
    const uint32_t nsBefore = ns->count();
    const uint32_t nameBefore = name->count();

    stored->set(1, Multiname(ns, name));
    EXPECT_EQ(ns->count(), nsBefore + 1);
    EXPECT_EQ(name->count(), nameBefore + 1);

    NamespaceSet* set = NamespaceSet::single(&gc(), ns);
    // The set contains ns, yet the count returns to its baseline: only an entry's direct namespace
    // is counted here. The name is released and taken again, a net change of zero.
    stored->set(1, Multiname(set, name));
    EXPECT_EQ(ns->count(), nsBefore) << "the single namespace went with the switch to a set";
    EXPECT_EQ(name->count(), nameBefore + 1);
    EXPECT_EQ(stored->at(1).namespaceSet(), set);
    EXPECT_EQ(stored->at(1).singleNamespace(), nullptr);

    // Going back to a single namespace counts ns again and clears the set, while the null name
    // gives up the entry's reference to the old one.
    stored->set(1, Multiname(ns, nullptr));
    EXPECT_EQ(ns->count(), nsBefore + 1);
    EXPECT_EQ(name->count(), nameBefore);
    EXPECT_EQ(stored->at(1).namespaceSet(), nullptr);
}

}  // namespace
}  // namespace vexcore::testing
