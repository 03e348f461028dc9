#pragma once

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"

namespace platform::testing {

// Starts the process-wide heap, small (16 pages), that threads, sockets and critical sections run
// inside; answers it, null when it could not start.
inline pelgc::GCHeap* startInstanceHeap() {
    pelgc::GCHeap::initInstanceLock();
    pelgc::GCHeapSettings settings;
    settings.startPages = 16;
    return pelgc::GCHeap::init(settings);
}

// Destroys the process-wide heap when one is running.
inline void destroyInstanceHeap() {
    if (pelgc::GCHeap::instance() != nullptr) (void)pelgc::GCHeap::destroy();
}

}  // namespace platform::testing
