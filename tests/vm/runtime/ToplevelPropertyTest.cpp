// The toplevel's operations seen from script: property access through bindings, the in and
// instanceof operators, coercions and the + operator, and the errors they raise.

#include <iterator>
#include <string>
#include <vector>

#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"

namespace vexcore::testing {
namespace {

// One script that must end in an uncaught error. The name also becomes the suffix of the generated
// test name, so it has to be unique in the table and made of letters, digits or underscores.
struct ErrorCase {
    const char* name;
    const char* source;
    int32_t errorId;
};

class ToplevelErrorTest : public ToplevelTest, public ::testing::WithParamInterface<ErrorCase> {};

// When the script throws, run() hands back the thrown value in place of `result`. The assertion on
// threw therefore comes first: without a throw, errorIdOf would be reading errorID from an
// ordinary value.
TEST_P(ToplevelErrorTest, ThrowsTheNumberedError) {
    bool threw = false;
    const Atom value = run(GetParam().source, &threw);
    ASSERT_TRUE(threw);
    EXPECT_EQ(errorIdOf(value), GetParam().errorId);
}

// Receivers are mostly held in untyped (*) variables, so the failing access is left to run time
// and the source still compiles, which compile() insists on. Neighbouring rows keep similar
// failures apart: assigning to a getter-only property or a const gives 1074 but to a method 1037,
// creating a property on 5 gives 1056 but reading a missing one 1069, and a null receiver gives
// 1009 but an undefined one 1010.
const ErrorCase kErrorCases[] = {
    {"WriteOnlyRead", "class A { public function set w(v:int):void {} } var a:* = new A(); result = a.w;", 1077},
    {"ReadOnlyWrite", "class A { public function get r():int { return 1; } } var a:* = new A(); a.r = 2;", 1074},
    {"ConstantWrite", "class A { public const c:int = 1; } var a:* = new A(); a.c = 2;", 1074},
    {"MethodWrite", "class A { public function m():void {} } var a:* = new A(); a.m = 2;", 1037},
    {"PrimitiveCreate", "var s:* = 5; s.x = 1;", 1056},
    {"PrimitiveMissing", "var s:* = 5; result = s.nothingHere;", 1069},
    {"NullReceiver", "var o:* = null; result = o.x;", 1009},
    {"UndefinedReceiver", "var o:*; result = o.x;", 1010},
    {"InstanceofNonClass", "result = 5 instanceof 3;", 1040},
    {"CoercionFailed", "class A {} class B {} var b:* = new B(); var a:A = b;", 1034},
    {"ConstructMethod", "class A { public function m():void {} } var a:* = new A(); result = new a.m();", 1064},
};

INSTANTIATE_TEST_SUITE_P(Cases, ToplevelErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// The expected value is compared as text, so a row does not tell the number 8 from the string "8".
// Rows that care about a type or identity make the comparison in the script and expect "true".
struct ValueCase {
    const char* name;
    const char* source;
    const char* expected;
};

class ToplevelValueTest : public ToplevelTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ToplevelValueTest, ComputesTheValue) {
    bool threw = false;
    const Atom value = run(GetParam().source, &threw);
    ASSERT_FALSE(threw) << utf8(core().atomToString(value));
    EXPECT_EQ(utf8(core().atomToString(value)), GetParam().expected);
}

// Some rows turn on a conversion. In GetterSetter the setter stores 4 * 2, so the getter answers
// 8; in SlotWriteCoerces the int slot cuts 7.9 to 7; in AddIntegers the sum passes the largest
// 32-bit signed integer and must come out as 2147483648 instead of wrapping to a negative number.
const ValueCase kValueCases[] = {
    {"GetterSetter", "class A { private var v:int = 1; public function get p():int { return v; } "
                     "public function set p(x:int):void { v = x * 2; } } var a:* = new A(); a.p = 4; result = a.p;", "8"},
    {"SlotWriteCoerces", "class A { public var n:int; } var a:* = new A(); a.n = 7.9; result = a.n;", "7"},
    {"InChecksDeclaredMembers", "class A { public var n:int; } result = 'n' in new A();", "true"},
    {"InWithIntegerName", "var o:Object = {}; o[5] = 1; result = (5 in o) + ',' + ('5' in o);", "true,true"},
    {"InWalksPrototypes", "result = 'toString' in {};", "true"},
    {"InstanceofWalksChain", "class A {} class B extends A {} result = (new B() instanceof A) + ',' + (null instanceof A);", "true,false"},
    {"PrimitiveInstanceof", "result = 5 instanceof Number;", "true"},
    {"AddIntegers", "var a:* = 2147483647; result = a + 1;", "2147483648"},
    {"AddStrings", "var a:* = 1; result = a + '2';", "12"},
    {"AddObjectsByDefaultValue", "var o:Object = { valueOf: function():* { return 3; } }; result = o + 4;", "7"},
    {"CoerceUndefinedToObjectIsNull", "var o:Object = undefined; result = o === null;", "true"},
    {"ObjectCallPassesValues", "result = Object(5) === 5;", "true"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ToplevelValueTest, ::testing::ValuesIn(kValueCases),
                         [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// An integer value takes its prototype from Number, not from int, which agrees with the `5
// instanceof Number` row above.
TEST_F(ToplevelTest, ToPrototypeOfIntegerIsNumberPrototype) {
    EXPECT_EQ(toplevel().toPrototype(VmCore::intToAtom(5)),
              toplevel().builtinClass(BuiltinClassId::Number)->prototypePtr());
}

TEST_F(ToplevelTest, ReadU30RefusesValuesBeyondThirtyBits) {
    // Each byte carries seven bits, lowest first, and its top bit says that another follows. Four
    // 0xFF bytes fill bits 0 to 27 and the closing 0x03 adds bits 28 and 29, giving 0x3FFFFFFF,
    // the largest value accepted.
    const uint8_t fits[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x03};
    const uint8_t* position = fits;
    EXPECT_EQ(toplevel().readU30(&position, std::end(fits)), 0x3FFFFFFFu);
    EXPECT_EQ(position, fits + 5);
    // The first four bytes add only zero bits, and the closing 0x04 sets bit 30. The value is
    // 0x40000000, one more than the limit.
    const uint8_t tooLarge[] = {0x80, 0x80, 0x80, 0x80, 0x04};
    position = tooLarge;
    bool threw = false;
    (void)catchScriptException(
        core(), [&] { (void)toplevel().readU30(&position, std::end(tooLarge)); },
        [&](ScriptException* exception) { threw = errorIdOf(exception->value()) == 1107; });
    // The handler sets threw only for error 1107, so a different script error fails the test as
    // surely as none at all.
    EXPECT_TRUE(threw);
}

TEST_F(ToplevelTest, ReadU30RefusesIntegersCutOffByTheEnd) {
    // Each input ends (at `end`) before the byte that would close its integer.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // The vectors hold more bytes than `end` lets the reader see. A reader that ignored the
        // end would find a complete integer, 128 for {0x80, 0x01}, and raise no error, so the case
        // would fail.
        std::size_t end;
    };
    const Case cases[] = {
        {"nothing left", {0x05}, 0},
        {"one continued byte", {0x80, 0x01}, 1},
        {"four continued bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0x03}, 4},
    };
    for (const Case& c : cases) {
        const uint8_t* position = c.bytes.data();
        bool threw = false;
        (void)catchScriptException(
            core(), [&] { (void)toplevel().readU30(&position, c.bytes.data() + c.end); },
            [&](ScriptException* exception) { threw = errorIdOf(exception->value()) == 1107; });
        EXPECT_TRUE(threw) << c.name;
        EXPECT_EQ(position, c.bytes.data()) << c.name << ": the position stays at the integer";
    }
}

TEST_F(ToplevelTest, XmlNamesOfStrings) {
    Multiname name;
    // The leading "@" is taken off the name and turned into the attribute flag.
    toplevel().makeXMLName(stringAtom(text("@id")), &name);
    EXPECT_TRUE(name.isAttribute());
    EXPECT_EQ(name.name(), text("id"));
    EXPECT_EQ(name.singleNamespace(), core().publicNamespace());
    // The same Multiname is filled again, so the attribute flag left by "@id" has to be cleared. A
    // null name stands for any name.
    toplevel().makeXMLName(stringAtom(text("*")), &name);
    EXPECT_FALSE(name.isAttribute());
    EXPECT_EQ(name.name(), nullptr);
    bool threw = false;
    (void)catchScriptException(
        core(), [&] { toplevel().makeXMLName(kUndefinedAtom, &name); },
        [&](ScriptException* exception) { threw = errorIdOf(exception->value()) == 1010; });
    EXPECT_TRUE(threw);
}

TEST_F(ToplevelTest, CoercedXmlMultinamesGainTheDefaultNamespace) {
    Namespace* other = core().internNamespace(core().newNamespaceFromString(text("urn:other"), Namespace::kPublic));
    // The false argument is what sets this name apart from the two-argument one further down,
    // which comes out without the default namespace.
    Multiname in(other, text("@item"), false);
    Multiname out;
    toplevel().coerceXMLMultiname(&in, &out);
    // The default namespace joins the one candidate; "@item" names the attribute "item".
    ASSERT_TRUE(out.hasNamespaceSet());
    // The count is asserted before the entries are read by index. Their order is checked too: the
    // name's own namespace first, then the default one.
    ASSERT_EQ(out.namespaceCount(), 2);
    EXPECT_EQ(out.getNamespace(0), other);
    EXPECT_EQ(out.getNamespace(1), toplevel().defaultXMLNamespace());
    EXPECT_TRUE(out.isAttribute());
    EXPECT_EQ(out.name(), text("item"));
    // A qualified name keeps its namespace; "*" is any name.
    Multiname qualified(other, text("*"));
    // `out` still holds the two-namespace attribute name from the first call, so this also checks
    // that the earlier set is replaced by a single namespace.
    toplevel().coerceXMLMultiname(&qualified, &out);
    EXPECT_EQ(out.singleNamespace(), other);
    EXPECT_EQ(out.name(), nullptr);
}

}  // namespace
}  // namespace vexcore::testing
