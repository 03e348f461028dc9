#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"

namespace pelgc::testing {

// The collector's page, the unit the page tests count in.
inline constexpr size_t kPage = GCHeap::kPageSize;

// Default settings without the environment's heap limits.
inline GCHeapSettings cleanSettings() {
    unsetenv("PELGC_HEAP_LIMIT");
    unsetenv("PELGC_HEAP_SOFT_LIMIT");
    return GCHeapSettings{};
}

// A fresh heap per test, started small so that growth and limits are quick to reach.
class HeapTest : public ::testing::Test {
protected:
    void SetUp() override { startHeap(cleanSettings()); }
    void TearDown() override { (void)GCHeap::destroy(); }

    GCHeap& startHeap(GCHeapSettings settings, size_t startPages = 64) {
        (void)GCHeap::destroy();
        settings.startPages = startPages;
        heap_ = GCHeap::init(settings);
        return *heap_;
    }

    GCHeap& heap() { return *heap_; }

    GCHeap* heap_ = nullptr;
};

}  // namespace pelgc::testing
