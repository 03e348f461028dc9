// Small-object allocation and free, 16 to 512 bytes: the collected size-class allocator beside the C
// library's malloc/free and beside a conservative mark-and-sweep collector's allocator (with its explicit
// free), on the same request pattern.

#include <benchmark/benchmark.h>
#include <gc.h>

#include <array>
#include <cstdlib>
#include <random>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"

namespace {

constexpr std::size_t kBatch = 1024;

// Request sizes spread evenly over 16 .. 512 bytes, in a fixed pseudo-random order.
const std::array<std::size_t, kBatch>& requestSizes() {
    static const std::array<std::size_t, kBatch> sizes = [] {
        std::array<std::size_t, kBatch> result{};
        std::mt19937 random(12345);
        std::uniform_int_distribution<std::size_t> size(16, 512);
        for (std::size_t& s : result) s = size(random);
        return result;
    }();
    return sizes;
}

// Allocates a batch, touches each object's first word, then frees the batch in allocation order.
template <typename Allocate, typename Free>
void allocateAndFree(benchmark::State& state, Allocate allocate, Free release) {
    const auto& sizes = requestSizes();
    std::array<void*, kBatch> objects{};
    for (auto _ : state) {
        for (std::size_t i = 0; i < kBatch; ++i) {
            objects[i] = allocate(sizes[i]);
            *static_cast<void**>(objects[i]) = objects[i];
        }
        benchmark::ClobberMemory();
        for (void* object : objects) release(object);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBatch));
}

// allocateAndFree on a fresh collector: allocate(gc, size) gives each object, the collector's explicit
// free releases it.
template <typename Allocate>
void allocateAndFreeOnCollector(benchmark::State& state, Allocate allocate) {
    pelgc::GCHeap::initInstanceLock();
    pelgc::GCHeap* heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    pelgc::GC* gc = new pelgc::GC(*heap, pelgc::GCConfig{});
    {
        pelgc::GCOwnerScope scope(gc);
        allocateAndFree(
            state, [gc, &allocate](std::size_t size) { return allocate(gc, size); },
            [gc](void* object) { gc->free(object); });
    }
    delete gc;
}

void BM_SizeClassAllocator(benchmark::State& state) {
    allocateAndFreeOnCollector(
        state, [](pelgc::GC* gc, std::size_t size) { return gc->alloc(size, pelgc::GC::kContainsPointers); });
}
BENCHMARK(BM_SizeClassAllocator);

// Explicit free of one small size (a string's or a list's buffer, as the runtime frees them): a batch
// of 48-byte objects allocated, then freed in allocation order.
void BM_SizeClassExplicitFree(benchmark::State& state) {
    allocateAndFreeOnCollector(state, [](pelgc::GC* gc, std::size_t) { return gc->alloc(48, 0); });
}
BENCHMARK(BM_SizeClassExplicitFree);

void BM_Malloc(benchmark::State& state) {
    allocateAndFree(
        state, [](std::size_t size) { return std::malloc(size); }, [](void* object) { std::free(object); });
}
BENCHMARK(BM_Malloc);

void BM_ConservativeCollector(benchmark::State& state) {
    GC_INIT();
    allocateAndFree(
        state, [](std::size_t size) { return GC_MALLOC(size); }, [](void* object) { GC_FREE(object); });
}
BENCHMARK(BM_ConservativeCollector);

// The same collector left to reclaim the batch itself, which is how it is meant to be used.
void BM_ConservativeCollectorWithoutFree(benchmark::State& state) {
    GC_INIT();
    allocateAndFree(state, [](std::size_t size) { return GC_MALLOC(size); }, [](void*) {});
}
BENCHMARK(BM_ConservativeCollectorWithoutFree);

}  // namespace
