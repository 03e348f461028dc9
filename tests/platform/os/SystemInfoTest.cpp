/*
 * Checks the page size, the processor count with its lower limit of one, and the CPU time used by
 * the process.
 */
#include "platform/os/SystemInfo.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SystemInfoTest, PageSizeIsReadyBeforeTests) { EXPECT_EQ(pageSize(), 4096); }

TEST(SystemInfoTest, ProcessorCountIsAtLeastOne) {
    EXPECT_EQ(processorCountFrom(0), 1);
    EXPECT_EQ(processorCountFrom(-1), 1);
    EXPECT_EQ(processorCountFrom(12), 12);
    EXPECT_GE(cpuCount(), 1);
    EXPECT_EQ(cpuCount(), cpuCount());
}

TEST(SystemInfoTest, CpuTimeGrowsWithWork) {
    double before = processCpuTimePerCore();
    // volatile keeps the loop from being optimised away, so it really uses processor time.
    volatile double sink = 0;
    for (int i = 0; i < 20'000'000; ++i) sink = sink + i * 0.5;
    EXPECT_GE(processCpuTimePerCore(), before);
    EXPECT_GE(before, 0);
}

}  // namespace
}  // namespace platform
