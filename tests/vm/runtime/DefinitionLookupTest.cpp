// Definition lookup through blocks, domain chains and domain environments.

#include "platform/gc/GCWeakRef.h"
#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/DomainManager.h"
#include "vm/core/Multiname.h"
#include "vm/core/NameTable.h"
#include "vm/core/NamespaceSet.h"

namespace vexcore::testing {
namespace {

// The fixture builds a two-level domain chain, a base and a child, and loads small generated
// blocks into either level. The tests then ask DomainManager for classes and scripts, usually
// starting from the child's block, and check which level answers and which cache or table changed
// on the way. Classes are found through domains alone; a script lookup first turns a name into the
// script's init method through the domains, then that method into an environment through the
// DomainEnv chain. Domains and pools are held by one GC root, so a test stores each loaded pool in
// the fixture's array.
class DefinitionLookupTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        base_ = Domain::create(core(), nullptr);
        child_ = Domain::create(core(), base_);
        // The root covers base_, child_ and pools_ as one run of memory starting at &base_. These
        // fields must stay adjacent and in this order: a new member between them would push the
        // end of pools_ out of the covered range.
        root_ = std::make_unique<pelgc::GCRoot>(&gc(), &base_, sizeof(base_) + sizeof(child_) + sizeof(pools_));
        // The builtin classes are seen through the base domain.
        for (uint32_t i = 0; i < builtinPool_->classCount(); ++i) {
            Traits* traits = builtinPool_->getClass(i)->instanceTraits();
            base_->addClass(traits->name(), traits->ns(), traits);
        }
    }
    void TearDown() override {
        // The root was built on gc(), so it goes before the base fixture is torn down. Left to the
        // member's destructor, it would be released only after TearDown had finished.
        root_.reset();
        BlockTest::TearDown();
    }

    // A block defining one class named name and a global variable named name + "Var", loaded into
    // domain.
    PoolObject* loadThing(Domain* domain, const char* name) {
        BlockModel model;
        model.addClass(name, "Object");
        // This is the block's only script, so tests reach it as getScript(0), just as the one
        // class is getClass(0). Loading "Thing" gives the global name "ThingVar".
        model.addScript({lsc::block::Trait::slot(model.name(std::string(name) + "Var"), 0)});
        const std::vector<uint8_t> bytes = model.bytes();
        BlockBindings bindings(*loader_, nullptr, nullptr, 0, 0);
        return loader_->decode(bytes.data(), bytes.size(), reporter_.get(), domain, &bindings, 78);
    }
    Namespace* packageNs(const char* uri) {
        return core().internNamespace(core().newNamespaceFromString(interned(uri), Namespace::kPublic));
    }

    Domain* base_ = nullptr;
    Domain* child_ = nullptr;
    // Slot 1 is used for the block loaded into child_, slot 0 for a block in base_ or in a test's
    // own domain. A slot stays null in a test that loads only one block.
    PoolObject* pools_[2] = {};
    std::unique_ptr<pelgc::GCRoot> root_;
};

TEST_F(DefinitionLookupTest, AClassDefinedInBaseAndChildResolvesToTheBasesFromTheChild) {
    pools_[0] = loadThing(base_, "Thing");
    pools_[1] = loadThing(child_, "Thing");
    Traits* baseThing = pools_[0]->getClass(0)->instanceTraits();
    Traits* childThing = pools_[1]->getClass(0)->instanceTraits();
    ASSERT_NE(baseThing, childThing);
    // The search starts from the child's block, yet the base's class wins over the child's own.
    // The lookup is made without caching first, then with it, since both must give the same
    // answer.
    EXPECT_EQ(DomainManager::findClass(pools_[1], interned("Thing"), publicNs(), false), baseThing);
    EXPECT_EQ(DomainManager::findClass(pools_[1], interned("Thing"), publicNs(), true), baseThing);
    // The child block still knows its own class by name alone.
    EXPECT_EQ(DomainManager::findClassByName(pools_[1], interned("Thing")), childThing);
}

TEST_F(DefinitionLookupTest, DefiningANameABaseDomainDefinesLeavesTheTablesUnchanged) {
    pools_[0] = loadThing(base_, "Thing");
    pools_[1] = loadThing(child_, "Other");
    // Counted after both blocks are loaded, so that only the defineClassInDomain calls below can
    // change the number.
    const int32_t before = child_->namedTraits()->count();
    Traits* other = pools_[1]->getClass(0)->instanceTraits();
    DomainManager::defineClassInDomain(pools_[1], interned("Thing"), publicNs(), other);
    // The count is the telling check here. Because a base's class wins in lookup, findClass would
    // answer the base's Thing even if a second entry had been added to the child.
    EXPECT_EQ(child_->namedTraits()->count(), before);
    EXPECT_EQ(DomainManager::findClass(pools_[1], interned("Thing"), publicNs(), false),
              pools_[0]->getClass(0)->instanceTraits());
    // A new name is added to the child domain.
    DomainManager::defineClassInDomain(pools_[1], interned("Fresh"), publicNs(), other);
    // Of the two definitions only Fresh adds an entry: Thing adds 0 and Fresh adds 1. The next
    // check shows that the new entry is not passed up to the base.
    EXPECT_EQ(child_->namedTraits()->count(), before + 1);
    EXPECT_EQ(base_->findClass(interned("Fresh"), publicNs(), false), nullptr);
}

TEST_F(DefinitionLookupTest, ANamespaceSetMatchingTwoClassesIsAmbiguous) {
    pools_[1] = loadThing(child_, "Other");
    Namespace* first = packageNs("first");
    Namespace* second = packageNs("second");
    String* name = interned("Twin");
    child_->addClass(name, first, builtinPool_->getClass(0)->instanceTraits());
    // The same name goes in under a second namespace with different traits (class 2 instead of
    // class 0), so a set holding both namespaces has two distinct candidates.
    child_->addClass(name, second, builtinPool_->getClass(2)->instanceTraits());
    NamespaceSet* both = NamespaceSet::create(&gc(), 2);
    both->setAt(0, first);
    both->setAt(1, second);
    // Ambiguity is reported by a marker value, not by null, which means no match. A caller has to
    // compare with kAmbiguousTraits before using the result as a class.
    EXPECT_EQ(DomainManager::findClassByMultiname(pools_[1], Multiname(both, name)), PoolObject::kAmbiguousTraits);
    NamespaceSet* one = NamespaceSet::single(&gc(), second);
    EXPECT_EQ(DomainManager::findClassByMultiname(pools_[1], Multiname(one, name)),
              builtinPool_->getClass(2)->instanceTraits());
    // Without the attribute flag this name would match the class entered under the first
    // namespace; with it, the lookup answers null.
    Multiname attribute(first, name);
    attribute.setAttribute(true);
    EXPECT_EQ(DomainManager::findClassByMultiname(pools_[1], attribute), nullptr);
}

TEST_F(DefinitionLookupTest, AfterABaseHitTheChildsCacheAnswers) {
    pools_[0] = loadThing(base_, "Thing");
    pools_[1] = loadThing(child_, "Other");
    Traits* thing = pools_[0]->getClass(0)->instanceTraits();
    // The cache answers 0 for a name it does not hold and otherwise the traits pointer as an
    // integer, hence the cast in the last check.
    EXPECT_EQ(child_->namedTraitsCache()->get(interned("Thing"), publicNs()), 0u);
    EXPECT_EQ(DomainManager::findClass(pools_[1], interned("Thing"), publicNs(), true), thing);
    // The entry is kept in the child domain, where the search began, although the class belongs to
    // the base.
    EXPECT_EQ(child_->namedTraitsCache()->get(interned("Thing"), publicNs()), reinterpret_cast<uintptr_t>(thing));
}

TEST_F(DefinitionLookupTest, ScriptEnvironmentsAreFoundThroughTheEnvironmentChain) {
    pools_[0] = loadThing(base_, "Thing");
    pools_[1] = loadThing(child_, "Other");
    DomainEnv* baseEnv = DomainEnv::create(core(), base_, nullptr);
    DomainEnv* childEnv = DomainEnv::create(core(), child_, baseEnv);
    pelgc::GCRoot envRoot(&gc(), &baseEnv, sizeof(baseEnv) + sizeof(childEnv));
    MethodInfo* baseScript = pools_[0]->getScript(0)->init();
    // The test only compares this pointer, so 16 zeroed bytes are enough. No ScriptEnv is
    // constructed here, and its members must not be relied on.
    auto* scriptEnv = reinterpret_cast<ScriptEnv*>(gc().alloc(16, pelgc::GC::kZero));

    // Publishing the base block's script enters it in the base environment.
    BlockEnv* blockEnv = BlockEnv::create(pools_[0], baseEnv, nullptr);
    const std::pair<MethodInfo*, ScriptEnv*> published[] = {{baseScript, scriptEnv}};
    DomainManager::publishScripts(blockEnv, published);
    EXPECT_EQ(baseEnv->scriptEnv(baseScript), scriptEnv);

    // The child environment finds it through its chain and keeps a copy.
    EXPECT_EQ(childEnv->scriptEnv(baseScript), nullptr);
    // scriptEnv, queried just above, looks only at the environment's own table, while scriptEnvFor
    // follows the chain. That query has to come first, because this call fills the child's table.
    EXPECT_EQ(DomainManager::scriptEnvFor(childEnv, baseScript), scriptEnv);
    EXPECT_EQ(childEnv->scriptEnv(baseScript), scriptEnv);

    // The global name ThingVar is defined by the base block's script.
    EXPECT_EQ(DomainManager::lookupScriptDefinition(blockEnv, interned("ThingVar"), publicNs()), scriptEnv);
    EXPECT_EQ(DomainManager::lookupScriptDefinition(blockEnv, Multiname(publicNs(), interned("ThingVar"))), scriptEnv);
    BlockEnv* childBlock = BlockEnv::create(pools_[1], childEnv, nullptr);
    // A domain environment alone sees the scripts its domain chain registers.
    EXPECT_EQ(DomainManager::lookupScriptDefinition(childEnv, Multiname(publicNs(), interned("Shared"))), nullptr);
    // The script already has an environment, but the lookup above still failed because no domain
    // knew the name "Shared". Registering it supplies the missing step from name to script; the
    // step from script to environment then succeeds through the base environment.
    base_->addScript(interned("Shared"), publicNs(), baseScript);
    EXPECT_EQ(DomainManager::lookupScriptDefinition(childEnv, Multiname(publicNs(), interned("Shared"))), scriptEnv);
    EXPECT_EQ(DomainManager::lookupScriptDefinition(childBlock, interned("Missing"), publicNs()), nullptr);
}

// A block bound to compiled code brings the same script records to every domain it is loaded into:
// published again below a base that has them, they leave the base's environment the one found.
TEST_F(DefinitionLookupTest, AScriptPublishedInABaseStaysTheBasesBelowIt) {
    pools_[0] = loadThing(base_, "Thing");
    pools_[1] = loadThing(child_, "Other");
    DomainEnv* baseEnv = DomainEnv::create(core(), base_, nullptr);
    DomainEnv* childEnv = DomainEnv::create(core(), child_, baseEnv);
    pelgc::GCRoot envRoot(&gc(), &baseEnv, sizeof(baseEnv) + sizeof(childEnv));
    MethodInfo* shared = pools_[0]->getScript(0)->init();
    auto* baseScriptEnv = reinterpret_cast<ScriptEnv*>(gc().alloc(16, pelgc::GC::kZero));
    // A second, distinct environment for the same script lets the checks tell which of the two
    // publications is found.
    auto* childScriptEnv = reinterpret_cast<ScriptEnv*>(gc().alloc(16, pelgc::GC::kZero));
    const std::pair<MethodInfo*, ScriptEnv*> inBase[] = {{shared, baseScriptEnv}};
    DomainManager::publishScripts(BlockEnv::create(pools_[0], baseEnv, nullptr), inBase);
    // "Again" is entered in the child domain only. The last lookup therefore finds the script by a
    // name of the child and still has to end at the base's environment.
    child_->addScript(interned("Again"), publicNs(), shared);
    const std::pair<MethodInfo*, ScriptEnv*> inChild[] = {{shared, childScriptEnv}};
    DomainManager::publishScripts(BlockEnv::create(pools_[1], childEnv, nullptr), inChild);
    EXPECT_EQ(DomainManager::scriptEnvFor(childEnv, shared), baseScriptEnv);
    EXPECT_EQ(DomainManager::lookupScriptDefinition(childEnv, Multiname(publicNs(), interned("Again"))), baseScriptEnv);
}

TEST_F(DefinitionLookupTest, ACachingScriptLookupIsRememberedByTheBlock) {
    pools_[0] = loadThing(base_, "Thing");
    pools_[1] = loadThing(child_, "Other");
    MethodInfo* baseScript = pools_[0]->getScript(0)->init();
    base_->addScript(interned("Shared"), publicNs(), baseScript);
    EXPECT_EQ(pools_[1]->namedScriptsCache()->get(interned("Shared"), publicNs()), 0u);
    // The uncached lookup comes first: it must find the script and leave the cache at 0. Only the
    // call with true stores an entry, and it does so in the block's pool, whereas class lookups
    // are remembered by the domain.
    EXPECT_EQ(DomainManager::findScript(pools_[1], interned("Shared"), publicNs(), false), baseScript);
    EXPECT_EQ(pools_[1]->namedScriptsCache()->get(interned("Shared"), publicNs()), 0u);
    EXPECT_EQ(DomainManager::findScript(pools_[1], interned("Shared"), publicNs(), true), baseScript);
    EXPECT_EQ(pools_[1]->namedScriptsCache()->get(interned("Shared"), publicNs()),
              reinterpret_cast<uintptr_t>(baseScript));
    // The block's own scripts are found the same way.
    MethodInfo* ownScript = pools_[1]->getScript(0)->init();
    EXPECT_EQ(DomainManager::findScript(pools_[1], interned("OtherVar"), publicNs(), true), ownScript);
    EXPECT_EQ(DomainManager::findScript(pools_[1], interned("Missing"), publicNs(), true), nullptr);
}

TEST_F(DefinitionLookupTest, OnlyScriptsThatDefineNamesArePublished) {
    // A block whose second script defines nothing.
    BlockModel model;
    model.addClass("Thing", "Object");
    model.addScript({lsc::block::Trait::slot(model.name("ThingVar"), 0)});
    lsc::block::ScriptInfo silent;
    silent.initializer = model.method();
    // The script gets an initialiser but no traits, and becomes script 1 after the one added
    // above.
    model.block.scripts.push_back(silent);
    const std::vector<uint8_t> bytes = model.bytes();
    BlockBindings bindings(*loader_, nullptr, nullptr, 0, 0);
    pools_[0] = loader_->decode(bytes.data(), bytes.size(), reporter_.get(), base_, &bindings, 78);
    DomainEnv* env = DomainEnv::create(core(), base_, nullptr);
    pelgc::GCRoot envRoot(&gc(), &env, sizeof(env));
    MethodInfo* defining = pools_[0]->getScript(0)->init();
    MethodInfo* silentScript = pools_[0]->getScript(1)->init();
    auto* definingEnv = reinterpret_cast<ScriptEnv*>(gc().alloc(16, pelgc::GC::kZero));
    auto* silentEnv = reinterpret_cast<ScriptEnv*>(gc().alloc(16, pelgc::GC::kZero));
    // Both scripts are handed over with an environment, so it is publishScripts that leaves out
    // the one defining no names, not the caller.
    const std::pair<MethodInfo*, ScriptEnv*> published[] = {{defining, definingEnv}, {silentScript, silentEnv}};
    DomainManager::publishScripts(BlockEnv::create(pools_[0], env, nullptr), published);
    EXPECT_EQ(env->scriptEnv(defining), definingEnv);
    EXPECT_EQ(env->scriptEnv(silentScript), nullptr);
}

TEST_F(DefinitionLookupTest, ABlockKeepsItsDomainAlive) {
    Domain* domain = Domain::create(core(), base_);
    pools_[0] = loadThing(domain, "Thing");
    pelgc::GCWeakRef* weak = gc().getWeakRef(domain);
    // The local is cleared so that the pool, held through pools_, is what still leads to the
    // domain. This domain is not among the fixture's rooted ones.
    domain = nullptr;
    gc().collect(false);
    EXPECT_NE(weak->get(), nullptr);
    // The surviving domain must also still work: the class is looked up through it from the pool.
    EXPECT_EQ(DomainManager::findClass(pools_[0], interned("Thing"), publicNs(), false),
              pools_[0]->getClass(0)->instanceTraits());
}

}  // namespace
}  // namespace vexcore::testing
