// The telemetry settings: the key table (addresses and ports, boolean words, "standby", the
// threshold), configuration-file lines (case-blind prefixes, spaces for "=", trailing spaces, the
// threshold refused), and the sources' order: ".telemetry.cfg", then "telemetry.cfg", then the
// companion settings of LUMIO_TELEMETRY_SETTINGS, which a read file always wins over. And the CPU
// figure the settings' CPU capture reports.
#include "services/misc/TelemetrySettings.h"
#include "services/misc/TelemetryCpuMeter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace lumio {
namespace {

struct AddressCase {
    const char* value;
    const char* address;
    int32_t port;
};

TEST(TelemetrySettingsTest, AddressesChangeOnlyWhenWellFormed) {
    const AddressCase cases[] = {
        {"companion.local:7935", "companion.local", 7935},
        {"companion.local", "companion.local", 5000},  // no colon: the port stays
        {"", "old", 5000},
        {"host:0", "old", 5000},
        {"host:70000", "old", 5000},
        {":7935", "old", 5000},
        {"::1:7935", "old", 5000},
        {"host:1:2", "old", 5000},
        {"host:-5", "old", 5000},
        {"host:80abc", "host", 80},
    };
    for (const AddressCase& c : cases) {
        TelemetrySettings settings;
        settings.address = "old";
        settings.port = 5000;
        settings.applyKey("TelemetryAddress", c.value);
        EXPECT_EQ(settings.address, c.address) << c.value;
        EXPECT_EQ(settings.port, c.port) << c.value;
    }
}

TEST(TelemetrySettingsTest, BooleanWordsAreExact) {
    for (const char* on : {"1", "true", "yes", "on"}) {
        TelemetrySettings settings;
        settings.applyKey("CPUCapture", on);
        EXPECT_TRUE(settings.cpuCapture) << on;
    }
    for (const char* off : {"TRUE", "Yes", "2", "", "standby", "true "}) {
        TelemetrySettings settings;
        settings.cpuCapture = true;
        settings.applyKey("CPUCapture", off);
        EXPECT_FALSE(settings.cpuCapture) << off;
    }
    TelemetrySettings settings;
    settings.applyKey("SamplerEnabled", "standby");
    settings.applyKey("Stage3DCapture", "standby");
    settings.applyKey("cpucapture", "1");  // key names are exact
    EXPECT_TRUE(settings.samplerEnabled);
    EXPECT_TRUE(settings.stage3DCapture);
    EXPECT_FALSE(settings.cpuCapture);
    settings.applyKey("GCAllocationTracesThreshold", "-2048x");
    EXPECT_EQ(settings.gcAllocationTracesThreshold, -2048);
}

TEST(TelemetrySettingsTest, FileLinesMatchKeysIgnoringCase) {
    TelemetrySettings settings;
    settings.applyConfigLine("telemetryaddress   10.0.0.2:7000  ");
    settings.applyConfigLine("TelemetryPassword = two words  ");
    settings.applyConfigLine("DISPLAYOBJECTCAPTURE=yes");
    settings.applyConfigLine("GCAllocationTracesThreshold=5");
    EXPECT_EQ(settings.address, "10.0.0.2");
    EXPECT_EQ(settings.port, 7000);
    EXPECT_EQ(settings.password, "two words");
    EXPECT_TRUE(settings.displayObjectCapture);
    EXPECT_EQ(settings.gcAllocationTracesThreshold, 1024);
}

TEST(TelemetrySettingsTest, TheFirstReadableFileWinsOverTheCompanion) {
    const auto dir = std::filesystem::temp_directory_path() / ("telemetry-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("LUMIO_TELEMETRY_SETTINGS", "TelemetryAddress=companion:9000;GCAllocationTracesThreshold=64", 1);
    releaseCompanionTelemetrySettings();

    TelemetrySettings fromCompanion;
    loadTelemetryConfig(fromCompanion, dir);
    EXPECT_EQ(fromCompanion.address, "companion");
    EXPECT_EQ(fromCompanion.port, 9000);
    EXPECT_EQ(fromCompanion.gcAllocationTracesThreshold, 64);

    // A file without an address still hides the companion.
    std::ofstream(dir / "telemetry.cfg") << "# comment\nCPUCapture = on\n";
    TelemetrySettings fromPlainFile;
    loadTelemetryConfig(fromPlainFile, dir);
    EXPECT_FALSE(fromPlainFile.isEnabled());
    EXPECT_TRUE(fromPlainFile.cpuCapture);

    std::ofstream(dir / ".telemetry.cfg") << "TelemetryAddress=hidden.file\n";
    TelemetrySettings fromHiddenFile;
    loadTelemetryConfig(fromHiddenFile, dir);
    EXPECT_EQ(fromHiddenFile.address, "hidden.file");
    EXPECT_FALSE(fromHiddenFile.cpuCapture);

    ::unsetenv("LUMIO_TELEMETRY_SETTINGS");
    releaseCompanionTelemetrySettings();
    std::filesystem::remove_all(dir);
}

TEST(TelemetrySettingsTest, CpuUseIsReportedAtMostEveryTenthSecondAndOnlyWhenItChanged) {
    // Four processors; per-core CPU seconds as the system reports them.
    TelemetryCpuMeter meter(1000, 2.0, 4);
    struct Sample {
        uint64_t now;
        double cpu;
        std::optional<double> written;
    };
    const Sample samples[] = {
        {1000 + 100000, 2.5, std::nullopt},  // 100000 microseconds: too soon
        {1000 + 250000, 2.0625, 1.0},        // 1/16 s per core over 1/4 s on 4 cores: one processor
        {1000 + 500000, 2.125, std::nullopt},  // the same figure again
        {1000 + 600001, 2.125, 0.0},         // idle
        {500, 2.2, std::nullopt},            // a clock that went back
    };
    for (const Sample& sample : samples) {
        const std::optional<double> written = meter.sample(sample.now, sample.cpu);
        ASSERT_EQ(written.has_value(), sample.written.has_value()) << sample.now;
        if (written) {
            EXPECT_NEAR(*written, *sample.written, 1e-9) << sample.now;
        }
    }
}

}  // namespace
}  // namespace lumio
