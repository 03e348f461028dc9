// The collector of the fuzz targets that run a player: one for the whole process, made with the heap
// on first use, since a player is allocated from it.
#pragma once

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
