/*
 * Checks how activation types, which hold the locals of methods that need them, get their scopes
 * and initialisers, and how initial slot values reach new objects. Most tests load the block built
 * by ownerBlock, then call resolveActivations or resolveSignatures on a type and look at what its
 * activation answers. The last two build classes of their own and run initializeSlots on fresh
 * instances. Collector objects that a test goes on using are put in a rooted array, because
 * collections may run during the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "tests/vm/core/ScriptObjectTestSupport.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/TraitsBindings.h"

namespace vexcore::testing {
namespace {

namespace lb = lsc::block;

// A class Owner whose method "work" needs an activation with one int slot, and a script whose
// initialiser needs one too; plus the objects and scope lists the tests make of them.
class TraitsActivationTest : public ScriptObjectTest {
protected:
    // The root needs the collector, so the base fixture has to be set up first. It covers the
    // whole array from the start, which lets keep() simply store a pointer later.
    void SetUp() override {
        ScriptObjectTest::SetUp();
        keptRoot_ = std::make_unique<pelgc::GCRoot>(&gc(), kept_, sizeof(kept_));
    }
    // The root goes before the base fixture takes down the collector it is registered with.
    void TearDown() override {
        keptRoot_.reset();
        ScriptObjectTest::TearDown();
    }

    // Besides answering the bytes, this sets workMethod_, so a test must call it before looking up
    // the method by that index.
    [[nodiscard]] std::vector<uint8_t> ownerBlock() {
        BlockModel m;
        workMethod_ = m.method({}, 0, "work", lb::method_flags::kNeedActivation);
        m.body(workMethod_, {lb::Trait::slot(m.name("local"), m.name("int"))});
        m.addClass("Owner", "Object", {lb::Trait::methodOf(lb::TraitKind::Method, m.name("work"), workMethod_)},
                   lb::instance_flags::kSealed);
        m.addScript();
        // addScript has already made the initialiser method, so the activation flag is added to
        // the existing entry instead of being passed to method().
        const uint32_t scriptInit = m.block.scripts.back().initializer;
        m.block.methods[scriptInit].flags |= lb::method_flags::kNeedActivation;
        // Type 0 leaves the slot untyped, unlike the int slot of work. The tests on initialisers
        // depend on this difference.
        m.body(scriptInit, {lb::Trait::slot(m.name("counter"), 0)});
        return m.bytes();
    }
    // Keeps a collector object alive until TearDown. There is no bounds check: a test may keep at
    // most eight pointers, the size of kept_.
    void keep(void* pointer) { kept_[keptCount_++] = pointer; }

    uint32_t workMethod_ = 0;
    // Starts as all nulls, since the root covers the entries that no test has filled yet.
    void* kept_[8] = {};
    int keptCount_ = 0;
    std::unique_ptr<pelgc::GCRoot> keptRoot_;
};

TEST_F(TraitsActivationTest, ActivationsTakeTheScopesOfTheirDeclaringType) {
    PoolObject* pool = load(ownerBlock());
    keep(pool);
    Traits* classTraits = pool->getClass(0);
    Traits* instance = classTraits->instanceTraits();
    MethodInfo* work = pool->getMethod(workMethod_);
    Traits* activation = work->activationTraits();
    ASSERT_NE(activation, nullptr);

    // Before the class is set up its scopes are unknown: nothing is recorded.
    instance->resolveActivations();
    EXPECT_EQ(activation->declaringScope(), nullptr);
    EXPECT_EQ(work->activationScope(), nullptr);

    // Instance code runs inside the script's global object, the class object and the instance.
    const ScopeTypeList::Entry outer[] = {{pool->getScript(0), false}};
    // The instance's scope list is made by hand here: one outer entry for the script, then the
    // class and the instance. The activation is later compared with this list entry by entry, so
    // the expected size is not written as a number.
    ScopeTypeList* instanceScope = ScopeTypeList::create(&gc(), instance, nullptr, outer, 1, classTraits, instance);
    instance->setDeclaringScope(instanceScope);
    instance->resolveActivations();

    auto* scope = static_cast<ScopeTypeList*>(activation->declaringScope());
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->owner(), activation);
    ASSERT_EQ(scope->size(), instanceScope->size());
    for (int32_t i = 0; i < scope->size(); ++i) EXPECT_EQ(scope->type(i), instanceScope->type(i)) << i;
    EXPECT_EQ(work->activationScope(), scope);
    EXPECT_EQ(work->activationTraits(), activation) << "the method still answers its activation traits";

    // Setting the class up again changes nothing.
    instance->resolveActivations();
    // These compare pointers, so a second call that built an equal but new list would fail.
    EXPECT_EQ(activation->declaringScope(), scope);
    EXPECT_EQ(work->activationScope(), scope);
}

TEST_F(TraitsActivationTest, AScriptInitialisersActivationHasNoOuterScopes) {
    PoolObject* pool = load(ownerBlock());
    keep(pool);
    Traits* script = pool->getScript(0);
    MethodInfo* init = script->init();
    ASSERT_TRUE(init->needsActivation());
    script->resolveActivations();
    auto* scope = static_cast<ScopeTypeList*>(init->activationTraits()->declaringScope());
    // An empty list is not the same as a null one: null is what an activation answers while its
    // scopes are unknown, size 0 says that they are known and there are none.
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->size(), 0);
    EXPECT_EQ(scope->owner(), init->activationTraits());
    EXPECT_EQ(init->activationScope(), scope);
}

// An activation whose slots need initial values (an untyped local starts undefined) gets the synthetic
// initialiser: no description and no body in the block, only the slot initialiser to run.
TEST_F(TraitsActivationTest, ActivationsWithInitialValuesGetTheSyntheticInitialiser) {
    PoolObject* pool = load(ownerBlock());
    keep(pool);
    Traits* withUntyped = pool->getScript(0)->init()->activationTraits();
    Traits* withIntOnly = pool->getMethod(workMethod_)->activationTraits();
    // Signatures are resolved before init() is asked, because the slot types decide whether an
    // initialiser is needed.
    withUntyped->resolveSignatures(reporter_.get());
    withIntOnly->resolveSignatures(reporter_.get());

    MethodInfo* synthetic = withUntyped->init();
    ASSERT_NE(synthetic, nullptr);
    // No method of the block has index -1, so this initialiser cannot be mistaken for one that was
    // declared there.
    EXPECT_EQ(synthetic->methodId(), -1);
    EXPECT_FALSE(synthetic->hasBody()) << "nothing of the block to verify or interpret";
    EXPECT_EQ(synthetic->declaringTraits(), withUntyped);
    EXPECT_TRUE(synthetic->isInitMethodOf());
    EXPECT_EQ(withIntOnly->init(), nullptr) << "an int local starts at 0 in a zero-filled activation";
}

// Its address serves as a unique, nonzero code address. The test compares that address and never
// calls it.
uintptr_t compiledInitializerCode = 0;

// A compiled block may carry ready initialisers of activation slots, one per method index.
TEST_F(TraitsActivationTest, ACompiledBlockGivesActivationsTheirReadyInitialiser) {
    const std::vector<uint8_t> bytes = ownerBlock();
    const uintptr_t code = reinterpret_cast<uintptr_t>(&compiledInitializerCode);
    // The record receives these entries as a bare pointer, so the order and sizes of the fields
    // matter. The two 32-bit fields put function at byte 8.
    struct Extra {
        int32_t methodIndex;
        int32_t padding;
        uintptr_t function;
    };
    // The table is indexed by method index. An entry with index -1 and function 0 names no
    // initialiser, which is what the script's method keeps.
    std::vector<Extra> extras(8, Extra{-1, 0, 0});
    // 41 lies outside the eight method indexes, so finding it in methodId() below shows that the
    // id came from this entry and not from work itself.
    extras[workMethod_] = Extra{41, 0, code};
    // The method table holds no code addresses, so the handler checked below can come only from
    // the extras.
    const std::vector<uintptr_t> noCode(8, 0);
    CompiledBlockRecord record{};
    // The record holds raw pointers into bytes, noCode and extras. These vectors must therefore
    // outlive the loading and the later resolution.
    record.blockBytes = bytes.data();
    record.blockLength = bytes.size();
    record.methodTable = noCode.data();
    record.methodCount = 8;
    record.methodExtras = extras.data();
    BlockBindings bindings(*loader_, nullptr, &record, 0, 0);
    PoolObject* pool = loader_->decode(bytes.data(), bytes.size(), reporter_.get(), domain_.get(), &bindings, 78);
    keep(pool);

    Traits* instance = pool->getClass(0)->instanceTraits();
    Traits* activation = pool->getMethod(workMethod_)->activationTraits();
    Traits* scriptActivation = pool->getScript(0)->init()->activationTraits();
    instance->resolveActivations();
    pool->getScript(0)->resolveActivations();

    MethodInfo* initializer = activation->init();
    ASSERT_NE(initializer, nullptr);
    EXPECT_EQ(initializer->methodId(), 41);
    EXPECT_TRUE(initializer->isCompiled());
    EXPECT_EQ(initializer->nativeEntry().handler, code);
    EXPECT_EQ(initializer->declaringTraits(), activation);
    EXPECT_EQ(scriptActivation->init(), nullptr) << "its extras entry names no initialiser";
}

// Declared initial values go into the receiver's slots; values a zero-filled object already holds
// are left alone.
TEST_F(TraitsActivationTest, TheSlotInitialiserStoresDeclaredInitialValues) {
    BlockModel m;
    auto& pools = m.pools;
    // The list mixes values that differ from zeroed memory (-3, -0.0, true, a string, undefined)
    // with one that does not, the int 0 of the last slot.
    const std::vector<lb::Trait> slots = {
        lb::Trait::slot(m.name("count"), m.name("int"), 0, {pools.intIndex(-3), lb::ConstantKind::Int}),
        lb::Trait::slot(m.name("ratio"), m.name("Number"), 0, {pools.doubleIndex(-0.0), lb::ConstantKind::Double}),
        lb::Trait::slot(m.name("flag"), m.name("Boolean"), 0, {1, lb::ConstantKind::True}),
        lb::Trait::constant(m.name("label"), m.name("String"), 0, {pools.stringIndex("start"), lb::ConstantKind::Utf8}),
        lb::Trait::slot(m.name("anything"), 0),
        lb::Trait::slot(m.name("zero"), m.name("int"), 0, {pools.intIndex(0), lb::ConstantKind::Int}),
    };
    m.addClass("Defaults", "Object", slots, lb::instance_flags::kSealed);
    m.addScript();
    PoolObject* pool = load(m.bytes());
    keep(pool);
    Traits* traits = pool->getClass(0)->instanceTraits();
    traits->resolveSignatures(reporter_.get());
    DispatchTable* vtable = DispatchTable::create(&gc(), toplevel_, traits, nullptr, nullptr);
    keep(vtable);
    ScriptObject* object = new (&gc(), traits) ScriptObject(vtable, nullptr);
    keep(object);

    // A zero-filled object, as allocation leaves it.
    const auto slotOf = [&](const char* name) {
        return bindingIndex(traits->getTraitsBindings()->find(interned(name), publicNs()));
    };
    // A marker for the zero default: if the initialiser stored the declared 0, this 9 would be
    // lost.
    object->setSlotAtom(slotOf("zero"), integerAtom(9));
    // Still 0 and not -3, so constructing the object does not apply the declared values;
    // initializeSlots does.
    EXPECT_EQ(object->getSlotAtom(slotOf("count")), integerAtom(0));

    traits->initializeSlots(object, reporter_.get());
    EXPECT_EQ(object->getSlotAtom(slotOf("count")), integerAtom(-3));
    const double ratio = numericAtomValue(object->getSlotAtom(slotOf("ratio")));
    // -0.0 == 0.0 is true in floating point, so the sign bit has to be tested as well.
    EXPECT_TRUE(ratio == 0.0 && std::signbit(ratio)) << "-0 differs from a zero-filled Number";
    EXPECT_EQ(object->getSlotAtom(slotOf("flag")), kTrueAtom);
    EXPECT_TRUE(atomString(object->getSlotAtom(slotOf("label")))->equals(interned("start")));
    EXPECT_EQ(object->getSlotAtom(slotOf("anything")), kUndefinedAtom) << "an untyped slot starts undefined";
    EXPECT_EQ(object->getSlotAtom(slotOf("zero")), integerAtom(9)) << "a zero default is not stored";
    // Every construction stores them again.
    ScriptObject* second = new (&gc(), traits) ScriptObject(vtable, nullptr);
    keep(second);
    traits->initializeSlots(second, reporter_.get());
    EXPECT_EQ(second->getSlotAtom(slotOf("count")), integerAtom(-3));
    // The flag must stay clear for a type with real initial values, or later objects would miss
    // them.
    EXPECT_EQ(traits->flags() & Traits::kNoSlotDefaults, 0);
}

// A type whose initial values are all zero learns it on the first construction and skips the walk
// over its traits afterwards; the objects are the same either way.
TEST_F(TraitsActivationTest, TheSlotInitialiserRemembersATypeWithoutInitialValues) {
    BlockModel m;
    auto& pools = m.pools;
    // A String slot without a declared value counts as zero too, unlike an untyped slot, which
    // would need undefined stored.
    m.addClass("Zeros", "Object",
               {lb::Trait::slot(m.name("count"), m.name("int"), 0, {pools.intIndex(0), lb::ConstantKind::Int}),
                lb::Trait::slot(m.name("label"), m.name("String"), 0)},
               lb::instance_flags::kSealed);
    m.addScript();
    PoolObject* pool = load(m.bytes());
    keep(pool);
    Traits* traits = pool->getClass(0)->instanceTraits();
    traits->resolveSignatures(reporter_.get());
    DispatchTable* vtable = DispatchTable::create(&gc(), toplevel_, traits, nullptr, nullptr);
    keep(vtable);
    const uint32_t count = bindingIndex(traits->getTraitsBindings()->find(interned("count"), publicNs()));
    // The first pass walks the traits and sets the flag; the second starts with the flag set and
    // must leave the same object contents.
    for (int i = 0; i < 2; ++i) {
        ScriptObject* object = new (&gc(), traits) ScriptObject(vtable, nullptr);
        keep(object);
        traits->initializeSlots(object, reporter_.get());
        EXPECT_EQ(object->getSlotAtom(count), integerAtom(0));
        EXPECT_NE(traits->flags() & Traits::kNoSlotDefaults, 0);
    }
}

}  // namespace
}  // namespace vexcore::testing
