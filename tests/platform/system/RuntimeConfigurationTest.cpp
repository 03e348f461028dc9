#include "platform/system/RuntimeConfiguration.h"

#include "platform/gc/GCHeapSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

class RuntimeConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() / ("runtime-config-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    void write(const char* file, const std::string& text) { std::ofstream(directory_ / file) << text; }
    pelgc::GCHeapSettings load(bool readDebugConfiguration = false) {
        pelgc::GCHeapSettings settings;
        settings.hardLimitPages = pelgc::GCHeapSettings::kNoLimit;
        settings.softLimitPages = 0;
        loadRuntimeConfiguration(directory_, readDebugConfiguration, settings);
        return settings;
    }

    std::filesystem::path directory_;
};

TEST_F(RuntimeConfigurationTest, HeapOptionsOfTheAdministratorFileReachTheHeap) {
    write("zqs.cfg", "# heap\nGCOption = -memlimit=1000\ngcoption=-memstats\nGCOption=-gcwork=0\nOther=1\n");
    pelgc::GCHeapSettings settings = load();
    EXPECT_EQ(settings.hardLimitPages, 1000u);
    EXPECT_TRUE(settings.memoryStatistics);
    EXPECT_EQ(settings.collectionWorkRatio, 0.25);  // rejected value: unchanged
}

TEST_F(RuntimeConfigurationTest, AnOptionWithoutItsValueIsRejected) {
    write("zqs.cfg", "GCOption=-memlimit\n");
    EXPECT_EQ(load().hardLimitPages, pelgc::GCHeapSettings::kNoLimit);
}

TEST_F(RuntimeConfigurationTest, DeviceMakerLimitsAreMegabytesModulo4096) {
    struct Case {
        const char* line;
        size_t softLimitPages;
    };
    for (Case c : {Case{"HeapSoftLimit=100", 25600}, Case{"HeapSoftLimit=4096", 0}, Case{"HeapSoftLimit=4097", 256},
                   Case{"HeapSoftLimit=-5", 0}, Case{"HeapSoftLimit=abc", 0}}) {
        write("oem.cfg", c.line);
        EXPECT_EQ(load().softLimitPages, c.softLimitPages) << c.line;
    }
}

TEST_F(RuntimeConfigurationTest, LaterFilesWin) {
    write("zqs.cfg", "GCOption=-memlimit=1000\n");
    write("oem.cfg", "HeapHardLimit=1\n");
    EXPECT_EQ(load().hardLimitPages, 256u);
}

TEST_F(RuntimeConfigurationTest, DebugConfigurationIsReadOnlyWhenAskedFor) {
    write("zq.cfg", "GCStats=1\n");
    EXPECT_FALSE(load(false).memoryStatistics);
    EXPECT_TRUE(load(true).memoryStatistics);
}

TEST_F(RuntimeConfigurationTest, MissingDirectoryChangesNothing) {
    pelgc::GCHeapSettings settings;
    settings.hardLimitPages = 5;
    loadRuntimeConfiguration(directory_ / "missing", true, settings);
    loadRuntimeConfiguration({}, true, settings);
    EXPECT_EQ(settings.hardLimitPages, 5u);
}

}  // namespace
}  // namespace platform
