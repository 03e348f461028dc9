// The builtin objects the booted toplevel makes through the factory and the object model the engine
// installs: arrays of values, bound methods, and the list two XML values add up to.

#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "vm/core/ScriptObject.h"

#include <ostream>
#include <string>

namespace vexcore::testing {
namespace {

TEST_F(ToplevelTest, NewArrayMakesAnArrayOfTheValues) {
    Atom values[] = {VmCore::intToAtom(10), VmCore::intToAtom(20), VmCore::intToAtom(30)};
    ScriptObject* array = toplevel().newArray(values, 3);
    ASSERT_NE(array, nullptr);
    EXPECT_TRUE(core().isBuiltinType(array->toAtom(), BuiltinType::kArray));
    EXPECT_EQ(toplevel().getPublicProperty(array->toAtom(), text("length")), VmCore::intToAtom(3));
    EXPECT_EQ(array->getUintProperty(1), VmCore::intToAtom(20));
    // A negative count makes an empty array.
    EXPECT_EQ(toplevel().getPublicProperty(toplevel().newArray(values, -1)->toAtom(), text("length")),
              VmCore::intToAtom(0));
}

// A script that stores true when the object the toplevel made behaves as its class. Each runs in a
// fresh core: the global `result` is defined once per domain.
struct BuiltinObjectCase {
    const char* what;
    const char* source;
};

std::ostream& operator<<(std::ostream& out, const BuiltinObjectCase& c) { return out << c.what; }

class ToplevelBuiltinObjectsTest : public ToplevelTest, public ::testing::WithParamInterface<BuiltinObjectCase> {};

TEST_P(ToplevelBuiltinObjectsTest, ScriptsSeeTheObjectOfItsClass) {
    bool threw = false;
    const Atom result = run(GetParam().source, &threw);
    EXPECT_FALSE(threw) << utf8(core().atomToString(result));
    EXPECT_EQ(result, kTrueAtom) << utf8(core().atomToString(result));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToplevelBuiltinObjectsTest,
    ::testing::Values(
        BuiltinObjectCase{"RestArgumentsAreAnArray",
                          "function f(...rest):* { return rest; }\n"
                          "var r:* = f(1, 2); result = r is Array && r.length == 2 && r[1] == 2;"},
        BuiltinObjectCase{"AReadMethodIsOneBoundClosure",
                          "class Owner { public var n:int = 7; public function get7():int { return n; } }\n"
                          "var o:Owner = new Owner(); var m:* = o.get7;\n"
                          "result = m is Function && m === o.get7 && m() == 7;"},
        BuiltinObjectCase{"TwoXmlValuesAddUpToAListOfBoth",
                          "var l:* = <a/> + <b/>; result = l is XMLList && l.length() == 2 && l[1].name() == 'b';"},
        BuiltinObjectCase{"AnXmlValueAndAListAddUpToOneList",
                          "var l:* = <a/> + (<b/> + <c/>); result = l is XMLList && l.length() == 3;"}),
    [](const ::testing::TestParamInfo<BuiltinObjectCase>& info) { return std::string(info.param.what); });

// A vector whose text runs into itself recurses through native code (join, the element's toString,
// the public call back into the vector's toString): the stack check on that path ends it in the
// stack-overflow error, and the core runs scripts as before afterwards. The scripts share one domain,
// so each names its own variables.
TEST_F(ToplevelTest, SelfContainingVectorTextEndsInStackOverflow) {
    core().setStackLimit(stackAddress() - 256 * 1024);
    const char* const sources[] = {
        "var v1:Vector.<Object> = new Vector.<Object>(); v1.push(v1); result = v1.toString();",
        "var v2:Vector.<*> = new Vector.<*>(); v2.push(1); v2.push(v2); result = v2.join('-');",
        "var v3:Vector.<Object> = new Vector.<Object>(); var a3:Array = [v3]; v3.push(a3); result = String(a3);",
    };
    for (const char* source : sources) {
        bool threw = false;
        const Atom result = run(source, &threw);
        EXPECT_TRUE(threw) << source;
        EXPECT_EQ(errorIdOf(result), 1023) << source;
    }
    // A script catches the error and goes on; its text comes back thrown.
    bool threw = false;
    const Atom result = run(
        "var w:Vector.<int> = new Vector.<int>(); w.push(1);"
        "try { var s:Vector.<Object> = new Vector.<Object>(); s.push(s); s.join(); } catch (e:Error) { w.push(e.errorID); }"
        "throw w.join('+');",
        &threw);
    EXPECT_TRUE(threw);
    EXPECT_EQ(utf8(core().atomToString(result)), "1+1023");
    core().setStackLimit(0);
}

}  // namespace
}  // namespace vexcore::testing
