#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/String.h"
#include "vm/core/TraitsBindings.h"

namespace vexcore::testing {
namespace {

class MethodInfoTest : public BlockTest {
protected:
    std::string nameOf(MethodInfo* method) { return utf8(method->getMethodName()); }
};

TEST_F(MethodInfoTest, TraitsGiveFlagsAndDisplayNames) {
    BlockModel model;
    const uint32_t getter = model.method({}, 0, "x");
    const uint32_t setter = model.method({model.name("int")}, model.name("void"), "x");
    const uint32_t plain = model.method({}, 0, "move");
    const uint32_t loose = model.method();
    lb::Trait get = lb::Trait::methodOf(lb::TraitKind::Getter, model.name("x"), getter);
    lb::Trait set = lb::Trait::methodOf(lb::TraitKind::Setter, model.name("x"), setter);
    lb::Trait move = lb::Trait::methodOf(lb::TraitKind::Method, model.name("move"), plain);
    move.isFinal = true;
    model.addClass("Foo", "Object", {get, set, move});
    model.addScript();
    PoolObject* pool = load(model.bytes());
    Traits* classTraits = pool->getClass(0);

    EXPECT_TRUE(pool->getMethod(getter)->isGetter());
    EXPECT_TRUE(pool->getMethod(setter)->isSetter());
    EXPECT_TRUE(pool->getMethod(plain)->isFinal());
    EXPECT_TRUE(pool->getMethod(plain)->hasFlag(MethodInfo::kHasDeclarer));
    EXPECT_EQ(nameOf(pool->getMethod(setter)), "Foo/set x");
    EXPECT_EQ(nameOf(pool->getMethod(getter)), "Foo/get x");
    EXPECT_EQ(nameOf(pool->getMethod(plain)), "Foo/move");
    EXPECT_EQ(nameOf(classTraits->init()), "Foo$cinit");
    EXPECT_EQ(nameOf(classTraits->instanceTraits()->init()), "Foo");
    EXPECT_EQ(nameOf(pool->getScript(0)->init()), "global$init");
    EXPECT_EQ(nameOf(pool->getMethod(loose)), "MethodInfo-" + std::to_string(loose));
}

TEST_F(MethodInfoTest, SignatureHoldsTypesDefaultsAndFrame) {
    BlockModel model;
    const uint32_t intName = model.name("int");
    const uint32_t f = model.method({intName, intName}, model.name("Number"), "f", 0,
                                    {lb::ConstantValue{model.pools.intIndex(42), lb::ConstantKind::Int}});
    model.body(f);
    model.addScript();
    PoolObject* pool = load(model.bytes());
    MethodInfo* method = pool->getMethod(f);
    (void)method->resolveSignature(reporter_.get());
    ResolvedSignature* signature = method->getSignature();
    EXPECT_EQ(signature->paramCount(), 2);
    EXPECT_EQ(signature->optionalCount(), 1);
    EXPECT_EQ(signature->defaultValue(2), VmCore::intToAtom(42));
    EXPECT_EQ(signature->paramType(1), domain_->findClass(interned("int"), publicNs()));
    EXPECT_EQ(signature->returnType(), loader_->numberTraits());
    EXPECT_EQ(signature->argumentAreaSize(), 24);
    EXPECT_EQ(signature->frameSize(), 1 + 1 + 1);
    EXPECT_NE(signature->codePos(), 0u);
    EXPECT_TRUE(method->hasFlag(MethodInfo::kSignatureResolved));
}

TEST_F(MethodInfoTest, MostArgumentsPassingUnchangedAreTheDeclaredOnesUnlessExtraOnesAreTaken) {
    BlockModel model;
    const uint32_t intName = model.name("int");
    const uint32_t numberName = model.name("Number");
    const uint32_t stringName = model.name("String");
    const uint32_t booleanName = model.name("Boolean");
    const uint32_t objectName = model.name("Object");
    const std::vector<lb::ConstantValue> oneOptional = {{model.pools.stringIndex("s"), lb::ConstantKind::Utf8}};
    const std::vector<lb::ConstantValue> oneIntOptional = {{model.pools.intIndex(4), lb::ConstantKind::Int}};
    std::vector<uint32_t> nineIntsThenAClass(9, intName);
    nineIntsThenAClass.push_back(model.name("Foo"));
    nineIntsThenAClass.push_back(intName);
    // Each row also lists argument counts taken unchanged (from the required count to the most) and
    // counts refused (too few, or too many): every declared type has values that pass unchanged (an
    // Object or class parameter takes null and objects of exactly its class so).
    const struct {
        const char* name;
        uint32_t method;
        int32_t most;
        std::vector<int32_t> taken, refused;
    } cases[] = {
        {"untyped", model.method({0, 0, 0}), 3, {3}, {0, 2, 4}},
        {"int and Number only", model.method({intName, numberName, intName}), 3, {3}, {2, 4}},
        {"Boolean and String with numbers", model.method({booleanName, stringName, intName}), 3, {3}, {2, 4}},
        {"an optional int", model.method({intName, numberName}, 0, "", 0, oneIntOptional), 2, {1, 2}, {0, 3}},
        {"an Object first", model.method({objectName, intName}), 2, {2}, {0, 1, 3}},
        {"an optional Object after an int",
         model.method({intName, objectName}, 0, "", 0, oneOptional),
         2,
         {1, 2},
         {0, 3}},
        {"rest after numbers",
         model.method({intName, numberName}, 0, "", lb::method_flags::kNeedRest),
         INT32_MAX,
         {2, 3, 1000, INT32_MAX},
         {0, 1}},
        {"rest after an Object",
         model.method({intName, objectName}, 0, "", lb::method_flags::kNeedRest),
         INT32_MAX,
         {2, 3, 1000},
         {0, 1}},
        {"a class type at parameter 10", model.method(nineIntsThenAClass), 11, {11}, {9, 10, 12}},
    };
    model.addClass("Foo", "Object");
    const uint32_t loose = model.method({0, 0});
    model.body(loose);
    model.addScript();
    PoolObject* pool = load(model.bytes());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MethodInfo* method = pool->getMethod(c.method);
        ASSERT_EQ(errorOf([&] { (void)method->resolveSignature(reporter_.get()); }), 0) << lastMessage();
        const ResolvedSignature* signature = method->getSignature();
        EXPECT_EQ(signature->mostArgumentsPassingUnchanged(), c.most);
        for (const int32_t argc : c.taken) EXPECT_TRUE(signature->takesArgumentCountUnchanged(argc)) << argc;
        for (const int32_t argc : c.refused) EXPECT_FALSE(signature->takesArgumentCountUnchanged(argc)) << argc;
    }
    // A closure of loose arity takes any number of arguments; a synthetic initialiser takes none.
    Traits* const scopeTypes[] = {loader_->objectTraits(), nullptr};
    MethodInfo* closure = pool->getMethod(loose);
    closure->makeFunction(reporter_.get(), ScopeTypeList::fromList(&gc(), nullptr, scopeTypes),
                          loader_->objectTraits());
    ASSERT_TRUE(closure->hasExtraFlag(MethodInfo::kLooseArity));
    const ResolvedSignature* looseSignature = closure->getSignature();
    EXPECT_EQ(looseSignature->mostArgumentsPassingUnchanged(), INT32_MAX);
    EXPECT_TRUE(looseSignature->takesArgumentCountUnchanged(0));
    EXPECT_TRUE(looseSignature->takesArgumentCountUnchanged(INT32_MAX));
    const ResolvedSignature* synthetic = MethodInfo::createSynthetic(pool->getScript(0))->getSignature();
    EXPECT_EQ(synthetic->mostArgumentsPassingUnchanged(), 0);
    EXPECT_TRUE(synthetic->takesArgumentCountUnchanged(0));
    EXPECT_FALSE(synthetic->takesArgumentCountUnchanged(1));
}

TEST_F(MethodInfoTest, FramesWhoseSizesDoNotFitAnIntAreRefused) {
    // Each row: max stack, local count and max scope depth (the initial depth is 0), and whether the
    // signature resolves.
    constexpr uint32_t kLargest = (uint32_t{1} << 30) - 1;
    const struct {
        uint32_t maxStack, localCount, maxScopeDepth;
        bool resolves;
    } cases[] = {
        {kLargest, kLargest, 1, true},
        {kLargest, kLargest, 2, false},
        {kLargest, kLargest, kLargest, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxScopeDepth);
        BlockModel model;
        const uint32_t f = model.method();
        model.body(f);
        model.block.bodies.back().maxStack = c.maxStack;
        model.block.bodies.back().localCount = c.localCount;
        model.block.bodies.back().maxScopeDepth = c.maxScopeDepth;
        model.addScript();
        PoolObject* pool = load(model.bytes());
        MethodInfo* method = pool->getMethod(f);
        const int error = errorOf([&] { (void)method->resolveSignature(reporter_.get()); });
        EXPECT_EQ(error, c.resolves ? 0 : static_cast<int>(ErrorId::CorruptBlock)) << lastMessage();
        if (c.resolves) {
            EXPECT_EQ(method->getSignature()->frameSize(), INT32_MAX);
        }
    }
}

TEST(TypeCheckTest, ValuesPassUnchangedExactlyWhenTheirCoercionKeepsThem) {
    // Each row: a value and whether it passes unchanged as Number, int, uint, Boolean, String. Any
    // other type never passes, even where its coercion would keep the value: conservatively, the
    // general coercion decides.
    const int64_t int32Min = INT32_MIN;
    const int64_t int32Max = INT32_MAX;
    const int64_t uint32Max = UINT32_MAX;
    const Atom aDouble = kDoubleTag | 0x1000;
    const Atom aString = kStringTag | 0x1000;
    const struct {
        const char* name;
        Atom value;
        bool number, asInt, asUint, boolean, string;
    } cases[] = {
        {"zero", integerAtom(0), true, true, true, false, false},
        {"-1", integerAtom(-1), true, true, false, false, false},
        {"int minimum", integerAtom(int32Min), true, true, false, false, false},
        {"below the int minimum", integerAtom(int32Min - 1), true, false, false, false, false},
        {"int maximum", integerAtom(int32Max), true, true, true, false, false},
        {"above the int maximum", integerAtom(int32Max + 1), true, false, true, false, false},
        {"uint maximum", integerAtom(uint32Max), true, false, true, false, false},
        {"above the uint maximum", integerAtom(uint32Max + 1), true, false, false, false, false},
        {"largest integer atom", integerAtom(kAtomIntegerMax), true, false, false, false, false},
        {"smallest integer atom", integerAtom(kAtomIntegerMin), true, false, false, false, false},
        {"a double, whole or not", aDouble, true, false, false, false, false},
        {"true", kTrueAtom, false, false, false, true, false},
        {"false", kFalseAtom, false, false, false, true, false},
        {"a string", aString, false, false, false, false, true},
        {"the null string", kNullStringAtom, false, false, false, false, true},
        {"the null object", kNullObjectAtom, false, false, false, false, false},
        {"undefined", kUndefinedAtom, false, false, false, false, false},
        {"an object", kObjectTag | 0x1000, false, false, false, false, false},
        {"no atom (word 0)", kNoAtom, false, false, false, false, false},
        {"the null namespace", kNullNamespaceAtom, false, false, false, false, false},
        {"a namespace", kNamespaceTag | 0x1000, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(passesTypeCheck(c.value, TypeCheck::kNumber), c.number);
        EXPECT_EQ(passesTypeCheck(c.value, TypeCheck::kInt), c.asInt);
        EXPECT_EQ(passesTypeCheck(c.value, TypeCheck::kUint), c.asUint);
        EXPECT_EQ(passesTypeCheck(c.value, TypeCheck::kBoolean), c.boolean);
        EXPECT_EQ(passesTypeCheck(c.value, TypeCheck::kString), c.string);
        EXPECT_TRUE(passesTypeCheck(c.value, TypeCheck::kNone));
        EXPECT_FALSE(passesTypeCheck(c.value, TypeCheck::kCoerce));
    }
}

TEST_F(MethodInfoTest, FunctionClosuresWithUntypedParametersTakeAnyArguments) {
    BlockModel model;
    const uint32_t f = model.method({0, 0});
    model.body(f);
    model.addScript();
    PoolObject* pool = load(model.bytes());
    MethodInfo* method = pool->getMethod(f);
    // The closure's declared scope: the object type alone.
    Traits* const scopeTypes[] = {loader_->objectTraits(), nullptr};
    method->makeFunction(reporter_.get(), ScopeTypeList::fromList(&gc(), nullptr, scopeTypes), loader_->objectTraits());
    ResolvedSignature* signature = method->getSignature();
    EXPECT_TRUE(method->hasExtraFlag(MethodInfo::kLooseArity));
    EXPECT_TRUE(signature->acceptsExtraArguments());
    EXPECT_EQ(signature->optionalCount(), 2);
    EXPECT_EQ(signature->defaultValue(1), kUndefinedAtom);
    // A traits-bound method cannot become a closure.
    EXPECT_EQ(errorOf([&] { pool->getScript(0)->init()->makeFunction(reporter_.get(), nullptr, nullptr); }), 1107);
}

TEST_F(MethodInfoTest, SyntheticAndReadyEntryMethods) {
    BlockModel model;
    model.addScript();
    PoolObject* pool = load(model.bytes());
    Traits* script = pool->getScript(0);
    MethodInfo* synthetic = MethodInfo::createSynthetic(script);
    EXPECT_EQ(synthetic->methodId(), -1);
    EXPECT_TRUE(synthetic->hasFlag(MethodInfo::kExpectsBody));
    EXPECT_TRUE(synthetic->hasFlag(MethodInfo::kSignatureResolved));
    ResolvedSignature* signature = synthetic->getSignature();
    EXPECT_EQ(signature->returnType(), loader_->voidTraits());
    EXPECT_EQ(signature->maxStack(), 2);
    EXPECT_EQ(signature->localCount(), 1);
    EXPECT_EQ(signature->scopeRange(), 0);
    EXPECT_EQ(signature->argumentAreaSize(), 8);

    MethodInfo* ready = MethodInfo::createWithEntry(script, 0x4000, 0x5000, 7);
    EXPECT_TRUE(ready->isNative());
    EXPECT_TRUE(ready->hasExtraFlag(MethodInfo::kCompiledEntry));
    EXPECT_FALSE(ready->expectsBody());
    EXPECT_EQ(ready->methodId(), 7);
}

TEST_F(MethodInfoTest, EvictedSignaturesAreRebuiltEqual) {
    BlockModel model;
    const uint32_t a = model.method({model.name("int")}, model.name("String"));
    const uint32_t b = model.method();
    model.addScript();
    PoolObject* pool = load(model.bytes());
    loader_->signatureCache().setCapacity(1);
    ResolvedSignature* first = pool->getMethod(a)->resolveSignature(reporter_.get())->getSignature();
    Traits* returnType = first->returnType();
    (void)pool->getMethod(b)->resolveSignature(reporter_.get());
    EXPECT_FALSE(loader_->signatureCache().contains(first));
    // What the collector does when it frees the evicted signature.
    gc().clearWeakRef(first);
    ResolvedSignature* again = pool->getMethod(a)->getSignature();
    EXPECT_EQ(again->returnType(), returnType);
    EXPECT_EQ(again->paramCount(), 1);
}

TEST_F(MethodInfoTest, TypedArgumentsRoundTrip) {
    BlockModel model;
    const uint32_t f = model.method();
    model.addScript();
    PoolObject* pool = load(model.bytes());
    MethodInfo* method = pool->getMethod(f);
    method->setFlag(MethodInfo::kTypedArguments);
    const uint8_t types[] = {4, 5, 6, 7};
    uint64_t storage[4] = {};
    method->unboxArgument(VmCore::intToAtom(-3), storage, 0, types);
    method->unboxArgument(VmCore::intToAtom(9), storage, 1, types);
    method->unboxArgument(kTrueAtom, storage, 2, types);
    method->unboxArgument(core().allocDouble(2.5), storage, 3, types);
    EXPECT_EQ(method->boxArgument(storage, 0, types), VmCore::intToAtom(-3));
    EXPECT_EQ(method->boxArgument(storage, 1, types), VmCore::intToAtom(9));
    EXPECT_EQ(method->boxArgument(storage, 2, types), kTrueAtom);
    EXPECT_EQ(atomDouble(method->boxArgument(storage, 3, types)), 2.5);
}

}  // namespace
}  // namespace vexcore::testing
