#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "vm/core/Atom.h"
#include "vm/runtime/PreparedInvocation.h"

namespace vexcore {

class ArrayClass;
class ArraySortScratch;
class ScriptObject;
class String;
class VmCore;

// One Array sort or sortOn call: reads the target's elements once, sorts an array of element indices
// with an iterative quicksort (not stable), and writes the elements back once, so that a comparator,
// getter or element read that throws leaves the target unchanged. Elements are read and written
// through the object protocol, so any object can be sorted.
//
// The index array is split into three regions: [0, sorted) takes part in the comparison,
// [sorted, present) holds elements that are present but not compared (undefined values; non-objects
// in a single-field sortOn) and [present, length) the missing ones. The last two keep their order.
class ArraySorter {
public:
    enum class Comparison {
        kString,
        kStringCaseInsensitive,
        kNumeric,
        kFunction,
        // sortOn: the elements compared field by field (a single field is read once up front instead).
        kFields,
    };

    // Targets this long or longer are not sorted at all.
    static constexpr uint32_t kMaxLength = (uint32_t{1} << 28) - 1;

    // options: the call's option word; comparator: the script function of kFunction. DESCENDING in
    // options reverses the comparison except for kFields, whose fields say their own direction.
    ArraySorter(ArrayClass& arrays, ScriptObject* target, uint32_t options, Comparison comparison,
                Atom comparator = kUndefinedAtom);
    ~ArraySorter();
    ArraySorter(const ArraySorter&) = delete;
    ArraySorter& operator=(const ArraySorter&) = delete;

    // The call's option word of a sortOn (fields say their own direction).
    void setOptions(uint32_t options) { options_ = options; }
    // A sortOn field: its interned name and its own option word.
    void addField(String* name, uint32_t options);

    // The sorted target, the array of sorted indices (RETURNINDEXEDARRAY), or the number 0 when a
    // UNIQUESORT finds two equal neighbours (the target is then unchanged).
    Atom run();

private:
    // Reads the values (and elements), leaving the uncompared ones outside the sorted region.
    void readElements(uint32_t length);
    void moveOut(uint32_t position);
    // The quicksort of positions lo .. hi with order(i, j) ordering the entries at positions i and j.
    template <typename Compare>
    void quicksort(uint32_t lo, uint32_t hi, Compare order);
    // Positions 0 .. sortedEnd_ - 1 sorted by the sort's comparison (a comparator's calls made straight
    // from the sort's loop).
    void sortRegion();
    // A string value's first eight units, 16 bits each and the first highest (missing units count as
    // 0), and its length: two texts of at most eight units compare as their prefixes and lengths do.
    struct TextPrefix {
        static constexpr int32_t kUnits = 8;
        uint64_t high;
        uint64_t low;
        int32_t length;
    };
    // For a text sort whose compared values are all strings: each value's prefix (textPrefixes_, by
    // position in the index array, moving with its entry), so that most comparisons read no text
    // and the partition passes read the prefixes in order; false, and nothing kept, when a value is
    // of another type (its text may come from script code, which must then run at every comparison
    // as before).
    [[nodiscard]] bool keepTextPrefixes();
    // compareText of the values at positions i and j, decided by their prefixes where those can.
    [[nodiscard]] int32_t compareByTextPrefix(uint32_t i, uint32_t j);
    void exchange(uint32_t i, uint32_t j);
    [[nodiscard]] Atom writeBack(uint32_t length);

    // Negative, zero or positive for the values at positions i and j of the index array.
    [[nodiscard]] int32_t compare(uint32_t i, uint32_t j);
    // The same by compareValuesBy, one comparison's routine.
    template <int32_t (ArraySorter::*compareValuesBy)(Atom, Atom)>
    [[nodiscard]] int32_t compareAt(uint32_t i, uint32_t j);
    // The value of the entry at position.
    [[nodiscard]] Atom valueAt(uint32_t position) const;
    [[nodiscard]] int32_t compareValues(Atom a, Atom b);
    [[nodiscard]] int32_t compareText(Atom a, Atom b, bool caseInsensitive);
    [[nodiscard]] int32_t compareNumbers(Atom a, Atom b) const;
    [[nodiscard]] int32_t compareWithFunction(Atom a, Atom b);
    // The comparator on argv[1], argv[2] (argv[0] the receiver it was given); the first call looks up
    // whether its environment and receiver can be kept for the rest of the sort.
    [[nodiscard]] Atom firstComparatorCall(Atom* argv);
    // After the first call: whether every value the sort may pass to the comparator passes its
    // argument checks unchanged, so that its calls skip them.
    [[nodiscard]] bool comparatorTakesEveryValueUnchanged() const;
    // Whether every value is an integer atom within int range.
    [[nodiscard]] bool everyValueIsInt() const;
    // After the first call, with every value an int (comparatorValuesAreInts_): 1 or -1 when each call
    // of function would answer the difference of its two ints in that order without a frame (its body
    // a leaf expression of that difference alone, which the calls evaluate, no difference leaving the
    // int range of an int result), so that the sign of the difference is its answer; 0 otherwise.
    [[nodiscard]] int32_t comparatorDifferenceOrder(MethodEnv* function) const;
    [[nodiscard]] int32_t compareFields(Atom a, Atom b);
    [[nodiscard]] int32_t compareField(Atom a, Atom b, String* name, uint32_t options);
    // Whether object has the field at all: declared by its class, else a dynamic property.
    [[nodiscard]] bool hasField(ScriptObject* object, String* name);
    [[nodiscard]] Atom readField(Atom element, String* name);
    [[nodiscard]] String* fieldName(uint32_t field) const;

    ArrayClass& arrays_;
    ScriptObject* target_;
    VmCore* core_;
    uint32_t options_;
    Comparison comparison_;
    bool descending_;
    Atom comparator_;
    // After the first comparison, when the comparator's calls are fixed: its coerced receiver and its
    // environment's prepared calls.
    Atom comparatorReceiver_ = kUndefinedAtom;
    std::optional<PreparedInvocation> comparatorCalls_;
    bool comparatorLookedUp_ = false;
    // The values are fixed for the sort (the comparator sees the target, never the values list), so
    // this is decided once, after the first call.
    bool comparatorArgumentsPass_ = false;
    // Also decided after the first call: every value is an integer of int range, which a comparator
    // of compiled code with int parameters takes as it is (PreparedInvocation::invokeWithTwoInts).
    bool comparatorValuesAreInts_ = false;
    // Also decided after the first call: comparatorDifferenceOrder, which the comparisons then take
    // in place of the calls.
    int32_t comparatorDifferenceOrder_ = 0;
    // Compatibility switches of the running content, read once.
    bool exactIntegerCompare_;
    bool comparatorResultToNumber_;
    std::vector<uint32_t> fieldOptions_;
    std::vector<uint32_t> index_;
    std::vector<TextPrefix> textPrefixes_;
    uint32_t sortedEnd_ = 0;
    uint32_t presentEnd_ = 0;
    // Owned; deleted with the sorter.
    ArraySortScratch* scratch_;
};

}  // namespace vexcore
