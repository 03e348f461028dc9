#pragma once

#include <gtest/gtest.h>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"

namespace lumio::bitmaptest {

// Background workers run their threads inside the process heap, which these tests set up.
class WorkerPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        pelgc::GCHeap::initInstanceLock();
        pelgc::GCHeapSettings settings;
        settings.startPages = 16;
        ASSERT_NE(pelgc::GCHeap::init(settings), nullptr);
    }
    void TearDown() override {
        if (pelgc::GCHeap::instance() != nullptr) (void)pelgc::GCHeap::destroy();
    }
};

}  // namespace lumio::bitmaptest
