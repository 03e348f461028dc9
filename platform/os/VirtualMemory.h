#pragma once

#include <cstddef>

namespace platform {

// Address-space primitives of the page heap. Reserved ranges are inaccessible and take no memory;
// committing makes pages readable and writable (zero-filled when never touched); decommitting
// gives the memory back while keeping the range reserved, and it reads as zero when committed again.

// Reserves bytes of address space. With a hint, a reservation that lands elsewhere is released
// and null answered; without one any placement is accepted. Null when no space is left.
[[nodiscard]] void* reservePages(void* hint, size_t bytes);
// Reserves bytes, preferring the hint but accepting any placement the system picks.
[[nodiscard]] void* reservePagesNear(void* hint, size_t bytes);
[[nodiscard]] bool commitPages(void* address, size_t bytes);
// One atomic remap of the range as fresh inaccessible anonymous memory.
[[nodiscard]] bool decommitPages(void* address, size_t bytes);
[[nodiscard]] bool releasePages(void* address, size_t bytes);
// Maps bytes of committed zero pages, placed anywhere, for data that never holds a pointer (a file's
// bytes): unlike the heap's reservations they are not scanned by the address sanitizer's leak checker,
// whose scan would touch every page of a large mapping that was never written. Released with
// releasePages. Null when no space is left.
[[nodiscard]] void* mapDataPages(size_t bytes);
// Zeroes bytes at a 16-byte aligned address with stores that bypass the caches:
// pages the heap takes back are seldom read again soon, and a sweep gives back many at once.
void zeroPagesUncached(void* address, size_t bytes);
// Zeroes pages given back to the heap: stretches of kUncachedZeroBytes or more with zeroPagesUncached,
// smaller ones with ordinary stores, as the heap soon hands them out again and their first writes then
// find the lines in the cache. 64 KiB is past a first-level data cache: a larger stretch would evict all
// of it for lines mostly not written again soon.
inline constexpr size_t kUncachedZeroBytes = 64 * 1024;
void zeroFreedPages(void* address, size_t bytes);
// Faults in at once the whole pages inside a range that is about to be written from end to end: fresh
// memory otherwise takes a fault for every page as the writes reach it, several times the cost of the
// writes themselves. The pages are ordinary ones: asking for huge pages has the kernel compact memory
// on the spot when it is fragmented (a page cache filling most of it), a stall of tens of milliseconds
// for a few megabytes. Pages already present keep their bytes; a system without the request leaves
// the range as it was.
void prefaultPages(void* address, size_t bytes);
// Resident private pages of the process (in units of the system page size).
[[nodiscard]] size_t processPrivatePages();
[[nodiscard]] size_t systemPageSize();

}  // namespace platform
