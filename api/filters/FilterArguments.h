#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "player/vm/NativeBinding.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// The values the filter objects' properties exchange with scripts.

// Whether an object argument is null (or undefined).
[[nodiscard]] inline bool filterArgumentMissing(Atom value) { return !isObjectAtom(value) || isNullAtom(value); }

// A new Array of the values as Numbers (whole values as ints).
template <class Range>
[[nodiscard]] Atom newFilterNumberArray(Toplevel& toplevel, const Range& values) {
    auto* array = static_cast<ArrayObject*>(toplevel.newArray(nullptr, 0));
    uint32_t index = 0;
    for (const auto value : values)
        array->setUintProperty(index++, toplevel.core()->doubleToAtom(static_cast<double>(value)));
    return array->toAtom();
}

// The first elements of an Array, at most limit, each through a conversion of its atom (only those are
// read); empty for a value that is no Array.
template <class Value, class Convert>
[[nodiscard]] std::vector<Value> filterArrayElements(Atom value, uint32_t limit, Convert convert) {
    std::vector<Value> elements;
    ArrayObject* array = lumio::native::asArray(value);
    if (array == nullptr) return elements;
    const uint32_t count = std::min(array->getLength(), limit);
    elements.reserve(count);
    for (uint32_t i = 0; i < count; ++i) elements.push_back(convert(array->getUintProperty(i)));
    return elements;
}

}  // namespace vexcore
