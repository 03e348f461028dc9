#pragma once

#include <cstddef>

namespace platform {

// The leak checker of the address sanitizer looks for pointers to malloc'd blocks in globals, stacks
// and other malloc'd blocks only. The page heap's memory is mapped directly, yet the collected heap
// and FixedMalloc in it hold the only pointers to many malloc'd blocks (a core's intern tables, the
// containers of engine objects), so the reserved ranges are made root regions of the checker while
// they exist: their readable pages are scanned like globals. A released range stops being scanned,
// so memory that only a torn-down heap pointed to is still reported. Without the sanitizer these do
// nothing.
void addLeakCheckRegion(void* start, size_t bytes);
// Removes [start, start + bytes) from the regions, which may cover part of one or several of them.
void removeLeakCheckRegion(void* start, size_t bytes);

}  // namespace platform
