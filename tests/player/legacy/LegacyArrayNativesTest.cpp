#include "player/legacy/natives/LegacyArrayNatives.h"

#include <cctype>
#include <cmath>
#include <malloc.h>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/natives/ArraySorter.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/legacy/natives/SortLists.h"
#include "player/movie/ScriptThread.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/player/legacy/LegacyNativeCallFixture.h"

namespace lumio {
namespace {

constexpr uint32_t kArrayClass = 252;
using Method = LegacyArrayMethod;

// What a compare function throws in place of a script error.
struct ComparatorFailure : std::runtime_error {
    ComparatorFailure() : std::runtime_error("comparator failed") {}
};

// What each compare function of the running test does with its call (see compareFunction).
using CompareCode = std::function<ScriptAtom(NativeCallRecord& call)>;
std::map<const ScriptObject*, CompareCode>* runningCompareCode = nullptr;

class LegacyArrayNativesTest : public testing::LegacyNativeCallFixture {
protected:
    void SetUp() override {
        LegacyNativeCallFixture::SetUp();
        registers_ = std::make_unique<LumioScriptStack>(&gc());
        locals_ = std::make_unique<LumioScriptStack>(&gc());
        // Compare functions are called through the runtime's own call entry, on the stack of the calls.
        runtime().attachCallStacks(stack_.get(), registers_.get(), locals_.get());
        runningCompareCode = &compareCode_;
    }
    void TearDown() override {
        runningCompareCode = nullptr;
        runtime().attachCallStacks(nullptr, nullptr, nullptr);
        registers_.reset();
        locals_.reset();
        LegacyNativeCallFixture::TearDown();
    }

    // A native function whose calls run the code with their record; its answer is the call's result.
    ScriptAtom compareFunction(CompareCode code) {
        ScriptObject* function = newObject();
        function->setNativeDispatcher(+[](NativeCallRecord* call) {
            call->result = runningCompareCode->at(call->callee)(*call);
        });
        compareCode_[function] = std::move(code);
        return objectValue(function);
    }
    ScriptAtom call(Method method, ScriptObject* self, const std::vector<ScriptAtom>& args, ScriptThread* thread = nullptr) {
        return callNative(kArrayClass, static_cast<int32_t>(method), objectValue(self), args, false, thread);
    }
    // An Array of integers and texts written as in "[1,a,_]" (a "_" is a hole).
    ScriptObject* arrayOf(const std::vector<std::string>& items) {
        std::vector<ScriptAtom> values;
        for (const std::string& item : items) {
            if (item == "_") {
                values.push_back(ScriptAtom::undefined());
            } else if (!item.empty() && (std::isdigit(static_cast<unsigned char>(item[0])) || item[0] == '-')) {
                values.push_back(number(std::stod(item)));
            } else {
                values.push_back(text(item.c_str()));
            }
        }
        return newArray(values);
    }
    ScriptThread* timeline() {
        if (timeline_ == nullptr) timeline_ = loadLevel(0, clipsMovie(6));
        return timeline_;
    }
    // A plain object with the properties.
    ScriptObject* record(const std::vector<std::pair<const char*, ScriptAtom>>& properties) {
        ScriptObject* object = newObject();
        for (const auto& [property, value] : properties) (void)object->setVariable(name(property), value, 0);
        return object;
    }

    ScriptThread* timeline_ = nullptr;
    std::map<const ScriptObject*, CompareCode> compareCode_;
    std::unique_ptr<LumioScriptStack> registers_;
    std::unique_ptr<LumioScriptStack> locals_;
};

TEST_F(LegacyArrayNativesTest, ConstructorTakesALengthOrElements) {
    // new Array(3): the length and no elements.
    ScriptObject* sized = newObject();
    EXPECT_EQ(callNative(kArrayClass, 0, objectValue(sized), {number(3)}, true).objectValue(), sized);
    EXPECT_EQ(sized->kind(), ScriptObjectKind::kArray);
    EXPECT_EQ(elementsOf(sized), "[_,_,_]");
    ScriptObject* truncated = newObject();
    (void)callNative(kArrayClass, 0, objectValue(truncated), {number(2.9)}, true);
    EXPECT_EQ(truncated->getLength(), 2);
    // new Array('3') holds the text.
    ScriptObject* texts = newObject();
    (void)callNative(kArrayClass, 0, objectValue(texts), {text("3")}, true);
    EXPECT_EQ(elementsOf(texts), "[3]");
    ScriptObject* empty = newObject();
    (void)callNative(kArrayClass, 0, objectValue(empty), {}, true);
    ASSERT_NE(empty->findSlot(name("length")), nullptr);
    EXPECT_EQ(empty->getLength(), 0);
    // Array(3, 4) called as a function makes a new array.
    EXPECT_EQ(elementsOf(callNative(kArrayClass, 0, ScriptAtom::undefined(), {number(3), number(4)})), "[3,4]");
    // Constructing on an object of a class does nothing.
    ScriptObject* date = newObject();
    date->setKind(static_cast<uint8_t>(ScriptObjectKind::kDate));
    (void)callNative(kArrayClass, 0, objectValue(date), {number(3)}, true);
    EXPECT_EQ(date->kind(), ScriptObjectKind::kDate);
    EXPECT_EQ(date->findSlot(name("length")), nullptr);
}

TEST_F(LegacyArrayNativesTest, StackAndQueueMethods) {
    ScriptObject* array = arrayOf({"a", "b"});
    EXPECT_EQ(numberOf(call(Method::kPush, array, {text("c"), number(4)})), 4);
    EXPECT_EQ(elementsOf(array), "[a,b,c,4]");
    EXPECT_EQ(textOf(call(Method::kPop, array, {})), "4");
    EXPECT_EQ(textOf(call(Method::kShift, array, {})), "a");
    EXPECT_EQ(elementsOf(array), "[b,c]");
    EXPECT_EQ(numberOf(call(Method::kUnshift, array, {text("x"), text("y")})), 4);
    EXPECT_EQ(elementsOf(array), "[x,y,b,c]");
    EXPECT_EQ(numberOf(call(Method::kUnshift, array, {})), 4);

    // A hole pops and shifts as undefined; an empty array pops nothing.
    ScriptObject* holes = arrayOf({"_", "b", "_"});
    EXPECT_TRUE(call(Method::kPop, holes, {}).isUndefined());
    EXPECT_EQ(holes->getLength(), 2);
    EXPECT_TRUE(call(Method::kShift, holes, {}).isUndefined());
    EXPECT_EQ(elementsOf(holes), "[b]");
    ScriptObject* empty = arrayOf({});
    EXPECT_TRUE(call(Method::kPop, empty, {}).isUndefined());
    EXPECT_TRUE(call(Method::kShift, empty, {}).isUndefined());
    EXPECT_EQ(empty->getLength(), 0);
    EXPECT_EQ(numberOf(call(Method::kUnshift, empty, {text("z")})), 1);
    EXPECT_EQ(elementsOf(empty), "[z]");
}

TEST_F(LegacyArrayNativesTest, SliceAndSplice) {
    struct Case {
        Method method;
        std::vector<std::string> array;
        std::vector<ScriptAtom> args;
        const char* result;
        const char* after;
    };
    const ScriptAtom undefined = ScriptAtom::undefined();
    const std::vector<Case> cases = {
        {Method::kSlice, {"1", "2", "3"}, {number(-2)}, "[2,3]", "[1,2,3]"},
        {Method::kSlice, {"1", "2", "3"}, {number(2), number(1)}, "[]", "[1,2,3]"},
        {Method::kSlice, {"1", "2", "3"}, {}, "[1,2,3]", "[1,2,3]"},
        {Method::kSlice, {"1", "2", "3"}, {undefined, number(-1)}, "[1,2]", "[1,2,3]"},
        {Method::kSlice, {"1", "_", "3"}, {number(1), number(99)}, "[undefined,3]", "[1,_,3]"},
        {Method::kSplice, {"a", "b", "c"}, {number(1)}, "[b,c]", "[a]"},
        {Method::kSplice, {"a", "b", "c"}, {number(-1), number(1), text("x")}, "[c]", "[a,b,x]"},
        {Method::kSplice, {"a", "b", "c"}, {number(0), number(-1)}, "<not an array>", "[a,b,c]"},
        {Method::kSplice, {"a", "b", "c"}, {number(0), undefined}, "<not an array>", "[a,b,c]"},
        {Method::kSplice, {"a", "b", "c"}, {}, "<not an array>", "[a,b,c]"},
        {Method::kSplice, {"a", "b", "c"}, {undefined}, "<not an array>", "[a,b,c]"},
        {Method::kSplice, {"a", "b", "c"}, {number(1), number(0), text("x"), text("y")}, "[]", "[a,x,y,b,c]"},
        {Method::kSplice, {"a", "b", "c"}, {number(-9), number(2)}, "[a,b]", "[c]"},
        {Method::kSplice, {"a", "b", "c"}, {number(9), number(2), text("x")}, "[]", "[a,b,c,x]"},
        {Method::kSplice, {"a", "b", "c"}, {number(1), number(99)}, "[b,c]", "[a]"},
    };
    for (const Case& c : cases) {
        ScriptObject* array = arrayOf(c.array);
        EXPECT_EQ(elementsOf(call(c.method, array, c.args)), c.result) << static_cast<int>(c.method) << " " << c.after;
        EXPECT_EQ(elementsOf(array), c.after) << static_cast<int>(c.method) << " " << c.result;
    }
}

TEST_F(LegacyArrayNativesTest, JoinConcatAndReverse) {
    ScriptObject* array = arrayOf({"a", "_", "2.5"});
    EXPECT_EQ(textOf(call(Method::kJoin, array, {text("-")})), "a-undefined-2.5");
    EXPECT_EQ(textOf(call(Method::kJoin, array, {})), "a,undefined,2.5");
    EXPECT_EQ(textOf(call(Method::kToString, array, {text("-")})), "a,undefined,2.5");
    EXPECT_EQ(textOf(call(Method::kJoin, arrayOf({}), {})), "");
    // Before LMV 7 undefined reads as the empty text.
    runtime().version = 6;
    EXPECT_EQ(textOf(call(Method::kJoin, array, {number(0)})), "a00" "2.5");
    runtime().version = 10;

    // Array arguments give their elements, one level deep; other values themselves.
    ScriptObject* nested = arrayOf({"n"});
    ScriptObject* inner = newArray({objectValue(nested), text("m")});
    const ScriptAtom joined = call(Method::kConcat, arrayOf({"a", "_"}), {text("b"), objectValue(inner), number(7)});
    ASSERT_EQ(joined.kind(), ScriptAtom::Kind::kObject);
    EXPECT_EQ(joined.objectValue()->getLength(), 6);
    EXPECT_EQ(joined.objectValue()->findSlot(name("3"))->value.unwrapped().objectValue(), nested);
    EXPECT_EQ(textOf(joined.objectValue()->findSlot(name("4"))->value), "m");
    EXPECT_EQ(textOf(joined.objectValue()->findSlot(name("5"))->value), "7");
    EXPECT_EQ(textOf(joined.objectValue()->findSlot(name("1"))->value), "undefined");

    ScriptObject* reversed = arrayOf({"1", "2", "_", "4", "5"});
    EXPECT_EQ(call(Method::kReverse, reversed, {}).objectValue(), reversed);
    EXPECT_EQ(textOf(call(Method::kJoin, reversed, {})), "5,4,undefined,2,1");
    ScriptObject* single = arrayOf({"x"});
    (void)call(Method::kReverse, single, {});
    EXPECT_EQ(elementsOf(single), "[x]");
}

TEST_F(LegacyArrayNativesTest, JoinFreesItsSeparatorWhenAnElementFails) {
    // A separator of 4 MB, which the allocator's figures would show were it kept after the failure.
    const ScriptAtom separator = text(std::string(4 << 20, '-').c_str());
    ScriptObject* array = newArray({objectValue(newObject())});
    stageRuntime().duringMethodCall = [] { throw std::runtime_error("toString failed"); };
    const auto bytesInUse = [] {
        const struct mallinfo2 figures = mallinfo2();
        return figures.uordblks + figures.hblkhd;
    };
    // The first failure settles what the conversions keep for later; the second keeps nothing.
    EXPECT_THROW((void)call(Method::kJoin, array, {separator}), std::runtime_error);
    const size_t before = bytesInUse();
    EXPECT_THROW((void)call(Method::kJoin, array, {separator}), std::runtime_error);
    EXPECT_LT(bytesInUse(), before + (1 << 20));
    stageRuntime().duringMethodCall = nullptr;
}

TEST_F(LegacyArrayNativesTest, OtherIndexesAndThisValues) {
    ScriptObject* array = arrayOf({"a", "b"});
    EXPECT_EQ(numberOf(call(static_cast<Method>(13), array, {})), 2);
    EXPECT_EQ(numberOf(call(static_cast<Method>(99), array, {})), 2);
    // Without an object as this nothing happens.
    EXPECT_TRUE(callNative(kArrayClass, static_cast<int32_t>(Method::kPush), text("s"), {text("x")}).isUndefined());
    EXPECT_TRUE(callNative(kArrayClass, static_cast<int32_t>(Method::kJoin), number(3), {}).isUndefined());
    // A plain object works as an array of its index properties.
    ScriptObject* plain = newObject();
    EXPECT_EQ(numberOf(call(Method::kPush, plain, {text("p"), text("q")})), 2);
    EXPECT_EQ(textOf(call(Method::kJoin, plain, {})), "p,q");
}

TEST_F(LegacyArrayNativesTest, SortsAgreeWithPythonForEveryOption) {
    static const std::vector<std::vector<std::string>> rows = testing::readScriptRows(
        (lumio::testing::sourcePath(__FILE__).parent_path() / "legacy_strings_oracle.py").string());
    if (rows.empty()) GTEST_SKIP() << "python3 is not available";
    const auto valuesOf = [&](const std::string& items) {
        std::vector<ScriptAtom> values;
        if (items == "-") return values;
        std::istringstream split(items);
        for (std::string item; std::getline(split, item, ';');) {
            const std::string payload = item.substr(2);
            values.push_back(item[0] == 'n' ? number(std::stod(payload)) : text16(testing::unitsOfHexText(payload)));
        }
        return values;
    };
    const auto describe = [&](const std::vector<ScriptAtom>& values) {
        std::string out;
        for (const ScriptAtom value : values) out += (out.empty() ? "" : ";") + textOf(value);
        return out;
    };
    int checked = 0;
    for (const auto& row : rows) {
        if (row[0] != "O") continue;
        ASSERT_EQ(row.size(), 4u);
        const int32_t options = std::stoi(row[1]);
        const std::vector<ScriptAtom> values = valuesOf(row[2]);
        ScriptObject* array = newArray(values);
        const std::string before = elementsOf(array);
        const ScriptAtom result = call(Method::kSort, array, {number(options)});
        SCOPED_TRACE("options " + row[1] + " values " + describe(values));
        if (row[3] == "fail") {
            EXPECT_EQ(result.kind(), ScriptAtom::Kind::kInteger);
            EXPECT_EQ(numberOf(result), 0);
            EXPECT_EQ(elementsOf(array), before);
            ++checked;
            continue;
        }
        const std::vector<ScriptAtom> expected = valuesOf(row[3]);
        std::vector<ScriptAtom> sorted;
        if ((options & kSortReturnIndexedArray) != 0) {
            ASSERT_EQ(result.kind(), ScriptAtom::Kind::kObject);
            ScriptObject* indexes = result.objectValue();
            ASSERT_EQ(indexes->getLength(), static_cast<int32_t>(values.size()));
            for (int32_t i = 0; i < indexes->getLength(); ++i)
                sorted.push_back(values[static_cast<size_t>(numberOf(indexes->findSlot(indexes->indexName(i))->value))]);
            EXPECT_EQ(elementsOf(array), before);
        } else {
            EXPECT_EQ(result.objectValue(), array);
            for (int32_t i = 0; i < array->getLength(); ++i) sorted.push_back(array->findSlot(array->indexName(i))->value);
        }
        EXPECT_EQ(describe(sorted), describe(expected));
        ++checked;
    }
    EXPECT_GT(checked, 60);
}

TEST_F(LegacyArrayNativesTest, SortOptionsOnTheirEdgeCases) {
    // Numbers compare as numbers only with each other; a text against a number compares as texts
    // ("10" < "8" < 9 < 10 has no order: the partitioning decides).
    ScriptObject* mixed = arrayOf({"10", "9", "8"});
    mixed->setElement(2, text("8"));
    (void)call(Method::kSort, mixed, {number(kSortNumeric)});
    EXPECT_EQ(elementsOf(mixed), "[9,10,8]");
    ScriptObject* texts = arrayOf({"10", "9", "8"});
    (void)call(Method::kSort, texts, {});
    EXPECT_EQ(elementsOf(texts), "[10,8,9]");
    ScriptObject* numbers = arrayOf({"10", "9", "-8"});
    (void)call(Method::kSort, numbers, {number(kSortNumeric | kSortDescending)});
    EXPECT_EQ(elementsOf(numbers), "[10,9,-8]");

    // Case folding goes to upper case, so '_' sorts after letters of either case.
    ScriptObject* folded = arrayOf({"q", "z", "Z", "a"});
    folded->setElement(0, text("_"));
    (void)call(Method::kSort, folded, {number(kSortCaseInsensitive)});
    EXPECT_EQ(elementsOf(folded).substr(0, 2), "[a");
    EXPECT_EQ(elementsOf(folded).substr(elementsOf(folded).size() - 3), ",_]");

    ScriptObject* twins = arrayOf({"1", "1"});
    EXPECT_EQ(numberOf(call(Method::kSort, twins, {number(kSortUnique)})), 0);
    EXPECT_EQ(elementsOf(call(Method::kSort, twins, {number(kSortReturnIndexedArray)})), "[0,1]");
    EXPECT_EQ(elementsOf(call(Method::kSort, twins, {number(kSortReturnIndexedArray | kSortDescending)})), "[1,0]");
    EXPECT_EQ(elementsOf(twins), "[1,1]");

    // Holes sort as undefined, whose text is "undefined" in LMV 7 content; null gives no result.
    ScriptObject* holes = arrayOf({"v", "_", "a"});
    EXPECT_EQ(call(Method::kSort, holes, {}).objectValue(), holes);
    EXPECT_EQ(textOf(call(Method::kJoin, holes, {})), "a,undefined,v");
    EXPECT_TRUE(call(Method::kSort, holes, {ScriptAtom::null()}).isUndefined());
    EXPECT_EQ(call(Method::kSort, arrayOf({}), {}).objectValue()->getLength(), 0);
}

TEST_F(LegacyArrayNativesTest, SortOnFields) {
    const auto rows = [&] {
        return newArray({objectValue(record({{"a", number(1)}, {"b", text("y")}})),
                         objectValue(record({{"a", number(2)}, {"b", text("x")}})),
                         objectValue(record({{"a", number(1)}, {"b", text("z")}})),
                         objectValue(record({{"b", text("w")}}))});
    };
    const auto fieldsOf = [&](ScriptObject* array) {
        std::string out;
        for (int32_t i = 0; i < array->getLength(); ++i) {
            ScriptObject* each = array->findSlot(array->indexName(i))->value.unwrapped().objectValue();
            const ScriptVariable* a = each->findSlot(name("a"));
            out += std::string(i > 0 ? " " : "") + (a != nullptr ? textOf(a->value) : "-") + textOf(each->findSlot(name("b"))->value);
        }
        return out;
    };
    // By a descending, then b ascending, with no reversal at the end. A missing "a" reads as
    // undefined, whose text sorts after the digits.
    ScriptObject* array = rows();
    (void)call(Method::kSortOn, array, {objectValue(arrayOf({"a", "b"})), objectValue(arrayOf({"2", "0"}))});
    EXPECT_EQ(fieldsOf(array), "-w 2x 1y 1z");
    // One name with shared options: descending reverses the whole order at the end.
    array = rows();
    (void)call(Method::kSortOn, array, {text("b"), number(kSortDescending)});
    EXPECT_EQ(fieldsOf(array), "1z 1y 2x -w");
    // A second argument that is no number gives one name no options.
    array = rows();
    (void)call(Method::kSortOn, array, {text("b"), text("2")});
    EXPECT_EQ(fieldsOf(array), "-w 2x 1y 1z");
    array = rows();
    (void)call(Method::kSortOn, array, {objectValue(arrayOf({"b", "a"}))});
    EXPECT_EQ(fieldsOf(array), "-w 2x 1y 1z");
    // Options that are no Array of one per field leave every field's 0.
    array = rows();
    (void)call(Method::kSortOn, array, {objectValue(arrayOf({"a", "b"})), objectValue(arrayOf({"2"}))});
    EXPECT_EQ(fieldsOf(array), "1y 1z 2x -w");
    // Unique fails on two rows equal in the field.
    array = rows();
    EXPECT_EQ(numberOf(call(Method::kSortOn, array, {text("a"), number(kSortUnique)})), 0);
    EXPECT_EQ(fieldsOf(array), "1y 2x 1z -w");
    EXPECT_EQ(elementsOf(call(Method::kSortOn, array, {text("b"), number(kSortReturnIndexedArray | kSortDescending)})),
              "[2,0,1,3]");
    EXPECT_EQ(fieldsOf(array), "1y 2x 1z -w");
    EXPECT_TRUE(call(Method::kSortOn, array, {}).isUndefined());

    // Values other than objects compare by value with the first field's options (an object by its
    // text, "[type Object]", which sorts after the letters); an object that lists no fields makes
    // objects equal.
    ScriptObject* loose = newArray({text("b"), objectValue(record({{"a", number(1)}})), text("B"), text("a")});
    (void)call(Method::kSortOn, loose, {text("a"), number(kSortCaseInsensitive)});
    EXPECT_EQ(textOf(loose->findSlot(name("0"))->value), "a");
    EXPECT_EQ(loose->findSlot(name("3"))->value.unwrapped().kind(), ScriptAtom::Kind::kObject);
    EXPECT_EQ(numberOf(call(Method::kSortOn, rows(), {objectValue(newObject()), number(kSortUnique)})), 0);
    EXPECT_EQ(call(Method::kSortOn, rows(), {objectValue(arrayOf({"b"})), number(kSortUnique)}).kind(),
              ScriptAtom::Kind::kObject);
}

TEST_F(LegacyArrayNativesTest, CompareFunctionsGetBothValuesAndMayChangeTheArray) {
    std::vector<std::string> calls;
    bool fromTimeline = true;
    ScriptObject* array = arrayOf({"3", "1", "2"});
    const ScriptAtom descending = compareFunction([&](NativeCallRecord& call) {
        const ScriptAtom* args = call.args;
        EXPECT_EQ(call.argc, 2);
        // The function is called by itself, with this undefined, in the calling timeline.
        EXPECT_TRUE(call.thisValue.isUndefined());
        EXPECT_EQ(call.thread, fromTimeline ? timeline() : nullptr);
        calls.push_back(textOf(args[0]) + textOf(args[1]));
        // The sort works on its own copies: the array's elements may change meanwhile.
        array->setElement(0, text("changed"));
        (void)array->deleteVariable(name("1"));
        EXPECT_EQ((timeline()->flags() & ScriptThread::kSorting) != 0, fromTimeline);
        return number(numberOf(args[1]) - numberOf(args[0]));
    });
    EXPECT_EQ(call(Method::kSort, array, {descending}, timeline()).objectValue(), array);
    // Only the elements that moved are written back: the first stayed, and keeps its change.
    EXPECT_EQ(elementsOf(array), "[changed,2,1]");
    EXPECT_EQ(calls, (std::vector<std::string>{"31", "32", "31", "12"}));
    EXPECT_FALSE((timeline()->flags() & ScriptThread::kSorting) != 0);
    fromTimeline = false;

    // The options that follow a compare function apply; unique never asks the function.
    calls.clear();
    ScriptObject* twins = arrayOf({"1", "2", "1"});
    EXPECT_EQ(numberOf(call(Method::kSort, twins, {descending, number(kSortUnique)})), 0);
    EXPECT_EQ(elementsOf(call(Method::kSort, twins, {descending, number(kSortReturnIndexedArray)})), "[1,0,2]");
}

TEST_F(LegacyArrayNativesTest, CompareFunctionsThatGiveNoNumberOrFail) {
    // NaN answers count as "not greater": the sort ends, every element kept.
    int asked = 0;
    const ScriptAtom nan = compareFunction([&](NativeCallRecord&) {
        ++asked;
        return text("not a number");
    });
    ScriptObject* array = arrayOf({"5", "1", "4", "2", "3"});
    (void)call(Method::kSort, array, {nan});
    EXPECT_GT(asked, 0);
    EXPECT_EQ(textOf(call(Method::kJoin, array, {})).size(), 9u);
    // A function object the call entry cannot call (its script aborted) reads as NaN too.
    ScriptObject* uncallable = newObject();
    ScriptObject* kept = arrayOf({"b", "a"});
    EXPECT_EQ(call(Method::kSort, kept, {objectValue(uncallable)}).objectValue(), kept);
    EXPECT_EQ(elementsOf(kept), "[b,a]");
    // With scripts aborted the function is never called: its arguments leave the stack again.
    asked = 0;
    runtime().prototypeChainTooLong();
    ScriptObject* stopped = arrayOf({"1", "3", "2"});
    const uint32_t stackTop = stack_->top();
    EXPECT_EQ(call(Method::kSort, stopped, {nan}).objectValue(), stopped);
    EXPECT_EQ(stack_->top(), stackTop);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(elementsOf(stopped), "[1,3,2]");
    runtime().clearScriptsAborted();

    // A failure that leaves the function leaves the sort too: the array unchanged, the timeline's
    // mark cleared.
    int calls = 0;
    const ScriptAtom failing = compareFunction([&](NativeCallRecord& call) -> ScriptAtom {
        const ScriptAtom* args = call.args;
        if (++calls == 3) throw ComparatorFailure();
        return number(numberOf(args[0]) - numberOf(args[1]));
    });
    ScriptObject* unchanged = arrayOf({"3", "1", "2", "0"});
    EXPECT_THROW((void)call(Method::kSort, unchanged, {failing}, timeline()), ComparatorFailure);
    stack_->truncate(0);
    EXPECT_EQ(elementsOf(unchanged), "[3,1,2,0]");
    EXPECT_FALSE((timeline()->flags() & ScriptThread::kSorting) != 0);
    EXPECT_EQ(runtime().nativeCallDepth(), 0);
}

// The sort's own values hold counts: elements the array lets go of during a compare function live on
// through collections until they are written back.
TEST_F(LegacyArrayNativesTest, SortedValuesSurviveCollectionsInTheCompareFunction) {
    ScriptObject* array = newArray({objectValue(record({{"k", number(3)}})), objectValue(record({{"k", number(1)}})),
                                    objectValue(record({{"k", number(2)}}))});
    bool emptied = false;
    // The reap below passes over the stack: what the test itself uses is counted here.
    RCScriptAtom arrayHolder;
    arrayHolder.assign(objectValue(array));
    RCScriptAtom functionHolder;
    const ScriptAtom byKey = compareFunction([&](NativeCallRecord& call) {
        const ScriptAtom* args = call.args;
        if (!emptied) {
            emptied = true;
            for (const char* index : {"0", "1", "2"}) EXPECT_TRUE(array->deleteVariable(name(index)));
            gc().collect();
            gc().reap(false);
        }
        const auto key = [&](ScriptAtom value) { return numberOf(value.unwrapped().objectValue()->findSlot(name("k"))->value); };
        return number(key(args[0]) - key(args[1]));
    });
    functionHolder.assign(byKey);
    (void)call(Method::kSort, array, {byKey});
    std::string keys;
    for (const char* index : {"0", "1", "2"}) {
        ScriptObject* element = array->findSlot(name(index))->value.unwrapped().objectValue();
        ASSERT_NE(element->findSlot(name("k")), nullptr);
        keys += textOf(element->findSlot(name("k"))->value);
    }
    EXPECT_EQ(keys, "123");
    functionHolder.release();
    arrayHolder.release();
}

// The value list is traced in steps of 250 entries: a full collection still reaches every one, and
// clearing the list lets go of every count.
TEST_F(LegacyArrayNativesTest, SortValueListsKeepEveryEntryThroughCollections) {
    constexpr uint32_t kEntries = 2 * SortValueList::kEntriesPerTraceStep + 100;
    SortValueList* rootSlot[1] = {SortValueList::create(&gc(), kEntries)};
    pelgc::GCRoot root(&gc(), rootSlot, sizeof rootSlot);
    SortValueList& list = *rootSlot[0];
    for (uint32_t i = 0; i < kEntries; ++i) list.set(i, objectValue(newObject()));
    gc().reap(false);
    gc().collect(false);
    EXPECT_EQ(runtime().objectsGone, 0);
    for (uint32_t i = 0; i < kEntries; ++i) ASSERT_EQ(list[i].kind(), ScriptAtom::Kind::kObject);
    list.clear();
    gc().reap(false);
    EXPECT_EQ(runtime().objectsGone, static_cast<int>(kEntries));
}

// Sorted input is the deepest case of the partitioning: each step splits off one element.
TEST_F(LegacyArrayNativesTest, SortedAndReversedInputSortInPlace) {
    std::vector<ScriptAtom> ascending;
    std::vector<ScriptAtom> descending;
    for (int32_t i = 0; i < 200; ++i) {
        ascending.push_back(number(i));
        descending.push_back(number(199 - i));
    }
    ScriptObject* up = newArray(ascending);
    ScriptObject* down = newArray(descending);
    (void)call(Method::kSort, up, {number(kSortNumeric)});
    (void)call(Method::kSort, down, {number(kSortNumeric)});
    for (int32_t i = 0; i < 200; ++i) {
        ASSERT_EQ(numberOf(up->findSlot(up->indexName(i))->value), i);
        ASSERT_EQ(numberOf(down->findSlot(down->indexName(i))->value), i);
    }
}

TEST_F(LegacyArrayNativesTest, ChangesToSharedObjectDataAreReported) {
    ScriptObject* shared = arrayOf({"a"});
    shared->setKind(static_cast<uint8_t>(ScriptObjectKind::kSharedObjectData));
    (void)call(Method::kPush, shared, {text("b"), text("c")});
    using Changes = std::vector<std::pair<const ScriptObject*, std::string>>;
    EXPECT_EQ(runtime().sharedObjectChanges, (Changes{{shared, "holders"}, {shared, "1"}, {shared, "2"}}));

    // An array held by shared-object data has its holders listed.
    ScriptObject* held = arrayOf({"b", "a"});
    auto* link = static_cast<ContainerLink*>(pelgc::systemAlloc(sizeof(ContainerLink)));
    *link = ContainerLink{newObject(), nullptr, false};
    *held->getContainerLinks() = link;
    runtime().sharedObjectChanges.clear();
    (void)call(Method::kUnshift, held, {text("z")});
    (void)call(Method::kSort, held, {});
    (void)call(Method::kReverse, held, {});
    (void)call(Method::kPop, held, {});
    (void)call(Method::kSlice, held, {});
    EXPECT_EQ(runtime().sharedObjectChanges,
              (Changes{{held, "holders"}, {held, "0"}, {held, "holders"}, {held, "holders"}, {held, "holders"}}));

    // Other arrays report nothing.
    runtime().sharedObjectChanges.clear();
    (void)call(Method::kPush, arrayOf({}), {text("x")});
    EXPECT_TRUE(runtime().sharedObjectChanges.empty());
}

TEST_F(LegacyArrayNativesTest, HugeLengthsStayBounded) {
    // Only the elements asked for are read from an array of the largest length.
    ScriptObject* huge = newObject();
    (void)callNative(kArrayClass, 0, objectValue(huge), {number(2147483647)}, true);
    EXPECT_EQ(huge->getLength(), 2147483647);
    huge->setElement(2147483646, text("last"));
    EXPECT_EQ(elementsOf(call(Method::kSlice, huge, {number(-2)})), "[undefined,last]");
    EXPECT_EQ(textOf(call(Method::kPop, huge, {})), "last");
    EXPECT_EQ(huge->getLength(), 2147483646);
    // A negative length holds nothing.
    ScriptObject* negative = newObject();
    (void)callNative(kArrayClass, 0, objectValue(negative), {number(-5)}, true);
    EXPECT_EQ(textOf(call(Method::kJoin, negative, {})), "");
    EXPECT_EQ(elementsOf(call(Method::kSlice, negative, {number(-1)})), "[]");
    EXPECT_EQ(call(Method::kSort, negative, {}).objectValue(), negative);
    EXPECT_EQ(elementsOf(call(Method::kConcat, negative, {text("x")})), "[x]");

    // A length never passes the largest integer: what would take it past changes nothing.
    ScriptObject* full = newObject();
    (void)callNative(kArrayClass, 0, objectValue(full), {number(2147483647)}, true);
    EXPECT_EQ(numberOf(call(Method::kPush, full, {text("x")})), 2147483647);
    EXPECT_EQ(numberOf(call(Method::kUnshift, full, {text("x")})), 2147483647);
    EXPECT_TRUE(call(Method::kConcat, full, {text("x")}).isUndefined());
    EXPECT_TRUE(call(Method::kSplice, full, {number(0), number(0), text("x")}).isUndefined());
    full->setElement(2147483647, text("past"));
    EXPECT_EQ(full->getLength(), 2147483647);
    ScriptObject* plainFull = newObject();
    plainFull->setLength(2147483647, true);
    plainFull->push(text("x"), 0);
    EXPECT_EQ(plainFull->getLength(), 2147483647);

    // Walks over mostly empty ranges move only the elements there are.
    const auto at = [&](ScriptObject* array, std::initializer_list<int32_t> indexes) {
        std::string out;
        for (const int32_t index : indexes) {
            const ScriptVariable* slot = array->findSlot(array->indexName(index));
            out += (out.empty() ? "" : " ") + (slot != nullptr ? textOf(slot->value) : "_");
        }
        return out;
    };
    ScriptObject* sparse = newObject();
    (void)callNative(kArrayClass, 0, objectValue(sparse), {number(2147483646)}, true);
    sparse->setElement(1, text("b"));
    sparse->setElement(2147483645, text("z"));
    EXPECT_EQ(numberOf(call(Method::kUnshift, sparse, {text("a")})), 2147483647);
    EXPECT_EQ(at(sparse, {0, 1, 2, 2147483645, 2147483646}), "a _ b _ z");
    EXPECT_EQ(textOf(call(Method::kShift, sparse, {})), "a");
    EXPECT_EQ(sparse->getLength(), 2147483646);
    EXPECT_EQ(at(sparse, {0, 1, 2, 2147483645, 2147483646}), "_ b _ z _");
    (void)call(Method::kReverse, sparse, {});
    EXPECT_EQ(at(sparse, {0, 1, 2147483644, 2147483645}), "z _ b _");
    ScriptObject* joined = call(Method::kConcat, sparse, {text("end")}).objectValue();
    EXPECT_EQ(joined->getLength(), 2147483647);
    EXPECT_EQ(at(joined, {0, 1, 2147483644, 2147483645, 2147483646}), "z _ b _ end");
    ScriptObject* copy = call(Method::kSlice, joined, {}).objectValue();
    EXPECT_EQ(copy->getLength(), 2147483647);
    EXPECT_EQ(at(copy, {0, 2147483644, 2147483646}), "z b end");
    EXPECT_EQ(call(Method::kSplice, sparse, {number(1), number(2147483643)}).objectValue()->getLength(), 2147483643);
    EXPECT_EQ(elementsOf(sparse), "[z,b,undefined]");
}

TEST_F(LegacyArrayNativesTest, SortsBeyondTheLimitsAbortAsTooLarge) {
    EXPECT_DEATH(
        {
            pelgc::testing::sendOutputToStandardError();
            ScriptObject* huge = newObject();
            (void)callNative(kArrayClass, 0, objectValue(huge), {number(0x40000000)}, true);
            (void)call(Method::kSort, huge, {});
        },
        "too-large object");
    EXPECT_DEATH(
        {
            pelgc::testing::sendOutputToStandardError();
            (void)SortValueList::create(&gc(), SortValueList::kMaxCount + 1);
        },
        "too-large object");
    EXPECT_DEATH(
        {
            pelgc::testing::sendOutputToStandardError();
            (void)SortFieldList::create(&gc(), SortFieldList::kMaxCount + 1);
        },
        "too-large object");
}

}  // namespace
}  // namespace lumio
