/*
 * Checks how configuration text turns into settings for the player, the script engine, the
 * collector and the heap. Single lines go straight to the apply function of one file, on a fresh
 * Configured whose target writes into its own members. The file tests write zq.cfg, zqs.cfg and
 * oem.cfg into a temporary directory, and load() reads them in that order, because later files can
 * override earlier ones. The debug file takes part only when a test asks for it.
 */
#include "player/core/RuntimeConfiguration.h"

#include "platform/gc/GCHeapSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace lumio {
namespace {

// The configuration read into fresh settings, with a heap's settings of its own.
struct Configured {
    ProcessSettings settings;
    platform::CTGlobals::VmCoreInitialSettings vm;
    platform::CTGlobals::GCInitialSettings collector;
    pelgc::GCHeapSettings heap;
    // Refers to the members above, which is why tests can write through target and then read the
    // results from those members. A copy of a Configured would still write into the one it was
    // copied from.
    ConfigurationTarget target{settings, vm, collector, &heap};

    // Known starting values for the checks. HeapHardLimit=-5 has to end at kNoLimit and LS3JIT=0
    // at mode 2, while LS3JIT=2 has to move the mode to 1.
    Configured() {
        heap.hardLimitPages = pelgc::GCHeapSettings::kNoLimit;
        heap.softLimitPages = 0;
        vm.compilationMode = 2;
    }
};

class RuntimeConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests in one process
        // share the path.
        directory_ = std::filesystem::temp_directory_path() / ("runtime-config-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory_);
    }
    // Without the removal, the next test in this process would read the files left by this one.
    void TearDown() override { std::filesystem::remove_all(directory_); }

    // Replaces any earlier content. The stream is a temporary, so the file is flushed and closed
    // when the statement ends, before a load() can read it. Binary mode keeps "\r\n" as written.
    void write(const char* file, const std::string& text) {
        std::ofstream(directory_ / file, std::ios::binary) << text;
    }
    // The order is part of what is tested: debug, administrator, device maker. The results are
    // dropped, since a test may write only some of the files.
    void load(Configured& configured, bool readDebug = false) {
        if (readDebug) (void)readDebugConfiguration(configured.target, directory_);
        (void)readAdminConfiguration(configured.target, directory_);
        (void)readOemConfiguration(configured.target, directory_);
    }

    std::filesystem::path directory_;
};

using Apply = bool (*)(ConfigurationTarget&, std::string_view);

// Lines of each file and what they leave: a key at a line's first letter ignoring case, its value after
// spaces and "=", the three value parsers, the rules of the keys that transform their values, rejected
// texts, and keys of another file ignored.
TEST_F(RuntimeConfigurationTest, LinesOfEachFileSetTheirKeys) {
    struct Case {
        Apply apply;
        const char* line;
        // Whether the file knows the key, not whether the value was accepted:
        // "TraceOutputFileName=a..txt" is taken, yet the name stays empty.
        bool taken;
        // Sees the whole Configured, so a row can also check that a neighbouring setting was left
        // alone.
        std::function<bool(const Configured&)> check;
    };
    // Keys match as prefixes: "MaxWarningsX=5" is taken as MaxWarnings, but the X hides the value
    // and 0 is stored. PolicyFileLogAppend therefore has to be told apart from the shorter
    // PolicyFileLog, and the two rows check that neither sets the other. Numbers stop at the first
    // character that doesn't fit, so "-12x" is -12 and "TRUE" is 0. Keys ignore case but switch
    // values do not: "yes" and "1" turn sampling on, "True" does not.
    const auto debug = &applyDebugConfigLine;
    // Several administrator values are not stored as written. NetworkRequestTimeout is given in
    // seconds, held between 1 and 30 and stored in milliseconds, so 45 gives 30000 and 0 gives
    // 1000. CacheSizeMethods=65537 comes out as 1, its remainder modulo 65536. LocalStorageLimit
    // accepts 5 but turns 6 into 0, and LegacyDomainMatching turns 1 into 3 and 7 into 0.
    const auto admin = &applyAdminConfigLine;
    // Heap limits are stored in pages, 256 for each unit: 100 * 256 = 25600. The unit count wraps
    // at 4096, so 4096 gives 0 pages and 4097 gives 256, the same as 1. A soft limit is recorded
    // in both the heap's settings and the player's.
    const auto oem = &applyOemConfigLine;
    // Rows expecting false name keys that the file does not own and check that the default stays,
    // such as 72 for the screen DPI. EnableInsecureSomethingElse only shares its beginning with a
    // real key. LS3Verbose splits its list: "verify" becomes a flag, the unknown word "someMethod"
    // goes to the rules text, and a plain "yes" sets all 32 flag bits.
    const Case cases[] = {
        {debug, "MaxWarnings = 5", true, [](const Configured& c) { return c.settings.maxWarnings == 5; }},
        {debug, "maxwarnings=5", true, [](const Configured& c) { return c.settings.maxWarnings == 5; }},
        {debug, "MaxWarnings=TRUE", true, [](const Configured& c) { return c.settings.maxWarnings == 0; }},
        {debug, "MaxWarningsX=5", true, [](const Configured& c) { return c.settings.maxWarnings == 0; }},
        {debug, "MaxWarnings= -12x", true, [](const Configured& c) { return c.settings.maxWarnings == -12; }},
        {debug, "LS3Sampling=yes", true, [](const Configured& c) { return c.settings.samplingAllowed; }},
        {debug, "LS3Sampling 1", true, [](const Configured& c) { return c.settings.samplingAllowed; }},
        {debug, "LS3Sampling=True", true, [](const Configured& c) { return !c.settings.samplingAllowed; }},
        {debug, "PolicyFileLogAppend=1", true,
         [](const Configured& c) { return c.settings.policyFileLogAppend && !c.settings.policyFileLog; }},
        {debug, "PolicyFileLog=1", true,
         [](const Configured& c) { return c.settings.policyFileLog && !c.settings.policyFileLogAppend; }},
        {debug, "TraceOutputFileName=game_log.txt  ", true,
         [](const Configured& c) { return c.settings.traceOutputFileName == "game_log.txt"; }},
        {debug, "TraceOutputFileName=a..txt", true,
         [](const Configured& c) { return c.settings.traceOutputFileName.empty(); }},
        {debug, "TraceOutputFileName=../log.txt", true,
         [](const Configured& c) { return c.settings.traceOutputFileName.empty(); }},
        {debug, "TraceOutputFileName=logs/a.txt", true,
         [](const Configured& c) { return c.settings.traceOutputFileName.empty(); }},
        {debug, "TraceOutputFileEnable=yes", true,
         [](const Configured& c) { return c.settings.traceOutputFileEnabled == 1; }},
        {debug, "FTEShowFontFallbackColor=00ff80zz", true,
         [](const Configured& c) {
             // Six hex digits are read and the "zz" is ignored. The colour alone marks nothing;
             // marking needs FTEShowFontFallbackEnable, which without a configured colour yields
             // 0xFFFF0000.
             return c.settings.fontFallbackColor == 0x00FF80 && !fontFallbackMarking(c.settings);
         }},
        {debug, "FTEShowFontFallbackEnable=1", true,
         [](const Configured& c) { return fontFallbackMarking(c.settings) == 0xFFFF0000u; }},
        {debug, "DisableIncrementalGC=1", true, [](const Configured& c) { return !c.collector.incremental; }},
        {debug, "DisableDRC=true", true, [](const Configured& c) { return !c.collector.referenceCounting; }},
        {debug, "LS3Trace=3", true, [](const Configured& c) { return c.vm.trace == 3; }},
        {debug, "GCStats=1", true, [](const Configured& c) { return c.heap.memoryStatistics; }},
        {debug, "ScreenDPI=96", false, [](const Configured& c) { return c.settings.screenDpi == 72; }},
        {admin, "TimerJitterMicroseconds=-5", true,
         [](const Configured& c) { return c.settings.timerJitterMicroseconds == 1000; }},
        {admin, "EventJitterMicroseconds=250", true,
         [](const Configured& c) { return c.settings.eventJitterMicroseconds == 250; }},
        {admin, "LocalStorageLimit=6", true, [](const Configured& c) { return c.settings.localStorageLimit == 0; }},
        {admin, "LocalStorageLimit=5", true, [](const Configured& c) { return c.settings.localStorageLimit == 5; }},
        {admin, "LegacyDomainMatching=1", true,
         [](const Configured& c) { return c.settings.legacyDomainMatching == 3; }},
        {admin, "LegacyDomainMatching=7", true,
         [](const Configured& c) { return c.settings.legacyDomainMatching == 0; }},
        {admin, "LocalFileLegacyAction=0", true,
         [](const Configured& c) { return c.settings.localFileLegacyAction == 2; }},
        {admin, "ThirdPartyStorage=yes", true, [](const Configured& c) { return c.settings.thirdPartyStorage == 1; }},
        {admin, "MuteAccelerometer=0", true, [](const Configured& c) { return c.settings.muteAccelerometer == 0; }},
        {admin, "SilentAutoUpdateServerDomain", true,
         [](const Configured& c) { return c.settings.silentAutoUpdateServerDomain; }},
        {admin, "LS3JIT=0", true, [](const Configured& c) { return c.vm.compilationMode == 2; }},
        {admin, "LS3JIT=2", true, [](const Configured& c) { return c.vm.compilationMode == 1; }},
        {admin, "CacheSizeMethods=65537", true, [](const Configured& c) { return c.vm.methodsCacheSize == 1; }},
        {admin, "EnableFileLogging=0x", true, [](const Configured& c) { return c.settings.fileLogging == 0; }},
        {admin, "EnableFileLogging=511", true, [](const Configured& c) { return c.settings.fileLogging == 255; }},
        {admin, "NetworkRequestTimeout=45", true,
         [](const Configured& c) { return c.settings.networkRequestTimeoutMs == 30000; }},
        {admin, "NetworkRequestTimeout=0", true,
         [](const Configured& c) { return c.settings.networkRequestTimeoutMs == 1000; }},
        {admin, "ScriptStuckTimeout = 7", true,
         [](const Configured& c) { return c.settings.scriptStuckTimeoutSeconds == 7; }},
        {admin, "SettingsHost=prefs.lumio.example", true,
         [](const Configured& c) { return c.settings.settingsPageUrl == "https://prefs.lumio.example/lumioplayer/"; }},
        {admin, "SettingsHost=evil.example.org", true,
         [](const Configured& c) {
             // A host outside the accepted ones falls back to the default instead of leaving the
             // address empty.
             return c.settings.settingsRootUrl == "https://" + std::string(kDefaultSettingsHost);
         }},
        {admin, "SettingsHost=a/b.lumio.test", true,
         [](const Configured& c) {
             // In an address, the slash would make "a" the host and the rest a path, so the value
             // is refused whatever it ends with.
             return c.settings.settingsRootUrl == "https://" + std::string(kDefaultSettingsHost);
         }},
        {admin, "EnableInsecureSomethingElse=1", false,
         [](const Configured& c) { return !c.settings.insecureMhtmlSupport; }},
        {admin, "AllowUserLocalTrust=0", true, [](const Configured& c) { return !c.settings.allowUserLocalTrust; }},
        {admin, "LS3Verbose=verify,someMethod", true,
         [](const Configured& c) { return c.vm.verboseFlags != 0 && c.settings.verboseRules == "someMethod"; }},
        {admin, "LS3Verbose=yes", true, [](const Configured& c) { return c.vm.verboseFlags == 0xFFFFFFFFu; }},
        {admin, "AdaptRateMax=9", false, [](const Configured& c) { return c.settings.adaptRateMax == 100; }},
        {oem, "HeapSoftLimit=100", true,
         [](const Configured& c) { return c.heap.softLimitPages == 25600 && c.settings.heapSoftLimitPages == 25600; }},
        {oem, "HeapSoftLimit=4096", true,
         [](const Configured& c) { return c.heap.softLimitPages == 0 && c.settings.heapSoftLimitPages == 0; }},
        {oem, "HeapHardLimit=4097", true, [](const Configured& c) { return c.heap.hardLimitPages == 256; }},
        {oem, "HeapHardLimit=-5", true,
         [](const Configured& c) { return c.heap.hardLimitPages == pelgc::GCHeapSettings::kNoLimit; }},
        {oem, "GPUMinSizePixels=-3", true, [](const Configured& c) { return c.settings.gpuMinSizePixels == 0; }},
        {oem, "FullScreenExitMessage =  Press Esc   ", true,
         [](const Configured& c) { return c.settings.fullScreenExitMessage == "Press Esc"; }},
        {oem, "SomeDeviceKey=1", false, [](const Configured& c) { return c.settings.screenDpi == 72; }},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so no row depends on what an earlier one set.
        Configured configured;
        EXPECT_EQ(c.apply(configured.target, c.line), c.taken) << c.line;
        EXPECT_TRUE(c.check(configured)) << c.line;
    }
}

// The trace overrides of the embedding make the debug file's trace lines be ignored.
TEST_F(RuntimeConfigurationTest, TraceOverridesIgnoreTheTraceLines) {
    Configured configured;
    configured.target.traceOverride = true;
    configured.target.traceNameOverride = true;
    // Still reported as taken: an override drops the value, it does not make the key unknown.
    EXPECT_TRUE(applyDebugConfigLine(configured.target, "TraceOutputFileEnable=1"));
    EXPECT_TRUE(applyDebugConfigLine(configured.target, "TraceOutputFileName=x.txt"));
    EXPECT_EQ(configured.settings.traceOutputFileEnabled, 0);
    EXPECT_TRUE(configured.settings.traceOutputFileName.empty());
}

// Files in their order, later lines winning, lists accumulating newest first, the device maker only
// lowering an asset cache size; comments and lines of unknown keys skipped.
TEST_F(RuntimeConfigurationTest, FilesInTheirOrder) {
    // The first line must be recognised as a comment before its key is looked for, otherwise
    // maxWarnings would become 5 instead of staying at 100.
    write("zq.cfg", "  # MaxWarnings=5\nDisableIncrementalGC=1\nPreloadLmv=a.lmv\n");
    // Overrides the debug file's DisableIncrementalGC=1. The "\r" and the trailing spaces must not
    // end up in the domain names, which are compared exactly below.
    write("zqs.cfg",
          "DisableIncrementalGC=0\nFileUploadEnabledDomain=a.example\r\nFileUploadEnabledDomain = b.example  \n"
          "AssetCacheSize=50\nPreloadRobotLmv=b.lmv\nGCOption=-memlimit=1000\nNoSuchKey=1\n");
    // 80 is above the administrator's 50 and is ignored, while HeapHardLimit=1 replaces the 1000
    // pages set through GCOption.
    write("oem.cfg", "AssetCacheSize=80\nHeapHardLimit=1\n");
    Configured configured;
    load(configured, true);
    EXPECT_EQ(configured.settings.maxWarnings, 100);
    EXPECT_TRUE(configured.collector.incremental);
    EXPECT_EQ(configured.settings.uploadDomains, (std::vector<std::string>{"b.example", "a.example"}));
    // PreloadLmv and PreloadRobotLmv feed one list, across both files.
    EXPECT_EQ(configured.settings.preloadMovies, (std::vector<std::string>{"b.lmv", "a.lmv"}));
    EXPECT_EQ(configured.settings.assetCacheSize, 50);
    EXPECT_EQ(configured.heap.hardLimitPages, 256u);

    // With the administrator's 50 gone, nothing is left for the device maker's 80 to be held
    // against. The zq.cfg from above is still on disk, but this load does not read it.
    write("zqs.cfg", "");
    Configured deviceOnly;
    load(deviceOnly);
    EXPECT_EQ(deviceOnly.settings.assetCacheSize, 80);
    EXPECT_TRUE(deviceOnly.settings.assetCacheSizeSet);
}

// Heap options of the administrator's file go to the heap's own parser; a rejected option changes
// nothing.
TEST_F(RuntimeConfigurationTest, HeapOptionsOfTheAdministratorFileReachTheHeap) {
    // Two of the options are rejected: a work ratio of 0 and a -memlimit without a number. The
    // latter comes after the valid -memlimit=1000 and must not clear it.
    write("zqs.cfg",
          "# heap\nGCOption = -memlimit=1000\ngcoption=-memstats\nGCOption=-gcwork=0\nGCOption=-memlimit\nOther=1\n");
    Configured configured;
    load(configured);
    EXPECT_EQ(configured.heap.hardLimitPages, 1000u);
    EXPECT_TRUE(configured.heap.memoryStatistics);
    // The heap's own default, untouched by the rejected -gcwork=0.
    EXPECT_EQ(configured.heap.collectionWorkRatio, 0.25);
}

// A debug file saved as UTF-16 (either byte order, with its mark, by iconv) reads like its UTF-8 form;
// without the debug flag the debug file is not read.
TEST_F(RuntimeConfigurationTest, TheDebugFileInUtf16) {
    // The bytes C3 A9 are one accented letter in UTF-8. The LS3Trace line after it shows that
    // reading carries on past a non-ASCII character.
    const std::string text = "MaxWarnings=7\nTraceOutputFileName=caf\xC3\xA9.txt\nLS3Trace=2\n";
    // Kept under a name that load() does not read; it is only the input for iconv.
    write("zq.utf8", text);
    for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
        const std::filesystem::path converted = directory_ / "zq.cfg";
        const bool little = std::string_view(encoding) == "UTF-16LE";
        // The mark has to be written here, since iconv adds none when the byte order is named.
        // Opening the file also clears the previous encoding's content, and it is closed again
        // before the command appends to it.
        std::ofstream(converted, std::ios::binary) << (little ? "\xFF\xFE" : "\xFE\xFF");
        const std::string command = "iconv -f UTF-8 -t " + std::string(encoding) + " '" +
                                    (directory_ / "zq.utf8").string() + "' >> '" + converted.string() + "'";
        // Needs a shell and iconv on the test machine; without them the test stops here.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Configured configured;
        // Without the debug flag the converted file is ignored and the default of 100 stays. The
        // second load then uses the same Configured.
        load(configured);
        EXPECT_EQ(configured.settings.maxWarnings, 100) << encoding;
        load(configured, true);
        EXPECT_EQ(configured.settings.maxWarnings, 7) << encoding;
        EXPECT_EQ(configured.vm.trace, 2) << encoding;
        // A non-ASCII name is refused as a trace log name.
        EXPECT_TRUE(configured.settings.traceOutputFileName.empty()) << encoding;
    }
}

}  // namespace
}  // namespace lumio
