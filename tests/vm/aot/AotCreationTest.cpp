#include <cstdint>
#include <vector>

#include "tests/vm/aot/AotTestSupport.h"
#include "vm/aot/AotCreation.h"
#include "vm/aot/AotProperties.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"

namespace vexcore::testing {
namespace {

class AotCreationTest : public AotTest {
protected:
    void SetUp() override {
        AotTest::SetUp();
        loadScript(
            "package { public class Point { public var x:int = 3; public function sum(y:int):int { return x + y; } } }\n"
            "package { public var made:* = function():int { return 9; }; }\n"
            "package { public var points:* = new Vector.<Point>(); }\n"
            "package { public function maker():Function { return function():int { return 4; }; } }\n");
    }

    [[nodiscard]] Atom property(Atom object, const char* name) { return toplevel().getPublicProperty(object, text(name)); }
    [[nodiscard]] uint32_t lengthOf(Atom array) { return core().toUInt32(property(array, "length")); }
};

TEST_F(AotCreationTest, ObjectLiteralKeepsTheFirstValueOfARepeatedName) {
    ScriptObject* object = nullptr;
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  Atom values[4] = {string("a"), integerAtom(1), string("a"), integerAtom(2)};
                  object = aotNewObject(frame, 4, values);
              }),
              0);
    EXPECT_EQ(property(object->toAtom(), "a"), integerAtom(1));
    EXPECT_EQ(inFrame([&](CallFrame* frame) {
                  Atom values[2] = {integerAtom(1), integerAtom(2)};
                  (void)aotNewObject(frame, 2, values);
              }),
              1009);
}

TEST_F(AotCreationTest, ArrayLiteralsAndRestArrays) {
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_EQ(lengthOf(aotNewArray(frame, 0, nullptr)->toAtom()), 0u);
                  Atom values[3] = {integerAtom(1), string("b"), kNullObjectAtom};
                  const Atom array = aotNewArray(frame, 3, values)->toAtom();
                  EXPECT_EQ(lengthOf(array), 3u);
                  EXPECT_EQ(textOf(aotGetPropertyUint(frame, 1, array)), "b");
                  EXPECT_EQ(lengthOf(aotNewRestArray(env(), nullptr, 0)->toAtom()), 0u);
                  EXPECT_EQ(lengthOf(aotNewRestArray(env(), values + 1, 2)->toAtom()), 2u);
              }),
              0);
}

TEST_F(AotCreationTest, ArgumentsObjectHasAHiddenCallee) {
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  Atom argv[1] = {global()};
                  const Atom arguments = aotCreateArguments(env(), argv, 0)->toAtom();
                  EXPECT_EQ(lengthOf(arguments), 0u);
                  EXPECT_TRUE(isObjectAtom(property(arguments, "callee")));
                  // Not enumerable: a for-in finds nothing.
                  EXPECT_EQ(aotHasNext(frame, arguments, 0), 0);
                  Atom two[3] = {global(), integerAtom(1), integerAtom(2)};
                  const Atom withTwo = aotCreateArguments(env(), two, 2)->toAtom();
                  EXPECT_EQ(lengthOf(withTwo), 2u);
                  EXPECT_EQ(aotGetPropertyUint(frame, 1, withTwo), integerAtom(2));
              }),
              0);
}

TEST_F(AotCreationTest, FunctionClosuresOfOneMethodShareTheirScopeTypes) {
    FunctionObject* first = nullptr;
    FunctionObject* second = nullptr;
    const Atom existing = property(global(), "made");
    MethodInfo* method = atomObject(existing)->functionCallEnv()->method();
    PoolObject* pool = env()->method()->pool();
    uint32_t index = 0;
    while (index < pool->methodCount() && pool->getMethod(index) != method) ++index;
    ASSERT_LT(index, pool->methodCount());
    const void* scopeTypes = method->declaringScope();
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  Atom scopes[1] = {global()};
                  first = aotNewFunction(env(), index, 1, 0, scopes);
                  second = aotNewFunction(env(), index, 1, 0, scopes);
                  Atom args[1] = {kNullObjectAtom};
                  EXPECT_EQ(aotCallValue(frame, first->toAtom(), 1, args), integerAtom(9));
              }),
              0);
    EXPECT_NE(first, second);
    EXPECT_EQ(method->declaringScope(), scopeTypes);
}

TEST_F(AotCreationTest, LongScopeStacksGoThroughTheScratchStack) {
    // The function expression inside maker(): maker never ran, so no scope type is recorded yet.
    PoolObject* pool = env()->method()->pool();
    uint32_t index = pool->methodCount();
    for (uint32_t i = 0; i < pool->methodCount(); ++i) {
        MethodInfo* method = pool->getMethod(i);
        if (method->declaringScope() == nullptr && method->declaringTraits() == nullptr) index = i;
    }
    ASSERT_LT(index, pool->methodCount());
    pelgc::ScratchStack& scratch = core().gc()->scratchStack();
    char* const top = scratch.top();
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  std::vector<Atom> scopes(501, global());
                  // The vector's buffer is no root, but every scope is the global object.
                  FunctionObject* function = aotNewFunction(env(), index, 501, 0, scopes.data());
                  EXPECT_EQ(scratch.top(), top);
                  Atom args[1] = {kNullObjectAtom};
                  EXPECT_EQ(aotCallValue(frame, function->toAtom(), 1, args), integerAtom(4));
              }),
              0)
        << textOf(thrown_);
    EXPECT_NE(pool->getMethod(index)->declaringScope(), nullptr);
}

TEST_F(AotCreationTest, ClassesAreMadeOverTheirBase) {
    PoolObject* pool = env()->method()->pool();
    ASSERT_GE(pool->classCount(), 1u);
    ClassClosure* made = nullptr;
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  // As a script initialiser runs it: the global object, then the base class, open.
                  Atom scopes[2] = {global(), toplevel().objectClass()->toAtom()};
                  made = aotNewClass(env(), 0, toplevel().objectClass(), 2, 0, scopes);
                  Atom ctorArgs[1] = {made->toAtom()};
                  const Atom point = aotConstruct(frame, made->toAtom(), 1, ctorArgs);
                  EXPECT_EQ(property(point, "x"), integerAtom(3));
                  const Multiname sum = publicName("sum");
                  Atom args[2] = {point, integerAtom(4)};
                  EXPECT_EQ(aotCallProperty(frame, &sum, 2, args), integerAtom(7));
              }),
              0);
    EXPECT_EQ(made->instanceTraits(), pool->getClass(0)->instanceTraits());
    EXPECT_EQ(inFrame([&](CallFrame*) {
                  Atom scopes[2] = {global(), toplevel().stringClass()->toAtom()};
                  (void)aotNewClass(env(), 0, toplevel().stringClass(), 2, 0, scopes);
              }),
              1108);
    EXPECT_EQ(inFrame([&](CallFrame*) { (void)aotNewClass(env(), 999, nullptr, 0, 0, nullptr); }), 1107);
}

TEST_F(AotCreationTest, CatchScopesAndTypeApplication) {
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  const Atom scope = aotNewCatchScope(frame, toplevel().builtinTraits(BuiltinType::kObject));
                  EXPECT_TRUE(isObjectAtom(scope));
              }),
              0);
    EXPECT_EQ(inFrame([&](CallFrame* frame) {
                  Atom args[2] = {kNullObjectAtom, integerAtom(1)};
                  (void)aotApplyType(frame, 2, args);
              }),
              1127);
}

TEST_F(AotCreationTest, VectorTypesAreTheOnesScriptsMake) {
    const struct {
        BuiltinType element;
        BuiltinType vector;
    } builtin[] = {{BuiltinType::kInt, BuiltinType::kVectorInt},
                   {BuiltinType::kUint, BuiltinType::kVectorUint},
                   {BuiltinType::kNumber, BuiltinType::kVectorDouble}};
    for (const auto& c : builtin) {
        Traits* made = nullptr;
        ASSERT_EQ(inFrame([&](CallFrame*) { made = aotVectorTypeFor(env(), toplevel().builtinTraits(c.element)); }), 0);
        EXPECT_EQ(made, toplevel().builtinTraits(c.vector)) << static_cast<int>(c.element);
    }
    // Vector.<Point>: the traits of the script's own vector, the same on every call.
    Traits* point = atomObject(property(global(), "Point"))->traits()->instanceTraits();
    ASSERT_NE(point, nullptr);
    Traits* scripts = atomObject(property(global(), "points"))->traits();
    ASSERT_EQ(inFrame([&](CallFrame*) {
                  EXPECT_EQ(aotVectorTypeFor(env(), point), scripts);
                  EXPECT_EQ(aotVectorTypeFor(env(), point), scripts);
                  EXPECT_EQ(aotVectorTypeFor(env(), nullptr), toplevel().builtinTraits(BuiltinType::kVectorObject));
              }),
              0);
}

}  // namespace
}  // namespace vexcore::testing
