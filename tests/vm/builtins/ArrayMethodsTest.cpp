/*
 * Drives the array methods through two entrances: members of ArrayObject, and functions of the
 * class object from arrays() that accept any atom as receiver. Expected results are mostly texts
 * from show, which prints a hole as "_" and a stored undefined as "undefined", so the tests can
 * tell whether a method kept a hole or filled it. Many cases repeat an operation on a dense array,
 * a sparse array and a plain object with a length property, since these take different paths to
 * the same result. Later tests cover joins and searches over huge runs of holes, callbacks, and
 * the dense splice called directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/gc/CollectorFixture.h"
#include "tests/support/NumberConstants.h"
#include "tests/vm/builtins/ArrayTestSupport.h"

namespace vexcore::testing {
namespace {

using ArrayMethodsTest = ArrayTest;

// Compared with the kind that thrown records; the error number is checked separately as the id.
constexpr int kTypeError = 1;
using lumio::testing::kNaN;

TEST_F(ArrayMethodsTest, PushAppendsAfterTheHolesUpToTheLength) {
    ArrayObject* a = array({i(1), i(2)});
    const Atom more[] = {i(3), i(4)};
    EXPECT_EQ(a->push(more, 2), 4u);
    EXPECT_EQ(show(a), "1,2,3,4");
    ArrayObject* b = newArray(3);
    // The array has length 3 and no elements, so the pushed value lands at index 3 and the three
    // holes before it stay holes.
    EXPECT_EQ(b->push(more, 1), 4u);
    EXPECT_EQ(show(b), "_,_,_,3");
    // A sparse array takes the values one at a time at its length.
    ArrayObject* c = newArray(1000);
    c->convertToSparse();
    EXPECT_EQ(c->push(more, 2), 1002u);
    EXPECT_EQ(c->getUintProperty(1001), i(4));
}

TEST_F(ArrayMethodsTest, PopAndShiftTakeFromTheEnds) {
    ArrayObject* a = array({i(1), i(2), i(3)});
    EXPECT_EQ(a->pop(), i(3));
    EXPECT_EQ(arrays()->shift(a->toAtom()), i(1));
    EXPECT_EQ(show(a), "2");
    // A hole at index 0: the window moves down one place.
    ArrayObject* b = newArray(3);
    b->setUintProperty(2, i(1));
    EXPECT_EQ(arrays()->shift(b->toAtom()), kUndefinedAtom);
    EXPECT_EQ(show(b), "_,1");
    ArrayObject* empty = arrays()->newArray();
    EXPECT_EQ(empty->pop(), kUndefinedAtom);
    EXPECT_EQ(arrays()->shift(empty->toAtom()), kUndefinedAtom);
    // A receiver that is not an object gives undefined and raises no error.
    EXPECT_EQ(arrays()->pop(i(3)), kUndefinedAtom);
}

TEST_F(ArrayMethodsTest, UnshiftPrependsAndRebasesTheWindow) {
    ArrayObject* a = array({i(3), i(4)});
    const Atom front[] = {i(1), i(2)};
    EXPECT_EQ(a->unshift(front, 2), 4u);
    EXPECT_EQ(show(a), "1,2,3,4");
    ArrayObject* b = arrays()->newArray();
    // The store gives length 6 with the window starting at 5. Prepending one value moves that
    // element to index 6, makes the length 7 and brings the window's start back to 0.
    b->setUintProperty(5, i(5));
    EXPECT_EQ(b->unshift(front, 1), 7u);
    EXPECT_EQ(show(b), "1,_,_,_,_,_,5");
    EXPECT_EQ(b->denseStart(), 0);
    // The static form takes its arguments as an array.
    ArrayObject* c = array({i(3)});
    EXPECT_EQ(arrays()->unshift(c->toAtom(), array({i(1), i(2)})), 3u);
    EXPECT_EQ(show(c), "1,2,3");
    // Sparse: elements move up one by one.
    ArrayObject* d = newArray(100);
    d->setUintProperty(99, i(9));
    d->convertToSparse();
    EXPECT_EQ(d->unshift(front, 1), 101u);
    EXPECT_EQ(d->getUintProperty(0), i(1));
    EXPECT_EQ(d->getUintProperty(100), i(9));
}

TEST_F(ArrayMethodsTest, InsertAtAndRemoveAtClampTheirIndex) {
    ArrayObject* a = array({i(1), i(2), i(3)});
    a->insertAt(1, i(9));
    EXPECT_EQ(show(a), "1,9,2,3");
    // A negative index counts from the end of the current length: 4 - 1 = 3, so the 8 goes in
    // before the last element and not after it.
    a->insertAt(-1, i(8));
    EXPECT_EQ(show(a), "1,9,2,8,3");
    // An insertion index past the end is cut to the length and appends. removeAt differs below:
    // past the end it removes nothing and answers undefined.
    a->insertAt(100, i(7));
    EXPECT_EQ(show(a), "1,9,2,8,3,7");
    EXPECT_EQ(a->removeAt(-1), i(7));
    EXPECT_EQ(a->removeAt(1), i(9));
    EXPECT_EQ(a->removeAt(100), kUndefinedAtom);
    EXPECT_EQ(show(a), "1,2,8,3");
    EXPECT_EQ(arrays()->newArray()->removeAt(0), kUndefinedAtom);
}

TEST_F(ArrayMethodsTest, ConcatAppendsArraysAndPushesEverythingElse) {
    ArrayObject* holey = array({i(1), i(2), i(3)});
    (void)holey->delUintProperty(1);
    // Only the array argument is spread into its elements, and its hole at index 1 arrives as a
    // hole at index 3 of the result.
    ArrayObject* result = arrays()->concat(array({i(0)})->toAtom(), array({str("x"), holey->toAtom()}));
    EXPECT_EQ(show(result), "0,x,1,_,3");
    // A receiver that is no array is left out.
    ScriptObject* object = point({{"0", i(5)}, {"length", i(1)}});
    EXPECT_EQ(show(arrays()->concat(object->toAtom(), array({i(1)}))), "1");
    EXPECT_EQ(show(arrays()->concat(i(4), array({}))), "");
    // A sparse part appends element by element.
    ArrayObject* sparse = newArray(3);
    sparse->setUintProperty(2, i(2));
    sparse->convertToSparse();
    // On this path the holes are read and then stored, so they arrive as real undefined values,
    // unlike the dense holes above.
    EXPECT_EQ(show(arrays()->concat(array({i(0)})->toAtom(), array({sparse->toAtom()}))), "0,undefined,undefined,2");
}

TEST_F(ArrayMethodsTest, SliceTakesRelativeBounds) {
    ArrayObject* a = array({i(0), i(1), i(2), i(3), i(4)});
    // With length 5, a start of -2 becomes 3 and the large end is cut to 5, giving "3,4". NaN
    // counts as 0, an end of -1 becomes 4, a start of -100 stops at 0, and an end before the start
    // gives an empty array.
    const struct {
        double start;
        double end;
        const char* expected;
    } cases[] = {
        {-2, 4294967295.0, "3,4"}, {kNaN, 2, "0,1"}, {1, -1, "1,2,3"}, {4, 2, ""}, {-100, 100, "0,1,2,3,4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(arrays()->slice(a->toAtom(), c.start, c.end)), c.expected) << c.start << " " << c.end;
    }
    EXPECT_EQ(arrays()->slice(kUndefinedAtom, 0, 1), nullptr);
    // Holes come out as undefined.
    ArrayObject* b = newArray(2);
    b->setUintProperty(1, i(1));
    EXPECT_EQ(show(arrays()->slice(b->toAtom(), 0, 2)), "undefined,1");
}

TEST_F(ArrayMethodsTest, SpliceRemovesAndInsertsOnArraysAndOtherObjects) {
    ArrayObject* a = array({i(0), i(1), i(2), i(3)});
    // The argument array holds the start, the delete count and then the values to insert. Start 1
    // and count 1 take out the 1 and put "a" and "b" in its place.
    EXPECT_EQ(show(arrays()->splice(a->toAtom(), array({i(1), i(1), str("a"), str("b")}))), "1");
    EXPECT_EQ(show(a), "0,a,b,2,3");
    // With no delete count, everything from the start to the end is removed.
    EXPECT_EQ(show(arrays()->splice(a->toAtom(), array({i(1)}))), "a,b,2,3");
    EXPECT_EQ(show(a), "0");
    // No arguments at all gives a null result, not an empty array, so a caller has to handle both.
    EXPECT_EQ(arrays()->splice(a->toAtom(), array({})), nullptr);
    // Negative counts delete nothing; negative starts count from the end.
    ArrayObject* b = array({i(0), i(1), i(2)});
    // Start -1 becomes 3 - 1 = 2 and count -5 becomes 0, so the 9 goes in before the 2 and the
    // removed array is empty.
    EXPECT_EQ(show(arrays()->splice(b->toAtom(), array({i(-1), i(-5), i(9)}))), "");
    EXPECT_EQ(show(b), "0,1,9,2");

    // The element-by-element path, on an object with a length property.
    ScriptObject* object = point({{"0", i(0)}, {"1", i(1)}, {"2", i(2)}, {"length", i(3)}});
    EXPECT_EQ(show(arrays()->splice(object->toAtom(), array({i(0), i(2), str("z")}))), "0,1");
    EXPECT_EQ(show(object), "z,2");
    // Two elements left and one came in, so the tail moved down one place. The old last index has
    // to be deleted as well, or a stale 2 would remain beyond the new length.
    EXPECT_FALSE(object->hasUintProperty(2));
    // This time the object grows: the 2 moves from index 1 to index 3 to make room for two values.
    EXPECT_EQ(show(arrays()->splice(object->toAtom(), array({i(1), i(0), str("x"), str("y")}))), "");
    EXPECT_EQ(show(object), "z,x,y,2");
}

TEST_F(ArrayMethodsTest, ReverseWorksInPlaceOnArraysAndOtherObjects) {
    ArrayObject* a = array({i(1), i(2), i(3)});
    // The result is the receiver itself, not a copy. A receiver that is no object also comes back
    // unchanged, as the last line shows.
    EXPECT_EQ(arrays()->reverse(a->toAtom()), a->toAtom());
    EXPECT_EQ(show(a), "3,2,1");
    ScriptObject* object = point({{"0", i(1)}, {"1", i(2)}, {"length", i(2)}});
    (void)arrays()->reverse(object->toAtom());
    EXPECT_EQ(show(object), "2,1");
    EXPECT_EQ(arrays()->reverse(i(5)), i(5));
}

TEST_F(ArrayMethodsTest, GenericPopAndShiftUseTheLengthProperty) {
    ScriptObject* object = point({{"0", i(1)}, {"1", i(2)}, {"2", i(3)}, {"length", i(3)}});
    EXPECT_EQ(arrays()->pop(object->toAtom()), i(3));
    EXPECT_EQ(arrays()->shift(object->toAtom()), i(1));
    EXPECT_EQ(show(object), "2");
    ScriptObject* empty = point({});
    EXPECT_EQ(arrays()->pop(empty->toAtom()), kUndefinedAtom);
    // Popping an object that had no length property still writes one, with the value 0.
    EXPECT_EQ(empty->getAtomProperty(stringAtom(interned("length"))), i(0));
}

TEST_F(ArrayMethodsTest, IndexOfSearchesWithStrictEquality) {
    ArrayObject* a = array({i(1), i(2), i(1), str("2")});
    // A negative start counts from the length of 4: -1 starts at index 3 and misses both ones,
    // while -2 starts at index 2 and finds one there. lastIndexOf walks down from its start, so
    // 2147483647 means from the end. The text "2" is found at index 3 because the integer 2 at
    // index 1 is not strictly equal to it.
    const struct {
        bool last;
        Atom element;
        int32_t from;
        int32_t expected;
    } cases[] = {
        {false, i(1), 0, 0},   {false, i(1), 1, 2},  {false, i(1), -1, -1}, {false, i(1), -2, 2},
        {false, i(3), 0, -1},  {true, i(1), 2147483647, 2}, {true, i(1), 1, 0}, {true, i(2), -3, 1},
        {false, str("2"), 0, 3}, {true, i(9), 0, -1},
    };
    for (const auto& c : cases) {
        const int32_t found = c.last ? arrays()->lastIndexOf(a->toAtom(), c.element, c.from)
                                     : arrays()->indexOf(a->toAtom(), c.element, c.from);
        EXPECT_EQ(found, c.expected) << show(c.element) << " from " << c.from;
    }
    EXPECT_EQ(arrays()->lastIndexOf(arrays()->newArray()->toAtom(), i(1), 2147483647), -1);
    EXPECT_EQ(arrays()->indexOf(kNullObjectAtom, i(1), 0), -1);
}

TEST_F(ArrayMethodsTest, JoinSkipsNullAndUndefinedButKeepsTheirSeparators) {
    ArrayObject* holey = array({i(1), i(2), i(3)});
    (void)holey->delUintProperty(1);
    // An undefined separator means a comma, but a null one is converted to text and gives "null"
    // between the elements, as the third case shows.
    EXPECT_EQ(utf8(arrays()->join(holey->toAtom(), kUndefinedAtom)), "1,,3");
    EXPECT_EQ(utf8(arrays()->join(array({kNullObjectAtom, kUndefinedAtom})->toAtom(), str("-"))), "-");
    EXPECT_EQ(utf8(arrays()->join(array({i(1), i(2)})->toAtom(), kNullObjectAtom)), "1null2");
    EXPECT_EQ(utf8(arrays()->join(array({})->toAtom(), str("-"))), "");
    // Null and undefined receivers are refused under different error numbers, 1009 and 1010.
    const Thrown ofNull = thrown([&] { (void)arrays()->join(kNullObjectAtom, kUndefinedAtom); });
    EXPECT_EQ(ofNull.kind, kTypeError);
    EXPECT_EQ(ofNull.id, 1009);
    EXPECT_EQ(thrown([&] { (void)arrays()->join(kUndefinedAtom, kUndefinedAtom); }).id, 1010);
}

// The separators alone would pass the string limit: the join aborts as too large at once, without
// walking the billions of holes first (a walk would time out the death test).
TEST_F(ArrayMethodsTest, JoinWhoseSeparatorsPassTheStringLimitAbortsAtOnce) {
    // In this style the child process runs the test again from the start instead of continuing
    // from a fork, which is the safer choice when the process may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A join writes one separator fewer than its length. The first case needs 4294967294
    // characters; the second needs 2^30 separators of two characters, which is 2^31.
    const struct {
        uint32_t length;
        const char* separator;
    } cases[] = {{0xFFFFFFFFu, ","}, {(1u << 30) + 1, "--"}};
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                pelgc::testing::sendOutputToStandardError();
                ArrayObject* huge = array({});
                huge->setLength(c.length);
                (void)arrays()->join(huge->toAtom(), str(c.separator));
            },
            "Implementation limit exceeded: attempting to allocate too-large object")
            << c.length;
    }
}

// Long runs of holes are passed in one step, and the join still reads what a walk over every index
// would: elements far apart (one past the integer-key range), one on the prototype, and one stored
// into a hole by an earlier element's conversion (a test function, whose primitive its body makes).
// The 300-million-index case would take minutes a hole at a time.
TEST_F(ArrayMethodsTest, JoinPassesRunsOfHolesButReadsWhatEachIndexHolds) {
    // The text a join of length indices gives with the given texts at their indices.
    const auto expected = [](uint32_t length, const std::string& glue, const std::map<uint32_t, std::string>& at) {
        std::string out;
        for (uint32_t k = 0; k < length; ++k) {
            if (const auto found = at.find(k); found != at.end()) out += found->second;
            if (k + 1 < length) out += glue;
        }
        return out;
    };
    // Each array made in this test has a hole at 150, so each one must read "p" there. A join that
    // skipped holes without asking the prototype would lose it.
    arrays()->prototypePtr()->setUintProperty(150, str("p"));
    ArrayObject* sparse = newArray(300000000);
    sparse->setUintProperty(2, str("a"));
    sparse->setUintProperty(299999990, str("z"));
    EXPECT_EQ(utf8(arrays()->join(sparse->toAtom(), str(""))), "apz");

    // A dense array a quarter full, its window ending below its length.
    ArrayObject* dense = array({});
    std::map<uint32_t, std::string> denseTexts{{150, "p"}};
    // Filling 49 slots lets the length grow to 200 without turning the array sparse, since the
    // density rule allows 4 x 49 + 4 = 200. Changing either number can move this case off the
    // dense path.
    for (uint32_t k = 0; k < 49; ++k) {
        dense->setUintProperty(k, i(k));
        denseTexts[k] = std::to_string(k);
    }
    dense->setLength(200);
    ASSERT_TRUE(dense->isDenseMode());
    ArrayObject* late = newArray(5000);
    late->convertToSparse();
    // The store at 4000 happens while the join is converting index 10, inside the run of holes
    // that follows. The next filled index therefore has to be looked up after the conversion; one
    // found earlier would skip "late".
    late->setUintProperty(10, function([&](int32_t, Atom*) {
                                  late->setUintProperty(4000, str("late"));
                                  return str("v");
                              })->toAtom());
    const struct {
        ArrayObject* array;
        const char* glue;
        std::map<uint32_t, std::string> at;
    } cases[] = {
        {dense, ",", denseTexts},
        {dense, "--", denseTexts},
        {late, ",", {{10, "v"}, {150, "p"}, {4000, "late"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(arrays()->join(c.array->toAtom(), str(c.glue))), expected(c.array->getLength(), c.glue, c.at))
            << c.glue;
    }
}

// The searches pass long runs of holes too: a run reads undefined throughout, so a search for
// undefined stops at its near end, and any other search goes on past it. A walk over the 300 million
// indices one at a time would take minutes.
TEST_F(ArrayMethodsTest, SearchesPassRunsOfHolesReadingUndefined) {
    arrays()->prototypePtr()->setUintProperty(150, str("p"));
    ArrayObject* sparse = newArray(300000000);
    sparse->setUintProperty(2, str("a"));
    sparse->setUintProperty(299999990, str("z"));
    const Atom a = sparse->toAtom();
    // An undefined search from 0 stops at index 0 going up and at 299999999 going down. Started at
    // 200, inside a run, both directions stop at once. For "z" a start of -5 means index
    // 299999995, already past the element, so only the downward search finds it.
    const struct {
        Atom element;
        int32_t from;
        int32_t first;
        int32_t last;
    } cases[] = {
        {str("z"), 0, 299999990, 299999990}, {str("a"), 0, 2, 2},   {str("p"), 0, 150, 150},
        {str("none"), 0, -1, -1},            {kUndefinedAtom, 0, 0, 299999999},
        {kUndefinedAtom, 200, 200, 200},     {str("z"), -5, -1, 299999990},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(arrays()->indexOf(a, c.element, c.from), c.first) << show(c.element) << " from " << c.from;
        // A start of 0 would let lastIndexOf look at index 0 alone, so those rows search down from
        // the end instead.
        const int32_t lastFrom = c.from == 0 ? 0x7FFFFFFF : c.from;
        EXPECT_EQ(arrays()->lastIndexOf(a, c.element, lastFrom), c.last) << show(c.element) << " from " << c.from;
    }
}

TEST_F(ArrayMethodsTest, CallbacksCountOnlyTheBooleanTrue) {
    std::vector<std::string> calls;
    // The integer 1 would pass as true in a condition, but it is not the boolean. With it every
    // fails at the first element and some finds nothing.
    ScriptObject* answerOne = function([](int32_t, Atom*) { return integerAtom(1); });
    // Slot 0 holds the receiver, followed by the element, its index and the array. The count of 3
    // covers only the last three, hence "me:1@0 of 3".
    ScriptObject* isOdd = function([&](int32_t argc, Atom* argv) {
        calls.push_back(show(argv[0]) + ":" + show(argv[1]) + "@" + show(argv[2]) + " of " + std::to_string(argc));
        return atomFromBool(atomIntegerValue(argv[1]) % 2 == 1);
    });
    ArrayObject* a = array({i(1), i(2), i(3)});
    EXPECT_FALSE(arrays()->every(a->toAtom(), answerOne, kNullObjectAtom));
    EXPECT_TRUE(arrays()->every(array({})->toAtom(), answerOne, kNullObjectAtom));
    EXPECT_FALSE(arrays()->some(a->toAtom(), answerOne, kNullObjectAtom));
    EXPECT_EQ(show(arrays()->filter(a->toAtom(), isOdd, str("me"))), "1,3");
    // This has to be compared before the calls below, because isOdd keeps adding to the same
    // vector.
    EXPECT_EQ(calls, (std::vector<std::string>{"me:1@0 of 3", "me:2@1 of 3", "me:3@2 of 3"}));
    EXPECT_EQ(show(arrays()->map(a->toAtom(), isOdd, kNullObjectAtom)), "true,false,true");
    EXPECT_TRUE(arrays()->some(a->toAtom(), isOdd, kNullObjectAtom));
    EXPECT_FALSE(arrays()->every(a->toAtom(), isOdd, kNullObjectAtom));
    // Neutral results for no callback or no receiver; filter and map still answer an array.
    EXPECT_TRUE(arrays()->every(a->toAtom(), nullptr, kNullObjectAtom));
    EXPECT_EQ(show(arrays()->filter(kUndefinedAtom, isOdd, kNullObjectAtom)), "");
    EXPECT_EQ(show(arrays()->map(i(1), isOdd, kNullObjectAtom)), "");
}

TEST_F(ArrayMethodsTest, ABoundMethodTakesNoOtherThisExceptInMap) {
    // The second argument marks the function as a bound method. Undefined is refused as its this
    // argument just like any other value, and only null passes; map makes no such check and
    // accepts a string.
    ScriptObject* bound = function([](int32_t, Atom*) { return kTrueAtom; }, true);
    ArrayObject* a = array({i(1)});
    const Thrown refused = thrown([&] { arrays()->forEach(a->toAtom(), bound, kUndefinedAtom); });
    EXPECT_EQ(refused.kind, kTypeError);
    EXPECT_EQ(refused.id, 1510);
    EXPECT_EQ(refused.message,
              "Error #1510: When the callback argument is a method of a class, the optional this argument must be null.");
    EXPECT_TRUE(arrays()->every(a->toAtom(), bound, kNullObjectAtom));
    EXPECT_EQ(show(arrays()->map(a->toAtom(), bound, str("this"))), "true");
}

TEST_F(ArrayMethodsTest, TheDenseSpliceKeepsHolesAndCounts) {
    ArrayObject* a = array({i(0), i(1), i(2), i(3)});
    (void)a->delUintProperty(1);
    // The numbers are start 1, one value to insert and two slots to remove. The removed part is
    // the hole and the 2, so its used count is 1. The receiver loses one filled slot and gains
    // one, so it stays at 3.
    ArrayObject* removed = a->trySplice(*arrays(), 1, 1, 2, array({str("x")}), 0);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(show(removed), "_,2");
    EXPECT_EQ(removed->denseUsed(), 1u);
    EXPECT_EQ(show(a), "0,x,3");
    EXPECT_EQ(a->denseUsed(), 3u);
    // Outside the window the fast path declines.
    ArrayObject* b = newArray(10);
    // The window starts at 5, so a removal at index 0 lies before it. The null result means that
    // nothing was done, which differs from an empty array of removed elements.
    b->setUintProperty(5, i(5));
    EXPECT_EQ(b->trySplice(*arrays(), 0, 0, 1, array({}), 0), nullptr);
}

}  // namespace
}  // namespace vexcore::testing
