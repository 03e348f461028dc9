/*
 * Calls the player's numbered natives through callNative, which takes a group number, a method
 * index, a this value and the arguments, and checks what comes back or what the call changed. Bulk
 * cases are rows read from a Python script beside this source, picked out by a kind letter and
 * decoded from hex where they carry text. Edge cases are written out by hand in the tests. The
 * attribute, installer and Color tests work by side effect: they build an object or load a movie,
 * make the call, then read slots, flags or the clip's colour transform. Tests that change the
 * runtime's version or code page setting do so on the fixture's runtime, before the calls that
 * depend on it.
 */
#include "player/legacy/natives/LegacyGlobalNatives.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "display/list/SObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/natives/LegacyColorNative.h"
#include "player/movie/ScriptThread.h"
#include "tests/player/legacy/LegacyNativeCallFixture.h"

namespace lumio {
namespace {

// Group numbers, passed as the first argument of callNative. The same method index means something
// else in another group, so the two are only meaningful together.
constexpr uint32_t kGlobalFunctions = 100;
constexpr uint32_t kMath = 200;
constexpr uint32_t kCase = 102;
constexpr uint32_t kConversions = 3;
constexpr uint32_t kAttributeFlags = 1;
constexpr uint32_t kInstaller = 4;
constexpr uint32_t kColor = 700;
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double kPlusInfinity = std::numeric_limits<double>::infinity();

// Turns pairs of hex digits into bytes, so rows can carry control characters and raw UTF-8: "c3a9"
// becomes the two bytes C3 and A9. std::stoi throws on a pair that does not start as a number,
// which fails the test.
std::string bytesOfHexText(const std::string& hex) {
    std::string bytes;
    // A lone dash is how a row writes an empty text.
    if (hex == "-") return bytes;
    // The bound adds to i instead of subtracting from size(), which is unsigned and would wrap on
    // an empty string. An odd last digit is left out.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The static local is filled on the first call and kept, so the script's rows are read once and
// shared by the tests of this process. Callers get a reference and must not change the rows.
const std::vector<std::vector<std::string>>& globalsReferenceRows() {
    // The script is found from this source's own directory, so the working directory of the test
    // run does not matter.
    static const std::vector<std::vector<std::string>> rows = testing::readScriptRows(
        (lumio::testing::sourcePath(__FILE__).parent_path() / "legacy_globals_oracle.py").string());
    return rows;
}

// Adds shorthands to the native call fixture: one per group that is called often, a filter for the
// reference rows, and readers for own slots that turn an absent slot into a value a test can
// compare.
class LegacyGlobalNativesTest : public testing::LegacyNativeCallFixture {
protected:
    // The global functions are called with undefined as this; their input comes from the arguments
    // alone.
    ScriptAtom global(int32_t method, const std::vector<ScriptAtom>& args) {
        return callNative(kGlobalFunctions, method, ScriptAtom::undefined(), args);
    }
    // Reads the result as a number, which hides its kind. A test that cares whether a boolean came
    // back has to use callNative directly.
    double math(int32_t method, const std::vector<ScriptAtom>& args) {
        return numberOf(callNative(kMath, method, ScriptAtom::undefined(), args));
    }
    // The rows of one kind; skips the test without python3.
    std::vector<std::vector<std::string>> rowsOf(const char* kind) {
        std::vector<std::vector<std::string>> selected;
        // The first column holds the kind letter. When there are no rows the result is simply
        // empty, and callers test for that before they loop.
        for (const auto& row : globalsReferenceRows()) {
            if (row[0] == kind) selected.push_back(row);
        }
        return selected;
    }
    // The attribute flags of an own property, -1 when absent.
    int flagsOf(ScriptObject& object, const char* property) {
        const ScriptVariable* slot = object.findSlotExact(name(property));
        // Flags may legitimately be 0, so absence needs a value of its own.
        return slot != nullptr ? slot->getFlags() : -1;
    }
    // The value of an own property, undefined when absent.
    ScriptAtom slotValue(ScriptObject& object, const char* property) {
        const ScriptVariable* slot = object.findSlotExact(name(property));
        // An own property holding undefined gives the same answer as an absent one; use flagsOf to
        // tell them apart.
        return slot != nullptr ? ScriptAtom(slot->value.unwrapped()) : ScriptAtom::undefined();
    }
    // A Color object whose "target" is the value.
    ScriptObject* newColor(ScriptAtom target) {
        // The target is an ordinary property with no flags, and it may be a path in text, which
        // the Color natives resolve when they are called.
        ScriptObject* color = newObject();
        (void)color->setVariable(name("target"), target, 0);
        return color;
    }
    // The Color object is passed as this, and the method enumerator doubles as the method index.
    ScriptAtom color(LegacyColorMethod method, ScriptObject* self, const std::vector<ScriptAtom>& args = {}) {
        return callNative(kColor, static_cast<int32_t>(method), objectValue(self), args);
    }
};

TEST_F(LegacyGlobalNativesTest, EscapeAndUnescapeAgreeWithPythonQuoting) {
    const auto escapes = rowsOf("E");
    const auto unescapes = rowsOf("U");
    if (escapes.empty()) GTEST_SKIP() << "python3 is not available";
    for (const auto& row : escapes) {
        // The decoded bytes pass through c_str(), so an input ends at its first zero byte.
        EXPECT_EQ(textOf(global(0, {text(bytesOfHexText(row[1]).c_str())})), bytesOfHexText(row[2])) << row[1];
    }
    for (const auto& row : unescapes) {
        EXPECT_EQ(textOf(global(1, {text(bytesOfHexText(row[1]).c_str())})), bytesOfHexText(row[2]))
            << bytesOfHexText(row[1]);
    }
    // Guards against a script that yields only a few rows, with which the loops above would pass
    // while checking next to nothing.
    EXPECT_GT(escapes.size() + unescapes.size(), 300u);
}

TEST_F(LegacyGlobalNativesTest, EscapeWritesEveryByteButLettersAndDigitsAndUnescapeKeepsUtf8Sequences) {
    EXPECT_EQ(textOf(global(0, {text("a /")})), "a%20%2F");
    // The four marks are escaped too, though URL quoting commonly leaves them alone. The two UTF-8
    // bytes of the accented letter are escaped one by one, as %C3 and %A9, in upper-case hex.
    EXPECT_EQ(textOf(global(0, {text("_.-~\xc3\xa9")})), "%5F%2E%2D%7E%C3%A9");
    // A plus sign reads back as a space, so a literal plus has to travel as %2B.
    EXPECT_EQ(textOf(global(1, {text("+%41")})), " A");
    // The bytes of a multi-byte character are copied whole: the text stays the character.
    EXPECT_EQ(textOf(global(1, {text("\xc3\xa9%2B")})), "\xc3\xa9+");
    // An object argument is read through its text; without an argument nothing is answered.
    ScriptObject* object = newObject();
    // The object's text is "[type Object]", whose brackets and space become %5B, %5D and %20.
    EXPECT_EQ(textOf(global(0, {objectValue(object)})), "%5Btype%20Object%5D");
    EXPECT_TRUE(global(0, {}).isUndefined());
}

TEST_F(LegacyGlobalNativesTest, WithTheCodePageEscapingWorksOnItsBytesFromVersion6) {
    // With this switch on, version 6 converts text to the code page before escaping. The accented
    // e is then the single byte E9, and the euro sign is 80, where UTF-8 needs three bytes. U+0100
    // has no place in the code page and becomes a question mark, hence %3F.
    runtime().player().useCodePage = true;
    // The bytes escaped are the code page's from version 6, the text's own UTF-8 before.
    const struct {
        int32_t version;
        const char* escaped;
        const char* text;
    } versions[] = {{6, "a%E9", "a\xc3\xa9"},
                    {5, "a%C3%A9", "a\xc3\xa9"},
                    {6, "%80%20%80", "\xe2\x82\xac \xe2\x82\xac"},
                    {6, "%3Fxyz", "\xc4\x80xyz"}};
    for (const auto& v : versions) {
        // The version is read at call time, so changing it between calls is enough to switch the
        // behaviour.
        runtime().version = v.version;
        EXPECT_EQ(textOf(global(0, {text(v.text)})), v.escaped) << v.version << " " << v.text;
    }
    runtime().version = 6;
    // The way back: the byte E9 is taken as a code page character, and the answer is UTF-8 again.
    EXPECT_EQ(textOf(global(1, {text("a%E9")})), "a\xc3\xa9");
    runtime().player().useCodePage = false;
}

TEST_F(LegacyGlobalNativesTest, ParseIntAgreesWithPythonInEveryRadix) {
    const auto rows = rowsOf("I");
    if (rows.empty()) GTEST_SKIP() << "python3 is not available";
    for (const auto& row : rows) {
        std::vector<ScriptAtom> args = {text(bytesOfHexText(row[1]).c_str())};
        // "none" leaves the radix argument out altogether, which lets the text's prefix choose the
        // radix; that differs from passing 10.
        if (row[2] != "none") args.push_back(integer(std::stoi(row[2])));
        // The comparison is exact, so an expected value must be a real number: NaN is not equal to
        // itself. Failing inputs are covered by the table in the next test.
        EXPECT_EQ(numberOf(global(2, args)), std::stod(row[3])) << bytesOfHexText(row[1]) << " radix " << row[2];
    }
}

TEST_F(LegacyGlobalNativesTest, ParseIntPrefixesRadixesAndFailures) {
    struct Case {
        const char* text;
        double radix;  // NaN: no radix argument
        double expected;
    };
    // Without a radix, 0x selects 16 and a leading 0 selects 8, but only if the digits are all
    // octal: "017" is 1*8+7 = 15, while "019" is decimal 19. An explicit 10 turns the prefix off,
    // so "0x1A" stops at the x and gives 1. Radix 16.9 is cut to 16, and 1 and 37 lie outside 2 to
    // 36 and give NaN. Values past 32 bits, such as 4294967296, come back whole.
    const Case cases[] = {
        {"0x1A", kNotANumber, 26},
        {"017", kNotANumber, 15},
        {"019", kNotANumber, 19},
        {"12", 1, kNotANumber},
        {"z", 36, 35},
        {"0x1A", 16, 26},
        {"0x1A", 10, 1},
        {"12abc", kNotANumber, 12},
        {"4294967296", kNotANumber, 4294967296.0},
        {"-2147483649", kNotANumber, -2147483649.0},
        {"abc", kNotANumber, kNotANumber},
        {"", kNotANumber, kNotANumber},
        {"12", 37, kNotANumber},
        {"-017", kNotANumber, -15},
        {"  42", kNotANumber, 42},
        {"-0x1A", kNotANumber, -26},
        {"+0X1a", kNotANumber, 26},
        {"ff", 16.9, 255},
        {"0x", kNotANumber, kNotANumber},
        {"08", kNotANumber, 8},
    };
    for (const Case& c : cases) {
        std::vector<ScriptAtom> args = {text(c.text)};
        // NaN in the table means that no radix is passed, not that NaN is passed as one.
        if (!std::isnan(c.radix)) args.push_back(number(c.radix));
        const double value = numberOf(global(2, args));
        // NaN needs its own branch because EXPECT_EQ would fail even when both sides are NaN.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value)) << c.text << " gave " << value;
        } else {
            EXPECT_EQ(value, c.expected) << c.text << " radix " << c.radix;
        }
    }
}

TEST_F(LegacyGlobalNativesTest, ParseFloatAgreesWithPythonAndStopsAtTheFirstOtherCharacter) {
    const auto rows = rowsOf("F");
    if (rows.empty()) GTEST_SKIP() << "python3 is not available";
    for (const auto& row : rows) {
        const double expected = std::stod(row[2]);
        // The tolerance is relative, a few units in the last digit of a double at most. For an
        // expected 0 it is 0, so the result must then match exactly.
        EXPECT_NEAR(numberOf(global(3, {text(bytesOfHexText(row[1]).c_str())})), expected, std::fabs(expected) * 1e-15)
            << bytesOfHexText(row[1]);
    }
    // The leading space is skipped and reading ends at the p; with no digit before the first
    // foreign character the answer is NaN.
    EXPECT_EQ(numberOf(global(3, {text(" 3.5px")})), 3.5);
    EXPECT_TRUE(std::isnan(numberOf(global(3, {text("px")}))));
}

TEST_F(LegacyGlobalNativesTest, MathAgreesWithPythonsMathLibrary) {
    const auto rows = rowsOf("M");
    if (rows.empty()) GTEST_SKIP() << "python3 is not available";
    for (const auto& row : rows) {
        std::vector<ScriptAtom> args = {number(std::stod(row[2]))};
        // One-argument functions have "none" in this column and are called with a single argument.
        if (row[3] != "none") args.push_back(number(std::stod(row[3])));
        const double expected = std::stod(row[4]);
        // The relative part follows the size of the expected value; the tiny constant keeps the
        // tolerance above 0 when the expected value is 0.
        EXPECT_NEAR(math(std::stoi(row[1]), args), expected, std::fabs(expected) * 1e-14 + 1e-300)
            << "index " << row[1] << " " << row[2] << " " << row[3];
    }
}

TEST_F(LegacyGlobalNativesTest, MathMissingArgumentsNaNAndRandomRange) {
    // Index 1 is min and index 2 is max. With no arguments they give the neutral start values,
    // plus and minus infinity.
    EXPECT_EQ(math(1, {}), kPlusInfinity);
    EXPECT_EQ(math(2, {}), -kPlusInfinity);
    // With one argument the missing second counts as NaN, so min of 3 alone is NaN and not 3.
    EXPECT_TRUE(std::isnan(math(1, {integer(3)})));
    EXPECT_TRUE(std::isnan(math(2, {number(kNotANumber), integer(1)})));
    EXPECT_TRUE(std::isnan(math(0, {})));
    // Halves round towards plus infinity: -2.5 gives -2, where std::round would give -3.
    EXPECT_EQ(math(10, {number(-2.5)}), -2.0);
    // The range is half open, 0 included and 1 excluded. One draw could hit it by luck, so a
    // hundred are checked.
    for (int i = 0; i < 100; ++i) {
        const double value = math(11, {});
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
    }
    // Index 18 asks whether the value is NaN and index 19 whether it is finite, so NaN is true for
    // the first and false for the second.
    const struct {
        int32_t method;
        double x;
        bool expected;
    } tests[] = {{18, kNotANumber, true},     {18, 1.5, false},        {19, 1.5, true}, {19, kPlusInfinity, false},
                 {19, -kPlusInfinity, false}, {19, kNotANumber, false}};
    for (const auto& t : tests) {
        const ScriptAtom result = callNative(kMath, t.method, ScriptAtom::undefined(), {number(t.x)});
        // Stops here on another kind, because booleanValue is only meaningful for a boolean.
        ASSERT_EQ(result.kind(), ScriptAtom::Kind::kBoolean);
        EXPECT_EQ(result.booleanValue(), t.expected) << t.method << " " << t.x;
    }
}

TEST_F(LegacyGlobalNativesTest, NumberTextByRadixAgreesWithPythonFormat) {
    const auto rows = rowsOf("R");
    if (rows.empty()) GTEST_SKIP() << "python3 is not available";
    for (const auto& row : rows) {
        // The number to write is the this value, and the radix is the only argument.
        const ScriptAtom result = callNative(kConversions, 4, number(std::stod(row[1])), {integer(std::stoi(row[2]))});
        EXPECT_EQ(textOf(result), row[3]) << row[1] << " radix " << row[2];
    }
}

TEST_F(LegacyGlobalNativesTest, ConversionsOfExactlyOneValue) {
    // Methods 0 to 3 take the value to convert as their sole argument; method 4, below, takes it
    // as this.
    EXPECT_EQ(textOf(callNative(kConversions, 0, ScriptAtom::undefined(), {number(2.5)})), "2.5");
    EXPECT_EQ(numberOf(callNative(kConversions, 1, ScriptAtom::undefined(), {text("12")})), 12.0);
    EXPECT_EQ(callNative(kConversions, 2, ScriptAtom::undefined(), {text("")}), ScriptAtom::boolean(false));
    // Two values, or none, answer nothing.
    EXPECT_TRUE(callNative(kConversions, 0, ScriptAtom::undefined(), {integer(1), integer(2)}).isUndefined());
    EXPECT_TRUE(callNative(kConversions, 1, ScriptAtom::undefined(), {}).isUndefined());
    // Objects, undefined and null stay what they are.
    ScriptObject* object = newObject();
    // The very same object comes back, not a copy or a wrapper.
    EXPECT_EQ(callNative(kConversions, 3, ScriptAtom::undefined(), {objectValue(object)}), objectValue(object));
    EXPECT_TRUE(callNative(kConversions, 3, ScriptAtom::undefined(), {ScriptAtom::null()}).isNull());
    // Radix text: 10, no radix and a radix out of range write the decimal form.
    EXPECT_EQ(textOf(callNative(kConversions, 4, number(255.9), {integer(16)})), "ff");
    // The sign is written in front of the digits of the absolute value; there is no two's
    // complement form.
    EXPECT_EQ(textOf(callNative(kConversions, 4, number(-255), {integer(16)})), "-ff");
    // The decimal form keeps the fraction, while radix 16 above cuts 255.9 to 255 first.
    EXPECT_EQ(textOf(callNative(kConversions, 4, number(255.9), {integer(10)})), "255.9");
    EXPECT_EQ(textOf(callNative(kConversions, 4, number(255.9), {integer(37)})), "255.9");
    // Other radixes work on a 32-bit integer. 3e10 does not fit and saturates at 2147483647, which
    // is all ones in binary; wrapping would give other digits.
    EXPECT_EQ(textOf(callNative(kConversions, 4, number(3e10), {integer(2)})), "1111111111111111111111111111111");
    // NaN becomes the integer 0 on the same path.
    EXPECT_EQ(textOf(callNative(kConversions, 4, number(kNotANumber), {integer(16)})), "0");
}

TEST_F(LegacyGlobalNativesTest, CaseChangesOnlyAsciiLetters) {
    // The bytes C3 A9 pass through unchanged, although the letter they encode has an upper-case
    // form.
    EXPECT_EQ(textOf(callNative(kCase, 0, text("abc \xc3\xa9z1"), {})), "ABC \xc3\xa9Z1");
    EXPECT_EQ(textOf(callNative(kCase, 1, text("ABC \xc3\x89Z"), {})), "abc \xc3\x89z");
    // A this value that is not text is converted to text first.
    EXPECT_EQ(textOf(callNative(kCase, 0, number(1.5), {})), "1.5");
}

TEST_F(LegacyGlobalNativesTest, AttributeFlagsSetAndClearNamedOrEveryProperty) {
    ScriptObject* object = newObject();
    for (const char* property : {"a", "b", "c"}) (void)object->setVariable(name(property), integer(1), kReadOnly);
    // The arguments are the object, the property names parted by commas, the mask to set and an
    // optional mask to clear.
    callNative(kAttributeFlags, 0, ScriptAtom::undefined(),
               {objectValue(object), text("a,c,missing"), integer(kDontEnum)});
    EXPECT_EQ(flagsOf(*object, "a"), kReadOnly | kDontEnum);
    EXPECT_EQ(flagsOf(*object, "b"), kReadOnly);
    // A name that matches no property is passed over; the call does not create it.
    EXPECT_EQ(flagsOf(*object, "missing"), -1);
    // Null names every property; the clear mask goes first, then the set mask.
    callNative(kAttributeFlags, 0, ScriptAtom::undefined(),
               {objectValue(object), ScriptAtom::null(), integer(kDontDelete), integer(kReadOnly | kDontEnum)});
    // Before this call a had kReadOnly and kDontEnum, and b had kReadOnly alone. Clearing both
    // bits and then setting kDontDelete leaves the three properties alike.
    for (const char* property : {"a", "b", "c"}) EXPECT_EQ(flagsOf(*object, property), kDontDelete) << property;
    // A clear mask is honoured only on objects of kind 0.
    ScriptObject* array = newArray({integer(1), integer(2), integer(3)});
    (void)array->setVariable(name("x"), integer(1), kReadOnly);
    callNative(kAttributeFlags, 0, ScriptAtom::undefined(),
               {objectValue(array), text("x"), integer(kDontEnum), integer(kReadOnly)});
    // kReadOnly survives although the clear mask names it, while the set mask still takes effect.
    EXPECT_EQ(flagsOf(*array, "x"), kReadOnly | kDontEnum);
    // The runtime's own bits are neither set on a plain property nor cleared from an accessor.
    ScriptAtom getter;
    ASSERT_TRUE(runtime().makeNativeFunction(200, 0, false, &getter));
    (void)object->addProperty(name("p"), getter, ScriptAtom::null(), 0);
    // These bits are bookkeeping of the runtime. If script could set kHasAccessorRecord on a plain
    // property, its value would be taken for an accessor record.
    const int internal = kHasAccessorRecord | kForce | kActivationVariable;
    callNative(kAttributeFlags, 0, ScriptAtom::undefined(),
               {objectValue(object), text("a,p"), integer(internal | kDontEnum), integer(0)});
    // Of the whole mask only kDontEnum got through, added to the kDontDelete left from before.
    EXPECT_EQ(flagsOf(*object, "a"), kDontDelete | kDontEnum);
    callNative(kAttributeFlags, 0, ScriptAtom::undefined(),
               {objectValue(object), text("p"), integer(0), integer(internal)});
    // Masked with the internal bits, since p may carry other flags that this check is not about.
    EXPECT_EQ(flagsOf(*object, "p") & internal, kHasAccessorRecord);
}

TEST_F(LegacyGlobalNativesTest, AttributeFlagsWithBothMasksZeroEmptyAnArray) {
    ScriptObject* array = newArray({integer(1), integer(2), integer(3)});
    callNative(kAttributeFlags, 0, ScriptAtom::undefined(),
               {objectValue(array), ScriptAtom::null(), integer(0), integer(0)});
    EXPECT_EQ(array->getLength(), 0);
    EXPECT_EQ(elementsOf(array), "[]");
    // The element slots are gone as well, not merely hidden behind a length of 0.
    EXPECT_EQ(array->findSlotExact(name("0")), nullptr);
    // A plain object gets a hidden, permanent "length" of 0.
    ScriptObject* object = newObject();
    // Leaving out the clear mask counts as 0, so this too is a call with both masks zero.
    callNative(kAttributeFlags, 0, ScriptAtom::undefined(), {objectValue(object), text("a"), integer(0)});
    EXPECT_EQ(flagsOf(*object, "length"), kDontEnum | kDontDelete);
}

TEST_F(LegacyGlobalNativesTest, InstallerBindsNumberedNativesWithTheirVersionPrefixes) {
    ScriptObject* object = newObject();
    // The arguments are the object, the group number and the names. A name's place in the list
    // becomes its method index, and leading digits are taken off the name as a version.
    callNative(kInstaller, 0, ScriptAtom::undefined(),
               {objectValue(object), integer(200), text("6foo,10bar,1baz,qux")});
    // "10bar" shows that both digits belong to the prefix. "1baz" loses its digit but gets no
    // version flag, as does "qux", which has no prefix.
    const struct {
        const char* name;
        int flags;
        intptr_t index;
    } expected[] = {{"foo", kFromVersion6, 0}, {"bar", kFromVersion10, 1}, {"baz", 0, 2}, {"qux", 0, 3}};
    for (const auto& e : expected) {
        EXPECT_EQ(flagsOf(*object, e.name), e.flags) << e.name;
        ScriptObject* function = NativeCallRecord::objectOfValue(slotValue(*object, e.name));
        ASSERT_NE(function, nullptr) << e.name;
        // The native data pointer is not an address: it carries the method index as a number.
        EXPECT_EQ(reinterpret_cast<intptr_t>(function->getNativeData()), e.index) << e.name;
    }
    // Math's installed "bar" (index 1) is min.
    ScriptAtom min;
    ASSERT_TRUE(runtime().makeNativeFunction(200, 1, false, &min));
    // Compares the dispatcher with that of a function made directly for group 200, so the group
    // number is checked as well as the index.
    EXPECT_EQ(NativeCallRecord::objectOfValue(slotValue(*object, "bar"))->auxiliaryData().nativeDispatcher,
              min.objectValue()->auxiliaryData().nativeDispatcher);
    // The prefix parser is also checked on its own, without an object to install on.
    EXPECT_EQ(installedNameOf("7x").flags, kFromVersion7);
    EXPECT_EQ(std::string(installedNameOf("9x").name), "x");
}

TEST_F(LegacyGlobalNativesTest, InstallerMakesGetterSetterPairsFromTheFirstIndex) {
    ScriptObject* object = newObject();
    // Each name takes two indexes, getter then setter. Starting from 4, p gets 4 and 5, and q gets
    // 6 and 7.
    callNative(kInstaller, 1, ScriptAtom::undefined(), {objectValue(object), integer(200), text("8p,q"), integer(4)});
    ScriptAccessorRecord* p = object->findAccessorRecord(name("p"));
    ScriptAccessorRecord* q = object->findAccessorRecord(name("q"));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(q, nullptr);
    // Reading q calls Math index 6 (tan) with no argument: NaN.
    EXPECT_TRUE(std::isnan(numberOf(runtime().readMember(*object, name("q")))));
    // Masked, so that further flags set on the accessor do not matter here.
    EXPECT_EQ(flagsOf(*object, "p") & kFromVersion8, kFromVersion8);
    // A first index at the top of the range wraps to the next one instead of overflowing.
    ScriptObject* top = newObject();
    callNative(kInstaller, 0, ScriptAtom::undefined(),
               {objectValue(top), integer(200), text("x,y"), integer(2147483647)});
    ScriptObject* wrapped = NativeCallRecord::objectOfValue(slotValue(*top, "y"));
    ASSERT_NE(wrapped, nullptr);
    // x has index 2147483647 and y the next one, 2147483648. It is compared as unsigned, because
    // as a signed 32-bit number it would be negative.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wrapped->getNativeData()), uintptr_t{2147483648u});
}

TEST_F(LegacyGlobalNativesTest, ColorSetsAndReadsTheClipsTransform) {
    ScriptThread* level = loadLevel(0, clipsMovie(6));
    ASSERT_NE(level, nullptr);
    ScriptObject* red = newColor(text("_level0.a"));
    // setRGB replaces the colour: the red, green and blue multipliers go to 0 and the colour's
    // bytes become the offsets. 0xFF0000 thus gives red an offset of 255, and alpha keeps its
    // multiplier of 256, which stands for 1.
    color(LegacyColorMethod::kSetRGB, red, {integer(0xFF0000)});
    SObject* node = clip("0.a")->rootObject();
    const ColorTransform& applied = node->auxiliary().colorTransform;
    EXPECT_EQ(applied.channels.red.multiply, 0);
    EXPECT_EQ(applied.channels.red.add, 255);
    EXPECT_EQ(applied.channels.alpha.multiply, 256);
    EXPECT_EQ(applied.flags, ColorTransform::kMultiplierBit | ColorTransform::kOffsetBit);
    EXPECT_TRUE(node->has(SObjectFlag::ScriptControlled));
    // Packs the offsets again: 255 * 65536 = 16711680.
    EXPECT_EQ(numberOf(color(LegacyColorMethod::kGetRGB, red)), 16711680.0);
    ScriptObject* transform = NativeCallRecord::objectOfValue(color(LegacyColorMethod::kGetTransform, red));
    ASSERT_NE(transform, nullptr);
    // The names pair a channel letter with a for the multiplier in percent or b for the offset, so
    // alpha's 256 is reported as 100.
    const struct {
        const char* name;
        double value;
    } reported[] = {{"ra", 0}, {"rb", 255}, {"ga", 0}, {"gb", 0}, {"aa", 100}, {"ab", 0}};
    for (const auto& r : reported) EXPECT_EQ(numberOf(slotValue(*transform, r.name)), r.value) << r.name;
    // Black: the multipliers 0 and no offset.
    color(LegacyColorMethod::kSetRGB, red, {integer(0)});
    // All offsets are 0 now, so the offset bit set by the red colour must be dropped and not left
    // behind.
    EXPECT_EQ(node->auxiliary().colorTransform.flags, ColorTransform::kMultiplierBit);
}

TEST_F(LegacyGlobalNativesTest, ColorSetTransformKeepsMissingChannelsAndTruncatesToSixteenBits) {
    ScriptThread* level = loadLevel(0, clipsMovie(6));
    ASSERT_NE(level, nullptr);
    ScriptObject* self = newColor(text("_level0.c"));
    ScriptObject* change = newObject();
    (void)change->setVariable(name("ra"), integer(50), 0);
    (void)change->setVariable(name("gb"), integer(-20), 0);
    (void)change->setVariable(name("bb"), integer(65536 + 7), 0);
    color(LegacyColorMethod::kSetTransform, self, {objectValue(change)});
    const ColorTransform& applied = clip("0.c")->rootObject()->auxiliary().colorTransform;
    // 50 percent of 256 is 128.
    EXPECT_EQ(applied.channels.red.multiply, 128);
    // The object has no "ga", so green keeps its multiplier even though "gb" changed its offset.
    EXPECT_EQ(applied.channels.green.multiply, 256);
    EXPECT_EQ(applied.channels.green.add, -20);
    // 65543 is cut to its low 16 bits, which leaves 7.
    EXPECT_EQ(applied.channels.blue.add, 7);
    EXPECT_EQ(applied.channels.alpha.multiply, 256);
    // getRGB works on the signed offsets without masking.
    EXPECT_EQ(numberOf(color(LegacyColorMethod::kGetRGB, self)), static_cast<double>((-20 * 256) | 7));
    // An identity transform clears the flags.
    ScriptObject* identity = newObject();
    for (const char* property : {"ra", "ga", "ba", "aa"}) (void)identity->setVariable(name(property), integer(100), 0);
    for (const char* property : {"rb", "gb", "bb", "ab"}) (void)identity->setVariable(name(property), integer(0), 0);
    color(LegacyColorMethod::kSetTransform, self, {objectValue(identity)});
    EXPECT_EQ(clip("0.c")->rootObject()->auxiliary().colorTransform.flags, 0);
}

// The transform object's getters run before the clip's transform is read: what they change stays.
TEST_F(LegacyGlobalNativesTest, ColorSetTransformReadsTheObjectBeforeTheClip) {
    ScriptThread* level = loadLevel(0, clipsMovie(6));
    ASSERT_NE(level, nullptr);
    SObject* node = clip("0.c")->rootObject();
    // The getter changes the clip itself in the middle of the setTransform call, giving blue an
    // offset of 255.
    const ScriptAtom getter = newFunction([node](ScriptObject&, const ScriptAtom*, int) {
        ColorTransform blue = node->auxiliary().colorTransform;
        blue.channels.blue.add = 255;
        node->setColorTransform(blue);
        return ScriptAtom::undefined();
    });
    ScriptObject* change = newObject();
    ASSERT_TRUE(change->addProperty(name("ga"), getter, ScriptAtom::null(), 0));
    (void)change->setVariable(name("rb"), integer(9), 0);
    color(LegacyColorMethod::kSetTransform, newColor(text("_level0.c")), {objectValue(change)});
    const ColorTransform& applied = node->auxiliary().colorTransform;
    // Had the clip's transform been copied before the getter ran, writing that copy back would
    // have undone the blue offset. Red's 9 shows that the call's own change was applied too.
    EXPECT_EQ(applied.channels.blue.add, 255);
    EXPECT_EQ(applied.channels.red.add, 9);
}

TEST_F(LegacyGlobalNativesTest, ColorWithoutATargetClipOrArgumentChangesNothing) {
    ScriptThread* level = loadLevel(0, clipsMovie(6));
    ASSERT_NE(level, nullptr);
    // Three ways to have no clip: no target property, a path that leads nowhere, and a this value
    // that is not an object.
    EXPECT_TRUE(color(LegacyColorMethod::kGetRGB, newObject()).isUndefined());
    EXPECT_TRUE(color(LegacyColorMethod::kGetRGB, newColor(text("_level0.nothing"))).isUndefined());
    EXPECT_TRUE(callNative(kColor, 2, integer(5), {}).isUndefined());
    ScriptObject* self = newColor(text("_level0.a"));
    // An argument that is not an object, and below it a missing colour, leave the clip alone.
    color(LegacyColorMethod::kSetTransform, self, {integer(5)});
    color(LegacyColorMethod::kSetRGB, self, {});
    // Flags of 0 mean the clip still has its identity transform. A setRGB that read the missing
    // colour as 0 would have painted it black and set the multiplier bit.
    EXPECT_EQ(clip("0.a")->rootObject()->auxiliary().colorTransform.flags, 0);
}

}  // namespace
}  // namespace lumio
