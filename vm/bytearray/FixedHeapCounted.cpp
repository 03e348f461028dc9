/*
 * Pairs allocation and release on the fixed heap, so counted objects stay outside the collector.
 */
#include "vm/bytearray/FixedHeapCounted.h"

#include "platform/gc/FixedMalloc.h"

namespace vexcore {

void* FixedHeapCounted::operator new(std::size_t size) { return pelgc::fixedMalloc(size, pelgc::FixedMalloc::kZero); }

void FixedHeapCounted::operator delete(void* block) { pelgc::fixedFree(block); }

}  // namespace vexcore
