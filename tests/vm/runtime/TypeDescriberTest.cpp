#include <map>
#include <string>

#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/String.h"
#include "vm/runtime/TypeDescriber.h"

namespace vexcore::testing {
namespace {

using Key = DescriptionKey;
using D = TypeDescriber;

// The flags that list members. Bases, interfaces, metadata and the constructor are not among them,
// which is why the member records expected under these flags alone end in "metadata":null; tests
// that need those parts add the flag themselves.
constexpr uint32_t kMembers = D::kIncludeTraits | D::kIncludeAccessors | D::kIncludeMethods | D::kIncludeVariables;

// The builtin classes with members on the root and engine metadata on one of them.
std::vector<uint8_t> builtinBlockWithMembers() {
    BlockModel model;
    const uint32_t nativeTag = model.pools.stringIndex("native");
    const uint32_t docTag = model.pools.stringIndex("Doc");
    const uint32_t clsKey = model.pools.stringIndex("cls");
    const uint32_t objectValue = model.pools.stringIndex("ObjectClass");
    // Metadata is referred to by its position in this list: "native" becomes entry 0 and "Doc"
    // entry 1.
    model.block.metadata.push_back({nativeTag, {{clsKey, objectValue}}});
    model.block.metadata.push_back({docTag, {}});
    lb::Trait toString = lb::Trait::methodOf(lb::TraitKind::Method, model.name("toString"), model.method({}, model.name("String")));
    // The method carries both entries, so one inherited member can show that "native" is dropped
    // from a description while "Doc" stays.
    toString.metadata = {0, 1};
    // The empty base name makes Object the root. Its toString is the only member the builtin
    // classes declare, so it is what the tests look for when root members are shown or hidden.
    model.addClass("Object", "", {toString});
    model.addClass("Class", "Object", {}, lb::instance_flags::kFinal);
    model.addClass("Function", "Object");
    for (const char* name : {"Number", "int", "uint", "Boolean", "String", "Namespace"}) {
        model.addClass(name, "Object", {}, lb::instance_flags::kFinal | lb::instance_flags::kSealed);
    }
    model.addScript();
    return model.bytes();
}

// Values stand for types through fake object Atoms that the host maps to traits.
class DescriberHost final : public TypeDescriber::Host {
public:
    // The loader is kept by reference and the reporter as a plain pointer. The host owns neither
    // and must not outlive them.
    DescriberHost(BlockLoader& loader, BlockErrorReporter* reporter) : loader_(loader), reporter_(reporter) {}
    Traits* builtinTraits(BuiltinType type) override { return loader_.builtinTraits(type); }
    // A value that was not made with valueOf makes at() throw std::out_of_range. The primitive
    // test passes null, undefined and 5 without registering them, so it also depends on the
    // describer settling those without asking here.
    Traits* toTraits(Atom value) override { return types.at(value); }
    BlockErrorReporter* reporter() override { return reporter_; }

    std::map<Atom, Traits*> types;

private:
    BlockLoader& loader_;
    BlockErrorReporter* reporter_;
};

// Sets up the builtin classes and the host for each test, and holds the helpers that find classes,
// make values and pick members out of a description.
class TypeDescriberTest : public BlockTest {
protected:
    void SetUp() override {
        ThrowTest::SetUp();
        // The running code sees the version the blocks are loaded with.
        core().defaultVersion = 78;
        loadBuiltins(builtinBlockWithMembers());
        builtinPool_->setHasNativeBindings();
        // Made last, because it binds to the loader and the reporter, which must both exist by
        // now.
        host_ = std::make_unique<DescriberHost>(*loader_, reporter_.get());
    }
    void TearDown() override {
        // The host goes before the base class tears down, since it still refers to the loader and
        // the reporter.
        host_.reset();
        BlockTest::TearDown();
    }

    // Answers the traits of the class's instances, not those of the class object, which come from
    // PoolObject::getClass. The block that declares the class must be loaded first, as the lookup
    // result is used at once. Signatures are resolved here so that a description can name member
    // types; errors on the way go to the reporter.
    Traits* classNamed(const char* name) {
        Traits* traits = domain_->findClass(interned(name), publicNs());
        traits->resolveSignatures(reporter_.get());
        return traits;
    }
    // A value whose type is traits.
    Atom valueOf(Traits* traits) {
        // The address is only a key and points at no object. The map grows by one with each call,
        // so the addresses run 0x1000, 0x1008, 0x1010 and stay distinct, and as multiples of 8
        // they keep their low three bits clear.
        const Atom value = pointerAtom(reinterpret_cast<void*>(0x1000 + 8 * host_->types.size()), kObjectTag);
        host_->types[value] = traits;
        return value;
    }
    // Starts from traits directly, so no value has to be registered with the host. Each call uses
    // a new describer, and no describer state carries over between two descriptions that a test
    // compares.
    TypeDescription describe(Traits* traits, uint32_t flags) {
        TypeDescriber describer(&core(), *host_);
        return describer.describeTraits(traits, flags);
    }
    // Finds a member by name, or answers null when it is missing. The pointer leads into the list,
    // so the list must stay alive while the result is used; tests that read fields keep the
    // description in a local. A second entry of the same name fails the test but does not stop the
    // search.
    static const TypeDescription* member(const TypeDescription& list, const char* name) {
        const TypeDescription* found = nullptr;
        for (const TypeDescription& item : list.items()) {
            if (item[Key::kName].textValue() == name) {
                EXPECT_EQ(found, nullptr) << name << " is listed twice";
                found = &item;
            }
        }
        return found;
    }
    // A getter takes no parameter and returns the type, while a setter takes the type as its one
    // parameter. The describer therefore has to find an accessor's type in a different place for
    // each kind.
    lb::Trait accessor(BlockModel& m, lb::TraitKind kind, const char* name, const char* type) {
        const uint32_t typeName = m.name(type);
        const uint32_t method = kind == lb::TraitKind::Getter ? m.method({}, typeName) : m.method({typeName});
        return lb::Trait::methodOf(kind, m.name(name), method);
    }

    std::unique_ptr<DescriberHost> host_;
};

TEST_F(TypeDescriberTest, PrimitiveValuesDescribeTheirSingletonAndBuiltinTypes) {
    TypeDescriber describer(&core(), *host_);
    const struct {
        // Both null values, the object and the string one, are described as "null", and an integer
        // is "int" and not "Number". With no flags given, the traits part is null.
        Atom value;
        const char* name;
    } cases[] = {{kNullObjectAtom, "null"}, {kNullStringAtom, "null"}, {kUndefinedAtom, "void"}, {integerAtom(5), "int"}};
    for (const auto& c : cases) {
        const TypeDescription description = describer.describeTypeJSON(c.value, 0);
        EXPECT_EQ(description.toJson(),
                  std::string(R"({"name":")") + c.name + R"(","isDynamic":false,"isFinal":true,"isStatic":false,"traits":null})");
        EXPECT_EQ(describer.getQualifiedClassName(c.value), c.name);
    }
}

TEST_F(TypeDescriberTest, InstanceTraitsOfAClassValueAreDescribedOnRequest) {
    BlockModel m;
    const uint32_t index = m.addClass("Shape", "Object", {lb::Trait::slot(m.name("sides"), m.name("int"))});
    m.addScript();
    PoolObject* pool = load(m.bytes());
    // These are the traits of the class object itself, while classNamed gives those of its
    // instances. The test needs both to tell the two kinds of value apart.
    Traits* classTraits = pool->getClass(index);
    Traits* instance = classNamed("Shape");
    TypeDescriber describer(&core(), *host_);

    // The flag turns a class value into a description of its instances: the variable `sides` is
    // listed and isStatic is false.
    const TypeDescription ofClass = describer.describeTypeJSON(valueOf(classTraits), kMembers | D::kUseInstanceTraits);
    EXPECT_EQ(ofClass[Key::kName].textValue(), "Shape");
    EXPECT_FALSE(ofClass[Key::kIsStatic].booleanValue());
    EXPECT_TRUE(ofClass[Key::kIsDynamic].booleanValue());
    const TypeDescription* sides = member(ofClass[Key::kTraits][Key::kVariables], "sides");
    ASSERT_NE(sides, nullptr);
    EXPECT_EQ(sides->toJson(), R"({"access":"readwrite","type":"int","name":"sides","uri":null,"metadata":null})");

    // Without the flag the same value is described as the class object, so isStatic is true. An
    // instance has no instance traits of its own to switch to, so asking for them gives a null
    // description.
    EXPECT_TRUE(describer.describeTypeJSON(valueOf(classTraits), 0)[Key::kIsStatic].booleanValue());
    EXPECT_TRUE(describer.describeTypeJSON(valueOf(instance), D::kUseInstanceTraits).isNull());
}

TEST_F(TypeDescriberTest, AccessorsAreListedOnceWithTheirAccess) {
    BlockModel m;
    // The getter of "both" sits in Reader and its setter in the derived Writer. The halves must
    // merge into one entry that is readwrite and declared by Reader, where the property first
    // appears.
    m.addClass("Reader", "Object", {accessor(m, lb::TraitKind::Getter, "size", "int"),
                                    accessor(m, lb::TraitKind::Getter, "both", "String")});
    m.addClass("Writer", "Reader", {accessor(m, lb::TraitKind::Setter, "both", "String"),
                                    accessor(m, lb::TraitKind::Setter, "sink", "Number")});
    m.addScript();
    (void)load(m.bytes());
    const TypeDescription accessors = describe(classNamed("Writer"), kMembers)[Key::kTraits][Key::kAccessors];
    // Four accessor methods make three entries, because "both" counts once. Object adds none, so
    // the root need not be hidden here.
    ASSERT_EQ(accessors.items().size(), 3u);
    EXPECT_EQ(member(accessors, "size")->toJson(),
              R"({"declaredBy":"Reader","access":"readonly","type":"int","name":"size","uri":null,"metadata":null})");
    EXPECT_EQ((*member(accessors, "both"))[Key::kAccess].textValue(), "readwrite");
    EXPECT_EQ((*member(accessors, "both"))[Key::kDeclaredBy].textValue(), "Reader");
    EXPECT_EQ((*member(accessors, "sink"))[Key::kAccess].textValue(), "writeonly");
    // A write-only accessor has no getter to ask, so the type comes from the setter's parameter.
    EXPECT_EQ((*member(accessors, "sink"))[Key::kType].textValue(), "Number");
    EXPECT_EQ((*member(accessors, "sink"))[Key::kDeclaredBy].textValue(), "Writer");
}

TEST_F(TypeDescriberTest, MethodsShowParametersAndImplementedInterfaceMethodsOnce) {
    // The interface declares run in a namespace of its own (aliased in the class) or in the public one.
    for (const bool interfaceNamespace : {true, false}) {
        BlockModel m;
        // Each call adds a new method record, so the interface and the class get separate methods
        // with equal signatures. One default value for two parameters makes only the last
        // optional: int is required and String is not.
        auto runSignature = [&] {
            return m.method({m.name("int"), m.name("String")}, m.name("Boolean"), "", lb::method_flags::kHasOptional,
                            {lb::ConstantValue{}});
        };
        // With a namespace of its own, the interface's run has a different qualified name from the
        // public run in Runner; otherwise both names are the same. The description must not differ
        // between the two.
        const uint32_t interfaceRun =
            interfaceNamespace ? m.pools.qualifiedName(m.pools.namespaceIndex(lb::ConstantKind::Namespace, "urn:runner"), "run")
                               : m.name("run");
        m.addClass("IRunner", "", {lb::Trait::methodOf(lb::TraitKind::Method, interfaceRun, runSignature())},
                   lb::instance_flags::kInterface);
        m.addClass("Runner", "Object", {lb::Trait::methodOf(lb::TraitKind::Method, m.name("run"), runSignature())}, 0,
                   {m.name("IRunner")});
        m.addScript();
        (void)load(m.bytes());
        Traits* runner = nullptr;
        // Resolving the signatures can report an error, so the lookup runs inside errorOf. Zero
        // means that none was raised, and the assertion keeps a null runner from being described.
        ASSERT_EQ(errorOf([&] { runner = classNamed("Runner"); }), 0) << lastMessage();
        const TypeDescription traits =
            describe(runner, kMembers | D::kIncludeInterfaces | D::kIncludeBases | D::kHideObject)[Key::kTraits];
        EXPECT_EQ(traits[Key::kBases].toJson(), R"(["Object"])");
        EXPECT_EQ(traits[Key::kInterfaces].toJson(), R"(["IRunner"])");
        // The single entry is the public method that Runner declares. The interface's name for it
        // must not show up as a second method, and toString is gone because of kHideObject.
        ASSERT_EQ(traits[Key::kMethods].items().size(), 1u) << interfaceNamespace;
        EXPECT_EQ(traits[Key::kMethods].items()[0].toJson(),
                  R"({"declaredBy":"Runner","returnType":"Boolean","parameters":[{"type":"int","optional":false},)"
                  R"({"type":"String","optional":true}],"name":"run","uri":null,"metadata":null})");
        // Variables and accessors were asked for, but there are none. An empty list is described
        // as null, not as [].
        EXPECT_TRUE(traits[Key::kVariables].isNull());
        EXPECT_TRUE(traits[Key::kAccessors].isNull());
    }
}

TEST_F(TypeDescriberTest, HideObjectLeavesOutRootMembersButNotAnInterfacesOwn) {
    BlockModel m;
    m.addClass("Plain", "Object", {lb::Trait::methodOf(lb::TraitKind::Method, m.name("own"), m.method())});
    // An interface has no base, just like the root class. Hiding root members must not mistake it
    // for the root, so `area` has to survive kHideObject.
    m.addClass("IShape", "", {lb::Trait::methodOf(lb::TraitKind::Method, m.name("area"), m.method())},
               lb::instance_flags::kInterface);
    m.addScript();
    (void)load(m.bytes());
    Traits* plain = classNamed("Plain");
    // The first description shows that toString is inherited and listed by default; without it,
    // its absence under kHideObject would prove nothing.
    EXPECT_NE(member(describe(plain, kMembers)[Key::kTraits][Key::kMethods], "toString"), nullptr);
    const TypeDescription hidden = describe(plain, kMembers | D::kHideObject)[Key::kTraits][Key::kMethods];
    EXPECT_EQ(member(hidden, "toString"), nullptr);
    EXPECT_NE(member(hidden, "own"), nullptr);
    EXPECT_NE(member(describe(classNamed("IShape"), kMembers | D::kHideObject)[Key::kTraits][Key::kMethods], "area"),
              nullptr);
}

TEST_F(TypeDescriberTest, MembersInANamespaceTheBasesUseCanBeHidden) {
    BlockModel m;
    // The namespace is shared by f in Base and g in Derived, while h is public and serves as the
    // member that must remain.
    const uint32_t packageNs = m.pools.namespaceIndex(lb::ConstantKind::PackageNamespace, "urn:tools");
    m.addClass("Base", "Object", {lb::Trait::methodOf(lb::TraitKind::Method, m.pools.qualifiedName(packageNs, "f"), m.method())});
    m.addClass("Derived", "Base", {lb::Trait::methodOf(lb::TraitKind::Method, m.pools.qualifiedName(packageNs, "g"), m.method()),
                                   lb::Trait::methodOf(lb::TraitKind::Method, m.name("h"), m.method())});
    m.addScript();
    (void)load(m.bytes());
    Traits* derived = classNamed("Derived");
    const TypeDescription all = describe(derived, kMembers | D::kHideObject)[Key::kTraits][Key::kMethods];
    ASSERT_NE(member(all, "g"), nullptr);
    EXPECT_EQ((*member(all, "g"))[Key::kUri].textValue(), "urn:tools");
    EXPECT_EQ((*member(all, "f"))[Key::kDeclaredBy].textValue(), "Base");
    // With the extra flag both f and g go. Derived declares g itself, but g lies in the namespace
    // that Base already uses for f.
    const TypeDescription hidden =
        describe(derived, kMembers | D::kHideObject | D::kHideNsUriMethods)[Key::kTraits][Key::kMethods];
    EXPECT_EQ(member(hidden, "f"), nullptr);
    EXPECT_EQ(member(hidden, "g"), nullptr);
    EXPECT_NE(member(hidden, "h"), nullptr);
}

TEST_F(TypeDescriberTest, EngineMetadataIsHiddenOnlyInBuiltinBlocks) {
    BlockModel m;
    const uint32_t nativeTag = m.pools.stringIndex("native");
    const uint32_t key = m.pools.stringIndex("cls");
    const uint32_t value = m.pools.stringIndex("Mine");
    // Entry 0 has the same "native" name as the builtin block's tag but lives in an ordinary
    // block, where it has to stay visible. Entry 1, added next, goes on the class.
    m.block.metadata.push_back({nativeTag, {{key, value}}});
    // Two items: each key goes with its own value (the block stores them as pairs).
    m.block.metadata.push_back({m.pools.stringIndex("Bindable"),
                                {{m.pools.stringIndex("event"), m.pools.stringIndex("change")},
                                 {m.pools.stringIndex("style"), m.pools.stringIndex("round")}}});
    lb::Trait field = lb::Trait::slot(m.name("count"), m.name("int"));
    field.metadata = {0};
    m.addClass("Tagged", "Object", {field});
    m.addScript();
    // Metadata of a class is stored on the script trait that defines it, not among the class's own
    // members. The script must have been added before its first trait can be reached here.
    m.block.scripts[0].traits[0].metadata = {1};
    (void)load(m.bytes());
    Traits* tagged = classNamed("Tagged");
    const TypeDescription traits = describe(tagged, kMembers | D::kIncludeMetadata)[Key::kTraits];
    EXPECT_EQ(traits[Key::kMetadata].toJson(),
              R"([{"name":"Bindable","value":[{"key":"event","value":"change"},{"key":"style","value":"round"}]}])");
    EXPECT_EQ((*member(traits[Key::kVariables], "count"))[Key::kMetadata].toJson(),
              R"([{"name":"native","value":[{"key":"cls","value":"Mine"}]}])");
    // This method is inherited from the builtin Object, whose "native" entry must be left out.
    // "Doc" has no items, and its value is an empty list here, not null.
    const TypeDescription* toString = member(traits[Key::kMethods], "toString");
    ASSERT_NE(toString, nullptr);
    EXPECT_EQ((*toString)[Key::kMetadata].toJson(), R"([{"name":"Doc","value":[]}])");
}

TEST_F(TypeDescriberTest, ConstructorParametersAndKeyOrderOfTheTraitsRecord) {
    BlockModel m;
    m.addClass("Point", "Object");
    m.addScript();
    // addClass was given no constructor parameters, so they are written into the method record
    // afterwards. Point is the first class of this block, hence instance 0, and its initializer is
    // the index of that method.
    m.block.methods[m.block.instances[0].initializer].parameterTypes = {m.name("Number"), m.name("Number")};
    (void)load(m.bytes());
    const TypeDescription traits = describe(classNamed("Point"), D::kIncludeTraits | D::kIncludeConstructor)[Key::kTraits];
    // Only the constructor was requested, yet the other keys are present with null values.
    // Comparing the whole text pins down that set of keys and their order.
    EXPECT_EQ(traits.toJson(), R"({"bases":null,"interfaces":null,"metadata":null,"accessors":null,"methods":null,)"
                               R"("variables":null,"constructor":[{"type":"Number","optional":false},)"
                               R"({"type":"Number","optional":false}]})");
}

TEST_F(TypeDescriberTest, SuperclassNamesStopAtTheRoot) {
    BlockModel m;
    const uint32_t index = m.addClass("Child", "Object");
    m.addClass("GrandChild", "Child");
    m.addScript();
    PoolObject* pool = load(m.bytes());
    TypeDescriber describer(&core(), *host_);
    EXPECT_EQ(describer.getQualifiedSuperclassName(valueOf(classNamed("Child"))), "Object");
    // A class value is answered by what the class extends: Child gives "Object" just as an
    // instance does, and not "Class".
    EXPECT_EQ(describer.getQualifiedSuperclassName(valueOf(pool->getClass(index))), "Object");
    EXPECT_EQ(describer.getQualifiedSuperclassName(valueOf(classNamed("GrandChild"))), "Child");
    // The root has no superclass, which is reported as no value at all instead of an empty name.
    EXPECT_EQ(describer.getQualifiedSuperclassName(valueOf(classNamed("Object"))), std::nullopt);
    EXPECT_EQ(describer.getQualifiedClassName(valueOf(pool->getClass(index))), "Child");
}

}  // namespace
}  // namespace vexcore::testing
