// Dispatch tables: creation-procedure inheritance, linking once, and environments shared down the
// class tree until a method is overridden.

#include "tests/vm/core/ClassClosureTestSupport.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/DispatchTableLinker.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/TraitsBindings.h"

namespace vexcore::testing {
namespace {

namespace lb = lsc::block;

// Makes a real environment for each method, in the scope the table is linked with, and records
// what it was asked.
class RecordingLinker final : public DispatchTableLinker {
public:
    MethodEnv* createMethodEnv(DispatchTable* table, MethodInfo* method, ScopeChain* scope) override {
        MethodEnv* env = MethodEnv::create(method, scope);
        made.push_back({table, method, env});
        return env;
    }
    void installInterfaceResolvers(DispatchTable*) override { ++resolverInstalls; }
    BlockErrorReporter* errorReporter() override { return nullptr; }

    struct Made {
        DispatchTable* table;
        MethodInfo* method;
        MethodEnv* env;
    };
    std::vector<Made> made;
    int resolverInstalls = 0;
};

class DispatchTableTest : public ClassClosureTest {
protected:
    void SetUp() override {
        ClassClosureTest::SetUp();
        BlockModel model;
        const uint32_t a = model.method();
        const uint32_t b = model.method();
        const uint32_t overridingA = model.method();
        for (uint32_t method : {a, b, overridingA}) model.body(method);
        model.addClass("Base", "Object",
                       {lb::Trait::methodOf(lb::TraitKind::Method, model.name("a"), a),
                        lb::Trait::methodOf(lb::TraitKind::Method, model.name("b"), b)});
        lb::Trait override = lb::Trait::methodOf(lb::TraitKind::Method, model.name("a"), overridingA);
        override.isOverride = true;
        model.addClass("Sub", "Base", {override});
        model.addScript();
        pool_ = load(model.bytes());
        rootRange_ = std::make_unique<pelgc::GCRoot>(&gc(), &pool_,
                                                     sizeof(pool_) + sizeof(tables_) + sizeof(blockEnv_) + sizeof(scopes_));
        Traits* base = pool_->getClass(0)->instanceTraits();
        Traits* sub = pool_->getClass(1)->instanceTraits();
        base->resolveSignatures(reporter_.get());
        sub->resolveSignatures(reporter_.get());
        tables_[0] = DispatchTable::create(&gc(), toplevel_, base, nullptr, nullptr);
        tables_[1] = DispatchTable::create(&gc(), toplevel_, sub, tables_[0], nullptr);
        DomainEnv* domainEnv = DomainEnv::create(core(), Domain::create(core(), nullptr), nullptr);
        blockEnv_ = BlockEnv::create(pool_, domainEnv, nullptr);
        for (int i = 0; i < 2; ++i) scopes_[i] = scopeOf(tables_[i]);
    }
    void TearDown() override {
        rootRange_.reset();
        ClassClosureTest::TearDown();
    }

    // The method index of the binding of a name.
    uint32_t slotOf(DispatchTable* table, const char* name) {
        return bindingIndex(table->traits()->getTraitsBindings()->find(interned(name), publicNs()));
    }

    // An empty scope of a table, in which the methods its class declares get their environments.
    ScopeChain* scopeOf(DispatchTable* table) {
        Traits* noTypes[] = {nullptr};
        ScopeTypeList* types = ScopeTypeList::fromList(&gc(), table->traits(), noTypes);
        return ScopeChain::create(&gc(), table, blockEnv_, types, nullptr, nullptr);
    }

    // Kept together: the root range covers them all.
    PoolObject* pool_ = nullptr;
    DispatchTable* tables_[2] = {};
    BlockEnv* blockEnv_ = nullptr;
    ScopeChain* scopes_[2] = {};
    std::unique_ptr<pelgc::GCRoot> rootRange_;
};

TEST_F(DispatchTableTest, TablesInheritTheirBasesCreationProcedure) {
    EXPECT_EQ(tables_[0]->createInstance(), &ClassClosure::createCorruptInstance);
    tables_[0]->setCreateInstance(&ClassClosure::createPlainInstance);
    DispatchTable* another = DispatchTable::create(&gc(), toplevel_, tables_[1]->traits(), tables_[0], nullptr);
    EXPECT_EQ(another->createInstance(), &ClassClosure::createPlainInstance);
    EXPECT_FALSE(another->isLinked());
    EXPECT_EQ(another->init(), nullptr);
    EXPECT_EQ(another->instanceTable(), nullptr);
    EXPECT_EQ(another->methodCount(), tables_[1]->traits()->getTraitsBindings()->methodCount());
}

TEST_F(DispatchTableTest, LinkingMakesTheInitialiserAndEveryMethodsEnvironmentOnce) {
    RecordingLinker linker;
    tables_[0]->link(scopes_[0], linker);
    EXPECT_TRUE(tables_[0]->isLinked());
    ASSERT_NE(tables_[0]->init(), nullptr);
    EXPECT_EQ(linker.made.front().method, tables_[0]->traits()->init());
    ASSERT_EQ(linker.made.size(), 3u);
    EXPECT_EQ(linker.resolverInstalls, 1);
    const MethodEnv* a = tables_[0]->methodEnv(slotOf(tables_[0], "a"));
    EXPECT_NE(a, nullptr);
    tables_[0]->link(scopes_[0], linker);
    EXPECT_EQ(linker.made.size(), 3u);
    EXPECT_EQ(linker.resolverInstalls, 1);
    EXPECT_EQ(tables_[0]->methodEnv(slotOf(tables_[0], "a")), a);
}

TEST_F(DispatchTableTest, ASubclassSharesTheEnvironmentsOfMethodsItDoesNotOverride) {
    RecordingLinker linker;
    tables_[0]->link(scopes_[0], linker);
    const std::size_t baseMade = linker.made.size();
    tables_[1]->link(scopes_[1], linker);
    // The constructor and the overriding a are new; b is the base's environment.
    EXPECT_EQ(linker.made.size(), baseMade + 2);
    const uint32_t a = slotOf(tables_[1], "a");
    const uint32_t b = slotOf(tables_[1], "b");
    EXPECT_EQ(tables_[1]->methodEnv(b), tables_[0]->methodEnv(b));
    EXPECT_NE(tables_[1]->methodEnv(a), tables_[0]->methodEnv(a));
    EXPECT_EQ(linker.made.back().table, tables_[1]);
}

TEST_F(DispatchTableTest, LinkedEnvironmentsSurviveCollections) {
    RecordingLinker linker;
    tables_[0]->link(scopes_[0], linker);
    tables_[1]->link(scopes_[1], linker);
    MethodEnv* b = tables_[1]->methodEnv(slotOf(tables_[1], "b"));
    gc().collect();
    EXPECT_EQ(tables_[1]->methodEnv(slotOf(tables_[1], "b")), b);
    EXPECT_EQ(gc().findBeginning(b), b);
    EXPECT_GT(tables_[1]->bytesUsed(), tables_[0]->bytesUsed());
}

}  // namespace
}  // namespace vexcore::testing
