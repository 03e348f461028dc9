/*
 * Checks how loaded classes become Traits: slot layout, dynamic tables, accessor bindings,
 * override rules, subtype tests, regenerated binding tables and the release of references held by
 * instances. A test describes classes in a BlockModel, loads the bytes into the fixture's domain
 * and finds the results by name. Some errors appear while loading and others only in
 * resolveSignatures, so the tests also fix which step reports what. Offsets, sizes and method
 * entries are read after resolution.
 */
#include <cstring>
#include <functional>

#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/String.h"
#include "vm/core/TraitsBindings.h"

namespace vexcore::testing {
namespace {

constexpr uint8_t kSealed = lb::instance_flags::kSealed;

// The helpers are public because the lambdas in the case table call them through a TraitsTest
// reference. A TEST_F body belongs to a derived class, which may not reach protected members that
// way.
class TraitsTest : public BlockTest {
public:
    // Searches the domain in the public namespace, so the block that declares the class must have
    // been loaded before.
    Traits* classNamed(const char* name) { return domain_->findClass(interned(name), publicNs()); }
    Binding bindingOf(Traits* traits, const char* name) {
        return traits->getTraitsBindings()->find(interned(name), publicNs());
    }
    lb::Trait slot(BlockModel& m, const char* name, const char* type) { return lb::Trait::slot(m.name(name), m.name(type)); }
    // Makes a new method on each call, so two traits with the same name still refer to different
    // methods.
    lb::Trait methodTrait(BlockModel& m, lb::TraitKind kind, const char* name, bool isOverride = false) {
        lb::Trait trait = lb::Trait::methodOf(kind, m.name(name), m.method());
        trait.isOverride = isOverride;
        return trait;
    }
};

// Base ends at 40 after its String slot at 32. In Packed the 4-byte int goes to 40, the String
// must be 8-byte aligned and goes to 48, and the Number follows at 56, which makes 64 in total.
TEST_F(TraitsTest, SlotsArePackedBySizeAfterTheBase) {
    BlockModel m;
    m.addClass("Base", "Object", {slot(m, "label", "String")}, kSealed);
    m.addClass("Packed", "Base", {slot(m, "n", "int"), slot(m, "s", "String"), slot(m, "d", "Number")}, kSealed);
    m.addScript();
    (void)load(m.bytes());
    Traits* base = classNamed("Base");
    Traits* packed = classNamed("Packed");
    // Only the subclass is resolved explicitly, yet the size of Base is expected to be settled as
    // well.
    packed->resolveSignatures(reporter_.get());
    EXPECT_EQ(base->totalSize(), 40u);
    EXPECT_EQ(base->dynamicTableOffset(), 0u);
    TraitsBindings* bindings = packed->getTraitsBindings();
    ASSERT_TRUE(bindings->hasTypes());
    EXPECT_EQ(bindings->slotOffset(bindingIndex(bindingOf(packed, "n"))), 40u);
    EXPECT_EQ(bindings->slotOffset(bindingIndex(bindingOf(packed, "s"))), 48u);
    EXPECT_EQ(bindings->slotOffset(bindingIndex(bindingOf(packed, "d"))), 56u);
    EXPECT_EQ(bindings->slotStorage(bindingIndex(bindingOf(packed, "d"))), SlotStorage::kNumber);
    EXPECT_EQ(packed->totalSize(), 64u);
    // The String slots at 32 and 48 hold counted references; the int at 40 does not.
    EXPECT_TRUE(packed->isReferenceSlotWord(0));
    // Words are four bytes wide and counted from offset 32, so word 2 is the int at 40, word 4 the
    // String at 48 and word 6 the Number at 56. A wrong true here would make plain number bits
    // count as a reference.
    EXPECT_FALSE(packed->isReferenceSlotWord(2));
    EXPECT_TRUE(packed->isReferenceSlotWord(4));
    EXPECT_FALSE(packed->isReferenceSlotWord(6));
}

TEST_F(TraitsTest, DynamicTablesFollowTheirRules) {
    BlockModel m;
    m.addClass("Open", "Object");
    m.addClass("ClosedChild", "Open", {}, kSealed);
    m.addClass("SealedRoot", "Object", {}, kSealed);
    m.addScript();
    (void)load(m.bytes());
    for (const char* name : {"Open", "ClosedChild", "SealedRoot"}) classNamed(name)->resolveSignatures(reporter_.get());
    // Offset 0 means that the type has no dynamic table.
    EXPECT_NE(classNamed("Open")->dynamicTableOffset(), 0u);
    EXPECT_NE(classNamed("ClosedChild")->dynamicTableOffset(), 0u) << "a sealed subclass of a dynamic class";
    EXPECT_EQ(classNamed("SealedRoot")->dynamicTableOffset(), 0u) << "a sealed direct subclass of Object";
}

TEST_F(TraitsTest, AGetterAndALaterSetterShareOneBinding) {
    BlockModel m;
    m.addClass("Reader", "Object", {methodTrait(m, lb::TraitKind::Getter, "value")});
    m.addClass("Writer", "Reader", {methodTrait(m, lb::TraitKind::Setter, "value")});
    m.addScript();
    (void)load(m.bytes());
    const Binding getter = bindingOf(classNamed("Reader"), "value");
    const Binding both = bindingOf(classNamed("Writer"), "value");
    // The kinds and indexes can be read before resolution; the setter's method entry is looked up
    // only after it.
    EXPECT_EQ(bindingKind(getter), BindingKind::kGetter);
    EXPECT_EQ(bindingKind(both), BindingKind::kGetterSetter);
    // Writer adds a setter without moving the getter, so an index taken from Reader's binding
    // still fits Writer.
    EXPECT_EQ(bindingIndex(both), bindingIndex(getter));
    Traits* writer = classNamed("Writer");
    writer->resolveSignatures(reporter_.get());
    EXPECT_NE(writer->getTraitsBindings()->method(setterIndex(both)), nullptr);
}

TEST_F(TraitsTest, IllegalOverridesAndSlotsFail) {
    struct Case {
        const char* what;
        std::function<void(BlockModel&, TraitsTest&)> build;
        int32_t error;
    };
    // Error 1053 covers both directions: redefining a base member without the override mark, and
    // carrying the mark with no base member to override.
    const Case cases[] = {
        {"a getter over a base getter without override",
         [](BlockModel& m, TraitsTest& t) {
             m.addClass("A", "Object", {t.methodTrait(m, lb::TraitKind::Getter, "x")});
             m.addClass("B", "A", {t.methodTrait(m, lb::TraitKind::Getter, "x")});
         },
         1053},
        {"a method over a base method without override",
         [](BlockModel& m, TraitsTest& t) {
             m.addClass("A", "Object", {t.methodTrait(m, lb::TraitKind::Method, "f")});
             m.addClass("B", "A", {t.methodTrait(m, lb::TraitKind::Method, "f")});
         },
         1053},
        {"a new method marked override",
         [](BlockModel& m, TraitsTest& t) { m.addClass("A", "Object", {t.methodTrait(m, lb::TraitKind::Method, "g", true)}); },
         1053},
        {"a slot on an interface",
         [](BlockModel& m, TraitsTest& t) { m.addClass("I", "", {t.slot(m, "v", "int")}, lb::instance_flags::kInterface); },
         1057},
        {"a name declared twice", [](BlockModel& m, TraitsTest& t) { m.addClass("A", "Object", {t.slot(m, "v", "int"), t.slot(m, "v", "int")}); },
         1107},
    };
    for (const Case& c : cases) {
        // A fresh model for each case keeps the classes of one from ending up in the bytes of the
        // next.
        BlockModel model;
        c.build(model, *this);
        model.addScript();
        // Loading itself must fail here; no case gets as far as resolveSignatures.
        EXPECT_EQ(errorOf([&] { (void)load(model.bytes()); }), c.error) << c.what;
    }
}

TEST_F(TraitsTest, ResolutionChecksFinalMethodsAndInterfaces) {
    BlockModel m;
    // B marks its f as an override, so loading accepts it. That A's f is final is noticed only
    // when B is resolved.
    lb::Trait sealedMethod = methodTrait(m, lb::TraitKind::Method, "f");
    sealedMethod.isFinal = true;
    m.addClass("A", "Object", {sealedMethod});
    m.addClass("B", "A", {methodTrait(m, lb::TraitKind::Method, "f", true)});
    m.addClass("I", "", {methodTrait(m, lb::TraitKind::Method, "run")}, lb::instance_flags::kInterface);
    m.addClass("Lazy", "Object", {}, 0, {m.name("I")});
    m.addClass("Worker", "Object", {methodTrait(m, lb::TraitKind::Method, "run")}, 0, {m.name("I")});
    m.addScript();
    (void)load(m.bytes());
    EXPECT_EQ(errorOf([&] { classNamed("B")->resolveSignatures(reporter_.get()); }), 1053);
    EXPECT_EQ(errorOf([&] { classNamed("Lazy")->resolveSignatures(reporter_.get()); }), 1053);
    // An answer of 0 means that nothing was thrown.
    EXPECT_EQ(errorOf([&] { classNamed("Worker")->resolveSignatures(reporter_.get()); }), 0);
    EXPECT_TRUE(classNamed("Worker")->isResolved());
    // A type whose resolution failed must not count as resolved.
    EXPECT_FALSE(classNamed("Lazy")->isResolved());
}

TEST_F(TraitsTest, DeepClassesAndInterfacesPassTheSubtypeTest) {
    BlockModel m;
    m.addClass("I", "", {}, lb::instance_flags::kInterface);
    m.addClass("J", "", {}, lb::instance_flags::kInterface);
    std::string previous = "Object";
    for (int depth = 1; depth <= 9; ++depth) {
        const std::string name = "C" + std::to_string(depth);
        // Only C3 names I, so C9 gets the interface from six levels up and C2, above C3, must not
        // have it. J is implemented by no class.
        m.addClass(name, previous, {}, 0, depth == 3 ? std::vector<uint32_t>{m.name("I")} : std::vector<uint32_t>{});
        previous = name;
    }
    m.addScript();
    (void)load(m.bytes());
    Traits* object = loader_->objectTraits();
    Traits* c7 = classNamed("C7");
    Traits* c8 = classNamed("C8");
    Traits* c9 = classNamed("C9");
    // C7 is seven levels below Object and still has a display position of its own. C8 is the first
    // class too deep for that and is found through the secondary list instead.
    EXPECT_EQ(c7->displayOffset(), 7);
    EXPECT_EQ(c8->displayOffset(), Traits::kSecondaryMarker);
    EXPECT_EQ(c8->secondaryList()[0], c8) << "the first subclass gave its base its own list";
    EXPECT_TRUE(Traits::isSubtypeOf(c9, c8));
    EXPECT_TRUE(Traits::isSubtypeOf(c9, object));
    EXPECT_FALSE(Traits::isSubtypeOf(c8, c9));
    Traits* i = classNamed("I");
    Traits* j = classNamed("J");
    EXPECT_TRUE(Traits::isSubtypeOf(c9, i));
    // Each question about C9 and an interface is asked twice, since the second answer may come
    // from a cache and has to agree with the first.
    EXPECT_TRUE(Traits::isSubtypeOf(c9, i)) << "the cached hit";
    EXPECT_FALSE(Traits::isSubtypeOf(c9, j));
    EXPECT_FALSE(Traits::isSubtypeOf(c9, j)) << "the cached miss";
    EXPECT_FALSE(Traits::isSubtypeOf(classNamed("C2"), i));
}

TEST_F(TraitsTest, CollectedBindingsAreRegeneratedEqual) {
    BlockModel m;
    m.addClass("Shape", "Object", {slot(m, "w", "Number"), slot(m, "name", "String"), methodTrait(m, lb::TraitKind::Method, "area")},
               kSealed);
    m.addScript();
    (void)load(m.bytes());
    Traits* shape = classNamed("Shape");
    shape->resolveSignatures(reporter_.get());
    TraitsBindings* first = shape->getTraitsBindings();
    // The binding, the slot offset and the method are remembered from the first table. Code that
    // holds such an index must be able to use it with a regenerated table, so all three have to
    // come back unchanged.
    const Binding w = first->find(interned("w"), publicNs());
    const uint32_t offset = first->slotOffset(bindingIndex(w));
    MethodInfo* area = first->method(bindingIndex(first->find(interned("area"), publicNs())));
    // What the collector does when it frees the table.
    gc().clearWeakRef(first);
    TraitsBindings* again = shape->getTraitsBindings();
    EXPECT_NE(again, first);
    EXPECT_EQ(again->find(interned("w"), publicNs()), w);
    EXPECT_EQ(again->slotOffset(bindingIndex(w)), offset);
    EXPECT_EQ(again->method(bindingIndex(again->find(interned("area"), publicNs()))), area);
}

TEST_F(TraitsTest, InstancesReleaseAndTraceOnlyReferenceSlots) {
    BlockModel m;
    m.addClass("Pair", "Object", {slot(m, "count", "int"), slot(m, "label", "String")}, kSealed);
    m.addScript();
    (void)load(m.bytes());
    Traits* pair = classNamed("Pair");
    pair->resolveSignatures(reporter_.get());
    const uint32_t labelOffset = pair->getTraitsBindings()->slotOffset(bindingIndex(bindingOf(pair, "label")));
    // An instance is a collector item: dropping its slots finds the collector from the item's page.
    const uint32_t size = pair->totalSize();
    auto* object = static_cast<uint8_t*>(gc().alloc(size));
    // The fill leaves the count slot full of meaningless bits. If destroyInstance took that int
    // for a reference, it would follow a bogus pointer.
    std::memset(object, 0xAB, size);
    String* label = interned("held");
    const uint32_t countBefore = label->count();
    // The memcpy below stores the atom without counting it, so the reference the slot holds is
    // added by hand. destroyInstance has to give back exactly this one.
    label->incrementRef();
    const Atom value = stringAtom(label);
    std::memcpy(object + labelOffset, &value, 8);
    // Copied after the label is in place, so the later comparison also shows that the released
    // slot keeps its old bits.
    const std::vector<uint8_t> before(object, object + size);
    pair->destroyInstance(object);
    EXPECT_EQ(label->count(), countBefore);
    // The slots are the collector's to clear when it frees the item.
    EXPECT_EQ(std::vector<uint8_t>(object, object + size), before);
    // destroyInstance drops the references but does not free the memory, so the item is freed
    // here.
    gc().free(object);
}

}  // namespace
}  // namespace vexcore::testing
