// Class objects: the lazy prototype, construction through the instance table's procedure, the
// coercion call, is/as, the prototype setter, the Class class and restricted native bases.

#include "tests/vm/core/ClassClosureTestSupport.h"
#include "vm/core/ClassClass.h"

namespace vexcore::testing {
namespace {

namespace lb = lsc::block;

// Loads a block with two unrelated classes: index 0 is Foo and index 1 is Bar. The tests refer to
// them by these indexes.
class ClassObjectTest : public ClassClosureTest {
protected:
    void SetUp() override {
        ClassClosureTest::SetUp();
        BlockModel model;
        model.addClass("Foo", "Object");
        model.addClass("Bar", "Object");
        model.addScript();
        pool_ = load(model.bytes());
        // Makes the collector see the pool through the pool_ field, which lives outside the
        // collected heap. It has to be dropped before the base class takes the collector down.
        poolRoot_ = std::make_unique<pelgc::GCRoot>(&gc(), &pool_, sizeof(pool_));
    }
    void TearDown() override {
        poolRoot_.reset();
        ClassClosureTest::TearDown();
    }

    PoolObject* pool_ = nullptr;
    std::unique_ptr<pelgc::GCRoot> poolRoot_;
};

// Making the class object does not make a prototype. Natively the missing prototype is a null
// pointer, while the script-facing getter reports undefined.
TEST_F(ClassObjectTest, ANeverInstantiatedClassHasNoPrototype) {
    ClassClosure* foo = classObject(pool_, 0);
    EXPECT_EQ(foo->prototypePtr(), nullptr);
    EXPECT_EQ(foo->getPrototype(), kUndefinedAtom);
}

TEST_F(ClassObjectTest, FirstConstructionGivesTheObjectPrototypeThenUsesTheClassProcedure) {
    ClassClosure* foo = classObject(pool_, 0);
    // The instance table starts with the trampoline. The first construction goes through it, which
    // gives the class its prototype and puts the plain procedure in its place.
    EXPECT_EQ(foo->instanceTable()->createInstance(), &ClassClosure::createInstanceTrampoline);
    // Slot 0 is reserved for the receiver. construct() overwrites the null with the new instance.
    Atom argv[1] = {kNullObjectAtom};
    const Atom made = foo->construct(0, argv);
    ASSERT_TRUE(isObjectAtom(made));
    EXPECT_EQ(argv[0], made);
    EXPECT_EQ(foo->prototypePtr(), toplevel_->objectPrototype_);
    EXPECT_EQ(atomObject(made)->delegate(), toplevel_->objectPrototype_);
    EXPECT_EQ(atomObject(made)->traits(), pool_->getClass(0)->instanceTraits());
    EXPECT_EQ(foo->instanceTable()->createInstance(), &ClassClosure::createPlainInstance);
    // A null prototype re-arms the trampoline.
    foo->setPrototype(kNullObjectAtom);
    EXPECT_EQ(foo->instanceTable()->createInstance(), &ClassClosure::createInstanceTrampoline);
}

TEST_F(ClassObjectTest, ConstructionRunsTheConstructorWithTheNewInstanceAsReceiver) {
    ClassClosure* foo = classObject(pool_, 0);
    // Gives the class its own prototype up front, so construction does not fall back to the shared
    // object prototype as it does on first use.
    foo->createPlainPrototype();
    // Any collected object stands in for the constructor's environment.
    auto* constructor = reinterpret_cast<MethodEnv*>(gc().alloc(16, pelgc::GC::kZero));
    foo->instanceTable()->setInit(constructor);
    // The array is one longer than the argument count: slot 0 is the receiver, so an argc of 2
    // covers the values 1 and 2 only.
    Atom argv[3] = {kNullObjectAtom, VmCore::intToAtom(1), VmCore::intToAtom(2)};
    const Atom made = foo->construct(2, argv);
    ASSERT_EQ(toplevel_->invoked.size(), 1u);
    EXPECT_EQ(toplevel_->invoked[0].env, constructor);
    EXPECT_EQ(toplevel_->invoked[0].argc, 2);
    EXPECT_EQ(toplevel_->invoked[0].receiver, made);
    EXPECT_EQ(atomObject(made)->delegate(), foo->prototypePtr());
    EXPECT_NE(foo->prototypePtr(), toplevel_->objectPrototype_);
}

TEST_F(ClassObjectTest, TheCoercionCallTakesExactlyOneArgument) {
    ClassClosure* foo = classObject(pool_, 0);
    // The counts just below and above the accepted one. As elsewhere, argc leaves out slot 0, so
    // two arguments need an array of three.
    for (int32_t argc : {0, 2}) {
        Atom argv[3] = {foo->toAtom(), kNullObjectAtom, kNullObjectAtom};
        const Thrown error = thrown([&] { (void)foo->call(argc, argv); });
        EXPECT_EQ(error.kind, 3) << argc;
        EXPECT_EQ(error.id, 1112) << argc;
        EXPECT_EQ(error.message, "Error #1112: Argument count mismatch on class coercion.  Expected 1, got " +
                                     std::to_string(argc) + ".");
    }
}

TEST_F(ClassObjectTest, TheCoercionCallPassesInstancesAndConvertsOtherValues) {
    ClassClosure* foo = classObject(pool_, 0);
    ClassClosure* bar = classObject(pool_, 1);
    Atom argv[2] = {foo->toAtom(), kNullObjectAtom};
    const Atom instance = foo->constructEmpty()->toAtom();
    argv[1] = instance;
    EXPECT_EQ(foo->call(1, argv), instance);
    // A value that is already an instance is returned directly, without calling the runtime's
    // coercion.
    EXPECT_TRUE(toplevel_->coerced.empty());
    // Null is no instance; the runtime's coercion answers null for it.
    argv[1] = kNullObjectAtom;
    EXPECT_EQ(foo->call(1, argv), kNullObjectAtom);
    // An instance of another class goes to the runtime's coercion with the instance type.
    argv[1] = bar->constructEmpty()->toAtom();
    (void)foo->call(1, argv);
    // The null above was the first recorded coercion, so this one is entry 1.
    ASSERT_EQ(toplevel_->coerced.size(), 2u);
    EXPECT_EQ(toplevel_->coerced[1].value, argv[1]);
    EXPECT_EQ(toplevel_->coerced[1].type, foo->instanceTraits());
}

// Both tests use the same instance type but answer a mismatch differently: isInstance() gives
// false and asType() gives null. An integer is an ordinary mismatch, not an error.
TEST_F(ClassObjectTest, IsAndAsTestTheInstanceType) {
    ClassClosure* foo = classObject(pool_, 0);
    ClassClosure* bar = classObject(pool_, 1);
    const Atom fooInstance = foo->constructEmpty()->toAtom();
    const Atom barInstance = bar->constructEmpty()->toAtom();
    EXPECT_TRUE(foo->isInstance(fooInstance));
    EXPECT_FALSE(foo->isInstance(barInstance));
    EXPECT_FALSE(foo->isInstance(VmCore::intToAtom(3)));
    EXPECT_EQ(foo->asType(fooInstance), fooInstance);
    EXPECT_EQ(foo->asType(barInstance), kNullObjectAtom);
}

TEST_F(ClassObjectTest, ThePrototypeSetterTakesObjectsOnly) {
    ClassClosure* foo = classObject(pool_, 0);
    ScriptObject* prototype = toplevel_->newObject();
    foo->setPrototype(prototype->toAtom());
    EXPECT_EQ(foo->getPrototype(), prototype->toAtom());
    // An integer is refused with an exception, and the check on prototypePtr() below shows that
    // the earlier prototype is still in place.
    const Thrown error = thrown([&] { foo->setPrototype(VmCore::intToAtom(5)); });
    EXPECT_EQ(error.kind, 1);
    EXPECT_EQ(error.id, 1049);
    EXPECT_EQ(foo->prototypePtr(), prototype);
    // Undefined is accepted besides objects and clears the prototype, so the getter reports
    // undefined again.
    foo->setPrototype(kUndefinedAtom);
    EXPECT_EQ(foo->getPrototype(), kUndefinedAtom);
}

TEST_F(ClassObjectTest, TheConstructorPropertyIsNotEnumerable) {
    ClassClosure* foo = classObject(pool_, 0);
    foo->createPlainPrototype();
    // Stores the class on its prototype under the constructor name, so the prototype has to be
    // created first.
    foo->initPrototypeConstructor();
    const Atom name = stringAtom(core().constant(CoreString::kConstructor));
    EXPECT_EQ(foo->prototypePtr()->getAtomProperty(name), foo->toAtom());
    EXPECT_FALSE(foo->prototypePtr()->getAtomPropertyIsEnumerable(name));
}

TEST_F(ClassObjectTest, TheStringFormNamesTheInstanceType) {
    ClassClosure* foo = classObject(pool_, 0);
    EXPECT_EQ(utf8(foo->toObjectString()), "[class Foo]");
    EXPECT_EQ(foo->asClassClosure(), foo);
}

TEST_F(ClassObjectTest, ATableWithoutBaseRefusesToMakeInstances) {
    // No base table is passed, which leaves the instance table with the procedure that throws.
    Tables tables = tablesFor(pool_, 0);
    EXPECT_EQ(tables.instanceTable->createInstance(), &ClassClosure::createCorruptInstance);
    auto* foo = new (&gc(), tables.classTable->traits()) ClassClosure(tables.classTable);
    // Having a prototype does not help: the failure comes from the create procedure and appears
    // when an instance is made, not when the class object is.
    foo->createPlainPrototype();
    const Thrown error = thrown([&] { (void)foo->constructEmpty(); });
    EXPECT_EQ(error.kind, 1);
    EXPECT_EQ(error.id, 1107);
}

TEST_F(ClassObjectTest, TheClassClassRefusesConstructionAndRegistersItself) {
    // Index 1 of the builtin pool is Class.
    Tables tables = tablesFor(builtinPool_, 1);
    auto* classClass = new (&gc(), tables.classTable->traits()) ClassClass(tables.classTable);
    // The constructor stores the new object in the toplevel, so nothing has to be registered by
    // the caller.
    EXPECT_EQ(toplevel_->classClass_, classClass);
    Atom argv[1] = {kNullObjectAtom};
    const Thrown error = thrown([&] { (void)classClass->construct(0, argv); });
    EXPECT_EQ(error.kind, 1);
    EXPECT_EQ(error.id, 1115);
    // The message uses the name of the class's own traits, with its dollar sign, unlike the string
    // form of a class, which uses the instance type's name.
    EXPECT_EQ(error.message, "Error #1115: Class$ is not a constructor.");
}

// Uses the same baseless tables as the corrupt case above, but goes through
// createScriptClassClosure(), which makes a prototype and installs the plain procedure.
TEST_F(ClassObjectTest, ABytecodeClassWithoutBaseMakesPlainInstancesOverANewPrototype) {
    Tables tables = tablesFor(pool_, 0);
    ClassClosure* foo = ClassClosure::createScriptClassClosure(tables.classTable);
    EXPECT_EQ(foo->savedCreateInstance(), &ClassClosure::createPlainInstance);
    ASSERT_NE(foo->prototypePtr(), nullptr);
    ScriptObject* instance = foo->constructEmpty();
    EXPECT_EQ(instance->delegate(), foo->prototypePtr());
}

TEST_F(ClassObjectTest, ABytecodeClassWhoseScopeDoesNotEndInItsBaseClassIsCorrupt) {
    ClassClosure* foo = classObject(pool_, 0);
    BlockModel model;
    model.addClass("Foo", "Object");
    model.addClass("Sub", "Foo");
    model.addScript();
    PoolObject* derived = load(model.bytes());
    // Sub is class 1 of the new block, and its tables are built over the instance table of Foo
    // from pool_, not of the Foo declared beside it.
    Tables tables = tablesFor(derived, 1, foo->instanceTable());
    // The error comes while the class object is being made, so no half-built class can be used to
    // create instances.
    const Thrown error = thrown([&] { (void)ClassClosure::createScriptClassClosure(tables.classTable); });
    EXPECT_EQ(error.kind, 4);
    EXPECT_EQ(error.id, 1107);
}

TEST_F(ClassObjectTest, SubclassingARestrictedNativeClassFromAnotherBlockMakesNewThrow2012) {
    // Foo's native class table restricts its inheritance.
    pool_->getClass(0)->instanceTraits()->setFlag(0x80, true);
    BlockModel model;
    // This block declares only Sub, so its base has to be found in the block loaded by the
    // fixture.
    model.addClass("Sub", "Foo");
    model.addScript();
    PoolObject* content = nullptr;
    // Loading must succeed even though the base is restricted; the refusal comes only when an
    // instance is made.
    ASSERT_EQ(errorOf([&] { content = load(model.bytes()); }), 0) << lastMessage();
    Tables tables = tablesFor(content, 0);
    // Puts the ordinary procedure in first, so that the change seen in savedCreateInstance() below
    // is the work of the class object and not a leftover of missing tables.
    tables.instanceTable->setCreateInstance(&ClassClosure::createPlainInstance);
    auto* sub = new (&gc(), tables.classTable->traits()) ClassClosure(tables.classTable);
    sub->createPlainPrototype();
    EXPECT_EQ(sub->savedCreateInstance(), &ClassClosure::createNotInstantiable);
    const Thrown error = thrown([&] { (void)sub->constructEmpty(); });
    EXPECT_EQ(error.kind, 3);
    EXPECT_EQ(error.id, 2012);
    EXPECT_EQ(error.message, "Error #2012: Sub class cannot be instantiated.");
    // Classes that do not extend it are unaffected.
    ClassClosure* bar = classObject(pool_, 1);
    EXPECT_EQ(bar->savedCreateInstance(), &ClassClosure::createPlainInstance);
}

}  // namespace
}  // namespace vexcore::testing
