/*
 * Builds the quantiser and dequantiser lookup tables on first use and shares them across the
 * process by counting references. Each acquire that returns a table must be matched by one
 * release, and the last release frees it. Filling, counting and freeing happen under one lock, so
 * no thread is handed a half-filled table.
 */
#include "media/video/spark/SparkQuantTables.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>

namespace lumio {

namespace {

// The table exists exactly while the count is above 0; both change only under the lock.
template <typename Table>
struct SharedTable {
    std::unique_ptr<Table> table;
    int32_t references = 0;
};

// Decoders are made and destroyed on whichever thread decodes, so one lock guards both tables'
// references and lifetimes.
std::mutex tablesLock;
SharedTable<SparkQuantTable> quantTable;
SharedTable<SparkDequantTable> dequantTable;

// For quantiser 5, coefficient 37 gives (37 - 2) / 10 = 3, and -37 gives -3.
void fillQuantTable(SparkQuantTable& table) {
    for (int32_t q = kSparkMinQuantiser; q <= kSparkMaxQuantiser; ++q) {
        for (int32_t c = -2048; c < 2048; ++c) {
            // Magnitudes below half the quantiser give 0 (truncation toward zero).
            const int32_t magnitude = ((c < 0 ? -c : c) - q / 2) / (2 * q);
            const int32_t level = std::clamp(c < 0 ? -magnitude : magnitude, -1024, 1023);
            table.levels[q - 1][c + 2048] = static_cast<int16_t>(level);
        }
    }
}

void fillDequantTable(SparkDequantTable& table) {
    for (int32_t q = kSparkMinQuantiser; q <= kSparkMaxQuantiser; ++q) {
        for (int32_t level = -1024; level < 1024; ++level) {
            int32_t value = 0;
            if (level != 0) {
                // Even quantisers lose 1, which makes every magnitude odd before the clamp: level
                // 3 gives 5 * 7 = 35 for quantiser 5, and 4 * 7 - 1 = 27 for quantiser 4.
                const int32_t magnitude = q * (2 * (level < 0 ? -level : level) + 1) - (q % 2 == 0 ? 1 : 0);
                value = std::clamp(level < 0 ? -magnitude : magnitude, -2048, 2047);
            }
            table.values[q - 1][level + 1024] = static_cast<int16_t>(value);
        }
    }
}

template <typename Table>
const Table* acquire(SharedTable<Table>& shared, void (*fill)(Table&)) {
    const std::lock_guard<std::mutex> hold(tablesLock);
    if (!shared.table) {
        shared.table.reset(new (std::nothrow) Table);
        // No reference is counted on failure, so a caller given null must not release; a later
        // acquire tries again.
        if (!shared.table) return nullptr;
        fill(*shared.table);
    }
    ++shared.references;
    return shared.table.get();
}

template <typename Table>
void release(SharedTable<Table>& shared) {
    const std::lock_guard<std::mutex> hold(tablesLock);
    // A release with no reference held does nothing, so the count cannot go negative.
    if (shared.references > 0 && --shared.references == 0) shared.table.reset();
}

}  // namespace

const SparkQuantTable* acquireQuantTable() { return acquire(quantTable, fillQuantTable); }
void releaseQuantTable() { release(quantTable); }
const SparkDequantTable* acquireDequantTable() { return acquire(dequantTable, fillDequantTable); }
void releaseDequantTable() { release(dequantTable); }
// Takes no reference: the pointer stays valid only while some other holder keeps the table alive.
const SparkDequantTable* currentDequantTable() {
    const std::lock_guard<std::mutex> hold(tablesLock);
    return dequantTable.table.get();
}

}  // namespace lumio
