/*
 * Reads, writes, deletes and enumerates properties on dynamic and sealed objects, by atom, by
 * index and by multiname, and checks the errors raised when an operation is refused. Dynamic
 * objects keep such properties in a table made on first use, where names that are small decimal
 * integers share one key form with indexes. Reads that miss go on to the delegate, while has looks
 * at the object alone and writes leave the delegate untouched. Calls, conversion to primitives and
 * length are built on the same property access.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/vm/core/ScriptObjectTestSupport.h"
#include "vm/core/AtomTable.h"
#include "vm/core/Multiname.h"
#include "vm/core/TextBuilder.h"

namespace vexcore::testing {
namespace {

TEST_F(ScriptObjectTest, ObjectsHaveTheTraitsLayout) {
    ScriptObject* dyn = make(kDyn);
    EXPECT_TRUE(dyn->isDynamic());
    // A dynamic class reserves a place for the table in its layout, and a zero offset would mean
    // that there is none.
    EXPECT_NE(dyn->traits()->dynamicTableOffset(), 0u);
    EXPECT_EQ(dyn->existingTable(), nullptr) << "the table is made on first use";
    EXPECT_FALSE(make(kSealed)->isDynamic());
    // Even getTable, which may be asked to make a table, gives null for a sealed object, so
    // callers must check isDynamic or the result.
    EXPECT_EQ(make(kSealed)->getTable(), nullptr);
}

// Names given as strings, numbers and interned or fresh strings reach the same entries; a leading
// zero and 2^28 stay string names.
TEST_F(ScriptObjectTest, NamesReachTheirKeyForm) {
    ScriptObject* object = make(kDyn);
    // Stored under the text "5", the value is then found by the integer atom 5 and by the index 5,
    // because the name is turned into its integer key before the table is touched.
    object->setAtomProperty(str("5"), name("five"));
    EXPECT_EQ(object->getAtomProperty(integerAtom(5)), name("five"));
    EXPECT_EQ(object->getUintProperty(5), name("five"));
    EXPECT_TRUE(object->getTable()->contains(integerAtom(5)));

    struct Case {
        const char* text;
        bool integerKey;
    };
    // 268435455 is 2^28 - 1, the largest integer key. "05" must stay a string, since turning it
    // into 5 would merge two different names, and a negative number stays a string too.
    for (const Case c : {Case{"0", true}, Case{"05", false}, Case{"268435455", true}, Case{"268435456", false},
                         Case{"-1", false}, Case{"x", false}}) {
        object->setAtomProperty(str(c.text), kTrueAtom);
        const Atom key = ScriptObject::keyForName(&core(), str(c.text));
        EXPECT_EQ(isIntegerAtom(key), c.integerKey) << c.text;
        // The write went through str() and the lookup goes through name(), so both must lead to
        // the same key.
        EXPECT_TRUE(object->hasAtomProperty(name(c.text))) << c.text;
        EXPECT_TRUE(object->getTable()->contains(key)) << c.text;
    }
    // The index 268435456 is too large for an integer key and is looked up as the string
    // "268435456", which the loop stored.
    EXPECT_EQ(object->getUintProperty(268435456), kTrueAtom) << "large indexes go by their decimal name";
    EXPECT_EQ(object->getAtomProperty(name("05")), kTrueAtom);
    // A dynamic object answers undefined for a missing property; a sealed one throws instead.
    EXPECT_EQ(object->getUintProperty(4), kUndefinedAtom);
}

// Each Atom-named operation on a dynamic and on a sealed object.
TEST_F(ScriptObjectTest, AtomNamedOperationsOnDynamicAndSealedObjects) {
    ScriptObject* dyn = make(kDyn);
    ScriptObject* sealed = make(kSealed);

    dyn->setAtomProperty(name("a"), integerAtom(1));
    EXPECT_EQ(dyn->getAtomProperty(name("a")), integerAtom(1));
    EXPECT_EQ(dyn->getAtomProperty(name("missing")), kUndefinedAtom);
    EXPECT_TRUE(dyn->hasAtomProperty(name("a")));
    // A null name is simply not found; it raises no error.
    EXPECT_FALSE(dyn->hasAtomProperty(kNullObjectAtom));
    EXPECT_TRUE(dyn->deleteAtomProperty(name("a")));
    EXPECT_FALSE(dyn->hasAtomProperty(name("a")));

    // thrown() runs the lambda and returns the kind, number and message of the error, so the
    // checks need no handler of their own.
    const Thrown read = thrown([&] { (void)sealed->getAtomProperty(name("missing")); });
    EXPECT_EQ(read.kind, 'R');
    EXPECT_EQ(read.id, 1069);
    EXPECT_EQ(read.message, "Error #1069: Property missing not found on Sealed and there is no default value.");
    const Thrown write = thrown([&] { sealed->setAtomProperty(name("b"), kTrueAtom); });
    EXPECT_EQ(write.id, 1056);
    EXPECT_EQ(write.message, "Error #1056: Cannot create property b on Sealed.");
    // Changing the enumerable flag counts as a write and throws on a sealed object. Deleting,
    // testing for presence and reading the flag just answer false.
    EXPECT_EQ(thrown([&] { sealed->setAtomPropertyIsEnumerable(name("b"), false); }).id, 1056);
    EXPECT_FALSE(sealed->deleteAtomProperty(name("b")));
    EXPECT_FALSE(sealed->hasAtomProperty(name("b")));
    EXPECT_FALSE(sealed->getAtomPropertyIsEnumerable(name("b")));
}

TEST_F(ScriptObjectTest, IndexOperationsOnDynamicAndSealedObjects) {
    ScriptObject* dyn = make(kDyn);
    ScriptObject* sealed = make(kSealed);
    dyn->setUintProperty(3, name("three"));
    EXPECT_TRUE(dyn->hasUintProperty(3));
    // The index 3 and the name "3" reach one entry, so a delete by index removes it for both.
    EXPECT_EQ(dyn->getAtomProperty(name("3")), name("three"));
    EXPECT_TRUE(dyn->delUintProperty(3));
    EXPECT_FALSE(dyn->hasUintProperty(3));

    // The index appears in the message in decimal, as a property name would.
    EXPECT_EQ(thrown([&] { sealed->setUintProperty(7, kTrueAtom); }).message,
              "Error #1056: Cannot create property 7 on Sealed.");
    EXPECT_EQ(thrown([&] { (void)sealed->getUintProperty(7); }).id, 1069);
    EXPECT_FALSE(sealed->hasUintProperty(7));
    EXPECT_FALSE(sealed->delUintProperty(7));
}

// Dynamic reads continue along the delegates; a sealed object reads only through them.
TEST_F(ScriptObjectTest, LookupsFollowTheDelegateChain) {
    ScriptObject* proto = make(kDyn);
    proto->setAtomProperty(name("inherited"), integerAtom(1));
    proto->setUintProperty(2, integerAtom(2));
    ScriptObject* child = make(kDyn, proto);
    ScriptObject* sealedChild = make(kSealed, proto);
    // Counted, so that a reap after their last use on the stack leaves them (and their counts on proto).
    child->incrementRef();
    sealedChild->incrementRef();

    EXPECT_EQ(child->getAtomProperty(name("inherited")), integerAtom(1));
    EXPECT_EQ(child->getUintProperty(2), integerAtom(2));
    EXPECT_FALSE(child->hasAtomProperty(name("inherited"))) << "has looks at own properties only";
    // A sealed object has no table to search, yet the read succeeds because it goes on to the
    // delegate. Without the delegate it would end in error 1069.
    EXPECT_EQ(sealedChild->getAtomProperty(name("inherited")), integerAtom(1));
    EXPECT_EQ(sealedChild->getUintProperty(2), integerAtom(2));

    // The write creates an own property on the child that hides the inherited one: the child now
    // reads 9 and proto still reads 1.
    child->setAtomProperty(name("inherited"), integerAtom(9));
    EXPECT_EQ(child->getAtomProperty(name("inherited")), integerAtom(9));
    EXPECT_EQ(proto->getAtomProperty(name("inherited")), integerAtom(1));
    EXPECT_EQ(proto->count(), 2u) << "each delegating object holds a count";
    pelgc::RCObject::decrementRef(child);
    pelgc::RCObject::decrementRef(sealedChild);
}

TEST_F(ScriptObjectTest, MultinameOperationsReachOnlyPlainPublicNames) {
    ScriptObject* dyn = make(kDyn);
    // Four forms of the name "p" follow: the public namespace, another namespace, an attribute,
    // and a namespace set that includes the public one. The first and the last reach the table.
    Multiname plain(core().publicNamespace(), interned("p"));
    Namespace* other = core().internNamespace(core().newNamespaceFromString(interned("pkg.other"), Namespace::kPublic));
    Multiname qualified(other, interned("p"));
    Multiname attribute(core().publicNamespace(), interned("p"));
    attribute.setAttribute(true);
    Multiname inPublicSet(core().publicNamespaceSet(), interned("p"));

    dyn->setMultinameProperty(&plain, integerAtom(4));
    EXPECT_EQ(dyn->getMultinameProperty(&plain), integerAtom(4));
    EXPECT_EQ(dyn->getMultinameProperty(&inPublicSet), integerAtom(4));
    EXPECT_TRUE(dyn->hasMultinameProperty(&plain));
    // For names that cannot live in the table, has and delete answer false, while reads and writes
    // throw.
    EXPECT_FALSE(dyn->hasMultinameProperty(&qualified));
    EXPECT_FALSE(dyn->hasMultinameProperty(&attribute));
    EXPECT_FALSE(dyn->deleteMultinameProperty(&qualified));

    EXPECT_EQ(thrown([&] { (void)dyn->getMultinameProperty(&qualified); }).id, 1069);
    EXPECT_EQ(thrown([&] { (void)dyn->getMultinameProperty(&attribute); }).id, 1069);
    Multiname privateSet(core().emptyNamespaceSet(), interned("p"));
    // The number depends on how the name is qualified: a failed read through a namespace set gives
    // 1081, and through a single namespace 1069.
    EXPECT_EQ(thrown([&] { (void)dyn->getMultinameProperty(&privateSet); }).id, 1081);
    EXPECT_EQ(thrown([&] { dyn->setMultinameProperty(&qualified, kTrueAtom); }).id, 1056);
    EXPECT_EQ(thrown([&] { make(kSealed)->setMultinameProperty(&plain, kTrueAtom); }).id, 1056);
    EXPECT_TRUE(dyn->deleteMultinameProperty(&plain));
    EXPECT_FALSE(dyn->hasMultinameProperty(&plain));
}

TEST_F(ScriptObjectTest, CallsAndConstructsOfPlainObjectsFail) {
    ScriptObject* dyn = make(kDyn);
    // One slot more than the argument count is needed, since argv[0] is for the receiver and the
    // count leaves it out.
    Atom argv[2] = {kUndefinedAtom, kUndefinedAtom};
    EXPECT_EQ(thrown([&] { (void)dyn->call(0, argv); }).message, "Error #1006: value is not a function.");
    EXPECT_EQ(thrown([&] { (void)dyn->construct(0, argv); }).id, 1007);
    EXPECT_EQ(thrown([&] { (void)dyn->applyTypeArgs(1, argv); }).id, 1127);
    Multiname descendants(core().publicNamespace(), interned("d"));
    EXPECT_EQ(thrown([&] { (void)dyn->getDescendants(&descendants); }).message,
              "Error #1016: Descendants operator (..) not supported on type Dyn.");

    // callProperty of a property that holds no object names the property.
    Multiname notAFunction(core().publicNamespace(), interned("n"));
    // The property exists but holds the integer 1, so the lookup succeeds and the call fails. The
    // message then names the property "n" instead of the general "value".
    dyn->setMultinameProperty(&notAFunction, integerAtom(1));
    EXPECT_EQ(thrown([&] { (void)dyn->callProperty(&notAFunction, 0, argv); }).message,
              "Error #1006: n is not a function.");
    Multiname method(core().publicNamespace(), interned("m"));
    // function(x) makes an object whose call returns x, so 42 coming back proves that the stored
    // function was called.
    dyn->setMultinameProperty(&method, function(integerAtom(42))->toAtom());
    EXPECT_EQ(dyn->callProperty(&method, 0, argv), integerAtom(42));
    EXPECT_EQ(argv[0], dyn->toAtom()) << "the receiver goes in argv[0]";
}

TEST_F(ScriptObjectTest, DefaultValueTakesTheFirstPrimitive) {
    struct Case {
        Atom valueOf;
        Atom toString;
        Atom defaultValue;
        Atom stringValue;
    };
    ScriptObject* other = make(kDyn);
    const Atom text = name("text");
    // defaultValue tries valueOf first and toString second; toString() tries them the other way
    // round. In the second and third cases valueOf gives an object or null, neither of which is
    // accepted, so "text" is used. In the last case toString gives an object, so toString() falls
    // back on 7 and returns "7".
    for (const Case c : {Case{integerAtom(1), text, integerAtom(1), text},
                         Case{other->toAtom(), text, text, text},
                         Case{kNullObjectAtom, text, text, text},
                         Case{integerAtom(7), other->toAtom(), integerAtom(7), str("7")}}) {
        ScriptObject* object = make(kDyn);
        object->setAtomProperty(name("valueOf"), function(c.valueOf)->toAtom());
        object->setAtomProperty(name("toString"), function(c.toString)->toAtom());
        EXPECT_EQ(object->defaultValue(), c.defaultValue);
        // The strings are compared by content, because converting 7 to text may produce a
        // different String object than the expected one.
        EXPECT_TRUE(object->toString()->equals(atomString(c.stringValue)));
    }
    ScriptObject* neither = make(kDyn);
    // With an object from one function and null from the other, nothing is left to try and the
    // conversion throws.
    neither->setAtomProperty(name("valueOf"), function(other->toAtom())->toAtom());
    neither->setAtomProperty(name("toString"), function(kNullObjectAtom)->toAtom());
    EXPECT_EQ(thrown([&] { (void)neither->defaultValue(); }).message, "Error #1050: Cannot convert Dyn to primitive.");
}

TEST_F(ScriptObjectTest, LengthGoesThroughThePublicProperty) {
    ScriptObject* object = make(kDyn);
    object->setLength(12);
    EXPECT_EQ(object->getAtomProperty(name("length")), integerAtom(12));
    // The length is converted to an unsigned 32-bit number when read, so -1 wraps round to
    // 4294967295.
    object->setAtomProperty(name("length"), str("-1"));
    EXPECT_EQ(object->getLength(), 0xFFFFFFFFu);
}

TEST_F(ScriptObjectTest, EnumerationWalksTheDynamicProperties) {
    ScriptObject* object = make(kDyn);
    object->setAtomProperty(name("b"), integerAtom(1));
    object->setUintProperty(9, integerAtom(2));
    object->setAtomProperty(name("hidden"), integerAtom(3));
    object->setAtomPropertyIsEnumerable(name("hidden"), false);
    EXPECT_FALSE(object->getAtomPropertyIsEnumerable(name("hidden")));
    EXPECT_TRUE(object->getAtomPropertyIsEnumerable(name("b")));

    std::vector<Atom> names;
    std::vector<Atom> values;
    // Index 0 both starts the walk and ends it, so the loop passes back the last index it got and
    // stops at 0. Hidden entries are skipped by nextNameIndex itself.
    for (int32_t i = object->nextNameIndex(0); i != 0; i = object->nextNameIndex(i)) {
        names.push_back(object->nextName(i));
        values.push_back(object->nextValue(i));
    }
    // 9 comes before "b" although "b" was stored first, so callers cannot rely on insertion order.
    EXPECT_EQ(names, (std::vector<Atom>{integerAtom(9), name("b")}));
    EXPECT_EQ(values, (std::vector<Atom>{integerAtom(2), integerAtom(1)}));
    // An index without an entry gives a null string as the name and undefined as the value, with
    // no error.
    EXPECT_EQ(object->nextName(5), kNullStringAtom);
    EXPECT_EQ(object->nextValue(5), kUndefinedAtom);

    ScriptObject* sealed = make(kSealed);
    // A sealed object has nothing to walk, so the first step already returns the end mark.
    EXPECT_EQ(sealed->nextNameIndex(0), 0);
    EXPECT_EQ(sealed->nextName(1), kNullStringAtom);
}

TEST_F(ScriptObjectTest, DebugTextNamesTheClass) {
    ScriptObject* object = make(kDyn);
    EXPECT_EQ(RecordingErrorClass::toUtf8(object->toObjectString()), "[object Dyn]");
    TextBuilder text(&core());
    object->format(text);
    // Only the class name and the separator are compared; the rest of the text is left open.
    EXPECT_EQ(text.text().substr(0, 4), "Dyn@");
    // The fixed size from the traits is a lower bound, since bytesUsed may include more than the
    // object itself.
    EXPECT_GE(object->bytesUsed(), object->traits()->totalSize());
}

// A subclass of a dynamic class keeps a table of its own after its own slots.
TEST_F(ScriptObjectTest, SubclassesOfDynamicClassesKeepTheirTable) {
    ScriptObject* object = make(kSubDyn);
    EXPECT_TRUE(object->isDynamic());
    object->setAtomProperty(name("x"), integerAtom(1));
    EXPECT_EQ(object->getAtomProperty(name("x")), integerAtom(1));
}

}  // namespace
}  // namespace vexcore::testing
