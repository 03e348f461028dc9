#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "player/core/HostPatterns.h"
#include "player/core/ProcessGlobals.h"
#include "player/core/ProcessSettings.h"

namespace lumio {
namespace {

TEST(ProcessSettingsTest, ConfigurationLinesSetTheirValues) {
    ProcessSettings settings;
    EXPECT_EQ(settings.adaptRateMinRender, 500);
    EXPECT_EQ(settings.adaptRateTrigger, 200);
    EXPECT_EQ(settings.adaptRateMax, 100);
    struct Line {
        const char* key;
        const char* value;
        bool known;
    };
    const Line lines[] = {
        {"AdaptRateEnable", "YES", true},          {"FullScreenDisable", "1", true},
        {"EventJitterMicroseconds", "5000", true},  // capped at 1000
        {"TimerJitterMicroseconds", "-3", true},   // negative: 0
        {"AdaptRateMax", "12x", true},             // does not parse: unchanged
        {"FileUploadEnabledDomain", "a.example", true}, {"FileUploadEnabledDomain", "b.example", true},
        {"NoSuchKey", "1", false},                 {"adaptrateenable", "0", false},  // keys are exact
    };
    for (const Line& line : lines) EXPECT_EQ(applyProcessSetting(settings, line.key, line.value), line.known) << line.key;
    EXPECT_TRUE(settings.adaptRateEnable);
    EXPECT_TRUE(settings.fullScreenDisabled);
    EXPECT_EQ(settings.eventJitterMicroseconds, 1000);
    EXPECT_EQ(settings.timerJitterMicroseconds, 0);
    EXPECT_EQ(settings.adaptRateMax, 100);
    EXPECT_EQ(settings.uploadDomains, (std::vector<std::string>{"a.example", "b.example"}));
}

// The configuration files of a folder: a key ignoring case at the line's first letter, its value after
// blanks and "=", comments and unknown keys skipped, later files winning, the debug file only when asked.
TEST(ProcessSettingsTest, ConfigurationFilesOfTheBundleFolder) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumio-config-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const char* text) { std::ofstream(folder / name) << text; };
    write("zq.cfg", "ScriptStuckTimeout = 7\nAdaptRateMax=9\n");
    write("zqs.cfg", "# FullScreenDisable=1\nfilEUploadDisable = yes\nAdaptRateMax = 33\nFileUploadEnabledDomain=a.example\n");
    write("oem.cfg", "AdaptRateMax 44\nNoSuchKey=1\n  FileUploadEnabledDomain = b.example  \n");
    struct Case {
        bool readDebug;
        int32_t stuckTimeout;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 7}}) {
        ProcessSettings settings;
        loadProcessSettings(folder, c.readDebug, settings);
        EXPECT_EQ(settings.scriptStuckTimeoutSeconds, c.stuckTimeout);
        EXPECT_TRUE(settings.fileUploadDisabled);
        EXPECT_FALSE(settings.fullScreenDisabled);
        EXPECT_EQ(settings.adaptRateMax, 44);
        EXPECT_EQ(settings.uploadDomains, (std::vector<std::string>{"a.example", "b.example"}));
    }
    ProcessSettings untouched;
    loadProcessSettings(folder / "missing", true, untouched);
    EXPECT_EQ(untouched.adaptRateMax, 100);
    std::filesystem::remove_all(folder);
}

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

TEST(ProcessSettingsTest, BooleanTexts) {
    const std::pair<const char*, bool> texts[] = {{"YES", true}, {"2", true},   {"true", true}, {"0.5", true},
                                                  {"no", false}, {"0", false},  {"", false},    {"truex", false},
                                                  {"0x", false}, {"-1", true}};
    for (const auto& [text, value] : texts) EXPECT_EQ(parseBooleanText(text), value) << text;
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

TEST(ProcessGlobalsTest, ExtensionRegistryIsMadeOnce) {
    ProcessGlobals globals;
    HashTable* table = nullptr;
    platform::PlatformCriticalSection* lock = nullptr;
    globals.initExtensionRegistry(&table, &lock);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(table->bucketCount(), ProcessGlobals::kExtensionTableBuckets);
    HashTable* secondTable = nullptr;
    platform::PlatformCriticalSection* secondLock = nullptr;
    globals.initExtensionRegistry(&secondTable, &secondLock);
    EXPECT_EQ(secondTable, nullptr);
    EXPECT_EQ(secondLock, nullptr);
    // The loaded extensions' table is kept once.
    auto loaded = std::make_unique<HashTable>(7);
    HashTable* first = loaded.get();
    globals.setExtensionTable(std::move(loaded));
    globals.setExtensionTable(std::make_unique<HashTable>(7));
    EXPECT_EQ(globals.extensionTable(), first);
}

}  // namespace
}  // namespace lumio
