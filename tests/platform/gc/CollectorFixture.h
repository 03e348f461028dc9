#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"

namespace pelgc::testing {

// A fresh collector over the process-wide page heap (made on first use and kept for the run).
class CollectorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GCHeap::initInstanceLock();
        heap_ = GCHeap::init(GCHeapSettings{});
        gc_.reset(new GC(*heap_, config()));
    }
    void TearDown() override { gc_.reset(); }

    virtual GCConfig config() const { return GCConfig{}; }

    [[nodiscard]] GC& gc() { return *gc_; }
    [[nodiscard]] GCHeap& heap() { return *heap_; }
    void destroyCollector() { gc_.reset(); }

    GCHeap* heap_ = nullptr;
    std::unique_ptr<GC> gc_;
};

// Heap aborts write their message to standard output; death tests read standard error.
inline void sendOutputToStandardError() { dup2(STDERR_FILENO, STDOUT_FILENO); }

}  // namespace pelgc::testing
