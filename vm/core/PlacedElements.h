#pragma once

#include <cstdint>

#include "vm/core/AtomValueList.h"
#include "vm/core/DataList.h"

namespace vexcore {

class ScriptObject;

// The lists the placed kinds keep. Their first entries live in the object itself: most vectors stay
// small, and each is then one allocation, read without a second cache line. A vector of values takes
// entries off its front by moving its list's head (a queue's shift).
inline constexpr uint32_t kPlacedInlineEntries = 4;
template <typename Number>
using PlacedNumberList = DataList<Number, kPlacedInlineEntries>;
using PlacedValueList = BasicAtomValueList<ListHeapAccess, kPlacedInlineEntries, true>;

// Where the objects of one dispatch table keep their elements when they keep them in a list inside
// the object (a vector: numbers in a data list for Vector.<int>, Vector.<uint> and Vector.<Number>,
// script values in a value list for every other element type): the kind of entry and the list's
// place. The vector classes record it in their instances' table, so that the interpreter, which
// cannot see those classes, reads an element below the length in place, with the result the
// vector's own element read gives, and writes a number in place (it stores only values that need no
// conversion; every other access still goes through the object).
struct PlacedElements {
    enum class Kind : uint8_t { kNone, kInt, kUint, kNumber, kObject };

    Kind kind = Kind::kNone;
    // The list's byte offset from the object's start.
    uint16_t listOffset = 0;

    // The list of object, which has this table and so keeps a List of this kind's entries.
    template <typename List>
    [[nodiscard]] List& listOf(ScriptObject* object) const {
        return *reinterpret_cast<List*>(reinterpret_cast<char*>(object) + listOffset);
    }
};

}  // namespace vexcore
