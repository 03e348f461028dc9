/*
 * Exercises a player's limits, timeouts, logging, shared workers and name tables through
 * TestPlayer. Most tests walk a local case table: they change the shared settings or the content's
 * version, call the player and compare its answer or what the test double recorded. The settings
 * in globals_ are shared by the players of a test, so a value stays in force for later cases until
 * it is overwritten. Tests that write log files use a directory of their own and remove it at the
 * end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "player/core/SummaryLine.h"
#include "player/core/CapabilityTable.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/core/PlayerInstanceList.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

using PlayerSettingsTest = PlayerFixture;

// A collected object's player is the first live player of its heap; none once that player is gone.
TEST_F(PlayerSettingsTest, CollectedObjectsFindTheirPlayer) {
    // A null object has no player; this is asked before the test creates one.
    EXPECT_EQ(corePlayerOf(nullptr), nullptr);
    // Players live in FixedMalloc memory, which their roots cover.
    std::unique_ptr<TestPlayer> player = std::make_unique<TestPlayer>(globals_, gc(), clock_);
    // Created after the first player, so it becomes the answer only once the first is gone.
    const auto second = std::make_unique<TestPlayer>(globals_, gc(), clock_);
    void* object = nullptr;
    // The allocation runs inside a heap entry with an owner scope. If the entry fails, the test
    // stops here, because a null object would make the lookups below fail for the wrong reason.
    ASSERT_TRUE(pelgc::runInsideHeap([&] {
        pelgc::GCOwnerScope owner(&gc());
        object = gc().alloc(48);
    }));
    EXPECT_EQ(corePlayerOf(object), player.get());
    // The object stays the same for both lookups; what changes is which players are alive.
    player.reset();
    EXPECT_EQ(corePlayerOf(object), second.get());
}

TEST_F(PlayerSettingsTest, BitmapSizeLimitsFollowTheContentVersion) {
    struct Case {
        int32_t version, width, height;
        bool allowed;
    };
    // Both the sides and the area count. At version 11, 8191 x 2048 (16,775,168 pixels) passes,
    // but 4096 x 4096 (16,777,216) fails although its sides are allowed. At version 13, 23170 x
    // 23170 (536,848,900) passes and 65536 x 8192 (536,870,912) fails. A negative side is refused.
    const Case cases[] = {
        {9, 2880, 2880, true},       {9, 2881, 1, false},         {9, -1, 10, false},
        {11, 8191, 2048, true},      {11, 8192, 1, false},        {11, 4096, 4096, false},
        {13, 107374182, 1, true},    {13, 107374183, 1, false},   {13, 65536, 8192, false},
        {13, 23170, 23170, true},
    };
    TestPlayer& player = makePlayer();
    auto owned = std::make_unique<TestContent>();
    // Taken before the move: the player then owns the content, but the object stays where it is,
    // so its version can still be changed through this reference.
    TestContent& content = *owned;
    player.setContent(std::move(owned));
    for (const Case& c : cases) {
        content.version = c.version;
        EXPECT_EQ(player.isBitmapSizeAllowed(c.width, c.height), c.allowed) << c.version << " " << c.width << "x" << c.height;
    }
    const std::pair<int32_t, int32_t> maxWidths[] = {{9, 2880}, {12, 8192}, {13, 107374182}};
    for (const auto& [version, width] : maxWidths) {
        content.version = version;
        EXPECT_EQ(player.maxBitmapWidth(), width) << version;
    }
}

TEST_F(PlayerSettingsTest, ScriptTimeoutIsCappedAndTheConfigurationWins) {
    struct Case {
        int32_t configuredSeconds;
        int32_t requestedMs;
        bool capped;
        int32_t expectedMs;
    };
    // Without a configured value, a request of zero or less falls back to 15000 ms, and a capped
    // one stops at 60000. A configured value replaces the request in both directions: with 30 s,
    // requests of 120000 and of 5000 both give 30000.
    const Case cases[] = {
        {0, 0, true, 15000},         // the host default
        {0, 120000, true, 60000},    // a script-limits tag of 120 s
        {0, 120000, false, 120000},  // a debugger session
        {0, -5, true, 15000},
        {30, 120000, true, 30000},   // "ScriptStuckTimeout" 30
        {30, 5000, true, 30000},
    };
    for (const Case& c : cases) {
        // A new player for each case keeps an earlier timeout from carrying over; the settings do
        // carry over, so the next line overwrites them.
        TestPlayer& player = makePlayer();
        globals_.settings().scriptStuckTimeoutSeconds = c.configuredSeconds;
        if (c.capped) {
            player.setScriptTimeout(c.requestedMs);
        } else {
            player.setScriptTimeoutUncapped(c.requestedMs);
        }
        EXPECT_EQ(player.scriptTimeout(), c.expectedMs) << c.configuredSeconds << " " << c.requestedMs;
    }
}

TEST_F(PlayerSettingsTest, ModalPausesNestAroundTheFrameTimer) {
    TestPlayer& player = startedPlayer(24);
    ASSERT_EQ(player.record.timerStarts.size(), 1u);
    player.beginModalPause();
    player.beginModalPause();
    // One pause is still open after this, so the timer stays stopped and the number of starts
    // remains 1.
    player.endModalPause();
    EXPECT_EQ(player.record.timerStops, 1);
    EXPECT_EQ(player.record.timerStarts.size(), 1u);
    player.endModalPause();
    // This end has no matching begin. It must not start the timer again, so the count below is 2
    // and not 3.
    player.endModalPause();
    EXPECT_EQ(player.record.timerStarts.size(), 2u);
    EXPECT_FALSE(player.isVendorDomainContent());
}

TEST_F(PlayerSettingsTest, TheContentsApiLevelOnlyLowersTheApiVersion) {
    struct Case {
        int32_t lmvVersion, namespaceLevel, expected;
    };
    // From version 11 to 44 the expected levels fit 2 * version - 11: 33 gives 55 and 43 gives 75.
    // Version 50 stays at 77, and versions 5 and 9 give 1. A lower namespace level wins, so 33
    // with level 40 gives 40 instead of 55.
    const Case cases[] = {
        {9, 78, 1},  {10, 78, 9},  {11, 78, 11}, {33, 78, 55}, {43, 78, 75},
        {44, 78, 77}, {50, 78, 77}, {33, 40, 40}, {5, 78, 1},
    };
    for (const Case& c : cases) {
        TestPlayer& player = makePlayer();
        EXPECT_EQ(player.apiVersion, 78);
        // Has to be set before applyContentApiLevel, which takes the lower of this level and the
        // content's.
        player.namespaceApiVersion = c.namespaceLevel;
        player.applyContentApiLevel(c.lmvVersion);
        EXPECT_EQ(player.apiVersion, c.expected) << c.lmvVersion << " " << c.namespaceLevel;
    }
}

TEST_F(PlayerSettingsTest, JitterIsReadOncePerPlayer) {
    globals_.settings().timerJitterMicroseconds = 250;
    TestPlayer& player = makePlayer();
    player.initJitter();
    globals_.settings().timerJitterMicroseconds = 900;
    // The changed setting must not be picked up: the player keeps the 250 it read first.
    player.initJitter();
    EXPECT_EQ(player.timerJitter(), 250u);
    EXPECT_EQ(player.eventJitter(), 0u);
}

TEST_F(PlayerSettingsTest, DisplayNameIsTheLastPathComponent) {
    TestPlayer& player = makePlayer();
    EXPECT_EQ(player.displayName(), "Unknown");
    auto content = std::make_unique<TestContent>();
    // Filled in before the move, after which the local pointer is null.
    content->url = "https://example.org/games/Level1.lmv";
    player.setContent(std::move(content));
    EXPECT_EQ(player.displayName(), "Level1.lmv");
}

TEST_F(PlayerSettingsTest, AverageFrameRateRoundsToHundredthsAndNeverDividesByZero) {
    struct Case {
        int32_t frames, elapsedMs;
        double expected;
    };
    // 59994 frames in 1000 seconds are 59.994 a second, which rounds down to 59.99; 59996 give
    // 59.996 and round up to 60.00. An elapsed time of zero or less gives 0 instead of a division.
    const Case cases[] = {
        {59994, 1000000, 59.99}, {59996, 1000000, 60.00}, {100, 0, 0}, {100, -20, 0}, {0, 5000, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(averageFrameRate(c.frames, c.elapsedMs), c.expected) << c.frames;
    SummaryFigures figures;
    figures.framesAdvanced = 59996;
    figures.elapsedMs = 1000000;
    const std::string line = formatSummaryLine(figures);
    // The line prints six decimals of the already rounded rate, hence 60.000000 and not 59.996000.
    EXPECT_NE(line.find(",avgfps=60.000000,"), std::string::npos) << line;
    figures.elapsedMs = 0;
    EXPECT_NE(formatSummaryLine(figures).find(",avgfps=0.000000,time=0,"), std::string::npos);
}

TEST_F(PlayerSettingsTest, DebugTraceWritesOnlyTracedCategoriesToTheirFiles) {
    // The process id keeps test processes running at the same time out of each other's files.
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("player-trace-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    globals_.setLogDirectory(directory);
    // Every bit set: category 8 is still never written.
    globals_.settings().fileLogging = 0x1FF;
    for (TraceCategory category : {TraceCategory::playerStats, TraceCategory::playerLifeEvents, TraceCategory::instantBack}) {
        globals_.debugTrace(category, "line %d\r\n", static_cast<int>(category));
    }
    // A missing file reads as an empty string, so it shows up as a text mismatch in the checks
    // below.
    auto read = [&](const char* name) {
        std::ifstream in(directory / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read("playerstats.txt"), "line 0\r\n");
    EXPECT_EQ(read("playerlifeevents.txt"), "line 2\r\n");
    EXPECT_FALSE(std::filesystem::exists(directory / "instaback.txt"));
    // Reached even after a failed check, since EXPECT macros do not leave the test.
    std::filesystem::remove_all(directory);
}

// Where a security message goes by kind, switches and the attached debugger; kind 1 goes nowhere.
TEST_F(PlayerSettingsTest, SecurityMessagesGoWhereTheirKindAndSwitchesSay) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("player-policy-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    globals_.setLogDirectory(directory);
    struct Case {
        int32_t kind;
        bool toPolicyLog, errorReporting, debugger;
        bool warned, logged, traced;
    };
    // Kind 0 reaches the policy log when asked to, and otherwise goes nowhere even with error
    // reporting on. Kind 2 becomes a host warning or, with toPolicyLog set, a log entry. Kind 3
    // reaches the attached debugger.
    const Case cases[] = {
        {1, true, true, true, false, false, false},   {0, false, true, false, false, false, false},
        {0, true, false, true, false, true, false}, {2, false, true, false, true, false, false},
        {3, false, false, true, false, false, true},  {2, true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        TestPlayer& player = makePlayer();
        // The prefixes and the message text come from the host by id. The traced case joins prefix
        // 59, text 2001 and the argument into "Warning: refused a.example" and a newline.
        player.hostMessages = {{57, "Policy: "}, {58, "Error: "}, {59, "Warning: "}, {2001, "refused"}};
        auto vm = std::make_unique<TestVm>();
        TestVm& script = *vm;
        script.debuggerActive = c.debugger;
        player.setVm(std::move(vm));
        globals_.settings().errorReportingEnabled = c.errorReporting;
        // Removed before each case, so that an existing file can only come from the call below.
        std::filesystem::remove(directory / "policyfiles.txt");
        player.logSecurityMessage(c.kind, 2001, c.toPolicyLog, {"a.example"});
        // Works because c is a reference into cases; a copy would have an unrelated address.
        const size_t index = &c - cases;
        EXPECT_EQ(player.record.warnings.size(), c.warned ? 1u : 0u) << index;
        EXPECT_EQ(std::filesystem::exists(directory / "policyfiles.txt"), c.logged) << index;
        EXPECT_EQ(script.debuggerTraces.size(), c.traced ? 1u : 0u) << index;
        if (c.traced) {
            EXPECT_EQ(script.debuggerTraces[0], "Warning: refused a.example\n");
        }
    }
    // Without the host's prefix nothing is written.
    TestPlayer& player = makePlayer();
    // The message has its text but no prefix. In the table above, a kind 0 message sent to the
    // policy log is written.
    player.hostMessages = {{2001, "refused"}};
    std::filesystem::remove(directory / "policyfiles.txt");
    player.logSecurityMessage(0, 2001, true, {});
    EXPECT_FALSE(std::filesystem::exists(directory / "policyfiles.txt"));
    std::filesystem::remove_all(directory);
}

TEST_F(PlayerSettingsTest, ShowMouseAnswersTheFormerStateAndTellsTheHost) {
    TestPlayer& player = makePlayer();
    EXPECT_TRUE(player.showMouse(false));
    EXPECT_FALSE(player.showMouse(false));
    EXPECT_FALSE(player.showMouse(true));
    EXPECT_TRUE(player.mouseShown());
    // The host hears of all three calls, including the second, which changes nothing.
    EXPECT_EQ(player.record.cursorShows, (std::vector<bool>{false, false, true}));
}

TEST_F(PlayerSettingsTest, UserInitiatedActions) {
    TestPlayer& player = makePlayer();
    EXPECT_TRUE(player.isUserInitiatedContext(true));
    EXPECT_FALSE(player.isUserInitiatedContext(false));
    player.userInitiated = true;
    EXPECT_TRUE(player.isUserInitiatedContext(false));
    // Cleared so that the override alone can account for the last answer.
    player.userInitiated = false;
    globals_.settings().overrideUserInvokedActions = true;
    EXPECT_TRUE(player.isUserInitiatedContext(false));
}

TEST_F(PlayerSettingsTest, PlayersShareOneWorkerPoolWhoseReservationsDoNotOverlap) {
    TestPlayer& first = makePlayer();
    TestPlayer& second = makePlayer();
    BackgroundThreadManager& pool = first.globals().workerPool();
    EXPECT_EQ(&second.globals().workerPool(), &pool);
    if (pool.isDisabled()) GTEST_SKIP() << "one processor: the pool has no workers";
    // With no array to fill, the call just counts the idle workers and reserves none, as the next
    // reservation shows.
    const int32_t idle = pool.acquireWorkers(BackgroundThreadManager::kMaxWorkers, nullptr, true);
    ASSERT_EQ(idle, pool.workerCount());
    // Zeroed, so that the first null entry marks the end of the group for the loop that gives the
    // workers back.
    BackgroundWorker* reserved[BackgroundThreadManager::kMaxWorkers] = {};
    // With false the pool holds one worker back: of 4 idle workers this takes 3, and the call with
    // true below gets the remaining 1.
    const int32_t taken = pool.acquireWorkers(BackgroundThreadManager::kMaxWorkers, reserved, false);
    // The last worker is kept back unless all are asked for; a second reservation gets what is left.
    EXPECT_EQ(taken, idle - 1);
    BackgroundWorker* rest[BackgroundThreadManager::kMaxWorkers] = {};
    EXPECT_EQ(pool.acquireWorkers(BackgroundThreadManager::kMaxWorkers, rest, true), 1);
    for (int32_t i = 0; i < taken; ++i) {
        for (BackgroundWorker* other : rest) EXPECT_NE(reserved[i], other);
    }
    // Whoever reserves a worker starts it and waits for it, which gives it back.
    for (BackgroundWorker** group : {reserved, rest}) {
        for (int32_t i = 0; i < BackgroundThreadManager::kMaxWorkers && group[i] != nullptr; ++i) {
            // An empty job is enough, since the start and the wait are what return the worker to
            // the pool.
            group[i]->start(BackgroundJobKind::kNone, nullptr);
            group[i]->waitUntilDone();
        }
    }
    // The full count is back, so no reservation was lost.
    EXPECT_EQ(pool.acquireWorkers(BackgroundThreadManager::kMaxWorkers, nullptr, true), idle);
}

// Fields bound to one variable name chain from the last bound; the name goes with its last field.
TEST_F(PlayerSettingsTest, TextFieldsBoundToAVariableChain) {
    TestPlayer& player = makePlayer();
    // The chain runs through the fields' own nextBoundField, so these locals are all unbound
    // before the test ends.
    VariableBoundField first, middle, last;
    for (VariableBoundField* field : {&first, &middle, &last}) player.bindTextFieldVariable("score", field);
    // A null name binds nothing; the first field stays at the end of the score chain.
    player.bindTextFieldVariable(nullptr, &first);
    const EditTextTable& table = player.editTextTable();
    // Names are matched without regard to case, and the last field bound heads the chain.
    EXPECT_EQ(table.firstField("SCORE"), &last);
    player.unbindTextFieldVariable("score", &middle);
    EXPECT_EQ(table.firstField("score"), &last);
    // Taking out the middle field joins its neighbours.
    EXPECT_EQ(last.nextBoundField, &first);
    player.unbindTextFieldVariable("score", &last);
    EXPECT_EQ(table.firstField("score"), &first);
    player.unbindTextFieldVariable("score", &first);
    EXPECT_EQ(table.firstField("score"), nullptr);
    EXPECT_EQ(table.entryCount(), 0);
}

TEST_F(PlayerSettingsTest, LegacyNameTables) {
    const TestPlayer& player = makePlayer();
    EXPECT_EQ(player.legacyPropertyIndex("_x"), 1);
    EXPECT_EQ(player.legacyPropertyIndex("_YMOUSE"), 22);
    EXPECT_EQ(player.legacyPropertyIndex("_target"), 12);
    // Zero means that there is no such property, which is why _x starts at 1. The underscore is
    // part of the name.
    EXPECT_EQ(player.legacyPropertyIndex("x"), 0);
    EXPECT_EQ(kClipEventNames.size(), 26u);
    // An unnamed event keeps its place, so the names after it keep their indices.
    EXPECT_EQ(kClipEventNames[17], "");
    EXPECT_EQ(kClipEventNames[25], "onLoadInit");
}

// The administrator's switches for camera and microphone and for local file reading reach the
// capabilities as configured, and the server string with them.
TEST_F(PlayerSettingsTest, CapabilitiesCarryTheAdministratorsSwitches) {
    struct Case {
        bool avHardware, localFileRead;
        const char* serverPart;
    };
    // One switch is on and the other off in each case, so a mix-up of the two would be noticed.
    for (const Case& test : {Case{true, false, "&AVD=t&LFD=f&"}, Case{false, true, "&AVD=f&LFD=t&"}}) {
        // Both switches are set before the new player is asked for its capabilities.
        globals_.settings().avHardwareDisabled = test.avHardware;
        globals_.settings().localFileReadDisabled = test.localFileRead;
        const CapabilityTable& table = makePlayer().capabilities();
        EXPECT_EQ(table.boolean("avHardwareDisable"), test.avHardware);
        EXPECT_EQ(table.boolean("localFileReadDisable"), test.localFileRead);
        const std::string* server = table.text("serverString");
        // text answers with a pointer, so a missing entry has to stop the test before it is
        // dereferenced.
        ASSERT_NE(server, nullptr);
        EXPECT_NE(server->find(test.serverPart), std::string::npos) << *server;
    }
}

}  // namespace
}  // namespace lumio::testing
