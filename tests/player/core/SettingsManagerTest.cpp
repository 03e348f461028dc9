/*
 * Checks the player's settings store: defaults, typed reads and writes, conversions between value
 * types, and groups by domain. The typed accessors work on the group without a domain, and a typed
 * read is what brings in a key's default. The generic get and set name their group and show what
 * is really stored, so they can tell a missing value from a default. Whether the debugger's
 * defaults exist depends on a switch in the process globals, which the tests turn on and off.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "player/core/DebuggerConnectSettings.h"
#include "player/core/SettingsManager.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

using SettingsManagerTest = PlayerFixture;

// Every key of the table with its default on a fresh store, read through each typed accessor; the
// debugger's three defaults only while debugging is permitted, keys without a default read as absent.
TEST_F(SettingsManagerTest, DefaultsOfAFreshStore) {
    struct Case {
        std::string_view key;
        const char* text;
        int32_t integer;
        bool truth;
        // Marks the defaults that exist only while debugging is permitted. The port and the listen
        // switch are not marked, because they have no default in either state.
        bool debuggerOnly;
    };
    // The default of trustedPaths is an object, so its text is the script language's "[object
    // Object]", its integer is 0 and it counts as true.
    const Case cases[] = {
        {SettingsKeys::gain, "50", 50, true, false},
        {SettingsKeys::echoSuppression, "false", 0, false, false},
        {SettingsKeys::defaultMicrophone, "", 0, false, false},
        {SettingsKeys::defaultCamera, "", 0, false, false},
        {SettingsKeys::defaultKLimit, "100", 100, true, false},
        {SettingsKeys::secureCrossDomainCacheSize, "-1", -1, true, false},
        {SettingsKeys::allowThirdPartyLSOAccess, "true", 1, true, false},
        {SettingsKeys::trustedPaths, "[object Object]", 0, true, false},
        {SettingsKeys::disableOpenGLES2, "false", 0, false, false},
        {SettingsKeys::debuggerLocalhost, "true", 1, true, true},
        {SettingsKeys::debuggerMachine, "", 0, false, true},
        {SettingsKeys::debuggerDontShow, "true", 1, true, true},
        {SettingsKeys::debuggerPort, "", 0, false, false},
        {SettingsKeys::debuggerListenForConnection, "", 0, false, false},
    };
    for (const bool permitted : {true, false}) {
        globals_.debuggingPermitted = permitted;
        // A new store for each pass, so defaults filled in while debugging was permitted cannot
        // show up in the second pass.
        SettingsManager store(makePlayer());
        for (const Case& c : cases) {
            // An absent key reads as an empty text, 0 and false, not as an error.
            const bool absent = c.debuggerOnly && !permitted;
            SCOPED_TRACE(std::string(c.key) + (permitted ? " permitted" : " not permitted"));
            EXPECT_EQ(store.getString(c.key), absent ? "" : c.text);
            EXPECT_EQ(store.getInt(c.key), absent ? 0 : c.integer);
            EXPECT_EQ(store.getBool(c.key), absent ? false : c.truth);
        }
    }
    globals_.debuggingPermitted = false;
}

// Written values survive later reads (defaults never overwrite them) until the player is reset, after
// which the defaults return.
TEST_F(SettingsManagerTest, WrittenValuesStayUntilTheStoreIsReleased) {
    globals_.debuggingPermitted = true;
    TestPlayer& player = makePlayer();
    SettingsManager& store = player.settingsManager();
    // Reading first brings the default in, so the write below has to replace a value that is
    // already there.
    EXPECT_EQ(store.getInt(SettingsKeys::gain), 50);
    store.setInt(SettingsKeys::gain, 80);
    store.setBool(SettingsKeys::debuggerDontShow, false);
    store.setString(SettingsKeys::debuggerMachine, "tools.example");
    // Too large for 32 bits, so it is stored as a number; its text must come out in full, without
    // an exponent.
    store.setNumber(SettingsKeys::localSecPathTime, 1.5e12);
    // The second pass shows that a read does not put a default over the written value.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(store.getInt(SettingsKeys::gain), 80);
        EXPECT_FALSE(store.getBool(SettingsKeys::debuggerDontShow));
        EXPECT_EQ(store.getString(SettingsKeys::debuggerMachine), "tools.example");
        EXPECT_EQ(store.getString(SettingsKeys::localSecPathTime), "1500000000000");
    }
    // Resetting the player's content releases the store.
    player.resetContent(false);
    // Must come before the typed read: the generic get finds nothing stored, and the getInt after
    // it brings the 50 back.
    EXPECT_EQ(store.get(std::nullopt, SettingsKeys::gain), SettingValue{});
    EXPECT_EQ(store.getInt(SettingsKeys::gain), 50);
    EXPECT_TRUE(store.getBool(SettingsKeys::debuggerDontShow));
    // This key has no default, so after the reset nothing is left to read.
    EXPECT_EQ(store.getString(SettingsKeys::localSecPathTime), "");
    globals_.debuggingPermitted = false;
}

// The legacy conversions of stored values, and the domain groups of the generic operations.
TEST_F(SettingsManagerTest, ConversionsAndDomainGroups) {
    SettingsManager& store = makePlayer().settingsManager();
    struct Case {
        SettingValue value;
        const char* text;
        int32_t integer;
        bool truth;
    };
    // Integers follow the script language's 32-bit conversion: cut towards zero, then wrapped
    // modulo 2^32. So 4294967301 - 4294967296 = 5, 2147483648 becomes INT32_MIN, and NaN and the
    // infinities give 0. Texts convert as a whole: " 12 " is 12, but "12px" is 0, though it is
    // still true because it is not empty. 0.1 + 0.2 prints as "0.3", without the rounding error of
    // the double.
    const Case cases[] = {
        {2.75, "2.75", 2, true},
        {-2.75, "-2.75", -2, true},
        {4294967301.0, "4294967301", 5, true},
        {2147483648.0, "2147483648", INT32_MIN, true},
        {NAN, "NaN", 0, false},
        {-INFINITY, "-Infinity", 0, true},
        {0.1 + 0.2, "0.3", 0, true},
        {std::string(" 12 "), " 12 ", 12, true},
        {std::string("12px"), "12px", 0, true},
        {std::string(""), "", 0, false},
        {true, "true", 1, true},
    };
    for (const Case& c : cases) {
        // The last argument lets the write replace an existing value, which is needed because all
        // rows use the same key.
        store.set(std::nullopt, "value", c.value, true);
        EXPECT_EQ(store.getString("value"), c.text);
        EXPECT_EQ(store.getInt("value"), c.integer) << c.text;
        EXPECT_EQ(store.getBool("value"), c.truth) << c.text;
    }
    store.set("a.example", "gain", 10.0, false);
    // With false, a value already there is kept, so the 10 from the line above stays.
    store.set("a.example", "gain", 20.0, false);
    EXPECT_EQ(store.get("a.example", "gain"), SettingValue{10.0});
    EXPECT_EQ(store.get("b.example", "gain"), SettingValue{});
    // The value of a.example is not seen outside its group; here the key still has its default.
    EXPECT_EQ(store.getInt(SettingsKeys::gain), 50);
}

// The debugger's connection settings: their defaults while debugging is permitted, then what was written.
TEST_F(SettingsManagerTest, DebuggerConnectSettingsReadTheDebuggerKeys) {
    globals_.debuggingPermitted = true;
    SettingsManager& store = makePlayer().settingsManager();
    const DebuggerConnectSettings fresh = DebuggerConnectSettings::read(store);
    EXPECT_TRUE(fresh.localhost);
    EXPECT_EQ(fresh.machine, "");
    EXPECT_TRUE(fresh.dontShow);
    EXPECT_FALSE(fresh.listenForConnection);
    // No default exists for the port, so it reads as 0.
    EXPECT_EQ(fresh.port, 0);
    store.setBool(SettingsKeys::debuggerLocalhost, false);
    store.setString(SettingsKeys::debuggerMachine, "tools.example");
    store.setBool(SettingsKeys::debuggerListenForConnection, true);
    store.setInt(SettingsKeys::debuggerPort, 7940);
    // Read again, since the first result was taken before the writes.
    const DebuggerConnectSettings written = DebuggerConnectSettings::read(store);
    EXPECT_FALSE(written.localhost);
    EXPECT_EQ(written.machine, "tools.example");
    EXPECT_TRUE(written.listenForConnection);
    EXPECT_EQ(written.port, 7940);
}

}  // namespace
}  // namespace lumio::testing
