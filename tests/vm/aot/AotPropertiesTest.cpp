/*
 * Exercises the property, call, type test, iteration, scope and method lookup entry points by
 * calling them from a native frame, as generated code would. The fixture's script builds one Box
 * object that most tests use as receiver; some tests load a second script for classes or values of
 * their own. Successful steps are grouped in one inFrame() call expected to answer 0, and failing
 * steps get a call each, because the first exception ends the body and its errorID is the answer.
 */
#include <cmath>
#include <cstdint>

#include "tests/vm/aot/AotTestSupport.h"
#include "vm/aot/AotProperties.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/NameTable.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"

namespace vexcore::testing {
namespace {

// Box declares v and self(), and the instance gets four dynamic properties: 3, 3.5, -1 and f.
// ForInStepping counts those four, so adding another here changes its expected number.
class AotPropertiesTest : public AotTest {
protected:
    void SetUp() override {
        AotTest::SetUp();
        loadScript(
            "package { public dynamic class Box { public var v:int = 1;\n"
            "  public function self():* { return this; } } }\n"
            "var o:Box = new Box();\n"
            "o[3] = \"three\"; o[\"3.5\"] = \"half\"; o[\"-1\"] = \"minus\";\n"
            "o.f = function():* { return this; };\n"
            "result = o;\n");
        box_ = result();
    }

    // A template whose name comes at run time, in the public namespace.
    [[nodiscard]] Multiname runtimeName() {
        // The public name supplies the namespace; clearing its name and setting kRuntimeName makes
        // the entry points take the name from their own argument.
        Multiname name = publicName("");
        name.setName(nullptr);
        name.setFlags(name.flags() | Multiname::kRuntimeName);
        return name;
    }

    // Stays the first script's object even after a test calls loadScript() again, which moves
    // env() and global() to the new script.
    Atom box_ = kUndefinedAtom;
};

TEST_F(AotPropertiesTest, IndexedReadsByIntUintAndDouble) {
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  // 3.0 must find what the script stored with the integer 3, while 3.5 and -1.0
                  // must find what it stored under the strings "3.5" and "-1".
                  EXPECT_EQ(textOf(aotGetPropertyDouble(frame, box_, 3.0)), "three");
                  EXPECT_EQ(textOf(aotGetPropertyDouble(frame, box_, 3.5)), "half");
                  EXPECT_EQ(textOf(aotGetPropertyDouble(frame, box_, -1.0)), "minus");
                  EXPECT_EQ(textOf(aotGetPropertyInt(frame, 3, box_)), "three");
                  EXPECT_EQ(textOf(aotGetPropertyInt(frame, -1, box_)), "minus");
                  EXPECT_EQ(textOf(aotGetPropertyUint(frame, 3u, box_)), "three");
              }),
              0);
    // Primitives answer through their class: String has no property "0".
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotGetPropertyInt(frame, 0, string("abc")); }), 1069);
    // The two empty receivers are told apart: null gives 1009 and undefined gives 1010.
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotGetPropertyInt(frame, 1, kNullObjectAtom); }), 1009);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotGetPropertyUint(frame, 1u, kUndefinedAtom); }), 1010);
}

// One index given as int, uint and Number reads the same property of an Array, a dynamic object and a string.
TEST_F(AotPropertiesTest, IndexedReadsAgreeAcrossIndexForms) {
    loadScript(
        "package { public var list:Array = [\"a\", \"b\", \"c\"]; }\n"
        "list[\"1.5\"] = \"half\"; list[\"-2\"] = \"minus\"; list[\"NaN\"] = \"nan\";\n"
        "list[\"4294967295\"] = \"top\";\n");
    // loadScript() has replaced the script, so global() is now the object that holds list.
    const Atom list = toplevel().getPublicProperty(global(), text("list"));
    const Atom missing = kUndefinedAtom;
    // The flags mark which integer forms can hold the index: -2 has no uint form, and 4294967295
    // is above the int range but fits uint. That value is also one past the largest array index,
    // so "top" is an ordinary named property. Index 3 is just past the three elements and reads
    // undefined, and -0.0 must read element 0.
    const struct {
        double index;
        bool asInt;   // also readable through the int form
        bool asUint;  // also readable through the uint form
        const char* expected;  // null: undefined
    } cases[] = {
        {0, true, true, "a"},           {2, true, true, "c"},     {3, true, true, nullptr},
        {-2, true, false, "minus"},     {1.5, false, false, "half"}, {-0.0, true, true, "a"},
        {4294967295.0, false, true, "top"}, {std::nan(""), false, false, "nan"}, {1e21, false, false, nullptr},
    };
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  for (const auto& c : cases) {
                      const auto check = [&](Atom value, const char* form) {
                          if (c.expected == nullptr) {
                              // Compares the atom itself, since the text of a missing value could
                              // not be told from a stored string "undefined".
                              EXPECT_EQ(value, missing) << form << " " << c.index;
                          } else {
                              EXPECT_EQ(textOf(value), c.expected) << form << " " << c.index;
                          }
                      };
                      check(aotGetPropertyDouble(frame, list, c.index), "double");
                      // Converting a double that the target type cannot represent is undefined
                      // behaviour in C++, so the flags must be tested before these casts.
                      if (c.asInt) check(aotGetPropertyInt(frame, static_cast<int32_t>(c.index), list), "int");
                      if (c.asUint) check(aotGetPropertyUint(frame, static_cast<uint32_t>(c.index), list), "uint");
                  }
              }),
              0)
        << textOf(thrown_);
    // A string's characters are no properties: its class answers by name, and has none.
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotGetPropertyDouble(frame, string("abc"), 0.5); }), 1069);
    // Index 1 lies within "abc", yet the read fails like any missing name.
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotGetPropertyUint(frame, 1u, string("abc")); }), 1069);
}

TEST_F(AotPropertiesTest, IndexedWrites) {
    // Spelled as a string to show that the integer write below creates the property a named read
    // finds.
    const Multiname minusFive = publicName("-5");
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  aotSetPropertyInt(frame, -5, box_, integerAtom(5));
                  EXPECT_EQ(aotGetProperty(frame, &minusFive, box_), integerAtom(5));
                  aotSetPropertyDouble(frame, box_, integerAtom(6), 4.0);
                  EXPECT_EQ(aotGetPropertyUint(frame, 4u, box_), integerAtom(6));
                  // The largest uint must not turn into -1 on the way; the Number read below has
                  // to find the same property.
                  aotSetPropertyUint(frame, 4294967295u, box_, integerAtom(7));
                  EXPECT_EQ(aotGetPropertyDouble(frame, box_, 4294967295.0), integerAtom(7));
              }),
              0);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { aotSetPropertyInt(frame, 0, string("abc"), integerAtom(1)); }), 1056);
    // The double form takes receiver, value, then index, whereas the int and uint forms take the
    // index first. Here the receiver is the integer 3 and the value is true.
    EXPECT_EQ(inFrame([&](CallFrame* frame) { aotSetPropertyDouble(frame, integerAtom(3), kTrueAtom, 0.5); }), 1056);
}

TEST_F(AotPropertiesTest, NamedAccessAndRuntimeNames) {
    const Multiname v = publicName("v");
    // Holds no name of its own, so one template serves all the runtime name calls in this test.
    const Multiname name = runtimeName();
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_EQ(aotGetProperty(frame, &v, box_), integerAtom(1));
                  aotSetProperty(frame, &v, box_, integerAtom(9));
                  // Sees the 9 just written through the compile-time name, so both routes reach
                  // the same declared variable.
                  EXPECT_EQ(aotGetPropertyRuntimeName(frame, &name, string("v"), box_), integerAtom(9));
                  // A runtime name need not be a string: the integer 3 finds the element stored by
                  // o[3].
                  EXPECT_EQ(textOf(aotGetPropertyRuntimeName(frame, &name, integerAtom(3), box_)), "three");
                  aotSetPropertyRuntimeName(frame, &name, string("w"), box_, integerAtom(2));
                  // Checked before and after the delete, so the later false is known to come from
                  // the delete and not from a failed write.
                  EXPECT_TRUE(aotIn(frame, string("w"), box_));
                  EXPECT_TRUE(aotDeleteProperty(frame, &name, string("w"), box_));
                  EXPECT_FALSE(aotIn(frame, string("w"), box_));
                  // Declared names cannot be deleted.
                  EXPECT_FALSE(aotDeleteProperty(frame, &name, string("v"), box_));
              }),
              0);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotGetProperty(frame, &v, kNullObjectAtom); }), 1009);
    // Deleting from a primitive receiver is an error, unlike deleting a declared name, which just
    // answers false.
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotDeleteProperty(frame, &name, string("v"), integerAtom(1)); }), 1120);
    EXPECT_EQ(inFrame([&](CallFrame* frame) {
                  Multiname unqualified = publicName("v");
                  // With a runtime namespace the argument must be a Namespace object; the string
                  // "urn:x" is not converted to one and raises 1080.
                  unqualified.setFlags(unqualified.flags() | Multiname::kRuntimeNamespace);
                  (void)aotGetPropertyRuntimeNamespace(frame, &unqualified, string("urn:x"), box_);
              }),
              1080);
}

TEST_F(AotPropertiesTest, QNameDictionaryAndXmlListNames) {
    loadScript(
        "import lumio.utils.Dictionary;\n"
        "package { public namespace ns = \"urn:x\"; }\n"
        "package { public class Q { ns var a:int = 7; public var a:int = 1; } }\n"
        "package { public var qname:QName = new QName(ns, \"a\"); }\n"
        "package { public var list:XMLList = new XMLList(); }\n"
        "package { public var key:Object = {}; }\n"
        "package { public var dict:* = null; }\n"
        "package { public var instance:Q = new Q(); }\n"
        "dict = new Dictionary(); dict[key] = 5; dict[\"[object Object]\"] = 6;\n");
    // Read from this block's own globals: `result` is still the fixture's first block's.
    const auto read = [&](const char* variable) { return toplevel().getPublicProperty(global(), text(variable)); };
    const Atom q = read("instance");
    // Carries the public namespace. Class Q has an a in two namespaces, so the value read, 7 or 1,
    // shows which namespace was used.
    const Multiname name = runtimeName();
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  // The QName's namespace, not the template's.
                  EXPECT_EQ(aotGetPropertyRuntimeName(frame, &name, read("qname"), q), integerAtom(7));
                  EXPECT_EQ(aotGetPropertyRuntimeName(frame, &name, string("a"), q), integerAtom(1));
                  // An object key of a Dictionary is the object itself, never its text.
                  const Atom dict = read("dict");
                  // A plain object whose text is "[object Object]", which the script also used as
                  // a separate string key with the value 6.
                  const Atom key = read("key");
                  EXPECT_EQ(aotGetPropertyRuntimeName(frame, &name, key, dict), integerAtom(5));
                  EXPECT_TRUE(aotDeleteProperty(frame, &name, key, dict));
                  EXPECT_EQ(aotGetPropertyRuntimeName(frame, &name, key, dict), kUndefinedAtom);
                  // Still present after the object key was deleted, so neither the delete nor the
                  // lookup went through the key's text.
                  EXPECT_EQ(aotGetPropertyRuntimeName(frame, &name, string("[object Object]"), dict), integerAtom(6));
              }),
              0)
        << textOf(thrown_);
    // An XMLList is refused as the name to delete, with its own error, before the kind of receiver
    // matters to this test.
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotDeleteProperty(frame, &name, read("list"), q); }), 1119);
}

TEST_F(AotPropertiesTest, CallsAndConstruction) {
    const Multiname self = publicName("self");
    const Multiname f = publicName("f");
    const Multiname boxName = publicName("Box");
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  // Slot 0 holds the receiver, and the count passed to these call entry points
                  // includes it: count 1 means a call without script arguments.
                  Atom args[1] = {box_};
                  EXPECT_EQ(aotCallProperty(frame, &self, 1, args), box_);
                  // The function found on the receiver runs with a null receiver (the global object).
                  Atom lexArgs[1] = {box_};
                  const Atom receiver = aotCallPropLex(frame, &f, 1, lexArgs);
                  EXPECT_NE(receiver, box_);
                  Atom valueArgs[1] = {box_};
                  // The same function as above, now taken as a value and called with box_ in slot
                  // 0, so this time it returns box_.
                  const Atom function = aotGetProperty(frame, &f, box_);
                  EXPECT_EQ(aotCallValue(frame, function, 1, valueArgs), box_);
                  // new Box() through the class value.
                  const Atom boxClass = aotGetProperty(frame, &boxName, global());
                  // For construction, slot 0 carries the class value itself, and the result is the
                  // new object.
                  Atom ctorArgs[1] = {boxClass};
                  const Atom made = aotConstruct(frame, boxClass, 1, ctorArgs);
                  EXPECT_TRUE(aotIsTypeLate(frame, made, boxClass));
                  // A failed late "as" answers null instead of throwing.
                  EXPECT_EQ(aotAsTypeLate(frame, string("s"), boxClass), kNullObjectAtom);
                  EXPECT_TRUE(aotInstanceOf(frame, made, boxClass));
              }),
              0);
    // Calling a value that is not a function gives 1006, constructing from one that is not a class
    // gives 1007, and a call on an undefined receiver gives 1010.
    EXPECT_EQ(inFrame([&](CallFrame* frame) {
                  Atom args[1] = {kNullObjectAtom};
                  (void)aotCallValue(frame, integerAtom(1), 1, args);
              }),
              1006);
    EXPECT_EQ(inFrame([&](CallFrame* frame) {
                  Atom args[1] = {kNullObjectAtom};
                  (void)aotConstruct(frame, string("Box"), 1, args);
              }),
              1007);
    EXPECT_EQ(inFrame([&](CallFrame* frame) {
                  Atom args[1] = {kUndefinedAtom};
                  (void)aotCallProperty(frame, &self, 1, args);
              }),
              1010);
}

// The faulty operand here is the type, not the value: null gives 1009, undefined 1010 and an
// ordinary object 1041. The instanceof test has its own code, 1040, for a right side that is no
// class or function.
TEST_F(AotPropertiesTest, LateTypeTestErrors) {
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotIsTypeLate(frame, box_, kNullObjectAtom); }), 1009);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotIsTypeLate(frame, box_, kUndefinedAtom); }), 1010);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotIsTypeLate(frame, box_, box_); }), 1041);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotInstanceOf(frame, box_, integerAtom(1)); }), 1040);
    // With null for its first two arguments, aotAsType hands the value back unchanged. It runs
    // outside inFrame(), since it needs no frame for this.
    EXPECT_EQ(aotAsType(nullptr, nullptr, integerAtom(3)), integerAtom(3));
}

TEST_F(AotPropertiesTest, ForInStepping) {
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  // Index 0 is the position before the first property, so it yields a null name
                  // and an undefined value rather than an error.
                  EXPECT_EQ(aotNextName(frame, box_, 0), kNullStringAtom);
                  EXPECT_EQ(aotNextValue(frame, box_, 0), kUndefinedAtom);
                  // The dynamic properties, each once.
                  int32_t count = 0;
                  // Index 0 both starts the walk and ends it; each nonzero answer is passed back
                  // in to get the next one.
                  for (int32_t index = aotHasNext(frame, box_, 0); index != 0; index = aotHasNext(frame, box_, index)) {
                      EXPECT_NE(aotNextName(frame, box_, index), kUndefinedAtom);
                      ++count;
                  }
                  // The keys 3, 3.5, -1 and f; the declared v and self() are not enumerated.
                  EXPECT_EQ(count, 4);
              }),
              0);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotNextName(frame, kNullObjectAtom, 1); }), 1009);
}

TEST_F(AotPropertiesTest, ScopeLookup) {
    const Multiname box = publicName("Box");
    const Multiname nowhere = publicName("nowhere");
    ASSERT_EQ(inFrame([&](CallFrame*) {
                  // Scopes are listed from the outermost in. The argument before the count is the
                  // index of the first with scope: -1 here for none, and 1 below, where box_ sits
                  // at index 1.
                  Atom scopes[1] = {global()};
                  EXPECT_EQ(aotFindPropertyStrict(nullptr, &box, env(), -1, 1, scopes), global());
                  // A with scope that has the name wins over the global.
                  Atom withScopes[2] = {global(), box_};
                  const Multiname v = publicName("v");
                  EXPECT_EQ(aotFindPropertyStrict(nullptr, &v, env(), 1, 2, withScopes), box_);
                  // The non-strict lookup still answers an object for an unknown name, where the
                  // strict one throws 1065.
                  EXPECT_NE(aotFindProperty(nullptr, &nowhere, env(), -1, 1, scopes), kUndefinedAtom);
              }),
              0);
    EXPECT_EQ(inFrame([&](CallFrame*) {
                  Atom scopes[1] = {global()};
                  (void)aotFindPropertyStrict(nullptr, &nowhere, env(), -1, 1, scopes);
              }),
              1065);
}

TEST_F(AotPropertiesTest, MethodEnvironmentsBySlot) {
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  DispatchTable* table = atomObject(box_)->vtable();
                  // Compares every slot of the receiver's table, so a wrong offset in the entry
                  // point would show up at whichever slot it hits.
                  for (uint32_t slot = 0; slot < table->methodCount(); ++slot) {
                      EXPECT_EQ(aotMethodEnvOf(frame, static_cast<int32_t>(slot), box_), table->methodEnv(slot));
                  }
                  // A string atom is not an object with a table of its own, so its methods come
                  // from the String class's instance table.
                  DispatchTable* strings = toplevel().stringClass()->instanceTable();
                  // Slot 0 exists only when the table has methods; without this test the reads
                  // below could go past its end.
                  if (strings->methodCount() > 0) {
                      EXPECT_EQ(aotStringMethodEnv(frame, 0), strings->methodEnv(0));
                      EXPECT_EQ(aotMethodEnvOf(frame, 0, string("s")), strings->methodEnv(0));
                  }
              }),
              0);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotMethodEnvOf(frame, 0, kUndefinedAtom); }), 1010);
}

TEST_F(AotPropertiesTest, InterfaceMethodsResolveToTheReceiversImplementation) {
    loadScript(
        "package { public interface IShape { function area():int; function get sides():int;"
        " function set sides(n:int):void; } }\n"
        "package { public class Square implements IShape { public var n:int = 4;\n"
        "  public function area():int { return 1; }\n"
        "  public function get sides():int { return n; } public function set sides(v:int):void { n = v; } } }\n"
        "package { public class Big extends Square { override public function area():int { return 9; } } }\n"
        "package { public var square:* = new Square(); public var big:* = new Big(); }\n");
    // Reads from the global of the script loaded just above, not from the fixture's first one.
    const auto read = [&](const char* variable) { return toplevel().getPublicProperty(global(), text(variable)); };
    // The interface's own methods: area, the getter and the setter of sides.
    Traits* shape = atomObject(read("IShape"))->traits()->instanceTraits();
    ASSERT_NE(shape, nullptr);
    TraitsBindings* bindings = shape->getTraitsBindings();
    MethodInfo* area = nullptr;
    MethodInfo* getter = nullptr;
    MethodInfo* setter = nullptr;
    NameTable* names = bindings->names();
    // The name table is walked like a for-in: nextIndex(0) gives the first entry and 0 means the
    // end.
    for (int32_t i = names->nextIndex(0); i != 0; i = names->nextIndex(i)) {
        const NameTable::Entry& entry = names->entryAt(i);
        const auto binding = static_cast<Binding>(entry.value);
        if (utf8(entry.name) == "area") area = bindings->method(bindingIndex(binding));
        if (utf8(entry.name) == "sides") {
            // The getter and setter share one binding under the name sides, from which two
            // separate method indexes are taken.
            getter = bindings->method(getterIndex(binding));
            setter = bindings->method(setterIndex(binding));
        }
    }
    // Fatal on purpose, because the calls below use all three pointers.
    ASSERT_TRUE(area != nullptr && getter != nullptr && setter != nullptr);
    ScriptObject* square = atomObject(read("square"));
    ScriptObject* big = atomObject(read("big"));
    ASSERT_EQ(inFrame([&](CallFrame*) {
                  const struct {
                      ScriptObject* receiver;
                      MethodInfo* method;
                      Atom result;
                  } calls[] = {{square, area, integerAtom(1)}, {big, area, integerAtom(9)}, {big, getter, integerAtom(4)}};
                  for (const auto& c : calls) {
                      // Slot 0 is the receiver, but invoke() does not count it: 0 here for no
                      // arguments, and 1 for the setter, whose array has two slots.
                      Atom argv[1] = {c.receiver->toAtom()};
                      EXPECT_EQ(aotResolveInterfaceMethod(nullptr, c.method, c.receiver)->invoke(0, argv), c.result);
                  }
                  // The setter part reaches the setter's slot.
                  Atom argv[2] = {square->toAtom(), integerAtom(6)};
                  (void)aotResolveInterfaceMethod(nullptr, setter, square)->invoke(1, argv);
                  Atom getArgv[1] = {square->toAtom()};
                  // The setter changed n from 4 to 6 on this object, so reading 6 shows that the
                  // setter ran and not the getter beside it.
                  EXPECT_EQ(aotResolveInterfaceMethod(nullptr, getter, square)->invoke(0, getArgv), integerAtom(6));
              }),
              0)
        << textOf(thrown_);
}

}  // namespace
}  // namespace vexcore::testing
