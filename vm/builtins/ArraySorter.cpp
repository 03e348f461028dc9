// The sorter's passes: read, quicksort over indices, unique check, and the two kinds of result.
#include "vm/builtins/ArraySorter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/ArraySortScratch.h"
#include "vm/core/CompatibilityFlags.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Compatibility switches of the flag word: integer atoms compared by value rather than by their low
// 32 tagged bits, and comparator results read with ToNumber rather than truncated.
constexpr uint16_t kExactIntegerSortCompare = 1u << 6;
constexpr uint16_t kSortComparatorToNumber = 1u << 8;

bool hasSwitch(const VmCore* core, uint16_t bit) {
    const CompatibilityFlags* flags = core->currentCompatibilityFlags();
    return flags == nullptr || (flags->flags & bit) != 0;
}

// An explicit stack of parts still to sort: the larger part is always the one pushed, so 33 entries
// cover any 32-bit range.
struct SortRange {
    uint32_t lo;
    uint32_t hi;
};
constexpr int32_t kMaxSortDepth = 33;

}  // namespace

ArraySorter::ArraySorter(ArrayClass& arrays, ScriptObject* target, uint32_t options, Comparison comparison,
                         Atom comparator)
    : arrays_(arrays),
      target_(target),
      core_(arrays.core()),
      options_(options),
      comparison_(comparison),
      descending_(comparison != Comparison::kFields && (options & ArrayClass::kDescending) != 0),
      comparator_(comparator),
      exactIntegerCompare_(hasSwitch(core_, kExactIntegerSortCompare)),
      comparatorResultToNumber_(hasSwitch(core_, kSortComparatorToNumber)),
      scratch_(new (arrays.gc()) ArraySortScratch(arrays.gc())) {}

ArraySorter::~ArraySorter() { delete scratch_; }

void ArraySorter::addField(String* name, uint32_t options) {
    scratch_->names.add(stringAtom(name));
    fieldOptions_.push_back(options);
}

String* ArraySorter::fieldName(uint32_t field) const { return atomString(scratch_->names.get(field)); }

Atom ArraySorter::run() {
    const uint32_t length = target_->getLength();
    if (length == 0 || length > kMaxLength) return target_->toAtom();
    // 1. Values (and elements) read once; uncompared ones leave the sorted region.
    readElements(length);
    // 2. The sort proper.
    if (sortedEnd_ > 1) sortRegion();
    // 3. A unique sort fails on two equal neighbours anywhere in the final order.
    if ((options_ & ArrayClass::kUniqueSort) != 0) {
        for (uint32_t j = 0; j + 1 < length; ++j) {
            if (compare(j, j + 1) == 0) return VmCore::intToAtom(0);
        }
    }
    // 4. The indices in sorted order, or the elements written back.
    if ((options_ & ArrayClass::kReturnIndexedArray) != 0) {
        ArrayObject* indices = arrays_.newArray(length);
        for (uint32_t j = 0; j < length; ++j) indices->setUintProperty(j, VmCore::uintToAtom(index_[j]));
        return indices->toAtom();
    }
    return writeBack(length);
}

void ArraySorter::readElements(uint32_t length) {
    index_.resize(length);
    sortedEnd_ = length;
    presentEnd_ = length;
    scratch_->values.insertValues(0, nullptr, length);
    const bool singleField = comparison_ == Comparison::kFields && fieldOptions_.size() == 1;
    if (singleField) {
        // One field: each object's field is read now; non-objects are not compared.
        scratch_->elements.insertValues(0, nullptr, length);
        String* name = fieldName(0);
        for (uint32_t i = length; i > 0; --i) {
            const uint32_t position = i - 1;
            index_[position] = position;
            const Atom element = target_->getUintProperty(position);
            scratch_->elements.set(position, element);
            if (isObjectAtom(element)) {
                scratch_->values.set(position, readField(element, name));
            } else {
                scratch_->values.set(position, kUndefinedAtom);
                moveOut(position);
            }
        }
        // The field's own options choose the comparison and its direction.
        const uint32_t fieldOptions = fieldOptions_[0];
        comparison_ = (fieldOptions & ArrayClass::kNumeric) != 0 ? Comparison::kNumeric
                      : (fieldOptions & ArrayClass::kCaseInsensitive) != 0 ? Comparison::kStringCaseInsensitive
                                                                           : Comparison::kString;
        descending_ = (fieldOptions & ArrayClass::kDescending) != 0;
        return;
    }
    for (uint32_t i = length; i > 0; --i) {
        const uint32_t position = i - 1;
        index_[position] = position;
        const Atom value = target_->getUintProperty(position);
        scratch_->values.set(position, value);
        // A numeric sort refuses what is no number.
        if (comparison_ == Comparison::kNumeric && !isNumericAtom(value) && std::isnan(core_->atomToNumber(value))) {
            arrays_.throwCoercionFailed(value, "Number");
        }
        if (value == kUndefinedAtom) moveOut(position);
    }
}

void ArraySorter::moveOut(uint32_t position) {
    // The entry joins the front of the uncompared region; a missing element moves on to the missing one.
    exchange(position, sortedEnd_ - 1);
    --sortedEnd_;
    if (!target_->hasUintProperty(position)) {
        exchange(sortedEnd_, presentEnd_ - 1);
        --presentEnd_;
    }
}

void ArraySorter::exchange(uint32_t i, uint32_t j) {
    std::swap(index_[i], index_[j]);
    if (!textPrefixes_.empty()) std::swap(textPrefixes_[i], textPrefixes_[j]);
}

Atom ArraySorter::valueAt(uint32_t position) const { return scratch_->values.get(index_[position]); }

template <int32_t (ArraySorter::*compareValuesBy)(Atom, Atom)>
[[gnu::always_inline]] inline int32_t ArraySorter::compareAt(uint32_t i, uint32_t j) {
    // The descending wrapper compares the other way round.
    return (this->*compareValuesBy)(valueAt(descending_ ? j : i), valueAt(descending_ ? i : j));
}

int32_t ArraySorter::compare(uint32_t i, uint32_t j) { return compareAt<&ArraySorter::compareValues>(i, j); }

void ArraySorter::sortRegion() {
    const uint32_t hi = sortedEnd_ - 1;
    if (comparison_ == Comparison::kFunction) {
        quicksort(0, hi, [this](uint32_t i, uint32_t j) { return compareAt<&ArraySorter::compareWithFunction>(i, j); });
        return;
    }
    if (comparison_ == Comparison::kString && keepTextPrefixes()) {
        quicksort(0, hi, [this](uint32_t i, uint32_t j) { return compareByTextPrefix(i, j); });
        return;
    }
    quicksort(0, hi, [this](uint32_t i, uint32_t j) { return compare(i, j); });
}

bool ArraySorter::keepTextPrefixes() {
    for (uint32_t position = 0; position < sortedEnd_; ++position) {
        if (!isStringAtom(scratch_->values.get(index_[position]))) return false;
    }
    textPrefixes_.resize(sortedEnd_);
    for (uint32_t position = 0; position < sortedEnd_; ++position) {
        const Atom value = scratch_->values.get(index_[position]);
        const String* text = atomString(value);
        const int32_t count = std::min(text->length(), TextPrefix::kUnits);
        uint64_t halves[2] = {0, 0};
        for (int32_t unit = 0; unit < TextPrefix::kUnits; ++unit) {
            uint64_t& half = halves[unit / 4];
            half = (half << 16) | (unit < count ? text->codeUnitAt(unit) : 0u);
        }
        textPrefixes_[position] = {halves[0], halves[1], text->length()};
    }
    return true;
}

int32_t ArraySorter::compareByTextPrefix(uint32_t i, uint32_t j) {
    // The descending sort compares the other way round.
    const uint32_t first = descending_ ? j : i;
    const uint32_t second = descending_ ? i : j;
    const TextPrefix& x = textPrefixes_[first];
    const TextPrefix& y = textPrefixes_[second];
    if (x.high != y.high) return x.high < y.high ? -1 : 1;
    if (x.low != y.low) return x.low < y.low ? -1 : 1;
    // Equal prefixes of two whole texts: the shorter one first (the longer one goes on with units
    // of 0), else the same text. A longer text needs the full comparison.
    if (x.length <= TextPrefix::kUnits && y.length <= TextPrefix::kUnits) return x.length == y.length ? 0 : (x.length < y.length ? -1 : 1);
    return compareText(valueAt(first), valueAt(second), false);
}

template <typename Compare>
void ArraySorter::quicksort(uint32_t lo, uint32_t hi, Compare order) {
    if (lo >= hi) return;
    SortRange stack[kMaxSortDepth];
    int32_t depth = 0;
    for (;;) {
        const uint32_t size = hi - lo + 1;
        bool popNext = false;
        if (size <= 3) {
            // Small parts are finished by direct comparisons.
            if (size >= 2 && order(lo, lo + 1) > 0) exchange(lo, lo + 1);
            if (size == 3 && order(lo + 1, lo + 2) > 0) {
                exchange(lo + 1, lo + 2);
                if (order(lo, lo + 1) > 0) exchange(lo, lo + 1);
            }
            popNext = true;
        } else {
            // Partition around the middle entry, parked at lo meanwhile.
            exchange(lo + size / 2, lo);
            uint32_t i = lo;
            uint32_t j = hi + 1;
            for (;;) {
                do {
                    ++i;
                } while (i <= hi && order(i, lo) <= 0);
                do {
                    --j;
                } while (j > lo && order(j, lo) >= 0);
                if (j < i) break;
                exchange(i, j);
            }
            exchange(lo, j);
            // The parts lo .. j - 1 and i .. hi: push the larger, go on with the smaller; a part of
            // fewer than two entries is done.
            const SortRange left{lo, j - 1};
            const SortRange right{i, hi};
            const bool leftHasTwo = j > lo + 1;
            const bool rightHasTwo = i < hi;
            const bool leftSmaller = int64_t{j} - 1 - lo < int64_t{hi} - i;
            if (leftSmaller ? rightHasTwo : leftHasTwo) stack[depth++] = leftSmaller ? right : left;
            if (leftSmaller ? leftHasTwo : rightHasTwo) {
                lo = leftSmaller ? left.lo : right.lo;
                hi = leftSmaller ? left.hi : right.hi;
            } else {
                popNext = true;
            }
        }
        if (popNext) {
            if (depth == 0) return;
            --depth;
            lo = stack[depth].lo;
            hi = stack[depth].hi;
        }
    }
}

Atom ArraySorter::writeBack(uint32_t length) {
    const bool fromElements = scratch_->elements.length() != 0;
    for (uint32_t j = 0; j < presentEnd_; ++j) {
        const uint32_t index = index_[j];
        target_->setUintProperty(j, fromElements ? scratch_->elements.get(index) : scratch_->values.get(index));
    }
    for (uint32_t j = presentEnd_; j < length; ++j) (void)target_->delUintProperty(j);
    return target_->toAtom();
}

}  // namespace vexcore
