#pragma once

#include <gtest/gtest.h>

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

// The process-wide heap for each test: started before it, destroyed after it. A fixture that sets up
// more calls this one's SetUp first and its TearDown last.
class ProcessHeapTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(startInstanceHeap(), nullptr); }
    void TearDown() override { destroyInstanceHeap(); }
};

}  // namespace platform::testing
