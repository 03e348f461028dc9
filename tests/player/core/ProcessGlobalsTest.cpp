#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/Clocks.h"
#include "player/core/HostPatterns.h"
#include "player/core/ProcessGlobals.h"
#include "player/core/ProcessSettings.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio {
namespace {

// Error lines reach the standard error stream only when echoing is on.
TEST(ProcessGlobalsTest, ErrorLinesAreEchoedOnlyWhenAsked) {
    ProcessGlobals globals;
    for (const bool echo : {false, true}) {
        globals.errorEcho = echo;
        ::testing::internal::CaptureStderr();
        globals.logError("error %d in %s\n", 3, "frame");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), echo ? "error 3 in frame\n" : "");
    }
}

TEST(ProcessGlobalsTest, TracesAreSuppressedBySwitchOutsideAnyWorkersVm) {
    ProcessGlobals globals;
    EXPECT_FALSE(globals.isTraceSuppressed());
    globals.traceSuppressed = true;
    EXPECT_TRUE(globals.isTraceSuppressed());
}

TEST(ProcessGlobalsTest, DisablingSwitchesSpareTheApplicationsOwnContent) {
    ProcessGlobals globals;
    globals.settings().fullScreenDisabled = true;
    EXPECT_TRUE(globals.isDisabled(&ProcessSettings::fullScreenDisabled, false));
    EXPECT_FALSE(globals.isDisabled(&ProcessSettings::fullScreenDisabled, true));
    EXPECT_FALSE(globals.isDisabled(&ProcessSettings::fileUploadDisabled, false));
}

TEST(ProcessGlobalsTest, UploadDomainsMatchIgnoringCase) {
    ProcessGlobals globals;
    globals.settings().uploadDomains = {"Files.Example.org"};
    EXPECT_TRUE(globals.isDomainEnabled(&ProcessSettings::uploadDomains, "files.example.ORG"));
    EXPECT_FALSE(globals.isDomainEnabled(&ProcessSettings::uploadDomains, "example.org"));
    EXPECT_FALSE(globals.isDomainEnabled(&ProcessSettings::uploadDomains, nullptr));
    EXPECT_FALSE(globals.isDomainEnabled(&ProcessSettings::downloadDomains, "files.example.org"));
}

TEST(ProcessGlobalsTest, JitterExemptionPatterns) {
    struct Case {
        const char* pattern;
        const char* host;
        bool exempt;
    };
    const Case cases[] = {
        {"*.example.com", "www.example.com", true},  {"*.example.com", "a.b.example.com", true},
        {"*.example.com", "example.com", false},     {"*.example.com", "badexample.com", false},
        {"example.com", "example.com", true},        {"example.com", "www.example.com", false},
        {"example.com", "xample.com", false},        {"*", "anything.net", true},
        {"192.168.*.1", "192.168.0.1", false},       {"10.*.*.*", "10.1.2.3", false},
        {"10.0.0.1", "10.0.0.1", true},              {"", "example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(matchesJitterExemption(c.pattern, c.host), c.exempt) << c.pattern << " " << c.host;

    ProcessGlobals globals;
    globals.settings().eventJitterMicroseconds = 300;
    EXPECT_EQ(globals.eventJitterFor("www.example.com"), 300u);
    globals.settings().jitterExemptDomains = {"*.example.com"};
    EXPECT_EQ(globals.eventJitterFor("www.example.com"), 0u);
    EXPECT_EQ(globals.eventJitterFor(nullptr), 300u);
    EXPECT_EQ(globals.timerJitterFor("www.example.com"), 0u);
}

TEST(ProcessGlobalsTest, LocalTrustFollowsThePathsAndTheUserSwitch) {
    ProcessGlobals globals;
    globals.addTrustedPath("/srv/games", false);
    globals.addTrustedPath("/home/player/trusted", true);
    struct Case {
        const char* path;
        bool allowUser;
        int32_t trust;
    };
    const Case cases[] = {
        {"/srv/games", false, 3},           {"/srv/games/level1.lmv", false, 3}, {"/srv/gamesx/a.lmv", false, 0},
        {"/srv", false, 0},                 {"/home/player/trusted/a", false, 0}, {"/home/player/trusted/a", true, 3},
    };
    for (const Case& c : cases) {
        globals.settings().allowUserLocalTrust = c.allowUser;
        EXPECT_EQ(globals.localTrust(c.path), c.trust) << c.path << " " << c.allowUser;
    }
}

TEST(ProcessGlobalsTest, OnlyTheAbortStatusIsRemembered) {
    ProcessGlobals globals;
    globals.onMemoryStatus(2);
    EXPECT_FALSE(globals.memoryAbortSeen());
    globals.onMemoryStatus(3);
    EXPECT_TRUE(globals.memoryAbortSeen());
}

TEST(ProcessGlobalsTest, TheLoadedExtensionsTableIsKeptOnce) {
    ProcessGlobals globals;
    auto loaded = std::make_unique<HashTable>(7);
    HashTable* first = loaded.get();
    globals.setExtensionTable(std::move(loaded));
    globals.setExtensionTable(std::make_unique<HashTable>(7));
    EXPECT_EQ(globals.extensionTable(), first);
}

// The process start takes the time once. A runtime that owns the heap starts its collectors at 512
// pages, through configuration readings too, and makes the heap with the settings given when there is
// none (a child process whose heap is torn down first); without ownership the collectors keep their
// own start size.
TEST(ProcessGlobalsTest, StartUpTakesTheTimeOnceAndTheOwnedHeapsSettings) {
    ProcessGlobals globals;
    pelgc::GCHeapSettings heapSettings;
    heapSettings.startPages = ProcessGlobals::kHeapStartPages;
    const double before = std::floor(platform::wallClockMillis());
    globals.startUp(heapSettings);
    const double started = globals.startTime();
    EXPECT_GE(started, before);
    EXPECT_LE(started, platform::wallClockMillis());
    EXPECT_EQ(started, std::floor(started));
    EXPECT_EQ(globals.collectorConfiguration().initialPages, pelgc::GCConfig{}.initialPages);
    globals.ownsMemoryHeap = true;
    globals.startUp(heapSettings);
    EXPECT_EQ(globals.startTime(), started);
    EXPECT_EQ(globals.gcInitialSettings().heapSetting, 0u);

    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("lumio-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    std::ofstream(directory / "zqs.cfg", std::ios::binary) << "DisableDRC=1\n";
    globals.setConfigurationDirectories(directory, {});
    globals.createMemoryHeap(heapSettings);
    globals.addRef();
    EXPECT_EQ(globals.configurationReadings(), 1);
    EXPECT_FALSE(globals.collectorConfiguration().referenceCounting);
    EXPECT_EQ(globals.collectorConfiguration().initialPages, ProcessGlobals::kHeapStartPages);
    globals.release();
    std::filesystem::remove_all(directory);

    EXPECT_EXIT(
        {
            (void)pelgc::GCHeap::destroy();
            ProcessGlobals fresh;
            fresh.ownsMemoryHeap = true;
            fresh.startUp(heapSettings);
            pelgc::GCHeap* heap = pelgc::GCHeap::instance();
            std::_Exit(heap != nullptr && heap->settings().startPages == ProcessGlobals::kHeapStartPages ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lumio

namespace lumio::testing {
namespace {

// A configuration directory pair of a test's own, and the log directory.
class ProcessGlobalsConfigurationTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        root_ = std::filesystem::temp_directory_path() / ("lumio-globals-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "app");
        std::filesystem::create_directories(root_ / "user");
        globals_.setConfigurationDirectories(root_ / "app", root_ / "user");
        globals_.setLogDirectory(root_ / "Logs");
    }
    void TearDown() override {
        PlayerFixture::TearDown();
        std::filesystem::remove_all(root_);
    }
    void write(const char* relative, const std::string& text) { std::ofstream(root_ / relative, std::ios::binary) << text; }
    [[nodiscard]] std::string read(const char* relative) const {
        std::ifstream in(root_ / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path root_;
};

// The first player reads the files, the second does not; after both are gone the next player reads
// them again from the defaults (lists do not double). The user's debug file wins over the
// application's; the user's administrator file is never read.
TEST_F(ProcessGlobalsConfigurationTest, TheFirstPlayerReadsTheConfiguration) {
    write("app/zqs.cfg", "FileUploadEnabledDomain=a.example\nLimitFramerate=0\n");
    write("app/zq.cfg", "MaxWarnings=5\nLS3Trace=1\n");
    write("user/zq.cfg", "MaxWarnings=9\n");
    write("user/zqs.cfg", "FileUploadDisable=1\n");
    globals_.readDebugConfiguration = true;
    auto first = std::make_unique<TestPlayer>(globals_, gc(), clock_);
    EXPECT_EQ(globals_.configurationReadings(), 1);
    EXPECT_EQ(globals_.settings().maxWarnings, 9);
    EXPECT_EQ(globals_.vmCoreInitialSettings().trace, 1);
    EXPECT_FALSE(globals_.settings().fileUploadDisabled);
    EXPECT_FALSE(first->limitFramerate);
    EXPECT_TRUE(globals_.localSecurityEnforcement().enforcementOn);
    auto second = std::make_unique<TestPlayer>(globals_, gc(), clock_);
    EXPECT_EQ(globals_.configurationReadings(), 1);
    EXPECT_EQ(globals_.referenceCount(), 2);
    first.reset();
    second.reset();
    EXPECT_EQ(globals_.referenceCount(), 0);
    write("app/zq.cfg", "MaxWarnings=5\n");
    auto third = std::make_unique<TestPlayer>(globals_, gc(), clock_);
    EXPECT_EQ(globals_.configurationReadings(), 2);
    EXPECT_EQ(globals_.settings().uploadDomains, std::vector<std::string>{"a.example"});
    EXPECT_EQ(globals_.vmCoreInitialSettings().trace, 0);
    globals_.readDebugConfiguration = false;
}

// Without the debug flag and the trace override the debug file is not read and no log is prepared.
TEST_F(ProcessGlobalsConfigurationTest, WithoutTheDebugFlagTheDebugFileIsNotRead) {
    write("app/zq.cfg", "MaxWarnings=5\nPolicyFileLog=1\n");
    TestPlayer& player = makePlayer();
    (void)player;
    EXPECT_EQ(globals_.configurationReadings(), 1);
    EXPECT_EQ(globals_.settings().maxWarnings, 100);
    EXPECT_FALSE(std::filesystem::exists(root_ / "Logs/policyfiles.txt"));
}

// Log files: recreating writes even an empty text, appending an empty text writes nothing; the policy
// log is recreated empty at start-up unless appending is configured.
TEST_F(ProcessGlobalsConfigurationTest, LogFilesAndThePolicyLog) {
    EXPECT_FALSE(globals_.writeLogFile("a.txt", "", false));
    EXPECT_FALSE(std::filesystem::exists(root_ / "Logs/a.txt"));
    EXPECT_TRUE(globals_.writeLogFile("a.txt", "one", false));
    EXPECT_TRUE(globals_.writeLogFile("a.txt", "two", false));
    EXPECT_EQ(read("Logs/a.txt"), "onetwo");
    EXPECT_TRUE(globals_.writeLogFile("a.txt", "", true));
    EXPECT_EQ(read("Logs/a.txt"), "");

    for (const bool append : {false, true}) {
        write("Logs/policyfiles.txt", "earlier");
        write("app/zq.cfg", std::string("PolicyFileLog=1\nPolicyFileLogAppend=") + (append ? "1" : "0") + "\n");
        globals_.readDebugConfiguration = true;
        (void)std::make_unique<TestPlayer>(globals_, gc(), clock_);
        globals_.readDebugConfiguration = false;
        EXPECT_EQ(read("Logs/policyfiles.txt"), append ? "earlier" : "") << append;
    }
    globals_.setLogDirectory({});
    EXPECT_FALSE(globals_.writeLogFile("a.txt", "text", true));
}

// The collector switches of the administrator's file reach the configuration players build their
// collectors from.
TEST_F(ProcessGlobalsConfigurationTest, CollectorSwitchesMakeTheCollectorsConfiguration) {
    const pelgc::GCConfig plain = globals_.collectorConfiguration();
    EXPECT_EQ(plain.mode, pelgc::GCConfig::kIncremental);
    EXPECT_TRUE(plain.referenceCounting);
    write("app/zqs.cfg", "DisableIncrementalGC=1\nDisableDRC=yes\nEnableIncrementalValidation=1\n");
    globals_.addRef();
    const pelgc::GCConfig configured = globals_.collectorConfiguration();
    EXPECT_EQ(configured.mode, pelgc::GCConfig::kNonIncremental);
    EXPECT_FALSE(configured.referenceCounting);
    EXPECT_TRUE(configured.verifyMarking);
    EXPECT_EQ(configured.initialPages, plain.initialPages);
    globals_.release();
}

// A trace log configured in the debug file receives the standard error stream (a child process, so
// that this one keeps its own).
TEST_F(ProcessGlobalsConfigurationTest, TheTraceLogTakesStandardError) {
    write("app/zq.cfg", "TraceOutputFileEnable=1\nTraceOutputFileName=run_trace.txt\n");
    EXPECT_EXIT(
        {
            globals_.readDebugConfiguration = true;
            globals_.addRef();
            std::fputs("to the trace log", stderr);
            std::fflush(stderr);
            std::_Exit(globals_.traceRedirected() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read("Logs/run_trace.txt"), "to the trace log");
}

// With the embedding's trace override the debug file is read without the debug flag, its trace-output
// line is ignored, and standard error is appended to the embedding's trace log path (its folder made
// first) at each first reference.
TEST_F(ProcessGlobalsConfigurationTest, TheTraceOverrideAppendsToTheEmbeddingsTraceLog) {
    write("app/zq.cfg", "ErrorReportingEnable=1\nTraceOutputFileEnable=0\n");
    const std::filesystem::path log = root_ / "embedding" / "logs" / "trace.txt";
    EXPECT_EXIT(
        {
            globals_.traceOverride = 1;
            globals_.traceLogPath = log;
            for (const char* text : {"first ", "second"}) {
                globals_.addRef();
                std::fputs(text, stderr);
                std::fflush(stderr);
                globals_.release();
            }
            std::_Exit(globals_.traceRedirected() && globals_.settings().traceOutputFileEnabled == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read("embedding/logs/trace.txt"), "first second");
}

// The leak report at process end: the heap torn down, its count of bytes still allocated written
// without a line end (a child process with a fresh heap of its own, which holds nothing).
TEST(ProcessGlobalsShutdownTest, TheLeakReportOfAnEmptyHeap) {
    const std::filesystem::path logs =
        std::filesystem::temp_directory_path() / ("lumio-leaks-" + std::to_string(::getpid()));
    EXPECT_EXIT(
        {
            ProcessGlobals globals;
            globals.setLogDirectory(logs);
            globals.settings().leakFileEnabled = true;
            globals.ownsMemoryHeap = true;
            pelgc::GCHeap::initInstanceLock();
            if (pelgc::GCHeap::instance() == nullptr) (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
            globals.shutdown();
            std::_Exit(pelgc::GCHeap::instance() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream in(logs / "leaks.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "Leaked bytes: 0");
    std::filesystem::remove_all(logs);
}

}  // namespace
}  // namespace lumio::testing
