#pragma once

#include <cstdint>

#include "player/legacy/ScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class ScriptThread;
class SortFieldList;
class SortValueList;

// The options of an Array sort, bits of one integer.
enum ArraySortOption : int32_t {
    kSortCaseInsensitive = 1,
    kSortDescending = 2,
    // The sort fails (answers 0, the array unchanged) when two elements compare equal.
    kSortUnique = 4,
    // The sort answers the sorted order as an array of indexes and leaves the array alone.
    kSortReturnIndexedArray = 8,
    kSortNumeric = 16,
};

// One sort of a legacy Array, built on the stack: the elements are read once into its own list of
// values, sorted as a permutation (order), and written back once. A compare function may run any
// script, the array's changes included; they do not reach the values sorted.
class ArraySorter {
public:
    // Reads the array's elements (an absent one is undefined). An empty array makes no lists; one of
    // more than 0x3FFFFFFF elements aborts as too large. fields (null without fields) belong to a sort
    // on fields; compareFunction is null without one.
    ArraySorter(LegacyRuntime& runtime, ScriptThread* thread, ScriptObject& array, bool onFields,
                SortFieldList* fields, ScriptObject* compareFunction, int32_t options);
    // Lets go of the values and the order.
    ~ArraySorter();
    ArraySorter(const ArraySorter&) = delete;
    ArraySorter& operator=(const ArraySorter&) = delete;

    [[nodiscard]] int32_t count() const { return count_; }

    // Sorts order[lo..hi].
    void quicksort(int32_t lo, int32_t hi);
    // Whether no two neighbours of the sorted order compare equal (by value or fields, never through
    // the compare function).
    [[nodiscard]] bool allDistinct();
    void reverseOrder();
    // Writes the values back in the sorted order, only where an element moved.
    void applyOrder(ScriptObject& array);
    // Pushes the sorted order onto the array as integers.
    void indicesToArray(ScriptObject& array);

    // a against b: the compare function's answer as a number (NaN when it gave none), else by fields
    // or by value.
    [[nodiscard]] double compare(ScriptAtom a, ScriptAtom b);
    // By value: numbers numerically with kSortNumeric, else as texts (upper-cased with
    // kSortCaseInsensitive); negated with kSortDescending.
    [[nodiscard]] int32_t compareValues(ScriptAtom a, ScriptAtom b);
    // Two objects by their fields in turn, each with its own options; anything else by value with the
    // first field's options.
    [[nodiscard]] int32_t compareOnFields(ScriptAtom a, ScriptAtom b);

private:
    [[nodiscard]] ScriptAtom valueAt(int32_t position) const;
    [[nodiscard]] bool greater(ScriptAtom a, ScriptAtom b) { return compare(a, b) > 0; }
    // One partition of order[lo..hi] around its first value; answers the pivot's final position.
    int32_t partition(int32_t lo, int32_t hi);

    LegacyRuntime& runtime_;
    ScriptThread* thread_;
    ScriptObject* compareFunction_;
    int32_t options_;
    bool onFields_;
    SortFieldList* fields_;
    SortValueList* values_ = nullptr;
    int32_t* order_ = nullptr;
    int32_t count_ = 0;
};

}  // namespace lumio
