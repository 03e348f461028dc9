#pragma once

#include <cstdint>

#include "text/fonts/SfntTable.h"

namespace lumio::fonts {

// One subtable of the kerning table: formats 0 (sorted pairs) and 2 (class arrays) are usable;
// data is 0 when the subtable is not used.
struct KernSubtable {
    int32_t format;
    int32_t start;
    int32_t data;
    int32_t lastPair;
};

struct KernTable {
    FontAllocator* allocator;
    SfntTable* table;
    uint32_t subtableCount;
    KernSubtable* subtables;
};

// Null when the table has no usable horizontal subtable (without a status) or on failure.
[[nodiscard]] KernTable* createKernTable(FontAllocator& allocator, FontStatus* status, SfntTable& kern);
// The sum of what every usable subtable gives the pair.
[[nodiscard]] int32_t kernValue(FontStatus* status, const KernTable& kernTable, uint32_t left, uint32_t right);
void releaseKernTable(KernTable* kernTable);

}  // namespace lumio::fonts
