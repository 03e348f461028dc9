// Dispatch tables: creation-procedure inheritance, linking once, and environments shared down the
// class tree until a method is overridden. The tables are fresh ones over a compiled script's
// classes, linked in scopes of the script's block, so that every environment is a real one.

#include "tests/vm/core/MethodEnvTestSupport.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/DispatchTableLinker.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/TraitsBindings.h"

namespace vexcore::testing {
namespace {

// Makes each environment as the runtime does and records what it was asked.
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

class DispatchTableTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        ASSERT_EQ(run({"class Base { public function a():void {} public function b():void {} }\n"
                       "class Sub extends Base { override public function a():void {} }\n"}),
                  "");
        rootRange_ = std::make_unique<pelgc::GCRoot>(gc_.get(), &tables_[0], sizeof(tables_) + sizeof(scopes_));
        Traits* base = instanceTraitsNamed("Base");
        Traits* sub = instanceTraitsNamed("Sub");
        ASSERT_TRUE(base != nullptr && sub != nullptr);
        tables_[0] = DispatchTable::create(gc_.get(), toplevel_, base, toplevel_->objectClass()->instanceTable(), nullptr);
        tables_[1] = DispatchTable::create(gc_.get(), toplevel_, sub, tables_[0], nullptr);
        for (int i = 0; i < 2; ++i) scopes_[i] = scopeOf(tables_[i]);
    }
    void TearDown() override {
        rootRange_.reset();
        ScriptFixture::TearDown();
    }

    // The instance traits of the script's class of that name.
    Traits* instanceTraitsNamed(const char* name) {
        PoolObject* pool = lastScript_->method()->pool();
        const String* wanted = core_->internStringLatin1(name);
        for (uint32_t i = 0; i < pool->classCount(); ++i) {
            Traits* instances = pool->getClass(i)->instanceTraits();
            if (instances->name() == wanted) return instances;
        }
        return nullptr;
    }

    // An empty scope of a table in the script's block, in which its class's methods get their
    // environments.
    ScopeChain* scopeOf(DispatchTable* table) {
        Traits* noTypes[] = {nullptr};
        ScopeTypeList* types = ScopeTypeList::fromList(gc_.get(), table->traits(), noTypes);
        return ScopeChain::create(gc_.get(), table, lastScript_->scope()->blockEnv(), types, nullptr, nullptr);
    }

    // The method index of the binding of a public name.
    uint32_t slotOf(DispatchTable* table, const char* name) {
        return bindingIndex(table->traits()->getTraitsBindings()->findInNamespaceSet(
            core_->internStringLatin1(name), core_->publicNamespaceSet()));
    }

    // Kept together: the root range covers both arrays.
    DispatchTable* tables_[2] = {};
    ScopeChain* scopes_[2] = {};
    std::unique_ptr<pelgc::GCRoot> rootRange_;
};

TEST_F(DispatchTableTest, TablesInheritTheirBasesCreationProcedure) {
    EXPECT_EQ(tables_[0]->createInstance(), toplevel_->objectClass()->instanceTable()->createInstance());
    tables_[0]->setCreateInstance(&ClassClosure::createCorruptInstance);
    DispatchTable* another = DispatchTable::create(gc_.get(), toplevel_, tables_[1]->traits(), tables_[0], nullptr);
    EXPECT_EQ(another->createInstance(), &ClassClosure::createCorruptInstance);
    EXPECT_FALSE(another->isLinked());
    EXPECT_EQ(another->init(), nullptr);
    EXPECT_EQ(another->instanceTable(), nullptr);
    EXPECT_EQ(another->methodCount(), tables_[1]->traits()->getTraitsBindings()->methodCount());
}

TEST_F(DispatchTableTest, LinkingMakesTheInitialiserAndEveryMethodsEnvironmentOnce) {
    RecordingLinker linker;
    ASSERT_EQ(thrown([&] { tables_[0]->link(scopes_[0], linker); }), "");
    EXPECT_TRUE(tables_[0]->isLinked());
    ASSERT_NE(tables_[0]->init(), nullptr);
    EXPECT_EQ(linker.made.front().method, tables_[0]->traits()->init());
    ASSERT_EQ(linker.made.size(), 3u);
    EXPECT_EQ(linker.resolverInstalls, 1);
    const uint32_t a = slotOf(tables_[0], "a");
    const MethodEnv* env = tables_[0]->methodEnv(a);
    ASSERT_NE(env, nullptr);
    // The slot keeps the environment's code address beside it.
    EXPECT_EQ(tables_[0]->slotCode(a), env->codeAddress());
    tables_[0]->link(scopes_[0], linker);
    EXPECT_EQ(linker.made.size(), 3u);
    EXPECT_EQ(linker.resolverInstalls, 1);
    EXPECT_EQ(tables_[0]->methodEnv(a), env);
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
    EXPECT_EQ(tables_[1]->slotCode(b), tables_[0]->slotCode(b));
    EXPECT_NE(tables_[1]->methodEnv(a), tables_[0]->methodEnv(a));
    EXPECT_EQ(linker.made.back().table, tables_[1]);
}

TEST_F(DispatchTableTest, LinkedEnvironmentsSurviveCollections) {
    RecordingLinker linker;
    tables_[0]->link(scopes_[0], linker);
    tables_[1]->link(scopes_[1], linker);
    MethodEnv* b = tables_[1]->methodEnv(slotOf(tables_[1], "b"));
    gc_->collect();
    EXPECT_EQ(tables_[1]->methodEnv(slotOf(tables_[1], "b")), b);
    EXPECT_EQ(gc_->findBeginning(b), b);
    EXPECT_GT(tables_[1]->bytesUsed(), tables_[0]->bytesUsed());
}

}  // namespace
}  // namespace vexcore::testing
