#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCRoot.h"
#include "tests/platform/gc/DeathCount.h"

namespace pelgc::testing {

// A fresh collector over the process-wide page heap (made on first use and kept for the run).
// Allocator-level tests keep the policy from collecting behind their back: their collector starts with
// an initial heap size far above what they allocate, and without the stress switch.
class CollectorFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kQuietInitialPages = 500000;

    void SetUp() override { start(GCHeapSettings{}); }
    void TearDown() override {
        fixtureTearsCollectorDown() = true;
        gc_.reset();
        fixtureTearsCollectorDown() = false;
        // A heap made for one test, perhaps with settings of its own, goes with it: the next test makes
        // the process-wide heap again with the default settings.
        if (freshHeap_) (void)GCHeap::destroy();
    }

    // Starts the collector again over a fresh process-wide heap, for a test that must know which pages
    // the heap hands out next whatever the earlier tests left in it. A test of what the heap does with the
    // pages of dead blocks keeps no spare pages, so that those pages go straight back to the heap.
    void restartOnFreshHeap(const GCHeapSettings& heapSettings = GCHeapSettings{},
                            uint32_t spareBlockPages = GCConfig::kDefaultSpareBlockPages) {
        gc_.reset();
        (void)GCHeap::destroy();
        start(heapSettings, spareBlockPages);
        freshHeap_ = true;
    }

    virtual GCConfig config() const { return GCConfig{}; }
    // Collector tests let the policy (and the stress switch) run collections.
    virtual bool collectsOnItsOwn() const { return false; }

    [[nodiscard]] GC& gc() { return *gc_; }
    [[nodiscard]] GCHeap& heap() { return *heap_; }
    void destroyCollector() { gc_.reset(); }

    GCHeap* heap_ = nullptr;
    std::unique_ptr<GC> gc_;

private:
    bool freshHeap_ = false;

    void start(const GCHeapSettings& heapSettings, uint32_t spareBlockPages = GCConfig::kDefaultSpareBlockPages) {
        GCHeap::initInstanceLock();
        heap_ = GCHeap::init(heapSettings);
        GCConfig settings = config();
        settings.spareBlockPages = spareBlockPages;
        if (!collectsOnItsOwn()) {
            settings.initialPages = kQuietInitialPages;
            settings.stress = false;
        }
        gc_.reset(new GC(*heap_, settings));
    }
};

// A collector whose policy and stress switch run collections as they would in the engine, with the
// marking invariant verified after every final mark.
class CollectingFixture : public CollectorFixture {
protected:
    GCConfig config() const override {
        GCConfig settings;
        settings.verifyMarking = true;
        return settings;
    }
    bool collectsOnItsOwn() const override { return true; }
    // Runs slices until the marker has nothing queued.
    void markInSlices() {
        for (int slice = 0; slice < 1000 && !gc().marker().markStackEmpty(); ++slice) gc().incrementalMarkSlice();
    }
};

// A collecting fixture with root slots, for tests whose objects are held from a root alone.
class RootedCollectingFixture : public CollectingFixture {
protected:
    void SetUp() override {
        CollectingFixture::SetUp();
        root_ = std::make_unique<GCRoot>(&gc(), slots_, sizeof slots_);
    }
    void TearDown() override {
        root_.reset();
        CollectingFixture::TearDown();
    }
    // Runs marking to its end, leaving the collection unfinished: what the roots reach is black.
    void markToTheEnd() {
        gc().startIncrementalMark();
        markInSlices();
    }

    void* slots_[8] = {};
    std::unique_ptr<GCRoot> root_;
};

// Heap aborts write their message to standard output; death tests read standard error.
inline void sendOutputToStandardError() { dup2(STDERR_FILENO, STDOUT_FILENO); }

}  // namespace pelgc::testing
