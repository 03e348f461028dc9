/*
 * Checks the native Array sort and sortOn by building small arrays, running one call and comparing
 * the rendered elements with literal text. The helpers wrap the arguments into a script array, as
 * the native expects them, and hand the raw result back, so a test can tell a sort in place (the
 * target itself) from a new array of indices, from the integer 0 of a failed unique sort, and from
 * a thrown error. The contents are compared separately from the result, because several modes must
 * leave the target as it was. Plain orders come from a table whose rows are decoded, sorted and
 * turned back into text; comparators, holes, sparse storage, version flags and multi-field sorts
 * have tests of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/vm/builtins/ArrayTestSupport.h"
#include "vm/core/ErrorClass.h"

namespace vexcore::testing {
namespace {

// Compared with Thrown::kind. The coercion errors with id 1034 report this value, while the error
// 1005 thrown from a comparator further down reports 0.
constexpr int kTypeErrorKind = 1;
constexpr uint32_t kCaseInsensitive = ArrayClass::kCaseInsensitive;
constexpr uint32_t kDescending = ArrayClass::kDescending;
constexpr uint32_t kUniqueSort = ArrayClass::kUniqueSort;
constexpr uint32_t kIndexed = ArrayClass::kReturnIndexedArray;
constexpr uint32_t kNumeric = ArrayClass::kNumeric;

// Cuts text at each bar and keeps empty parts: "a||b" gives "a", "", "b", and "a|" gives "a", "".
// Empty text gives one empty part, not an empty list.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        // Without another bar, bar is npos and the count is huge; substr clamps it to the end of
        // the text, so the last part needs no case of its own.
        parts.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos) return parts;
        start = bar + 1;
    }
}

class ArraySortTest : public ArrayTest {
protected:
    // A value of the reference table's token form.
    Atom token(const std::string& text) {
        // The payload starts after the kind letter and one separator character, which is not
        // checked. The size test lets one-letter tokens through, since substr(2) on a text of
        // length 1 throws std::out_of_range.
        const std::string rest = text.size() > 2 ? text.substr(2) : "";
        switch (text[0]) {
            case 'i':
                return i(std::stoll(rest));
            case 'd':
                return core().doubleToAtom(std::stod(rest));
            case 's':
                return stringAtom(core().newStringUTF8(rest.data(), static_cast<int32_t>(rest.size())));
            case 'u':
                return kUndefinedAtom;
            case 'n':
                return kNullObjectAtom;
            default:
                // Another leading character means a boolean, which is true for the exact payload
                // "true" and false otherwise.
                return atomFromBool(rest == "true");
        }
    }
    // Reduces a value to the text that the table lists, so the number 1 and the string "1" give
    // the same key. Folding the case hides which of "a" and "A" comes first, an order that a
    // case-insensitive comparison does not decide.
    std::string key(Atom value, bool lowerCase) {
        String* string = core().atomToString(value);
        return utf8(lowerCase ? string->toLowerCase() : string);
    }
    // An empty list stands for a call without arguments, which is not the same as passing
    // undefined: the former sorts by text, the latter is refused.
    Atom sort(ScriptObject* target, std::initializer_list<Atom> args) {
        return arrays()->sort(target->toAtom(), array(args));
    }
    // A Point whose dynamic property name holds value.
    ScriptObject* named(const char* name, Atom value) { return point({{name, value}}); }
    // The value of property name of each element ("-" for non-objects), comma-separated.
    std::string fields(ScriptObject* target, const char* name) {
        std::string out;
        for (uint32_t k = 0; k < target->getLength(); ++k) {
            if (k != 0) out += ",";
            const Atom element = target->getUintProperty(k);
            // The name is interned here just as point() interns it when storing. An object without
            // the property shows as "undefined", which keeps it apart from the dash of a
            // non-object.
            out += isObjectAtom(element) ? show(atomObject(element)->getAtomProperty(stringAtom(interned(name)))) : "-";
        }
        return out;
    }
};

// Both texts are lists divided by bars, but input holds tokens with a kind letter while expected
// holds the bare keys in sorted order. The options word goes to sort unchanged.
struct ReferenceRow {
    const char* input;
    uint32_t options;
    const char* expected;
};

// The rows are pasted between these braces, so the included text must consist of initializers in
// the member order of ReferenceRow.
const ReferenceRow kReference[] = {
#include "tests/vm/builtins/ArraySortReference.inc"
};

TEST_F(ArraySortTest, OrdersMatchTheReferenceTable) {
    for (const ReferenceRow& row : kReference) {
        ArrayObject* target = arrays()->newArray();
        for (const std::string& part : split(row.input)) {
            const Atom value = token(part);
            (void)target->push(&value, 1);
        }
        // Requires the target itself as the answer, so a row cannot ask for kIndexed, nor for
        // kUniqueSort over equal values.
        EXPECT_EQ(sort(target, {i(row.options)}), target->toAtom());
        std::vector<std::string> keys;
        for (uint32_t k = 0; k < target->arrayLength(); ++k) {
            keys.push_back(key(target->getUintProperty(k), (row.options & kCaseInsensitive) != 0));
        }
        // Comparing whole vectors also checks the length, so a lost or added element fails even if
        // the rest is in order.
        EXPECT_EQ(keys, split(row.expected)) << row.input << " options " << row.options;
    }
}

TEST_F(ArraySortTest, UniqueSortFailsOnEqualNeighboursAndLeavesTheArray) {
    ArrayObject* same = array({i(1), i(1)});
    // Equal neighbours are reported through the result, as the integer 0, and not through an
    // exception.
    EXPECT_EQ(sort(same, {i(kUniqueSort)}), i(0));
    EXPECT_EQ(show(same), "1,1");
    ArrayObject* distinct = array({i(2), i(1)});
    EXPECT_EQ(sort(distinct, {i(kUniqueSort)}), distinct->toAtom());
    EXPECT_EQ(show(distinct), "1,2");
    // Case-insensitively equal texts are equal neighbours too.
    EXPECT_EQ(sort(array({str("a"), str("A")}), {i(kUniqueSort | kCaseInsensitive)}), i(0));
}

// Element k of the result is the old index of the value that belongs at position k. For 3,1,2 the
// ascending order is 1 (index 1), 2 (index 2), 3 (index 0), hence [1,2,0].
TEST_F(ArraySortTest, AnIndexedSortAnswersTheOldIndicesAndLeavesTheArray) {
    ArrayObject* a = array({i(3), i(1), i(2)});
    const Atom result = sort(a, {i(kIndexed)});
    EXPECT_EQ(show(result), "[1,2,0]");
    EXPECT_EQ(show(a), "3,1,2");
    // Descending, the values run 3, 2, 1 from the indices 0, 2, 1. This works on the same array,
    // so it also relies on the first call having moved nothing.
    EXPECT_EQ(show(sort(a, {i(kIndexed | kDescending | kNumeric)})), "[0,2,1]");
}

TEST_F(ArraySortTest, UndefinedSortsAfterDefinedAndHolesAfterThat) {
    // The 0 at index 2 is deleted before sorting, which leaves 3, undefined, a hole, 1, undefined,
    // 2. Had the hole been read as a value, it would show up as a third undefined.
    ArrayObject* a = array({i(3), kUndefinedAtom, i(0), i(1), kUndefinedAtom, i(2)});
    (void)a->delUintProperty(2);
    (void)sort(a, {});
    EXPECT_EQ(show(a), "1,2,3,undefined,undefined,_");
    EXPECT_EQ(a->arrayLength(), 6u);
    (void)sort(a, {i(kDescending)});
    // Descending turns round the defined values alone; undefined and the hole keep their places at
    // the end, and the length stays 6.
    EXPECT_EQ(show(a), "3,2,1,undefined,undefined,_");
}

TEST_F(ArraySortTest, ANumericSortRefusesWhatIsNoNumber) {
    // The text "12" takes part by its numeric value. Compared as texts the order would be 100, 12,
    // 3.
    EXPECT_EQ(show(sort(array({str("12"), i(3), i(100)}), {i(kNumeric)})), "[3,12,100]");
    ArrayObject* holey = array({i(1), i(2)});
    (void)holey->delUintProperty(0);
    // An undefined value, a hole at index 0 and a text that is no number are each refused with the
    // same error.
    for (ArrayObject* target : {array({i(1), kUndefinedAtom}), holey, array({str("abc"), i(1)})}) {
        const Thrown refused = thrown([&] { (void)sort(target, {i(kNumeric)}); });
        EXPECT_EQ(refused.kind, kTypeErrorKind);
        EXPECT_EQ(refused.id, 1034);
    }
    // One element needs no comparison, yet it is refused: the values are checked even when there
    // is nothing to reorder.
    const Thrown text = thrown([&] { (void)sort(array({str("abc")}), {i(kNumeric)}); });
    EXPECT_EQ(text.message, "Error #1034: Type Coercion failed: cannot convert abc to Number.");
}

TEST_F(ArraySortTest, TheFirstArgumentMustBeAFunctionOrANumber) {
    ArrayObject* a = array({i(2), i(1)});
    const struct {
        Atom argument;
        const char* message;
    } cases[] = {
        {kUndefinedAtom, "Error #1034: Type Coercion failed: cannot convert undefined to Function."},
        {kNullObjectAtom, "Error #1034: Type Coercion failed: cannot convert null to Function."},
        {str("text"), "Error #1034: Type Coercion failed: cannot convert text to Function."},
        {kTrueAtom, "Error #1034: Type Coercion failed: cannot convert true to Function."},
    };
    // The message quotes the text of the argument and names Function as the wanted type, although
    // a number would be accepted as well.
    for (const auto& c : cases) {
        const Thrown refused = thrown([&] { (void)sort(a, {c.argument}); });
        EXPECT_EQ(refused.kind, kTypeErrorKind);
        EXPECT_EQ(refused.message, c.message);
    }
    // With a function in first place the second argument must be a number. The text "2" is refused
    // and not converted, unlike the text elements of a numeric sort.
    ScriptObject* compare = function([](int32_t, Atom*) { return integerAtom(0); });
    EXPECT_EQ(thrown([&] { (void)sort(a, {compare->toAtom(), str("2")}); }).message,
              "Error #1034: Type Coercion failed: cannot convert 2 to Number.");
    EXPECT_EQ(thrown([&] { (void)sort(a, {array({})->toAtom()}); }).id, 1034);
    // The refusals come before elements move, so the array still has its first order.
    EXPECT_EQ(show(a), "2,1");
    // A target that is no object gives undefined instead of an error.
    EXPECT_EQ(arrays()->sort(i(1), array({})), kUndefinedAtom);
}

TEST_F(ArraySortTest, AComparatorRunsWithTheTargetAsThisAndMayBeReversed) {
    ArrayObject* a = array({i(3), i(1), i(2)});
    bool sawTarget = true;
    // argc counts the two compared values but not this, so they arrive in argv[1] and argv[2]. The
    // body refers to locals of the test, so the function must not be called after the test
    // returns.
    ScriptObject* byValue = function([&](int32_t argc, Atom* argv) {
        // Once false the flag stays false, so a single call with another this or another argument
        // count fails the check after the sort.
        sawTarget = sawTarget && argc == 2 && argv[0] == a->toAtom();
        return integerAtom(atomIntegerValue(argv[1]) - atomIntegerValue(argv[2]));
    });
    EXPECT_EQ(sort(a, {byValue->toAtom()}), a->toAtom());
    EXPECT_EQ(show(a), "1,2,3");
    EXPECT_TRUE(sawTarget);
    // NUMERIC and CASEINSENSITIVE mean nothing next to a comparator; DESCENDING reverses it.
    (void)sort(a, {byValue->toAtom(), i(kDescending | kNumeric)});
    EXPECT_EQ(show(a), "3,2,1");
}

// The sort has to finish ordering before it writes back. Elements moved in place during the first
// four comparisons would show after the failure.
TEST_F(ArraySortTest, AThrowingComparatorLeavesTheArrayUnchanged) {
    int calls = 0;
    ScriptObject* failing = function([&](int32_t, Atom* argv) -> Atom {
        // Four calls answer normally and the fifth throws. Ordering six elements takes at least
        // five comparisons, so the throw is reached whatever the algorithm.
        if (++calls == 5) toplevel_->errorClass().throwError(ErrorId::ArrayIndexNotInteger, core().intToString(7));
        return integerAtom(atomIntegerValue(argv[1]) - atomIntegerValue(argv[2]));
    });
    ArrayObject* a = array({i(5), i(4), i(3), i(2), i(1), i(0)});
    const Thrown failure = thrown([&] { (void)sort(a, {failing->toAtom()}); });
    // The comparator's own error reaches the caller with its kind and id intact.
    EXPECT_EQ(failure.kind, 0);
    EXPECT_EQ(failure.id, 1005);
    EXPECT_EQ(show(a), "5,4,3,2,1,0");
}

TEST_F(ArraySortTest, ComparatorResultsAndIntegerComparisonFollowTheContentVersion) {
    // 0.5 orders the pair under current content and counts as equal for older content.
    ScriptObject* half = function([this](int32_t, Atom*) { return core().doubleToAtom(0.5); });
    ArrayObject* a = array({i(1), i(2)});
    (void)sort(a, {half->toAtom()});
    EXPECT_EQ(show(a), "2,1");
    // The two values differ by 2^30. With three tag bits below the number the words differ by
    // 2^33, which leaves nothing in the low 32 bits.
    const int64_t big = int64_t{1} << 29;
    ArrayObject* b = array({i(big), i(-big)});
    {
        // Clears bits 6 and 8 of the first flag word and keeps the other fourteen set. The scope
        // restores the former flags at the closing brace, so the last sort of b runs under the
        // current rules again.
        CompatibilityScope older(core(), 0xFFFF & ~(1u << 8) & ~(1u << 6), 0);
        // A fresh array is needed, because a was already turned into 2,1 above.
        ArrayObject* c = array({i(1), i(2)});
        (void)sort(c, {half->toAtom()});
        EXPECT_EQ(show(c), "1,2");
        // Tagged words 2^33 apart have equal low 32 bits: the pair counts as equal.
        (void)sort(b, {i(kNumeric)});
        EXPECT_EQ(show(b), std::to_string(big) + "," + std::to_string(-big));
    }
    (void)sort(b, {i(kNumeric)});
    // The same call on the same array now sees the full difference and swaps the pair.
    EXPECT_EQ(show(b), std::to_string(-big) + "," + std::to_string(big));
}

TEST_F(ArraySortTest, LongArraysSortNumericallyAndByComparator) {
    // The fixed seed gives the same sequence on each run and platform, as the standard defines the
    // output of mt19937.
    std::mt19937 random(7);
    std::vector<int64_t> values(2500);
    // Converts to a signed type before subtracting, since an unsigned 0 - 500 would wrap. The
    // range is -500 to 499, so 2500 values are bound to contain duplicates.
    for (int64_t& value : values) value = static_cast<int64_t>(random() % 1000) - 500;
    ArrayObject* a = arrays()->newArray();
    ArrayObject* b = arrays()->newArray();
    for (const int64_t value : values) {
        const Atom atom = i(value);
        (void)a->push(&atom, 1);
        (void)b->push(&atom, 1);
    }
    (void)sort(a, {i(kNumeric)});
    ScriptObject* descending = function([](int32_t, Atom* argv) {
        return integerAtom(atomIntegerValue(argv[2]) - atomIntegerValue(argv[1]));
    });
    (void)sort(b, {descending->toAtom()});
    std::sort(values.begin(), values.end());
    // b runs the other way, so its element k is the sorted value at 2499 - k. Equal integers
    // cannot be told apart, so the check does not depend on a stable sort. ASSERT stops at the
    // first mismatch instead of reporting thousands.
    for (uint32_t k = 0; k < values.size(); ++k) {
        ASSERT_EQ(a->getUintProperty(k), i(values[k])) << k;
        ASSERT_EQ(b->getUintProperty(k), i(values[values.size() - 1 - k])) << k;
    }
}

TEST_F(ArraySortTest, ASparseArraySortsItsElementsToTheFrontAndDropsTheRest) {
    ArrayObject* a = arrays()->newArray();
    a->setUintProperty(100, i(1));
    a->setUintProperty(5, i(3));
    a->setUintProperty(0, i(2));
    // Guards the premise: if these writes left the array dense, the rest would not test sparse
    // storage.
    ASSERT_EQ(a->denseStart(), ArrayObject::kSparse);
    // (A NUMERIC sort would refuse the missing elements.)
    (void)sort(a, {i(kDescending)});
    // The length stays at 100 + 1 although three elements remain, now at 0 to 2; the old places 5
    // and 100 must read as missing.
    EXPECT_EQ(a->arrayLength(), 101u);
    EXPECT_EQ(a->getUintProperty(0), i(3));
    EXPECT_EQ(a->getUintProperty(1), i(2));
    EXPECT_EQ(a->getUintProperty(2), i(1));
    EXPECT_FALSE(a->hasUintProperty(5));
    EXPECT_FALSE(a->hasUintProperty(100));
}

TEST_F(ArraySortTest, SortingAnObjectGoesThroughItsProperties) {
    // A plain object with numbered properties and its own length is sorted like an array, and the
    // result is written back to those properties.
    ScriptObject* object = point({{"0", i(3)}, {"1", i(1)}, {"2", i(2)}, {"length", i(3)}});
    EXPECT_EQ(arrays()->sort(object->toAtom(), array({})), object->toAtom());
    EXPECT_EQ(show(object), "1,2,3");
}

// ---- sortOn -------------------------------------------------------------------------------------------

TEST_F(ArraySortTest, OneFieldComparesMissingFieldsAsUndefinedValues) {
    ArrayObject* a = array({named("name", str("z"))->toAtom(), named("name", str("b"))->toAtom(),
                            named("other", i(1))->toAtom(), named("name", str("a"))->toAtom()});
    EXPECT_EQ(arrays()->sortOn(a->toAtom(), stringAtom(interned("name")), i(0)), a->toAtom());
    // The missing name is compared as the text "undefined", so it falls between b and z. An
    // undefined element in a plain sort would go last instead.
    EXPECT_EQ(fields(a, "name"), "a,b,undefined,z");
    // Numerically, the missing value is NaN and sorts last without an error.
    ArrayObject* b = array({named("n", i(3))->toAtom(), named("m", i(0))->toAtom(), named("n", i(1))->toAtom()});
    (void)arrays()->sortOn(b->toAtom(), stringAtom(interned("n")), i(kNumeric));
    EXPECT_EQ(fields(b, "n"), "1,3,undefined");
    (void)arrays()->sortOn(b->toAtom(), stringAtom(interned("n")), i(kNumeric | kDescending));
    // The descending wrapper reverses the whole comparison: NaN comes first.
    EXPECT_EQ(fields(b, "n"), "undefined,3,1");
}

TEST_F(ArraySortTest, NonObjectsEndAfterTheObjectsInEitherDirection) {
    ArrayObject* a = array({named("k", str("b"))->toAtom(), i(5), named("k", str("a"))->toAtom()});
    (void)arrays()->sortOn(a->toAtom(), stringAtom(interned("k")), i(0));
    // The 5 has no field to compare and goes behind the objects. The descending sort below swaps a
    // and b but leaves it at the end.
    EXPECT_EQ(fields(a, "k"), "a,b,-");
    (void)arrays()->sortOn(a->toAtom(), stringAtom(interned("k")), i(kDescending));
    EXPECT_EQ(fields(a, "k"), "b,a,-");
    // Two non-objects are equal neighbours.
    EXPECT_EQ(arrays()->sortOn(array({i(1), i(2)})->toAtom(), stringAtom(interned("k")), i(kUniqueSort)), i(0));
}

TEST_F(ArraySortTest, SeveralFieldsBreakTiesInTheirOwnDirections) {
    const struct {
        int64_t a;
        // The value 10 tells the orders apart: as a number it comes last, as a text it falls
        // between 1 and 2.
        const char* b;
    } rows[] = {{2, "x"}, {1, "p"}, {2, "y"}, {1, "q"}, {10, "z"}};
    ArrayObject* target = arrays()->newArray();
    for (const auto& row : rows) {
        const Atom element = point({{"a", i(row.a)}, {"b", str(row.b)}})->toAtom();
        (void)target->push(&element, 1);
    }
    ArrayObject* names = array({str("a"), str("b")});
    (void)arrays()->sortOn(target->toAtom(), names->toAtom(), array({i(kNumeric), i(kDescending)})->toAtom());
    EXPECT_EQ(fields(target, "a"), "1,1,2,2,10");
    // Within equal a the b values descend. The indexed call that follows counts from this order
    // (1q, 1p, 2y, 2x, 10z), so b ascending gives p at 1, q at 0, x at 3, y at 2 and z at 4.
    EXPECT_EQ(fields(target, "b"), "q,p,y,x,z");
    // The first option word is the call's: here the indices of the order by a, then b ascending.
    EXPECT_EQ(show(arrays()->sortOn(target->toAtom(), names->toAtom(), array({i(kNumeric | kIndexed), i(0)})->toAtom())),
              "[1,0,3,2,4]");
    // An options array of another length gives every field the word 0: texts, ascending.
    (void)arrays()->sortOn(target->toAtom(), names->toAtom(), array({i(kNumeric)})->toAtom());
    EXPECT_EQ(fields(target, "a"), "1,1,10,2,2");
    // One option word for every field.
    (void)arrays()->sortOn(target->toAtom(), names->toAtom(), i(kNumeric | kDescending));
    EXPECT_EQ(fields(target, "a"), "10,2,2,1,1");
}

TEST_F(ArraySortTest, SeveralFieldsPutUndefinedFieldsLastAndDeclaredFieldsFirst) {
    ArrayObject* names = array({str("a"), str("k")});
    ArrayObject* target = array({point({{"k", i(1)}})->toAtom(), point({{"a", i(5)}, {"k", i(2)}})->toAtom()});
    (void)arrays()->sortOn(target->toAtom(), names->toAtom(), i(kNumeric));
    // By k alone the order would be 1,2. The object without a goes last on the first field, so k
    // is not consulted.
    EXPECT_EQ(fields(target, "k"), "2,1");
    // Both fields undefined: an object whose class declares the field sorts before one without it.
    ScriptObject* plain = toplevel_->newObject();
    plain->setAtomProperty(stringAtom(interned("k")), i(1));
    // Neither object has a value for x, but a Point declares it as a slot while the plain object
    // does not know it.
    ArrayObject* mixed = array({plain->toAtom(), point({{"k", i(2)}})->toAtom()});
    (void)arrays()->sortOn(mixed->toAtom(), array({str("x"), str("k")})->toAtom(), i(0));
    EXPECT_EQ(fields(mixed, "k"), "2,1");
    (void)arrays()->sortOn(mixed->toAtom(), array({str("x"), str("k")})->toAtom(), i(kDescending));
    // By k alone descending would give 2,1, so x decides here too and its order is reversed with
    // the rest.
    EXPECT_EQ(fields(mixed, "k"), "1,2");
}

TEST_F(ArraySortTest, SortOnWithoutUsableNamesOnlyMovesNonObjectsBack) {
    ArrayObject* a = array({i(1), named("k", i(1))->toAtom()});
    // The number 3 is neither a field name nor an array of names. The call still answers its
    // target and moves the object ahead of the 1.
    EXPECT_EQ(arrays()->sortOn(a->toAtom(), i(3), i(0)), a->toAtom());
    EXPECT_EQ(fields(a, "k"), "1,-");
    // A null target gives undefined, whatever the other arguments are.
    EXPECT_EQ(arrays()->sortOn(kNullObjectAtom, i(3), i(0)), kUndefinedAtom);
}

}  // namespace
}  // namespace vexcore::testing
