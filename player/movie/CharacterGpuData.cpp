/*
 * Each GpuData destructor bumps one process-wide atomic counter; relaxed order keeps the total
 * exact but orders no other memory.
 */
#include "player/movie/CharacterRecord.h"

#include <atomic>

namespace lumio {
namespace {

std::atomic<uint64_t> droppedGpuDataCount{0};

}  // namespace

CharacterRecord::GpuData::~GpuData() { droppedGpuDataCount.fetch_add(1, std::memory_order_relaxed); }

uint64_t CharacterRecord::GpuData::droppedCount() { return droppedGpuDataCount.load(std::memory_order_relaxed); }

}  // namespace lumio
