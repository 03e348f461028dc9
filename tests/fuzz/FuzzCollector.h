// The collector of the fuzz targets that run a player: one for the whole process, made with the heap
// on first use, since a player is allocated from it.
#pragma once

#include <cstddef>

#include "platform/gc/GC.h"
#include "platform/gc/GCConfig.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"

inline pelgc::GC& fuzzCollector() {
    static pelgc::GC* gc = [] {
        pelgc::GCHeap::initInstanceLock();
        return new pelgc::GC(*pelgc::GCHeap::init(pelgc::GCHeapSettings{}), pelgc::GCConfig{});
    }();
    return *gc;
}

// The collector of the fuzz targets whose inputs' objects live on the stack, where a collection during
// the input would not find them: one for the whole process, which collects only when asked (its
// policy's threshold is 2 GB).
inline pelgc::GC& uncollectingFuzzCollector() {
    static pelgc::GC* gc = [] {
        pelgc::GCHeap::initInstanceLock();
        pelgc::GCConfig config;
        config.initialPages = 500000;
        config.stress = false;
        return new pelgc::GC(*pelgc::GCHeap::init(pelgc::GCHeapSettings{}), config);
    }();
    return *gc;
}

// Called between inputs: once the heap holds more than 16 MB, a full collection frees what earlier
// inputs left (nothing of theirs is reachable any more, and no stack holds it).
inline void collectBetweenInputs(pelgc::GC& gc) {
    constexpr std::size_t kHeapBytesKept = 16 * 1024 * 1024;
    if (gc.bytesInUse() > kHeapBytesKept) gc.collect(false);
}
