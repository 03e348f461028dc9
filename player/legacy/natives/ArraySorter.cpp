#include "player/legacy/natives/ArraySorter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/legacy/natives/SortLists.h"
#include "player/legacy/text/LumioString16.h"
#include "base/text/TextEncoding.h"

namespace lumio {

namespace {

constexpr int32_t kMaxSortedElements = 0x3FFFFFFF;

// The value of an object's own property of that name; undefined when it has none.
ScriptAtom ownProperty(ScriptObject& object, ScriptAtom name, bool* found) {
    const ScriptVariable* slot = object.findSlot(name);
    *found = slot != nullptr;
    return slot != nullptr ? slot->value.unwrapped() : ScriptAtom::undefined();
}

}  // namespace

ArraySorter::ArraySorter(LegacyRuntime& runtime, ScriptThread* thread, ScriptObject& array, bool onFields,
                         SortFieldList* fields, ScriptObject* compareFunction, int32_t options)
    : runtime_(runtime),
      thread_(thread),
      compareFunction_(compareFunction),
      options_(options),
      onFields_(onFields),
      fields_(fields),
      count_(std::max(array.getLength(), 0)) {
    if (count_ == 0) return;
    if (count_ > kMaxSortedElements) pelgc::GCHeap::abortObjectTooLarge();
    order_ = static_cast<int32_t*>(pelgc::systemAlloc(sizeof(int32_t) * static_cast<size_t>(count_)));
    values_ = SortValueList::create(&runtime.gc(), static_cast<uint32_t>(count_));
    for (int32_t i = 0; i < count_; ++i) {
        order_[i] = i;
        if (const ScriptVariable* slot = array.findSlot(array.indexName(i)))
            values_->set(static_cast<uint32_t>(i), slot->value.unwrapped());
    }
}

ArraySorter::~ArraySorter() {
    if (values_ != nullptr) {
        values_->clear();
        delete values_;
    }
    pelgc::systemFree(order_);
}

ScriptAtom ArraySorter::valueAt(int32_t position) const { return (*values_)[static_cast<uint32_t>(order_[position])]; }

double ArraySorter::compare(ScriptAtom a, ScriptAtom b) {
    if (compareFunction_ == nullptr) return onFields_ ? compareOnFields(a, b) : compareValues(a, b);
    LumioScriptStack* stack = runtime_.actionStack();
    if (stack == nullptr) return std::numeric_limits<double>::quiet_NaN();
    // The function itself is called, with this undefined, from the calling timeline; b goes on the
    // stack first so that it receives (a, b).
    const uint32_t base = stack->top();
    stack->push(b);
    stack->push(a);
    (void)runtime_.callFunctionAndFlush(nullptr, thread_, ScriptAtom::undefined(), 2, false, compareFunction_, 0,
                                        LegacyCallKind::kPlain);
    // Its one result replaces the arguments. A call that never happened (scripts aborted) left them
    // there: its answer reads as NaN.
    RCScriptAtom result;
    const bool answered = stack->top() == base + 1;
    if (answered) result.assign(stack->at(base));
    stack->truncate(base);
    const double answer = answered ? atomToNumber(runtime_, result) : std::numeric_limits<double>::quiet_NaN();
    result.release();
    return answer;
}

int32_t ArraySorter::compareValues(ScriptAtom a, ScriptAtom b) {
    int32_t result = 0;
    if ((options_ & kSortNumeric) != 0 && NativeCallRecord::isNumberValue(a) && NativeCallRecord::isNumberValue(b)) {
        const double x = atomToNumber(runtime_, a);
        const double y = atomToNumber(runtime_, b);
        result = x > y ? 1 : x < y ? -1 : 0;
    } else {
        LumioString16 left = atomToString16(runtime_, a);
        LumioString16 right = atomToString16(runtime_, b);
        if ((options_ & kSortCaseInsensitive) != 0) {
            left = left.toUpperCase();
            right = right.toUpperCase();
        }
        const char16_t* leftUnits = left.getBuffer();
        const char16_t* rightUnits = right.getBuffer();
        result = utf16Compare(leftUnits != nullptr ? leftUnits : u"", rightUnits != nullptr ? rightUnits : u"");
    }
    return (options_ & kSortDescending) != 0 ? -result : result;
}

int32_t ArraySorter::compareOnFields(ScriptAtom a, ScriptAtom b) {
    const uint32_t fieldCount = fields_ != nullptr ? fields_->count() : 0;
    ScriptObject* left = NativeCallRecord::objectOfValue(a);
    ScriptObject* right = NativeCallRecord::objectOfValue(b);
    if (left == nullptr || right == nullptr) {
        if (fieldCount > 0) options_ = (*fields_)[0].options;
        return compareValues(a, b);
    }
    for (uint32_t i = 0; i < fieldCount; ++i) {
        const SortFieldList::Field& field = (*fields_)[i];
        options_ = field.options;
        bool leftFound = false;
        bool rightFound = false;
        const ScriptAtom leftValue = ownProperty(*left, field.name, &leftFound);
        const ScriptAtom rightValue = ownProperty(*right, field.name, &rightFound);
        if (!leftFound && !rightFound) continue;
        if (const int32_t result = compareValues(leftValue, rightValue); result != 0) return result;
    }
    return 0;
}

int32_t ArraySorter::partition(int32_t lo, int32_t hi) {
    const ScriptAtom pivot = valueAt(lo);
    int32_t i = lo + 1;
    int32_t d = hi;
    for (;;) {
        while (i < d && greater(pivot, valueAt(i))) ++i;
        // A comparison that gave NaN is not greater: the scan goes on past it.
        int32_t k = d;
        while (k > lo && !greater(pivot, valueAt(k))) --k;
        d = k;
        if (i >= d) break;
        std::swap(order_[i], order_[d]);
    }
    std::swap(order_[lo], order_[d]);
    return d;
}

void ArraySorter::quicksort(int32_t lo, int32_t hi) {
    // The ranges wait on a list of their own rather than on the native stack, which sorted input (the
    // first value always the smallest) would take as deep as the array is long. The left range is
    // taken before the right one, in the order of the plain recursion.
    std::vector<std::pair<int32_t, int32_t>> pending{{lo, hi}};
    while (!pending.empty()) {
        const auto [first, last] = pending.back();
        pending.pop_back();
        if (first >= last) continue;
        if (last == first + 1) {
            if (greater(valueAt(first), valueAt(last))) std::swap(order_[first], order_[last]);
            continue;
        }
        const int32_t d = partition(first, last);
        pending.emplace_back(d + 1, last);
        pending.emplace_back(first, d - 1);
    }
}

bool ArraySorter::allDistinct() {
    for (int32_t i = 1; i < count_; ++i) {
        const ScriptAtom previous = valueAt(i - 1);
        const ScriptAtom next = valueAt(i);
        if ((onFields_ ? compareOnFields(previous, next) : compareValues(previous, next)) == 0) return false;
    }
    return true;
}

void ArraySorter::reverseOrder() {
    if (count_ > 0) std::reverse(order_, order_ + count_);
}

void ArraySorter::applyOrder(ScriptObject& array) {
    for (int32_t i = 0; i < count_; ++i) {
        if (order_[i] != i) array.setElement(i, valueAt(i));
    }
}

void ArraySorter::indicesToArray(ScriptObject& array) {
    for (int32_t i = 0; i < count_; ++i) {
        ScriptAtom index;
        index.makeInt(order_[i], runtime_);
        array.push(index, 0);
    }
}

}  // namespace lumio
