// Object: its class object's call and construction, the property-query natives and the functions
// of Object.prototype.

#include <string>

#include "tests/vm/runtime/ToplevelTestSupport.h"

namespace vexcore::testing {
namespace {

// A script leaves its answer in `result`, and expected is the text of that value after
// atomToString. The comparison therefore ignores type: the boolean true and the string 'true' both
// satisfy "true".
struct ObjectCase {
    const char* name;
    const char* source;
    const char* expected;
};

// Gives each row of the table its own test and its own fixture object, so properties a script sets
// on an object do not carry over through the fixture.
class ObjectClassTest : public ToplevelTest, public ::testing::WithParamInterface<ObjectCase> {};

TEST_P(ObjectClassTest, ComputesTheValue) {
    bool threw = false;
    // After a throw, run hands back the thrown value in place of the result. The assertion below
    // prints it as text and stops the test, so an error's text is not compared with expected.
    const Atom value = run(GetParam().source, &threw);
    ASSERT_FALSE(threw) << utf8(core().atomToString(value));
    EXPECT_EQ(utf8(core().atomToString(value)), GetParam().expected);
}

// SetPropertyIsEnumerableHides shows both effects of hiding a name: the loop over {a, b} collects
// just 'b', and the later query on 'a' answers false, which gives "b,false". With one name left
// visible, the row does not depend on enumeration order.
const ObjectCase kObjectCases[] = {
    {"NewObjectIsPlain", "var o:Object = new Object(); result = (o is Object) + ',' + Object.prototype.isPrototypeOf(o);",
     "true,true"},
    // Object's constructor is declared without parameters: the value goes through a class value.
    {"NewObjectOfValueIsTheValue", "var s:String = 'x'; var made:Class = Object; result = new made(s) === s;", "true"},
    {"CallOfNullMakesAnObject", "result = typeof Object(null);", "object"},
    {"OwnDynamicProperty", "var o:Object = {a: 1}; result = o.hasOwnProperty('a') + ',' + o.hasOwnProperty('b');",
     "true,false"},
    {"PrototypePropertiesAreNotOwn", "var o:Object = {}; result = o.hasOwnProperty('toString');", "false"},
    {"StringOwnsItsLength", "result = 'abc'.hasOwnProperty('length');", "true"},
    {"NumberDoesNotOwnToString", "var n:Number = 5; result = n.hasOwnProperty('toString');", "false"},
    {"UndefinedNameIsNull", "var o:Object = {}; o['null'] = 1; result = o.hasOwnProperty(undefined);", "true"},
    {"DynamicPropertiesAreEnumerable", "var o:Object = {a: 1}; result = o.propertyIsEnumerable('a');", "true"},
    {"SetPropertyIsEnumerableHides",
     "var o:Object = {a: 1, b: 2}; o.setPropertyIsEnumerable('a', false); var names:String = '';"
     " for (var k:String in o) names += k; result = names + ',' + o.propertyIsEnumerable('a');",
     "b,false"},
    {"PrototypeFunctionsAreNotEnumerable", "var names:String = ''; for (var k:String in {}) names += k; result = names;",
     ""},
    {"NamespaceUriIsEnumerable", "var ns:Namespace = new Namespace('u'); result = ns.propertyIsEnumerable('uri');", "true"},
    {"ObjectPrototypeOfNumbers", "result = Object.prototype.isPrototypeOf(5);", "true"},
    {"NullHasNoPrototype", "result = Object.prototype.isPrototypeOf(null);", "false"},
    {"ToStringOfObjects", "result = String({});", "[object Object]"},
    {"ToStringOfClasses", "result = Object.prototype.toString.call(Object);", "[class Object]"},
    {"ToStringOfPrimitives", "result = Object.prototype.toString.call(5) + Object.prototype.toString.call('s');",
     "[object Number][object String]"},
    {"ValueOfIsTheObject", "var o:Object = {}; result = o.valueOf() === o;", "true"},
    {"ToStringAndToLocaleStringAreOneFunction", "result = Object.prototype.toString === Object.prototype.toLocaleString;",
     "true"},
    {"LengthIsOne", "result = Object.length;", "1"},
    {"ConstructorIsObject", "result = ({}).constructor === Object;", "true"},
    {"ClassCoercionPassesClasses", "result = Class(Object) === Object;", "true"},
    {"ClassLengthIsOne", "result = Class.length;", "1"},
    {"ClassPrototypeLeadsToObjectPrototype", "result = Object.prototype.isPrototypeOf(Class.prototype);", "true"},
};

// The row's name becomes the test's suffix, so names must be unique and made of letters and digits
// as googletest requires. ValuesIn copies the rows, but their pointers stay good because they
// point to string literals.
INSTANTIATE_TEST_SUITE_P(Cases, ObjectClassTest, ::testing::ValuesIn(kObjectCases),
                         [](const ::testing::TestParamInfo<ObjectCase>& info) { return std::string(info.param.name); });

// Here source must throw, and errorId is the number carried by the thrown error, so the wording of
// the message is not compared.
struct ClassErrorCase {
    const char* name;
    const char* source;
    int32_t errorId;
};

class ClassClassErrorTest : public ToplevelTest, public ::testing::WithParamInterface<ClassErrorCase> {};

TEST_P(ClassClassErrorTest, ThrowsTheNumberedError) {
    bool threw = false;
    const Atom value = run(GetParam().source, &threw);
    // The check has to stop the test: without a throw, value would be an ordinary result and not
    // an error whose number can be read.
    ASSERT_TRUE(threw);
    EXPECT_EQ(errorIdOf(value), GetParam().errorId);
}

// The Class rows hold the class in an untyped variable, so the construction and the call are made
// on a run-time value. Calling Class with one argument is a coercion that succeeds in
// kObjectCases; the second argument is what brings error 1112 here.
const ClassErrorCase kClassErrors[] = {
    {"ConstructingClass", "var c:* = Class; result = new c();", 1115},
    {"CoercionWithTwoArguments", "var c:* = Class; result = c(Object, Object);", 1112},
    {"SetPropertyIsEnumerableOnAPrimitive", "var n:Number = 5; n.setPropertyIsEnumerable('x', false);", 1056},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClassClassErrorTest, ::testing::ValuesIn(kClassErrors),
                         [](const ::testing::TestParamInfo<ClassErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexcore::testing
