/*
 * Calls the legacy String natives through the native call path and compares what they return with
 * expected values, some written in tables here and some read as rows from a Python script. Most
 * checks build a text atom, call a method by number and flatten the result into a plain string
 * that fits a table. Results may depend on runtime().version, which a test sets before it makes
 * the call, and for split also on whether a timeline is calling. The two helpers that clamp index
 * ranges are tested directly, with values at the integer limits.
 */
#include "player/legacy/natives/LegacyStringNatives.h"

#include <cmath>
#include <string>
#include <vector>

#include "player/legacy/ScriptObjectKind.h"
#include "tests/player/legacy/LegacyNativeCallFixture.h"

namespace lumio {
namespace {

// The class id under which callNative finds these natives; the method number then selects the
// function.
constexpr uint32_t kStringClass = 251;
using Method = LegacyStringMethod;

// call returns the raw atom, for checks of its kind, units or object. run flattens it, with quotes
// around strings, so that the empty text differs from undefined and the text '1' from the number
// 1.
class LegacyStringNativesTest : public testing::LegacyNativeCallFixture {
protected:
    // Passes false for constructing. Tests of the constructor go to callNative themselves to pass
    // true.
    ScriptAtom call(Method method, ScriptAtom self, const std::vector<ScriptAtom>& args, ScriptThread* thread = nullptr) {
        return callNative(kStringClass, static_cast<int32_t>(method), self, args, false, thread);
    }
    // The result of a method on an ASCII text with ASCII or integer arguments, as "'text'", a number
    // or "undefined".
    std::string run(Method method, const char* self, const std::vector<ScriptAtom>& args, ScriptThread* thread = nullptr) {
        const ScriptAtom result = call(method, text(self), args, thread);
        if (result.isUndefined()) return "undefined";
        if (result.kind() == ScriptAtom::Kind::kString) return "'" + textOf(result) + "'";
        return textOf(result);
    }
    // Loads the movie on first use and keeps it, so the rows of a table share one timeline even
    // while they switch runtime().version between 5 and 6.
    ScriptThread* timeline() {
        if (timeline_ == nullptr) timeline_ = loadLevel(0, clipsMovie(6));
        return timeline_;
    }

    ScriptThread* timeline_ = nullptr;
};

// The reference rows, read once.
const std::vector<std::vector<std::string>>& referenceRows() {
    // A function-local static, filled on the first call and shared by the tests that use it. An
    // empty result is kept too, so both of them then skip. The script is looked up next to this
    // source file.
    static const std::vector<std::vector<std::string>> rows = testing::readScriptRows(
        (lumio::testing::sourcePath(__FILE__).parent_path() / "legacy_strings_oracle.py").string());
    return rows;
}

TEST_F(LegacyStringNativesTest, SliceSubstrAndSubstringAgreeWithPythonSlicing) {
    const auto& rows = referenceRows();
    if (rows.empty()) GTEST_SKIP() << "python3 is not available";
    int checked = 0;
    for (const auto& row : rows) {
        // The first field tells the kinds of row apart: "S" for ranges, "U" for case mapping. An
        // "S" row goes on with the method, the text, the start, the end and the expected text,
        // both texts as hex units.
        if (row[0] != "S") continue;
        ASSERT_EQ(row.size(), 6u);
        const Method method = row[1] == "slice" ? Method::kSlice : row[1] == "substr" ? Method::kSubstr : Method::kSubstring;
        std::vector<ScriptAtom> args = {number(std::stod(row[3]))};
        // "none" leaves the second argument out altogether instead of passing undefined.
        if (row[4] != "none") args.push_back(number(std::stod(row[4])));
        const ScriptAtom result = call(method, text16(testing::unitsOfHexText(row[2])), args);
        EXPECT_EQ(unitsOf(result), testing::unitsOfHexText(row[5])) << row[1] << " " << row[2] << " " << row[3] << " " << row[4];
        ++checked;
    }
    // Guards against a test that passes because no row matched, for example after a change to the
    // script's row format.
    EXPECT_GT(checked, 4000);
}

TEST_F(LegacyStringNativesTest, CaseMappingOfBmpLettersAgreesWithPython) {
    const auto& rows = referenceRows();
    if (rows.empty()) GTEST_SKIP() << "python3 is not available";
    std::u16string letters;
    std::u16string upper;
    std::u16string lower;
    for (const auto& row : rows) {
        // A "U" row holds a letter, its upper case and its lower case, each as one 16-bit unit in
        // hex.
        if (row[0] != "U") continue;
        letters.push_back(static_cast<char16_t>(std::stoul(row[1], nullptr, 16)));
        upper.push_back(static_cast<char16_t>(std::stoul(row[2], nullptr, 16)));
        lower.push_back(static_cast<char16_t>(std::stoul(row[3], nullptr, 16)));
    }
    ASSERT_GT(letters.size(), 800u);
    // With ASCII around them, as one text: a letter maps the same wherever it stands.
    const std::u16string frame = u"aZ";
    const std::u16string mappedUpper = unitsOf(call(Method::kToUpperCase, text16(frame + letters + frame), {}));
    const std::u16string mappedLower = unitsOf(call(Method::kToLowerCase, text16(frame + letters + frame), {}));
    // Mapping must keep one unit for each unit, plus the two frame units at either end. The loop
    // below relies on it: letter i is read at i + 2, and a longer or shorter result would shift
    // all the rest.
    ASSERT_EQ(mappedUpper.size(), letters.size() + 4);
    ASSERT_EQ(mappedLower.size(), letters.size() + 4);
    EXPECT_EQ(mappedUpper.substr(0, 2), u"AZ");
    EXPECT_EQ(mappedLower.substr(0, 2), u"az");
    int upperMismatches = 0;
    int lowerMismatches = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        // Counts each mismatch but prints the first five. The increment sits behind the
        // comparison, so matching letters do not count.
        if (mappedUpper[i + 2] != upper[i] && ++upperMismatches <= 5)
            ADD_FAILURE() << std::hex << "upper of U+" << static_cast<int>(letters[i]) << " is U+" << static_cast<int>(mappedUpper[i + 2]);
        if (mappedLower[i + 2] != lower[i] && ++lowerMismatches <= 5)
            ADD_FAILURE() << std::hex << "lower of U+" << static_cast<int>(letters[i]) << " is U+" << static_cast<int>(mappedLower[i + 2]);
    }
    EXPECT_EQ(upperMismatches, 0);
    EXPECT_EQ(lowerMismatches, 0);
}

TEST_F(LegacyStringNativesTest, IndexMethodsFollowTheirRules) {
    struct Case {
        Method method;
        const char* self;
        std::vector<ScriptAtom> args;
        const char* expected;
    };
    // As a start or an end, an explicit undefined acts like a missing argument: slice(1,
    // undefined) runs to the end. concat instead writes it out as the word "undefined".
    const ScriptAtom undefined = ScriptAtom::undefined();
    // Positions are cut to integers, so 1.9 reads index 1, and a missing one counts as 0. An empty
    // search text is found at any start up to the length: at 3 in "abc", but not at 5. lastIndexOf
    // with start 3 finds "bc" at 1, because the match at 4 begins later. A missing search text
    // gives undefined, not -1.
    const std::vector<Case> cases = {
        {Method::kCharAt, "abc", {number(1)}, "'b'"},
        {Method::kCharAt, "abc", {}, "'a'"},
        {Method::kCharAt, "abc", {number(3)}, "''"},
        {Method::kCharAt, "abc", {number(-1)}, "''"},
        {Method::kCharAt, "abc", {number(1.9)}, "'b'"},
        {Method::kCharCodeAt, "abc", {number(2)}, "99"},
        {Method::kCharCodeAt, "abc", {number(3)}, "NaN"},
        {Method::kCharCodeAt, "abc", {number(-1)}, "NaN"},
        {Method::kCharCodeAt, "", {number(0)}, "NaN"},
        {Method::kIndexOf, "abcabc", {text("bc")}, "1"},
        {Method::kIndexOf, "abcabc", {text("bc"), number(2)}, "4"},
        {Method::kIndexOf, "abcabc", {text("bc"), number(-7)}, "1"},
        {Method::kIndexOf, "abcabc", {text("bc"), undefined}, "1"},
        {Method::kIndexOf, "abc", {text(""), number(5)}, "-1"},
        {Method::kIndexOf, "abc", {text(""), number(1)}, "1"},
        {Method::kIndexOf, "abc", {text(""), number(3)}, "3"},
        {Method::kIndexOf, "abc", {text("abcd")}, "-1"},
        {Method::kIndexOf, "abc", {}, "undefined"},
        {Method::kLastIndexOf, "abcabc", {text("bc")}, "4"},
        {Method::kLastIndexOf, "abcabc", {text("bc"), number(3)}, "1"},
        {Method::kLastIndexOf, "abcabc", {text("bc"), number(99)}, "4"},
        {Method::kLastIndexOf, "abcabc", {text("bc"), number(-1)}, "-1"},
        {Method::kLastIndexOf, "abc", {text("")}, "3"},
        {Method::kLastIndexOf, "abc", {}, "undefined"},
        {Method::kSlice, "abcde", {number(-2)}, "'de'"},
        {Method::kSlice, "abcde", {number(1), undefined}, "'bcde'"},
        {Method::kSlice, "abcde", {}, "undefined"},
        {Method::kSubstring, "abcde", {number(3), number(1)}, "'bc'"},
        {Method::kSubstring, "abcde", {number(5), number(1)}, "''"},
        {Method::kSubstring, "abcde", {number(-3), number(2)}, "'ab'"},
        {Method::kSubstr, "abcde", {number(1), number(2)}, "'bc'"},
        {Method::kSubstr, "abcde", {number(0), number(-2)}, "'abc'"},
        {Method::kSubstr, "abcde", {number(-3)}, "'cde'"},
        {Method::kSubstr, "abcde", {number(2), number(2147483647)}, "'cde'"},
        {Method::kConcat, "ab", {text("c"), number(1), undefined}, "'abc1undefined'"},
        {Method::kConcat, "ab", {}, "'ab'"},
        {Method::kToUpperCase, "aBc-z", {}, "'ABC-Z'"},
        {Method::kToLowerCase, "aBc-Z", {}, "'abc-z'"},
        {Method::kToString, "t", {}, "'t'"},
        {static_cast<Method>(15), "t", {}, "undefined"},
        {static_cast<Method>(-1), "t", {}, "undefined"},
    };
    // The ranges of "abcde", traced: substring(3, 1) swaps its ends and takes 1 to 3, "bc", yet a
    // start at the length, as in substring(5, 1), gives nothing even though the end is smaller.
    // substr(0, -2) counts its negative length from the end, 5 - 2 = 3, and gives "abc". Method
    // numbers that match no method, 15 and -1, leave the result undefined.
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.method, c.self, c.args), c.expected)
            << "method " << static_cast<int>(c.method) << " on '" << c.self << "'";
    }
}

// Content of LMV 5 and below reads a code past the end of its texts as 0, newer content as NaN.
TEST_F(LegacyStringNativesTest, CharCodeAtPastTheEndDependsOnTheVersion) {
    struct Case {
        int32_t version;
        const char* self;
        int32_t index;
        double expected;
    };
    const double nan = std::nan("");
    // The version matters just at or past the end: "ab" at 2 is 0 for version 5 and NaN for
    // version 6. Before the start it is NaN in both, and inside the text the code is the plain
    // one, 98 for "b".
    const std::vector<Case> cases = {{5, "", 0, 0}, {6, "", 0, nan},  {5, "ab", 2, 0},   {6, "ab", 2, nan},
                                     {5, "ab", -1, nan}, {5, "ab", 1, 98}, {7, "", -1, nan}};
    for (const Case& c : cases) {
        // The version is set before the text is made, because making the text takes a version as
        // well.
        runtime().version = c.version;
        ScriptAtom self;
        self.makeString(runtime(), c.self, c.version);
        const double code = numberOf(call(Method::kCharCodeAt, self, {number(c.index)}));
        // NaN compares unequal to itself, so it needs its own check.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(code)) << c.version << " '" << c.self << "' " << c.index;
        } else {
            EXPECT_EQ(code, c.expected) << c.version << " '" << c.self << "' " << c.index;
        }
    }
}

TEST_F(LegacyStringNativesTest, SplitInStandardAndOlderContent) {
    struct Case {
        bool olderContent;
        const char* self;
        std::vector<ScriptAtom> args;
        const char* expected;
    };
    const ScriptAtom undefined = ScriptAtom::undefined();
    // The expected form joins the pieces with commas. Splitting "a,b,,c" at "b," leaves the two
    // pieces "a," and ",c", written [a,,,c]. A limit keeps the first pieces and drops the rest,
    // and 0 or less keeps none. An empty separator cuts "abc" into letters in newer content but
    // leaves it whole in older content.
    const std::vector<Case> cases = {
        {false, "a,b,,c", {text(",")}, "[a,b,,c]"},
        {false, "a,b,,c", {text("b,")}, "[a,,,c]"},
        {false, "a,b,,c", {text(","), number(2)}, "[a,b]"},
        {false, "a,b,,c", {text(","), number(0)}, "[]"},
        {false, "a,b,,c", {text(","), number(-1)}, "[]"},
        {false, "a,b,,c", {text(","), undefined}, "[a,b,,c]"},
        {false, "a,b", {}, "[a,b]"},
        {false, "a,b", {undefined}, "[a,b]"},
        {false, "abc", {text("")}, "[a,b,c]"},
        {false, "abc", {text(""), number(2)}, "[a,b]"},
        {false, "a,", {text(",")}, "[a,]"},
        {false, ",", {text(",")}, "[,]"},
        {false, "abc", {text("abcd")}, "[abc]"},
        {false, "", {text("")}, "[]"},
        {false, "", {text(",")}, "[]"},
        {false, "", {}, "[]"},
        {true, "a,b,,c", {text(",")}, "[a,b,,c]"},
        {true, "a,b,,c", {text("b,")}, "[a,b,,c]"},
        {true, "a,b,,c", {}, "[a,b,,c]"},
        {true, "a;b", {}, "[a;b]"},
        {true, "a,b", {undefined}, "[a,b]"},
        {true, "abc", {text("")}, "[abc]"},
        {true, "a,b,,c", {text(","), number(3)}, "[a,b,]"},
        {true, "", {text(",")}, "[]"},
    };
    for (const Case& c : cases) {
        // Both the version and the calling timeline are needed for the older rules. The version
        // alone is not enough, as the next test shows.
        runtime().version = c.olderContent ? 5 : 6;
        const ScriptAtom result = call(Method::kSplit, text(c.self), c.args, timeline());
        EXPECT_EQ(elementsOf(result), c.expected) << (c.olderContent ? "LMV 5 " : "LMV 6 ") << "'" << c.self << "'";
    }
}

// "[]" cannot show an array holding one empty string: its length tells.
TEST_F(LegacyStringNativesTest, SplitOfTheEmptyTextHoldsOneEmptyPieceUnlessTheSeparatorIsEmpty) {
    const auto lengthOf = [&](const std::vector<ScriptAtom>& args, bool olderContent) {
        runtime().version = olderContent ? 5 : 6;
        const ScriptAtom result = call(Method::kSplit, text(""), args, timeline());
        return result.objectValue()->getLength();
    };
    // With an empty separator each character is a piece, so an empty text has none. Any other
    // separator, or a missing one, leaves the text whole as a single empty piece.
    EXPECT_EQ(lengthOf({text("")}, false), 0);
    EXPECT_EQ(lengthOf({text(",")}, false), 1);
    EXPECT_EQ(lengthOf({}, false), 1);
    EXPECT_EQ(lengthOf({text(",")}, true), 1);
    // Without a calling timeline the rules of newer content hold at any version.
    runtime().version = 5;
    // The same call at version 5 with a timeline gives [a,b,,c], as the table above has it. Here
    // "b," works as a full separator.
    EXPECT_EQ(elementsOf(call(Method::kSplit, text("a,b,,c"), {text("b,")})), "[a,,,c]");
}

TEST_F(LegacyStringNativesTest, FromCharCodeByVersion) {
    runtime().version = 6;
    // A code of 0 ends the text: the 73 after it is dropped.
    EXPECT_EQ(unitsOf(call(Method::kFromCharCode, ScriptAtom::undefined(), {number(72), number(0), number(73)})), u"H");
    // Codes are cut to 16 bits, so 65 + 65536 becomes 65, the letter A.
    EXPECT_EQ(unitsOf(call(Method::kFromCharCode, ScriptAtom::undefined(), {number(0x4e2d), number(65 + 65536)})), u"\u4e2dA");
    EXPECT_EQ(unitsOf(call(Method::kFromCharCode, ScriptAtom::undefined(), {})), u"");
    // Older content builds code-page bytes: below 256 one byte each, read back as code-page units.
    runtime().version = 5;
    const ScriptAtom older = call(Method::kFromCharCode, ScriptAtom::undefined(), {number(72), number(105)});
    EXPECT_EQ(unitsOf(older), u"Hi");
    // The units alone could not show the difference, since "Hi" reads the same either way. The
    // flag tells that the text was built from bytes.
    EXPECT_TRUE(older.stringValue()->legacyCodePage());
    EXPECT_EQ(unitsOf(call(Method::kFromCharCode, ScriptAtom::undefined(), {number(72), number(0), number(73)})), u"H");
}

TEST_F(LegacyStringNativesTest, ConstructorAndConversion) {
    // Called as a function it converts.
    EXPECT_EQ(run(Method::kConstructor, "", {}), "''");
    // With no object as this and constructing false, the argument is converted and returned as
    // plain text.
    EXPECT_EQ(textOf(callNative(kStringClass, 0, ScriptAtom::undefined(), {number(12.5)})), "12.5");

    // Constructing turns a plain object into a String object.
    ScriptObject* plain = newObject();
    const ScriptAtom made = callNative(kStringClass, 0, objectValue(plain), {text("hey")}, true);
    // The constructor works on the object it is given and returns that same object, so references
    // to it stay good.
    EXPECT_EQ(made.objectValue(), plain);
    EXPECT_EQ(plain->kind(), ScriptObjectKind::kString);
    ASSERT_NE(stringObjectValue(*plain), nullptr);
    EXPECT_EQ(textOf(plain->findSlot(name("length"))->value), "3");
    // Both flags have to be set: length stays out of enumeration and cannot be deleted.
    EXPECT_EQ(plain->findSlot(name("length"))->getFlags() & (kDontEnum | kDontDelete), kDontEnum | kDontDelete);
    EXPECT_EQ(runtime().nativeInstancesCreated, 1);
    EXPECT_EQ(textOf(call(Method::kValueOf, objectValue(plain), {})), "hey");
    // Methods called on the object read the text it wraps, so charAt(1) sees "hey".
    EXPECT_EQ(textOf(call(Method::kCharAt, objectValue(plain), {number(1)})), "e");

    ScriptObject* empty = newObject();
    (void)callNative(kStringClass, 0, objectValue(empty), {}, true);
    // Without an argument the object wraps an empty text, and length is still created.
    EXPECT_EQ(textOf(empty->findSlot(name("length"))->value), "0");

    // Shared-object data and objects of another class stay as they are.
    ScriptObject* shared = newObject();
    shared->setKind(static_cast<uint8_t>(ScriptObjectKind::kSharedObjectData));
    (void)callNative(kStringClass, 0, objectValue(shared), {text("x")}, true);
    // The constructor checks the kind first and leaves such an object without a length slot, even
    // though it was called as constructing.
    EXPECT_EQ(shared->kind(), ScriptObjectKind::kSharedObjectData);
    EXPECT_EQ(shared->findSlot(name("length")), nullptr);
    ScriptObject* array = runtime().newArrayObject();
    (void)callNative(kStringClass, 0, objectValue(array), {text("x")}, true);
    EXPECT_EQ(array->kind(), ScriptObjectKind::kArray);
    // stringObjectValue gives null for an object that is not a String object, so a caller has to
    // test the result.
    EXPECT_EQ(stringObjectValue(*array), nullptr);
}

TEST_F(LegacyStringNativesTest, ThisOfAnyKindIsReadAsText) {
    // A this that is no object is converted to text before the method runs: 42 becomes "42", and
    // index 1 of that is "2".
    EXPECT_EQ(textOf(call(Method::kToString, number(42), {})), "42");
    EXPECT_EQ(textOf(call(Method::kCharAt, number(42), {number(1)})), "2");
    EXPECT_EQ(textOf(call(Method::kToUpperCase, ScriptAtom::boolean(true), {})), "TRUE");
    // valueOf answers only for String objects.
    EXPECT_TRUE(call(Method::kValueOf, text("s"), {}).isUndefined());
    EXPECT_TRUE(call(Method::kValueOf, objectValue(newObject()), {}).isUndefined());
    // An object this reads through its toString.
    runtime().methodResult = text("from toString");
    // Index 5 of "from toString" lies just past the space, so the rest is "toString".
    EXPECT_EQ(textOf(call(Method::kSubstr, objectValue(newObject()), {number(5)})), "toString");
    // A single entry: the valueOf call on a plain object above returned undefined without asking
    // that object for its text.
    EXPECT_EQ(runtime().calledMethods, "toString;");
}

TEST_F(LegacyStringNativesTest, ObjectArgumentsAreConvertedToTextOrNumberFirst) {
    // An object argument's toString and valueOf both answer what methodResult holds.
    ScriptObject* argument = newObject();
    runtime().methodResult = text("c");
    // The object reads as "c", which first stands at index 2 of "abcabc".
    EXPECT_EQ(run(Method::kIndexOf, "abcabc", {objectValue(argument)}), "2");
    EXPECT_EQ(run(Method::kConcat, "ab", {objectValue(argument), objectValue(argument)}), "'abcc'");
    // From here the object's methods answer a number. Positions take it as 2, so charAt gives "c"
    // and slice(2, 2) is empty.
    runtime().methodResult = number(2);
    EXPECT_EQ(run(Method::kCharAt, "abc", {objectValue(argument)}), "'c'");
    EXPECT_EQ(run(Method::kSlice, "abcde", {objectValue(argument), objectValue(argument)}), "''");
    // The separator is asked for through toString, which now answers a number and not text. The
    // text used is then "[type Object]", and that is what the input is cut at.
    EXPECT_EQ(elementsOf(call(Method::kSplit, text("a[type Object]b"), {objectValue(argument)})), "[a,b]");
    // The order follows the calls: indexOf asks once and concat twice for toString, charAt once
    // and slice twice for valueOf, and split once for toString. Each argument is converted once,
    // even when the same object is passed twice.
    EXPECT_EQ(runtime().calledMethods, "toString;toString;toString;valueOf;valueOf;valueOf;toString;");
}

TEST_F(LegacyStringNativesTest, RangeClampsAtTheirExtremes) {
    struct Case {
        int32_t start;
        int32_t end;
        int32_t length;
        int32_t sliceStart;
        int32_t sliceEnd;
        int32_t substringStart;
        int32_t substringEnd;
    };
    constexpr int32_t kMin = INT32_MIN;
    constexpr int32_t kMax = INT32_MAX;
    // slice counts negative values from the end: -2 and -4 in length 5 become 3 and 1, and the end
    // is then raised to the start, giving 3 and 3. substring turns negatives into 0 and swaps
    // reversed ends, so 4 and 1 become 1 and 4. The rows with the integer limits show that
    // clamping must not overflow.
    const std::vector<Case> cases = {
        {kMin, kMax, 5, 0, 5, 0, 5}, {kMax, kMin, 5, 5, 5, 0, 0},   {-2, -4, 5, 3, 3, 0, 0},
        {4, 1, 5, 4, 4, 1, 4},       {0, 0, 0, 0, 0, 0, 0},         {3, kMax, kMax, 3, kMax, 3, kMax},
    };
    for (const Case& c : cases) {
        // The helpers rewrite both values in place, so each of them gets fresh copies of the row's
        // start and end.
        int32_t start = c.start;
        int32_t end = c.end;
        sliceRange(&start, &end, c.length);
        EXPECT_EQ(start, c.sliceStart) << c.start << " " << c.end << " " << c.length;
        EXPECT_EQ(end, c.sliceEnd) << c.start << " " << c.end << " " << c.length;
        start = c.start;
        end = c.end;
        substringRange(&start, &end, c.length);
        EXPECT_EQ(start, c.substringStart) << c.start << " " << c.end << " " << c.length;
        EXPECT_EQ(end, c.substringEnd) << c.start << " " << c.end << " " << c.length;
    }
}

}  // namespace
}  // namespace lumio
