// The sorter's comparisons: text, numbers, a script function, and sortOn's fields.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArraySortScratch.h"
#include "vm/builtins/ArraySorter.h"
#include "vm/core/AtomFastPaths.h"
#include "vm/core/Binding.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/Interpreter.h"
#include "vm/core/LeafExpression.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/ScriptObjectToplevel.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

template <typename T>
int32_t signOf(T value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// -1, 0 or 1 for two numbers where NaN sorts after every number and two NaNs are equal.
int32_t compareNumbersNaNLast(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return std::isnan(x) ? (std::isnan(y) ? 0 : 1) : -1;
    return signOf(x - y);
}

}  // namespace

int32_t ArraySorter::compareValues(Atom a, Atom b) {
    switch (comparison_) {
        case Comparison::kString:
            return compareText(a, b, false);
        case Comparison::kStringCaseInsensitive:
            return compareText(a, b, true);
        case Comparison::kNumeric:
            return compareNumbers(a, b);
        case Comparison::kFunction:
            return compareWithFunction(a, b);
        case Comparison::kFields:
            return compareFields(a, b);
    }
    return 0;
}

int32_t ArraySorter::compareText(Atom a, Atom b, bool caseInsensitive) {
    String* x = core_->atomToString(a);
    String* y = core_->atomToString(b);
    if (caseInsensitive) {
        x = x->toLowerCase();
        y = y->toLowerCase();
    }
    // By UTF-16 units from the start; a prefix sorts first.
    return signOf(y->compareAt(x, 0, 0));
}

int32_t ArraySorter::compareNumbers(Atom a, Atom b) const {
    if (isIntegerAtom(a) && isIntegerAtom(b)) {
        if (exactIntegerCompare_) return signOf(atomIntegerValue(a) - atomIntegerValue(b));
        // Older content: the low 32 bits of the difference of the tagged words.
        return signOf(static_cast<int32_t>(static_cast<uint32_t>(a - b)));
    }
    const double x = core_->atomToNumber(a);
    const double y = core_->atomToNumber(b);
    const double difference = x - y;
    if (!std::isnan(difference)) return signOf(difference);
    // NaN sorts after every number; equal infinities give 1.
    if (std::isnan(y)) return std::isnan(x) ? 0 : -1;
    return 1;
}

Atom ArraySorter::firstComparatorCall(Atom* argv) {
    comparatorLookedUp_ = true;
    FunctionObject* function = atomObject(comparator_)->asFunction();
    if (function == nullptr || !function->callsAreFixed()) return atomObject(comparator_)->call(2, argv);
    // What the function's own call does first (a receiver of the wrong class throws here as there).
    comparatorReceiver_ = function->coercedReceiver(argv[0]);
    argv[0] = comparatorReceiver_;
    comparatorCalls_.emplace(function->callEnvironment(), 2);
    const Atom result = comparatorCalls_->invoke(argv);
    comparatorArgumentsPass_ = comparatorTakesEveryValueUnchanged();
    comparatorValuesAreInts_ = comparatorArgumentsPass_ && everyValueIsInt();
    if (comparatorValuesAreInts_) comparatorDifferenceOrder_ = comparatorDifferenceOrder(function->callEnvironment());
    return result;
}

int32_t ArraySorter::comparatorDifferenceOrder(MethodEnv* function) const {
    const LeafExpression* leaf = evaluatedLeafOf(function, 2);
    const int32_t order = leaf != nullptr ? leaf->differenceOrder() : 0;
    if (order == 0 || !leaf->returnsInt()) return order;
    // An int result wraps a difference beyond the int range: every difference stays inside when the
    // values span less than it.
    const AtomValueList& values = scratch_->values;
    int64_t least = INT32_MAX;
    int64_t greatest = INT32_MIN;
    for (uint32_t k = 0; k < values.length(); ++k) {
        const int64_t value = atomIntegerValue(values.get(k));
        least = std::min(least, value);
        greatest = std::max(greatest, value);
    }
    return greatest - least <= INT32_MAX ? order : 0;
}

bool ArraySorter::everyValueIsInt() const {
    const AtomValueList& values = scratch_->values;
    for (uint32_t k = 0; k < values.length(); ++k) {
        const Atom value = values.get(k);
        if (!isInt32Atom(value)) return false;
    }
    return true;
}

bool ArraySorter::comparatorTakesEveryValueUnchanged() const {
    // Every value, not only the sorted region's: a unique sort compares the uncompared ones too.
    const AtomValueList& values = scratch_->values;
    for (uint32_t k = 0; k < values.length(); ++k) {
        const Atom value = values.get(k);
        if (!comparatorCalls_->argumentPassesUnchanged(1, value) || !comparatorCalls_->argumentPassesUnchanged(2, value)) {
            return false;
        }
    }
    return true;
}

int32_t ArraySorter::compareWithFunction(Atom a, Atom b) {
    if (comparatorDifferenceOrder_ != 0) {
        return comparatorDifferenceOrder_ * signOf(atomIntegerValue(a) - atomIntegerValue(b));
    }
    Atom argv[3] = {comparatorReceiver_, a, b};
    Atom result;
    if (comparatorArgumentsPass_) [[likely]] {
        int32_t order = 0;
        if (comparatorValuesAreInts_ &&
            comparatorCalls_->invokeWithTwoInts(comparatorReceiver_, static_cast<int32_t>(atomIntegerValue(a)),
                                                static_cast<int32_t>(atomIntegerValue(b)), order)) [[likely]] {
            return signOf(order);
        }
        result = comparatorCalls_->invokeWithArgumentsPassing(argv);
    } else if (comparatorCalls_) {
        result = comparatorCalls_->invoke(argv);
    } else {
        argv[0] = target_->toAtom();
        result = comparatorLookedUp_ ? atomObject(comparator_)->call(2, argv) : firstComparatorCall(argv);
    }
    // An integer (the usual answer) gives its sign either way.
    if (isIntegerAtom(result)) return signOf(atomIntegerValue(result));
    if (comparatorResultToNumber_) return signOf(core_->atomToNumber(result));
    // Older content: anything else truncated toward zero (0.5 is equal).
    const double number = core_->atomToNumber(result);
    return std::isnan(number) ? 0 : signOf(std::trunc(number));
}

int32_t ArraySorter::compareFields(Atom a, Atom b) {
    // 1. Objects before non-objects (after them for a descending call); two non-objects are equal.
    const bool aIsObject = isObjectAtom(a);
    const bool bIsObject = isObjectAtom(b);
    if (!aIsObject || !bIsObject) {
        const int32_t order = aIsObject == bIsObject ? 0 : (aIsObject ? -1 : 1);
        return (options_ & ArrayClass::kDescending) != 0 ? -order : order;
    }
    // 2. The first field that tells them apart decides, in its own direction.
    for (uint32_t field = 0; field < fieldOptions_.size(); ++field) {
        const uint32_t options = fieldOptions_[field];
        const int32_t order = compareField(a, b, fieldName(field), options);
        if (order != 0) return (options & ArrayClass::kDescending) != 0 ? -order : order;
    }
    return 0;
}

int32_t ArraySorter::compareField(Atom a, Atom b, String* name, uint32_t options) {
    const Atom va = readField(a, name);
    const Atom vb = readField(b, name);
    const bool aUndefined = va == kUndefinedAtom;
    const bool bUndefined = vb == kUndefinedAtom;
    // An undefined field sorts after a defined one.
    if (aUndefined != bUndefined) return aUndefined ? 1 : -1;
    if (aUndefined) {
        // Both undefined: an element without the field at all sorts after one that has it.
        const bool aHas = hasField(atomObject(a), name);
        const bool bHas = hasField(atomObject(b), name);
        return aHas == bHas ? 0 : (aHas ? -1 : 1);
    }
    if ((options & ArrayClass::kNumeric) != 0) {
        return compareNumbersNaNLast(core_->atomToNumber(va), core_->atomToNumber(vb));
    }
    return compareText(va, vb, (options & ArrayClass::kCaseInsensitive) != 0);
}

Atom ArraySorter::readField(Atom element, String* name) {
    return target_->toplevel().getPublicProperty(element, name);
}

bool ArraySorter::hasField(ScriptObject* object, String* name) {
    if (TraitsBindings* bindings = object->traits()->getTraitsBindings()) {
        // A public name of any API version.
        if (bindings->findInNamespaceSet(name, core_->publicNamespaceSet()) != kNoBinding) return true;
    }
    return object->hasAtomProperty(stringAtom(name));
}

}  // namespace vexcore
