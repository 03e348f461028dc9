#include "platform/os/VirtualMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/os/LeakCheckRegions.h"

namespace platform {

namespace {

constexpr int kReserveFlags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;

}  // namespace

void* reservePages(void* hint, size_t bytes) {
    void* mapped = mmap(hint, bytes, PROT_NONE, kReserveFlags, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    if (hint && mapped != hint) {
        munmap(mapped, bytes);
        return nullptr;
    }
    addLeakCheckRegion(mapped, bytes);
    return mapped;
}

void* reservePagesNear(void* hint, size_t bytes) {
    void* mapped = mmap(hint, bytes, PROT_NONE, kReserveFlags, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    addLeakCheckRegion(mapped, bytes);
    return mapped;
}

bool commitPages(void* address, size_t bytes) {
    return mprotect(address, bytes, PROT_READ | PROT_WRITE) == 0;
}

bool decommitPages(void* address, size_t bytes) {
    // Replacing the range in one call drops its pages and leaves it reserved: no other mapping can
    // slip into the hole in between, as it could with an unmap followed by a new map.
    void* mapped = mmap(address, bytes, PROT_NONE, kReserveFlags | MAP_FIXED, -1, 0);
    return mapped == address;
}

bool releasePages(void* address, size_t bytes) {
    removeLeakCheckRegion(address, bytes);
    return munmap(address, bytes) == 0;
}

void* mapDataPages(size_t bytes) {
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, kReserveFlags, -1, 0);
    return mapped == MAP_FAILED ? nullptr : mapped;
}

void zeroPagesUncached(void* address, size_t bytes) {
#if defined(__SSE2__)
    // A streaming store to an address off its 16-byte boundary faults.
    assert(reinterpret_cast<uintptr_t>(address) % 16 == 0);
    auto* line = static_cast<__m128i*>(address);
    const __m128i zero = _mm_setzero_si128();
    for (size_t left = bytes / 64; left != 0; --left, line += 4) {
        _mm_stream_si128(line, zero);
        _mm_stream_si128(line + 1, zero);
        _mm_stream_si128(line + 2, zero);
        _mm_stream_si128(line + 3, zero);
    }
    // The bytes after the last whole 64-byte line.
    std::memset(line, 0, bytes % 64);
    // Streaming stores are weakly ordered: the zeros are visible before the pages are handed out again.
    _mm_sfence();
#else
    std::memset(address, 0, bytes);
#endif
}

void zeroFreedPages(void* address, size_t bytes) {
    if (bytes >= kUncachedZeroBytes) {
        zeroPagesUncached(address, bytes);
    } else {
        std::memset(address, 0, bytes);
    }
}

void prefaultPages(void* address, size_t bytes) {
    const uintptr_t page = systemPageSize();
    const uintptr_t start = (reinterpret_cast<uintptr_t>(address) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(address) + bytes) & ~(page - 1);
    if (end <= start) return;
    void* first = reinterpret_cast<void*>(start);
    // A request: a kernel without it answers EINVAL and the pages fault in as they are written.
    (void)madvise(first, end - start, MADV_POPULATE_WRITE);
}

size_t systemPageSize() {
    static const size_t pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return pageSize;
}

size_t processPrivatePages() {
    // The rollup of the memory map counts private pages exactly; older kernels only have statm,
    // where resident minus shared is the closest figure.
    if (FILE* rollup = std::fopen("/proc/self/smaps_rollup", "r")) {
        size_t privateKb = 0;
        char line[256];
        while (std::fgets(line, sizeof line, rollup)) {
            unsigned long kb = 0;
            if (std::sscanf(line, "Private_Clean: %lu kB", &kb) == 1 || std::sscanf(line, "Private_Dirty: %lu kB", &kb) == 1) {
                privateKb += kb;
            }
        }
        std::fclose(rollup);
        return privateKb * 1024 / systemPageSize();
    }
    size_t privatePages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0, resident = 0, shared = 0;
        if (std::fscanf(statm, "%lu %lu %lu", &size, &resident, &shared) == 3 && resident > shared) {
            privatePages = resident - shared;
        }
        std::fclose(statm);
    }
    return privatePages;
}

}  // namespace platform
