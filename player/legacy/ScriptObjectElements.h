#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace lumio {

class ScriptObject;

// Walks over the elements of objects used as arrays (ScriptObjectElements.cpp). A length may be far
// larger than the object: new Array(2147483647) holds no element at all.

// No length passes it; an element at this index lies past every length.
inline constexpr int32_t kLargestElementLength = std::numeric_limits<int32_t>::max();

// The indexes in [first, end) that name elements of the object (slots under their canonical index
// names), ascending. The slot table is scanned rather than the range.
[[nodiscard]] std::vector<int32_t> presentElementIndexes(ScriptObject& object, int32_t first, int32_t end);

// Whether a walk over [first, end) visits only the present elements: the range is longer than a
// walk index by index is worth and than the slot table, so it is mostly holes. Such a walk leaves the holes as
// they are; a walk index by index reads them as undefined.
[[nodiscard]] bool walksPresentElements(const ScriptObject& object, int32_t first, int32_t end);

}  // namespace lumio
