// Method environment operations called directly on the environments of a loaded script, for the
// paths that compiled code takes or that the compiler never emits: the declaring-traits check,
// base-class checks of newclass, object literals with bad names, indexed access by double keys,
// strict and loose name lookup, activation and catch scopes, and weak method closures.

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/core/MethodEnvTestSupport.h"
#include "vm/builtins/MethodClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/PoolObject.h"

namespace vexcore::testing {
namespace {

class MethodEnvOperationsTest : public ScriptFixture {
protected:
    // Runs the classes and functions every test here uses.
    void SetUp() override {
        ScriptFixture::SetUp();
        ASSERT_EQ(run({"class A { public function self():* { return this; } }\n"
                       "class B extends A {}\n"
                       "function withActivation(x:int):Function { return function():int { return x; }; }\n"
                       "var a:A = new A();\n"
                       "var bound:Function = a.self;\n"}),
                  "");
        env_ = lastScript_;
    }

    [[nodiscard]] PoolObject* pool() const { return env_->method()->pool(); }
    // The class traits of the block's class index.
    [[nodiscard]] Traits* classTraits(uint32_t index) const { return pool()->getClass(index); }
    // A public name as compiled code names it: in every API version's public namespace.
    [[nodiscard]] Multiname publicName(const char* name) {
        return Multiname(core_->publicNamespaceSet(), core_->internStringLatin1(name));
    }

    // The environment of the script's function that needs an activation.
    [[nodiscard]] MethodEnv* activationMethod() const {
        DispatchTable* table = env_->vtable();
        for (uint32_t i = 0; i < table->methodCount(); ++i) {
            MethodEnv* candidate = table->methodEnv(i);
            if (candidate != nullptr && candidate->method()->needsActivation()) return candidate;
        }
        return nullptr;
    }

    ScriptEnv* env_ = nullptr;
};

TEST_F(MethodEnvOperationsTest, MethodOfAnotherTraitsIsRefusedWithAConsoleLine) {
    CapturingStream console;
    core_->setConsoleStream(&console);
    MethodInfo* constructor = classTraits(0)->instanceTraits()->init();
    EXPECT_EQ(thrown([&] { (void)MethodEnv::create(constructor, env_->scope()); }),
              "VerifyError: Error #1107: The ABC data is corrupt, attempt to read out of bounds.");
    EXPECT_EQ(console.captured.rfind("ERROR ", 0), 0u) << console.captured;
    EXPECT_NE(console.captured.find('\n'), std::string::npos);
    core_->setConsoleStream(nullptr);
}

TEST_F(MethodEnvOperationsTest, NewclassChecksTheBaseClass) {
    Atom scopes[2] = {env_->global()->toAtom(), kNullObjectAtom};
    // B's declared base is A: Object is refused, and so is no base at all.
    EXPECT_EQ(thrown([&] { (void)env_->newclass(classTraits(1), toplevel_->objectClass(), env_->scope(), scopes); }),
              "VerifyError: Error #1108: The OP_newclass opcode was used with the incorrect base class.");
    EXPECT_EQ(thrown([&] { (void)env_->newclass(classTraits(1), nullptr, env_->scope(), scopes); }),
              "TypeError: Error #1009: Cannot access a property or method of a null object reference.");
}

TEST_F(MethodEnvOperationsTest, ObjectLiteralNamesMustBeStrings) {
    Atom stack[4] = {stringAtom(latin1("good")), VmCore::intToAtom(1), VmCore::intToAtom(7), VmCore::intToAtom(2)};
    EXPECT_EQ(thrown([&] { (void)env_->newobject(&stack[3], 2); }),
              "TypeError: Error #1009: Cannot access a property or method of a null object reference.");
    ScriptObject* made = nullptr;
    EXPECT_EQ(thrown([&] { made = env_->newobject(&stack[1], 1); }), "");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getAtomProperty(stringAtom(core_->internStringLatin1("good"))), VmCore::intToAtom(1));
}

// A key of 2^31 or more is written through the integer path and read back by its decimal name.
TEST_F(MethodEnvOperationsTest, DoubleKeysAboveTheIntRangeMeetTheirDecimalNames) {
    ScriptObject* object = toplevel_->newObject();
    const Atom target = object->toAtom();
    const Atom value = stringAtom(latin1("far"));
    EXPECT_EQ(thrown([&] { env_->setpropertyDouble(target, 3000000000.0, value); }), "");
    EXPECT_EQ(env_->getpropertyDouble(target, 3000000000.0), value);
    EXPECT_EQ(object->getAtomProperty(stringAtom(core_->internStringLatin1("3000000000"))), value);
    env_->setpropertyDouble(target, 1.5, value);
    EXPECT_EQ(object->getAtomProperty(stringAtom(core_->internStringLatin1("1.5"))), value);
    env_->setpropertyInt(target, -3, value);
    EXPECT_EQ(env_->getpropertyInt(target, -3), value);
    EXPECT_EQ(thrown([&] { env_->setpropertyUint(kNullObjectAtom, 1, value); }),
              "TypeError: Error #1009: Cannot access a property or method of a null object reference.");
    EXPECT_EQ(thrown([&] { (void)env_->getpropertyInt(kUndefinedAtom, 1); }),
              "TypeError: Error #1010: A term is undefined and has no properties.");
    EXPECT_EQ(thrown([&] { env_->setpropertyInt(value, 1, value); }),
              "ReferenceError: Error #1056: Cannot create property 1 on String.");
}

TEST_F(MethodEnvOperationsTest, UndeclaredNamesAreStrictErrorsOrTheGlobalObject) {
    Atom scopes[1] = {env_->global()->toAtom()};
    const Multiname missing = publicName("notDeclaredAnywhere");
    EXPECT_EQ(thrown([&] { (void)env_->findproperty(nullptr, scopes, 1, &missing, true, nullptr); }),
              "ReferenceError: Error #1065: Variable notDeclaredAnywhere is not defined.");
    Atom found = kNoAtom;
    EXPECT_EQ(thrown([&] { found = env_->findproperty(nullptr, scopes, 1, &missing, false, nullptr); }), "");
    EXPECT_EQ(found, scopes[0]);
    // A name another script defines answers that script's global object.
    const Multiname objectName = publicName("Object");
    EXPECT_EQ(thrown([&] { found = env_->findproperty(nullptr, scopes, 1, &objectName, true, nullptr); }), "");
    EXPECT_EQ(found, toplevel_->global()->toAtom());
    ScriptObject* defining = nullptr;
    EXPECT_EQ(thrown([&] { defining = env_->finddef(&objectName); }), "");
    EXPECT_EQ(defining, toplevel_->global());
}

TEST_F(MethodEnvOperationsTest, WithScopesAreSearchedDynamically) {
    ScriptObject* withObject = toplevel_->newObject();
    withObject->setAtomProperty(stringAtom(core_->internStringLatin1("dynamicName")), VmCore::intToAtom(1));
    Atom scopes[2] = {env_->global()->toAtom(), withObject->toAtom()};
    const Multiname name = publicName("dynamicName");
    EXPECT_EQ(env_->findproperty(nullptr, scopes, 2, &name, true, &scopes[1]), scopes[1]);
    // Without the with mark the object is searched by its traits only.
    EXPECT_EQ(env_->findproperty(nullptr, scopes, 2, &name, false, nullptr), scopes[0]);
}

// With a debugger attached the block counts the calls of each method.
TEST_F(MethodEnvOperationsTest, DebugEnterCountsCalls) {
    MethodEnv* method = activationMethod();
    ASSERT_NE(method, nullptr);
    const int64_t before = method->invocationCount();
    method->debugEnter();
    method->debugEnter();
    EXPECT_EQ(method->invocationCount(), before + 2);
    EXPECT_EQ(env_->invocationCount(), 0);
}

TEST_F(MethodEnvOperationsTest, NullReceiverErrorsTellNullFromUndefined) {
    EXPECT_EQ(thrown([&] { env_->throwNullReceiverError(kNullObjectAtom); }),
              "TypeError: Error #1009: Cannot access a property or method of a null object reference.");
    EXPECT_EQ(thrown([&] { env_->throwNullReceiverError(kUndefinedAtom); }),
              "TypeError: Error #1010: A term is undefined and has no properties.");
}

TEST_F(MethodEnvOperationsTest, RuntimeNamespacesAndFiltersCheckTheirValues) {
    EXPECT_EQ(thrown([&] { (void)env_->internRuntimeNamespace(stringAtom(latin1("uri"))); }),
              "TypeError: Error #1080: Illegal value for namespace.");
    EXPECT_EQ(env_->internRuntimeNamespace(core_->publicNamespace()->toAtom()), core_->publicNamespace());
    EXPECT_EQ(thrown([&] { env_->checkfilter(toplevel_->newObject()->toAtom()); }),
              "TypeError: Error #1123: Filter operator not supported on type Object.");
    const Multiname name = publicName("x");
    const Atom text = stringAtom(latin1("text"));
    EXPECT_EQ(thrown([&] { (void)env_->getdescendants(text, &name); }),
              "TypeError: Error #1016: Descendants operator (..) not supported on type String.");
    EXPECT_EQ(thrown([&] { (void)env_->deleteproperty(text, &name); }),
              "ReferenceError: Error #1120: Cannot delete property x on String.");
}

// hasnext2 moves on to the prototype when the object itself has nothing to enumerate.
TEST_F(MethodEnvOperationsTest, Hasnext2WalksTheDelegateChain) {
    ScriptObject* prototype = toplevel_->newObject();
    prototype->setAtomProperty(stringAtom(core_->internStringLatin1("inherited")), VmCore::intToAtom(1));
    ScriptObject* object = toplevel_->newObject();
    object->setDelegate(prototype);
    Atom cursor = object->toAtom();
    int32_t index = 0;
    ASSERT_TRUE(env_->hasnext2(&cursor, &index));
    EXPECT_EQ(cursor, prototype->toAtom());
    EXPECT_EQ(core_->atomToString(env_->nextname(cursor, index)), core_->internStringLatin1("inherited"));
    EXPECT_EQ(env_->nextvalue(cursor, index), VmCore::intToAtom(1));
    // Past the end of the chain, the cursor is the null object.
    while (env_->hasnext2(&cursor, &index)) {}
    EXPECT_EQ(cursor, kNullObjectAtom);
    EXPECT_EQ(index, 0);
    Atom nothing = kUndefinedAtom;
    EXPECT_FALSE(env_->hasnext2(&nothing, &index));
    EXPECT_EQ(nothing, kNullObjectAtom);
    EXPECT_EQ(env_->hasnext(kNullObjectAtom, 0), 0);
    EXPECT_EQ(env_->nextname(object->toAtom(), 0), kNullStringAtom);
}

// The extra word grows from the activation table to the pair of table and cache, keeping both.
TEST_F(MethodEnvOperationsTest, ActivationTableAndClosureCacheLiveSideBySide) {
    MethodEnv* method = activationMethod();
    ASSERT_NE(method, nullptr);
    DispatchTable* activation = method->activationVTable();
    ASSERT_NE(activation, nullptr);
    EXPECT_EQ(method->activationVTable(), activation);
    AtomTableHolder* cache = method->closureCache();
    EXPECT_EQ(method->closureCache(), cache);
    EXPECT_EQ(method->activationVTable(), activation);
    ScriptObject* first = method->newActivationInitialized();
    EXPECT_EQ(first->vtable(), activation);
    EXPECT_NE(method->newActivation(), first);
    // A method without an activation has no table.
    EXPECT_EQ(env_->activationVTable(), nullptr);
}

TEST_F(MethodEnvOperationsTest, CatchScopesAreObjectsOfTheirTraits) {
    const Atom plain = env_->newCatchScope(toplevel_->objectClass()->instanceTraits());
    ASSERT_TRUE(isObjectAtom(plain));
    EXPECT_EQ(atomObject(plain)->vtable(), toplevel_->objectClass()->instanceTable());
    // Other traits (slots only, like the activation's) get a linked table of their own under this
    // environment's scopes, and no delegate.
    ASSERT_NE(activationMethod(), nullptr);
    Traits* traits = activationMethod()->method()->activationTraits();
    ASSERT_NE(traits, nullptr);
    Atom scope = kNoAtom;
    EXPECT_EQ(thrown([&] { scope = env_->newCatchScope(traits); }), "");
    ASSERT_TRUE(isObjectAtom(scope));
    ScriptObject* object = atomObject(scope);
    EXPECT_EQ(object->traits(), traits);
    EXPECT_EQ(object->delegate(), nullptr);
    EXPECT_TRUE(object->vtable()->isLinked());
    EXPECT_EQ(object->vtable()->toplevel(), env_->vtable()->toplevel());
}

// A weak closure keeps neither its receiver nor its method alive; once the receiver is gone, it
// calls the method with a null receiver.
TEST_F(MethodEnvOperationsTest, WeakClosureOutlivesItsReceiver) {
    auto* bound = atomObject(global("bound"))->asMethodClosure();
    ASSERT_NE(bound, nullptr);
    MethodEnv* self = bound->callEnvironment();
    MethodClosure* weak = nullptr;
    pelgc::GCRoot root(gc_.get(), &weak, sizeof(weak));
    // Made in a frame of its own so that no stack slot of this one keeps the receiver.
    [&]() __attribute__((noinline)) {
        ScriptObject* receiver = toplevel_->newObject();
        auto* strong = atomObject(toplevel_->newMethodClosure(self, receiver->toAtom()))->asMethodClosure();
        weak = strong->weaken();
        weak->incrementRef();
        EXPECT_NE(weak, strong);
        EXPECT_TRUE(weak->isWeak());
        EXPECT_EQ(weak->savedReceiver(), receiver->toAtom());
        EXPECT_TRUE(MethodClosure::equals(weak, strong));
        EXPECT_EQ(MethodClosure::hashCode(weak), MethodClosure::hashCode(strong));
    }();
    gc_->collect(false);
    EXPECT_FALSE(weak->isReceiverAlive());
    EXPECT_EQ(weak->savedReceiver(), kNullObjectAtom);
    // The method's body meets the null receiver when it makes `this` its first scope.
    Atom argv[1] = {stringAtom(latin1("ignored"))};
    EXPECT_EQ(thrown([&] { (void)weak->call(0, argv); }),
              "TypeError: Error #1009: Cannot access a property or method of a null object reference.");
    EXPECT_EQ(argv[0], kNullObjectAtom);
    pelgc::RCObject::decrementRef(weak);
    weak = nullptr;
}

}  // namespace
}  // namespace vexcore::testing
