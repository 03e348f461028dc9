#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"
#include "vm/core/AtomValueList.h"

namespace vexcore {

// The collected scratch of one sort call: the values compared (one per element index), the elements
// themselves (single-field sortOn only) and the sortOn field names. Being collected and traced, it
// keeps every value alive while comparators and getters run script code; the sorter deletes it when
// the call ends.
class ArraySortScratch final : public pelgc::GCObject {
public:
    explicit ArraySortScratch(pelgc::GC* gc) : values(gc), elements(gc), names(gc) {}

    bool trace(pelgc::GC* gc, std::size_t /*cursor*/) override {
        values.gcTrace(gc);
        elements.gcTrace(gc);
        names.gcTrace(gc);
        return false;
    }

    AtomValueList values;
    AtomValueList elements;
    AtomValueList names;
};

}  // namespace vexcore
