#pragma once

#include <cstdint>

#include "vm/core/DataList.h"

namespace vexcore {

class ScriptObject;

// Where the objects of one dispatch table keep their elements when they keep them as numbers in a
// data list inside the object (a Vector.<int>, Vector.<uint> or Vector.<Number>): the kind of number
// and the list's place. The vector classes record it in their instances' table, so that the
// interpreter, which cannot see those classes, reads and writes an element below the length in
// place, with the result the vector's own element operations give (it stores only values that need
// no conversion; every other access still goes through the object).
struct NumericElements {
    enum class Kind : uint8_t { kNone, kInt, kUint, kNumber };

    Kind kind = Kind::kNone;
    // The list's byte offset from the object's start.
    uint16_t listOffset = 0;

    // The list of object, which has this table and so keeps entries of this kind.
    template <typename Entry>
    [[nodiscard]] DataList<Entry>& listOf(ScriptObject* object) const {
        return *reinterpret_cast<DataList<Entry>*>(reinterpret_cast<char*>(object) + listOffset);
    }
};

}  // namespace vexcore
