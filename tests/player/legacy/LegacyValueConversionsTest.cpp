/*
 * Checks how legacy atoms turn into text, numbers, booleans, names, objects and primitives, and
 * how they compare, under the rules of different content versions. A test picks the rules with
 * runAs, builds atoms with the small helpers and presets methodResult as the answer to valueOf or
 * toString. The runtime's logs, calledMethods, warnings and constructedClasses, then show what a
 * conversion asked for on the way. A preset answer stays in force until it is replaced and the
 * logs grow until they are cleared, so the order of steps inside a test matters.
 */
#include "player/legacy/LegacyValueConversions.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/text/LumioString16.h"
#include "player/legacy/text/StringRep16.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"

namespace lumio {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The body is empty because being set is enough: an object with a dispatcher prints as "[type
// Function]" instead of "[type Object]".
void aNativeDispatcher(NativeCallRecord*) {}

class LegacyValueConversionsTest : public testing::LegacyRuntimeFixture {
protected:
    // The version rules in force: the content version (LMV-7 flag from 7 on) and version-4 code.
    void runAs(int32_t version, bool version4Code = false) {
        // Both fields are written on each call, so runAs(10) after runAs(4, true) also leaves the
        // version-4 rules.
        runtime().version = version;
        runtime().version4Code = version4Code;
    }
    [[nodiscard]] std::string text(ScriptAtom value) {
        // atomToString hands over a buffer that the caller frees with systemFree, so the bytes are
        // copied into the result first. The text follows the version in force at the time of the
        // call.
        char* bytes = atomToString(runtime(), value);
        std::string result(bytes);
        pelgc::systemFree(bytes);
        return result;
    }
    [[nodiscard]] ScriptAtom string(const char* text) {
        ScriptAtom value;
        // The string is made under version 7 whatever runAs has set, so tables can build their
        // atoms before the loop picks a version.
        value.makeString(runtime(), text, 7);
        return value;
    }
    [[nodiscard]] ScriptAtom number(double value) {
        ScriptAtom atom;
        // makeNumber chooses the form: number(3) is an integer atom, while number(0.5) is a
        // kNumber atom that points to its double.
        atom.makeNumber(runtime(), value);
        return atom;
    }
    // Tagging directly skips the access check of makeObject and gives the object tag without
    // looking at what the target is.
    [[nodiscard]] ScriptAtom object(ScriptObject* target) { return ScriptAtom::tagged(target, ScriptAtom::kObjectTag); }
    // A Number or String object holding its primitive.
    [[nodiscard]] ScriptObject* numberObject(double* primitive) {
        ScriptObject* boxed = newObject();
        boxed->setKind(static_cast<uint8_t>(ScriptObjectKind::kNumber));
        // The object is given the address of the double, so callers keep that variable alive for
        // as long as they convert the object.
        boxed->setNativeData(primitive);
        return boxed;
    }
    [[nodiscard]] ScriptObject* stringObject(const char* primitive) {
        ScriptObject* boxed = newObject();
        boxed->setKind(static_cast<uint8_t>(ScriptObjectKind::kString));
        // For the String kind the native data is the string's StringRep16, not an atom. The kind
        // tells the conversions how to read this pointer, so the two are set together.
        boxed->setNativeData(string(primitive).stringValue());
        return boxed;
    }
    [[nodiscard]] std::string nameText(ScriptAtom name) {
        // text would print a string atom and a name atom alike, so the kind is checked here or a
        // conversion that stops at a string would pass.
        EXPECT_EQ(name.kind(), ScriptAtom::Kind::kName);
        return text(name);
    }
};

TEST_F(LegacyValueConversionsTest, TextOfPrimitivesFollowsTheVersionRules) {
    // Version 4 alone does not print booleans as digits: true is "1" with the version-4 code flag
    // and "true" without it. Integers sit above three tag bits, and -42 is cast to unsigned before
    // the shift so that the shift is well defined for a negative value.
    const struct {
        int32_t version;
        bool version4Code;
        ScriptAtom value;
        const char* text;
    } cases[] = {
        {6, false, ScriptAtom::undefined(), ""},    {7, false, ScriptAtom::undefined(), "undefined"},
        {6, false, ScriptAtom::null(), "null"},     {10, false, ScriptAtom::null(), "null"},
        {4, true, ScriptAtom::boolean(true), "1"},  {4, true, ScriptAtom::boolean(false), "0"},
        {4, false, ScriptAtom::boolean(true), "true"}, {10, false, ScriptAtom::boolean(false), "false"},
        {10, false, ScriptAtom(static_cast<uint64_t>(-42) << 3), "-42"},
    };
    for (const auto& c : cases) {
        runAs(c.version, c.version4Code);
        EXPECT_EQ(text(c.value), c.text) << c.version << ' ' << c.version4Code;
    }
    runAs(10);
    // Numbers print with fifteen significant digits, so a third ends after fifteen threes.
    EXPECT_EQ(text(number(1.0 / 3)), "0.333333333333333");
    // This value is below the smallest integer atom, -268435456, so it is held as a double and
    // must still print without a fraction or an exponent.
    EXPECT_EQ(text(number(-2147483648.0)), "-2147483648");
    EXPECT_EQ(text(string("caf\xC3\xA9")), "caf\xC3\xA9");
    EXPECT_EQ(text(name("n")), "n");
}

TEST_F(LegacyValueConversionsTest, TextOfObjectsAndClips) {
    runAs(10);
    EXPECT_EQ(text(object(stringObject("held"))), "held");
    // The text came from the native data; no script method was asked.
    EXPECT_EQ(runtime().calledMethods, "");

    // Other objects say what their "toString" answers, when that is text.
    ScriptObject* plain = newObject();
    runtime().methodResult = string("custom");
    EXPECT_EQ(text(object(plain)), "custom");
    EXPECT_EQ(runtime().calledMethods, "toString;");
    // The method now answers a number. That is not text, so 12.5 is dropped and the fixed
    // description is used.
    runtime().methodResult = number(12.5);
    EXPECT_EQ(text(object(plain)), "[type Object]");
    ScriptObject* function = newObject();
    function->setNativeDispatcher(aNativeDispatcher);
    runtime().methodResult = ScriptAtom::undefined();
    EXPECT_EQ(text(object(function)), "[type Function]");

    ScriptThread* timeline = &standInTimeline();
    auto* clipObject = new (&gc()) ScriptClipObject(*timeline, runtime());
    ScriptAtom clip;
    clip.makeObject(clipObject);
    ASSERT_EQ(clip.kind(), ScriptAtom::Kind::kMovieClip);
    // The path is looked up on each conversion: the same atom prints "_level0.ball" as soon as
    // timelines has an entry that names this clip object.
    EXPECT_EQ(text(clip), "");
    runtime().timelines["_level0.ball"] = {timeline, clipObject};
    EXPECT_EQ(text(clip), "_level0.ball");
}

TEST_F(LegacyValueConversionsTest, TruthValuesByVersion) {
    ScriptObject* plain = newObject();
    // Through version 6 a string is true when it reads as a nonzero number, so "2" is true and
    // "abc", which reads as NaN, is false. From 7 on "0" and "abc" are true for having characters
    // at all. " 0x10" is false at 6, although "0x1A" without a space equals 26 under that version.
    const struct {
        ScriptAtom value;
        bool before7;
        bool from7;
    } cases[] = {
        {string("0"), false, true},       {string(""), false, false},     {string("abc"), false, true},
        {string("2"), true, true},        {string(" 0x10"), false, true}, {number(kNaN), false, false},
        {number(0.5), true, true},        {ScriptAtom(0), false, false},  {ScriptAtom::undefined(), false, false},
        {ScriptAtom::null(), false, false}, {ScriptAtom::boolean(true), true, true}, {object(plain), true, true},
    };
    for (const auto& c : cases) {
        runAs(6);
        EXPECT_EQ(c.value.toBoolean(runtime()), c.before7) << text(c.value);
        runAs(7);
        EXPECT_EQ(c.value.toBoolean(runtime()), c.from7) << text(c.value);
    }
}

TEST_F(LegacyValueConversionsTest, NumbersByVersionAndStrictness) {
    // The boxed object reads this variable through its pointer in the table loop and again in the
    // toNumberArg check, so it lives for the whole test.
    double held = 7.5;
    ScriptObject* boxed = numberObject(&held);
    // From version 6 a leading 0 means octal, so "017" is 8 + 7 = 15, while version 5 reads 17;
    // "08" has no octal reading and stays 8. Hex wraps into a signed 32-bit value, which makes
    // "0xFFFFFFFF" -1. A minus sign is accepted before octal but not before hex. Version-4 code
    // takes the leading digits, 12 from "12abc", and gives 0 for "abc". The strict flag turns such
    // a fallback 0 into NaN, for null as well as for "abc".
    const struct {
        int32_t version;
        bool version4Code;
        bool strict;
        ScriptAtom value;
        double number;
    } cases[] = {
        {6, false, false, ScriptAtom::undefined(), 0},   {7, false, false, ScriptAtom::undefined(), kNaN},
        {7, true, false, ScriptAtom::null(), 0},         {6, false, true, ScriptAtom::null(), kNaN},
        {10, false, false, ScriptAtom::boolean(true), 1}, {10, false, false, string("0x1F"), 31},
        {10, false, false, string("-0x1f"), kNaN},       {10, false, false, string("017"), 15},
        {10, false, false, string("-017"), -15},         {10, false, false, string("08"), 8},
        {10, false, false, string("0xFFFFFFFF"), -1},    {10, false, false, string(" 1.5e1"), 15},
        {10, false, false, string("12abc"), kNaN},       {5, false, false, string("017"), 17},
        {5, false, false, string("0x1F"), kNaN},         {4, true, false, string("12abc"), 12},
        {4, true, false, string("abc"), 0},              {4, true, true, string("abc"), kNaN},
        {10, false, false, object(boxed), 7.5},          {10, false, false, string(""), kNaN},
    };
    for (const auto& c : cases) {
        runAs(c.version, c.version4Code);
        const double value = toNumberGeneral(runtime(), c.value, c.strict);
        // NaN is not equal to itself, so a plain EXPECT_EQ would fail even for the right answer.
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(value)) << text(c.value) << " v" << c.version << " gave " << value;
        } else {
            EXPECT_EQ(value, c.number) << text(c.value) << " v" << c.version;
        }
    }
    // Other objects give their primitive value.
    runAs(10);
    // The answer of valueOf is itself converted: the string "4" becomes the number 4.
    runtime().methodResult = string("4");
    EXPECT_EQ(atomToNumber(runtime(), object(newObject())), 4);
    EXPECT_EQ(runtime().calledMethods, "valueOf;");

    // The newer natives take a Number object's value and refuse any other object with a warning.
    EXPECT_EQ(toNumberArg(runtime(), object(boxed), false), 7.5);
    EXPECT_EQ(runtime().warnings, "");
    // methodResult still holds "4", so the 0 shows that valueOf was not consulted for the refused
    // object.
    EXPECT_EQ(toNumberArg(runtime(), object(newObject()), false), 0);
    EXPECT_EQ(runtime().warnings, "Parameters of type Object are no longer coerced into the required primitive type - number.\n");
    EXPECT_EQ(toNumberArg(runtime(), number(2.25), true), 2.25);
}

TEST_F(LegacyValueConversionsTest, IntegersWrapToThirtyTwoBits) {
    runAs(10);
    // The fraction is dropped toward zero and the rest is taken modulo 2^32 as a signed value.
    // 4294967297.5 becomes 4294967297, less 4294967296 is 1; 2147483648 is one past the largest
    // int32_t and wraps to the smallest. NaN and infinity have no such remainder and give 0.
    const struct {
        ScriptAtom value;
        int32_t integer;
    } cases[] = {
        {number(4294967297.5), 1}, {number(-1.9), -1},         {number(2147483648.0), INT32_MIN},
        {number(kNaN), 0},         {number(INFINITY), 0},      {number(-4294967297.0), -1},
        {number(1e20), 1661992960}, {string("-7.9"), -7},      {ScriptAtom(static_cast<uint64_t>(-5) << 3), -5},
    };
    for (const auto& c : cases) EXPECT_EQ(atomToInt(runtime(), c.value), c.integer) << text(c.value);
}

TEST_F(LegacyValueConversionsTest, NamesOfValues) {
    runAs(4, true);
    // Names do not follow the version-4 text rule: the same boolean converted to text under these
    // settings would be "1".
    EXPECT_EQ(nameText(toNameAtom(runtime(), ScriptAtom::boolean(true))), "true");
    EXPECT_EQ(nameText(toNameAtom(runtime(), ScriptAtom::undefined())), "");
    runAs(7);
    EXPECT_EQ(nameText(toNameAtom(runtime(), ScriptAtom::undefined())), "undefined");
    EXPECT_EQ(nameText(toNameAtom(runtime(), number(0.5))), "0.5");
    // Compared as atoms, not as text, so the conversion has to arrive at the same name that
    // name("abc") gives.
    EXPECT_EQ(toNameAtom(runtime(), string("abc")), name("abc"));
    const ScriptAtom existing = name("kept");
    EXPECT_EQ(toNameAtom(runtime(), existing), existing);

    ScriptObject* plain = newObject();
    runtime().methodResult = string("shown");
    EXPECT_EQ(nameText(toNameAtom(runtime(), object(plain))), "shown");
    // The strict form does not take the "shown" that toString would answer; it warns instead. A
    // String object is exempt and passes its held text on, as the check after the warning shows.
    EXPECT_EQ(nameText(toNameAtomStrict(runtime(), object(plain))), "");
    EXPECT_EQ(runtime().warnings, "Parameters of type Object are no longer coerced into the required type - String.\n");
    EXPECT_EQ(nameText(toNameAtomStrict(runtime(), object(stringObject("boxed")))), "boxed");

    ScriptAtom argument = object(plain);
    // The result says whether the argument was already a primitive: false for the object, which is
    // overwritten with the name "shown", and true for 3, which stays an integer and is not made a
    // name.
    EXPECT_FALSE(coerceObjectArgToName(runtime(), &argument));
    EXPECT_EQ(argument, name("shown"));
    ScriptAtom primitive = number(3);
    EXPECT_TRUE(coerceObjectArgToName(runtime(), &primitive));
    EXPECT_EQ(primitive, number(3));
}

TEST_F(LegacyValueConversionsTest, ObjectsAndTheStrictArgumentForms) {
    runAs(10);
    ScriptObject* plain = newObject();
    EXPECT_EQ(toScriptObject(runtime(), object(plain)), plain);
    // Undefined and null have no wrapper class. A constructor call for either would appear at the
    // front of constructedClasses below.
    EXPECT_EQ(toScriptObject(runtime(), ScriptAtom::undefined()), nullptr);
    EXPECT_EQ(toScriptObject(runtime(), ScriptAtom::null()), nullptr);
    ScriptObject* wrapper = newObject();
    // This one object is handed out for each construction, so the returned pointer cannot tell the
    // classes apart; constructedClasses does.
    runtime().constructed = wrapper;
    EXPECT_EQ(toScriptObject(runtime(), number(1.5)), wrapper);
    EXPECT_EQ(toScriptObject(runtime(), string("s")), wrapper);
    EXPECT_EQ(toScriptObject(runtime(), ScriptAtom::boolean(false)), wrapper);
    EXPECT_EQ(runtime().constructedClasses, "Number;String;Boolean;");

    auto* clipObject = new (&gc()) ScriptClipObject(standInTimeline(), runtime());
    ScriptAtom clip;
    clip.makeObject(clipObject);
    EXPECT_EQ(toObjectArg(runtime(), clip), nullptr);  // the test runtime makes no timeline objects
    // No warning means the clip was taken for an object and not refused as a primitive, although
    // both paths return null.
    EXPECT_EQ(runtime().warnings, "");

    // Primitives are refused as objects, each refusal one warning line.
    for (const ScriptAtom primitive : {string("s"), name("n"), number(2), ScriptAtom::boolean(true)}) {
        EXPECT_EQ(toObjectArg(runtime(), primitive), nullptr);
    }
    std::string refused;
    for (int i = 0; i < 4; ++i) refused += "Parameters of primitive types are no longer coerced into the required type - Object.\n";
    EXPECT_EQ(runtime().warnings, refused);
    EXPECT_EQ(toObjectArg(runtime(), object(plain)), plain);
    // The warnings have been compared by now, so for undefined this checks just the null result.
    EXPECT_EQ(toObjectArg(runtime(), ScriptAtom::undefined()), nullptr);

    runtime().warnings.clear();
    // The caller owns the returned buffer and frees it with systemFree, as with atomToString. A
    // String object is accepted for its held text without a warning.
    char* held = toStringArg(runtime(), object(stringObject("boxed")));
    EXPECT_STREQ(held, "boxed");
    pelgc::systemFree(held);
    char* number5 = toStringArg(runtime(), number(5));
    EXPECT_STREQ(number5, "5");
    pelgc::systemFree(number5);
    EXPECT_EQ(runtime().warnings, "");

    // Object arguments become their number or their text in place; other values stay.
    double primitive = 2.5;
    ScriptAtom argument = object(numberObject(&primitive));
    coerceObjectArgToNumber(runtime(), &argument);
    // 2.5 has a fraction and so must be kNumber; a whole value such as 3 would come out as an
    // integer atom.
    EXPECT_EQ(argument.kind(), ScriptAtom::Kind::kNumber);
    EXPECT_EQ(argument.numberValue(), 2.5);
    runtime().methodResult = string("as text");
    // This object has no native text, so its string can only come from the toString answer set
    // above.
    argument = object(plain);
    coerceObjectArgToString(runtime(), &argument);
    EXPECT_EQ(argument.kind(), ScriptAtom::Kind::kString);
    EXPECT_EQ(text(argument), "as text");
    ScriptAtom untouched = ScriptAtom::boolean(true);
    // Neither call may touch a primitive: the boolean must not turn into 1 here or into "true" in
    // the next call.
    coerceObjectArgToNumber(runtime(), &untouched);
    coerceObjectArgToString(runtime(), &untouched);
    EXPECT_EQ(untouched, ScriptAtom::boolean(true));
}

TEST_F(LegacyValueConversionsTest, ObjectArgumentsKeepTheUnitsOfTheirText) {
    // "caf\u00e9" as UTF-16 and as the code-page units of older content, and a lone surrogate: an object
    // argument's text is its own string whatever version the running content has.
    CorePlayer* player = &runtime().player();
    StringRep16* unicode = &LumioString16(player, u"caf\u00e9", 7).rep();
    StringRep16* codePage = &LumioString16(player, u"caf\u00e9", 5).rep();
    // The literal is split because b is a hex digit: written together, the escape would run on and
    // swallow it.
    StringRep16* surrogate = &LumioString16(player, u"a\xD800" u"b", 7).rep();
    // Four rows pair a string of one era with content of the other, since a conversion by the
    // running version would go unnoticed if the two matched. The lone surrogate has no valid UTF-8
    // form, so that row fails if the text takes a detour through bytes.
    const struct {
        int32_t version;
        StringRep16* text;
        bool held;  // by a String object, else answered by "toString"
    } cases[] = {
        {5, unicode, false}, {10, codePage, true}, {5, unicode, true}, {10, codePage, false}, {10, surrogate, false},
    };
    for (const auto& c : cases) {
        runAs(c.version);
        ScriptObject* target = newObject();
        if (c.held) {
            target->setKind(static_cast<uint8_t>(ScriptObjectKind::kString));
            target->setNativeData(c.text);
        } else {
            runtime().methodResult.makeString16(LumioString16(*c.text));
        }
        ScriptAtom argument = object(target);
        coerceObjectArgToString(runtime(), &argument);
        ASSERT_EQ(argument.kind(), ScriptAtom::Kind::kString);
        // This compares pointers: the argument must hold the very same string, not an equal copy.
        EXPECT_EQ(argument.stringValue(), c.text) << c.version << ' ' << c.held;
        EXPECT_EQ(std::u16string(argument.stringValue()->getBuffer()), std::u16string(c.text->getBuffer()));
    }
    runAs(5);
    // Null is not text either, so the fallback description is used instead of the word "null".
    runtime().methodResult = ScriptAtom::null();
    ScriptAtom argument = object(newObject());
    coerceObjectArgToString(runtime(), &argument);
    EXPECT_EQ(text(argument), "[type Object]");
}

TEST_F(LegacyValueConversionsTest, EqualityByVersion) {
    ScriptObject* plain = newObject();
    ScriptObject* other = newObject();
    // Mixed pairs compare as numbers: "5" equals 5, and "010" is 8 from version 6 but 10 in
    // version 5. "0x1G" is malformed and reads as NaN, which equals nothing, not even another NaN.
    // Null equals undefined but neither 0 nor false, while a string and a name compare by their
    // text.
    const struct {
        int32_t version;
        ScriptAtom a;
        ScriptAtom b;
        bool equal;
    } cases[] = {
        {10, ScriptAtom::null(), ScriptAtom::undefined(), true},
        {10, ScriptAtom::null(), ScriptAtom(0), false},
        {10, ScriptAtom::undefined(), ScriptAtom::undefined(), true},
        {10, number(kNaN), number(kNaN), false},
        {10, number(2.5), number(2.5), true},
        {10, ScriptAtom(uint64_t{3} << 3), number(3.0), true},
        {10, string("abc"), name("abc"), true},
        {10, string("abc"), string("abd"), false},
        {10, string("5"), ScriptAtom(uint64_t{5} << 3), true},
        // Hex and octal texts read as numbers from LMV 6; LMV 5 reads them as decimals.
        {6, string("0x1A"), ScriptAtom(uint64_t{26} << 3), true},
        {6, string("010"), ScriptAtom(uint64_t{8} << 3), true},
        {6, string("0x1G"), number(kNaN), false},
        {5, string("0x1A"), ScriptAtom(uint64_t{26} << 3), false},
        {5, string("010"), ScriptAtom(uint64_t{10} << 3), true},
        // A boolean compares as its number.
        {10, ScriptAtom::boolean(true), ScriptAtom(uint64_t{1} << 3), true},
        {10, ScriptAtom::boolean(true), string("1"), true},
        {10, ScriptAtom::boolean(false), ScriptAtom::boolean(false), true},
        {10, ScriptAtom::boolean(false), ScriptAtom::null(), false},
        // Objects are equal only to themselves; no primitive is asked for.
        {10, object(plain), object(plain), true},
        {10, object(plain), object(other), false},
    };
    for (const auto& c : cases) {
        runAs(c.version);
        EXPECT_EQ(legacyEquals(runtime(), c.a, c.b), c.equal) << c.version << ' ' << text(c.a) << " == " << text(c.b);
        // Swapping the operands must not change the answer, so a rule written for one side only
        // would fail here.
        EXPECT_EQ(legacyEquals(runtime(), c.b, c.a), c.equal) << c.version << ' ' << text(c.b) << " == " << text(c.a);
    }
    // The messages in the loop call text, which would log a toString for the object rows, but
    // gtest evaluates them only when a check fails. With passing rows, an entry here would come
    // from legacyEquals itself.
    EXPECT_EQ(runtime().calledMethods, "");
    // One NaN atom on both sides is still not equal to itself.
    const ScriptAtom nan = number(kNaN);
    // Both sides are the same word, so a shortcut that calls identical atoms equal has to leave
    // numbers out.
    EXPECT_FALSE(legacyEquals(runtime(), nan, nan));

    // An object whose valueOf answers 5 equals 5 and "5"; one answering an object equals nothing else.
    runAs(10);
    runtime().methodResult = ScriptAtom(uint64_t{5} << 3);
    EXPECT_TRUE(legacyEquals(runtime(), object(plain), ScriptAtom(uint64_t{5} << 3)));
    EXPECT_TRUE(legacyEquals(runtime(), string("5"), object(plain)));
    EXPECT_FALSE(legacyEquals(runtime(), object(plain), ScriptAtom::undefined()));
    // Three comparisons, three calls: even the one against undefined asks the object for its
    // primitive before it answers false.
    EXPECT_EQ(runtime().calledMethods, "valueOf;valueOf;valueOf;");
    runtime().methodResult = object(other);
    EXPECT_FALSE(legacyEquals(runtime(), object(plain), ScriptAtom(uint64_t{1} << 3)));
}

TEST_F(LegacyValueConversionsTest, PrimitivesOfObjectsByHint) {
    runAs(10);
    ScriptObject* plain = newObject();
    ScriptObject* date = newObject();
    date->setKind(static_cast<uint8_t>(ScriptObjectKind::kDate));
    // Without a hint a date prefers its text and the plain object its value. An explicit hint
    // overrides the kind, so a date asked for a number answers through valueOf.
    const struct {
        ScriptObject* target;
        PrimitiveHint hint;
        const char* method;
    } cases[] = {
        {plain, PrimitiveHint::kDefault, "valueOf;"}, {date, PrimitiveHint::kDefault, "toString;"},
        {date, PrimitiveHint::kNumber, "valueOf;"},   {plain, PrimitiveHint::kString, "toString;"},
    };
    runtime().methodResult = string("made");
    for (const auto& c : cases) {
        // The log keeps growing otherwise, and the second row would see "valueOf;toString;".
        runtime().calledMethods.clear();
        ScriptAtom primitive;
        EXPECT_TRUE(toPrimitive(runtime(), object(c.target), &primitive, c.hint));
        EXPECT_EQ(runtime().calledMethods, c.method);
        EXPECT_EQ(text(primitive), "made");
    }
    // A value that is no object is its own primitive; an object answering an object has none.
    ScriptAtom primitive;
    EXPECT_TRUE(toPrimitive(runtime(), ScriptAtom::null(), &primitive, PrimitiveHint::kNumber));
    EXPECT_EQ(primitive, ScriptAtom::null());
    runtime().methodResult = object(date);
    // The return value is the only sign of failure, so it has to be checked before the primitive
    // is used.
    EXPECT_FALSE(toPrimitive(runtime(), object(plain), &primitive, PrimitiveHint::kNumber));
}

}  // namespace
}  // namespace lumio
