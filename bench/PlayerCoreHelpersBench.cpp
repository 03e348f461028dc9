// The player core's shared helpers beside the standard library doing the same work: the engine hash
// table against std::unordered_map (lookups allocate nothing; the load factor stays below one half),
// LumioString appends against std::string (amortised growth), and the background worker pool's
// reserve/start/wait round trip against doing the band on the calling thread.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/SpinLock.h"
#include "platform/os/SystemInfo.h"
#include "base/containers/HashTable.h"
#include "base/text/LumioString.h"
#include "base/workers/BackgroundThreadManager.h"

namespace {

constexpr uintptr_t kKeys = 4096;

void BM_HashTableLookup(benchmark::State& state) {
    lumio::HashTable table(16);
    for (uintptr_t key = 0; key < kKeys; ++key) (void)table.insert(key * 64, key);
    uintptr_t key = 0;
    for (auto _ : state) {
        uintptr_t value = 0;
        benchmark::DoNotOptimize(table.lookup((key++ % kKeys) * 64, &value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_HashTableLookup);

void BM_UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<uintptr_t, uintptr_t> map;
    for (uintptr_t key = 0; key < kKeys; ++key) map[key * 64] = key;
    uintptr_t key = 0;
    for (auto _ : state) benchmark::DoNotOptimize(map.find((key++ % kKeys) * 64));
}
BENCHMARK(BM_UnorderedMapLookup);

void BM_HashTableInsertRemove(benchmark::State& state) {
    for (auto _ : state) {
        lumio::HashTable table(16);
        for (uintptr_t key = 0; key < kKeys; ++key) (void)table.insert(key, key);
        for (uintptr_t key = 0; key < kKeys; ++key) (void)table.remove(key);
    }
}
BENCHMARK(BM_HashTableInsertRemove);

void BM_UnorderedMapInsertErase(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_map<uintptr_t, uintptr_t> map;
        for (uintptr_t key = 0; key < kKeys; ++key) map[key] = key;
        for (uintptr_t key = 0; key < kKeys; ++key) map.erase(key);
    }
}
BENCHMARK(BM_UnorderedMapInsertErase);

void BM_LumioStringAppendChar(benchmark::State& state) {
    for (auto _ : state) {
        lumio::LumioString text;
        for (int i = 0; i < 100000; ++i) text.appendChar('x');
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_LumioStringAppendChar);

void BM_StdStringPushBack(benchmark::State& state) {
    for (auto _ : state) {
        std::string text;
        for (int i = 0; i < 100000; ++i) text.push_back('x');
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_StdStringPushBack);

// A band: sums a slice of numbers.
struct Band {
    const uint32_t* begin;
    const uint32_t* end;
    uint64_t sum;
};

void sumBand(void* data) {
    auto* band = static_cast<Band*>(data);
    uint64_t sum = 0;
    for (const uint32_t* p = band->begin; p != band->end; ++p) sum += *p;
    band->sum = sum;
}

// Sums a million numbers split over the reserved workers plus the calling thread.
void BM_WorkerPoolBands(benchmark::State& state) {
    pelgc::GCHeap::initInstanceLock();
    if (pelgc::GCHeap::instance() == nullptr) (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    platform::SpinLock lock;
    lumio::BackgroundThreadManager pool(lock, static_cast<int>(state.range(0)));
    pool.setJobHandler(lumio::BackgroundJobKind::kRasterBand, sumBand);
    static std::array<uint32_t, 1 << 20> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<uint32_t>(i);
    for (auto _ : state) {
        std::array<lumio::BackgroundWorker*, 16> workers{};
        const int32_t n = pool.acquireWorkers(15, workers.data(), false);
        std::array<Band, 16> bands{};
        const size_t slice = numbers.size() / static_cast<size_t>(n + 1);
        for (int32_t i = 0; i <= n; ++i) {
            const uint32_t* begin = numbers.data() + static_cast<size_t>(i) * slice;
            bands[i] = Band{begin, i == n ? numbers.data() + numbers.size() : begin + slice, 0};
        }
        for (int32_t i = 0; i < n; ++i) workers[i]->start(lumio::BackgroundJobKind::kRasterBand, &bands[i]);
        sumBand(&bands[n]);
        uint64_t total = bands[n].sum;
        for (int32_t i = 0; i < n; ++i) {
            workers[i]->waitUntilDone();
            total += bands[i].sum;
        }
        benchmark::DoNotOptimize(total);
    }
}
// 1 processor: the calling thread alone; then the pool at the machine's size.
BENCHMARK(BM_WorkerPoolBands)->Arg(1)->Arg(platform::cpuCount())->UseRealTime();

}  // namespace
