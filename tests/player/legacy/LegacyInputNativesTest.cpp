// "Key", the mouse pointer and the one-purpose player natives against the player's state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/security/SecurityContextTable.h"
#include "player/core/CorePlayer.h"
#include "player/core/LumioKey.h"
#include "player/legacy/natives/LegacyInputNatives.h"
#include "player/legacy/natives/LegacyNativeClassTable.h"
#include "player/legacy/natives/LegacyPlayerNatives.h"
#include "player/legacy/natives/LegacySelectionNatives.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/legacy/LegacyFocusFixture.h"
#include "tests/player/legacy/StandInContexts.h"

namespace lumio {
namespace {

class LegacyInputNativesTest : public testing::LegacyFocusFixture {
protected:
    void TearDown() override {
        player().keyState = LumioKey();
        player().userInitiated = false;
        LegacyFocusFixture::TearDown();
    }
    CorePlayer& player() { return runtime().player(); }
};

TEST_F(LegacyInputNativesTest, TheTableNamesEachDispatcherByClassId) {
    const std::vector<std::pair<uint32_t, NativeDispatcher>> expected = {
        {800, legacyKeyNative},         {5, legacyMouseNative},
        {1066, legacyClipboardNative},  {9, legacyRedrawAfterEventNative},
        {2, legacyConstructCallNative}, {2401, legacyLibraryCacheNative},
        {2198, legacyPageUrlNative},    {600, legacySelectionNative}};
    for (const auto& [id, dispatcher] : expected) {
        EXPECT_EQ(legacyNativeClassTable()[scanLegacyNativeClassTable(id)].dispatcher, dispatcher) << id;
    }
}

TEST_F(LegacyInputNativesTest, KeyCharacterCodesOfSpecialKeysAndCharacters) {
    struct Case {
        LumioKey key;
        int32_t character;
    };
    for (const Case& c : {Case{LumioKey::shellSpecial(18), 9}, Case{LumioKey::shellSpecial(19), 27},
                          Case{LumioKey::shellSpecial(6), 127}, Case{LumioKey::shellSpecial(8), 8},
                          Case{LumioKey::shellSpecial(13), 13}, Case{LumioKey::shellSpecial(32), 32},
                          Case{LumioKey::shellSpecial(1), 0}, Case{LumioKey('a'), 'a'}}) {
        player().keyState = c.key;
        EXPECT_EQ(integerOf(callNative(legacyKeyNative, 0, {})), c.character) << c.key.key;
        LumioKey copy = c.key;
        EXPECT_EQ(integerOf(callNative(legacyKeyNative, 1, {})), copy.keyCode()) << c.key.key;
    }
}

TEST_F(LegacyInputNativesTest, NoKeyIsDownOrToggledAndTheKeyIsA32BitInteger) {
    for (const double code : {65.0, 9.0, 4294967361.0, -1.0}) {
        EXPECT_FALSE(callNative(legacyKeyNative, 2, {number(code)}).unwrapped().booleanValue()) << code;
        EXPECT_FALSE(callNative(legacyKeyNative, 3, {number(code)}).unwrapped().booleanValue()) << code;
    }
    EXPECT_EQ(focusRuntime().keysAsked, (std::vector<int32_t>{65, 9, 65, -1}));
    EXPECT_TRUE(callNative(legacyKeyNative, 4, {}).unwrapped().booleanValue());
    EXPECT_TRUE(callNative(legacyKeyNative, 7, {}).isUndefined());
}

TEST_F(LegacyInputNativesTest, AKeyOfOtherContentIsHiddenFromACallerWithoutContext) {
    player().keyState = LumioKey('a');
    player().keyState.securityContext = testing::standInContext(0x1000);
    ASSERT_EQ(runtime().currentSecurityContext(), nullptr);
    EXPECT_EQ(integerOf(callNative(legacyKeyNative, 0, {})), 0);
    EXPECT_EQ(integerOf(callNative(legacyKeyNative, 1, {})), 0);
    EXPECT_FALSE(callNative(legacyKeyNative, 4, {}).unwrapped().booleanValue());
    EXPECT_TRUE(focusRuntime().keysAsked.empty());
}

TEST_F(LegacyInputNativesTest, MouseHideAndShowAnswerWhetherTheCursorWasShown) {
    ASSERT_TRUE(player().mouseShown());
    EXPECT_EQ(integerOf(callNative(legacyMouseNative, 1, {})), 1);
    EXPECT_FALSE(player().mouseShown());
    EXPECT_EQ(integerOf(callNative(legacyMouseNative, 1, {})), 0);
    EXPECT_EQ(integerOf(callNative(legacyMouseNative, 0, {})), 0);
    EXPECT_TRUE(player().mouseShown());
    EXPECT_EQ(integerOf(callNative(legacyMouseNative, 0, {})), 1);
    EXPECT_TRUE(callNative(legacyMouseNative, 2, {}).isUndefined());
    EXPECT_TRUE(player().mouseShown());
}

TEST_F(LegacyInputNativesTest, TheClipboardTakesTextOnlyForTheUsersActions) {
    (void)callNative(legacyClipboardNative, 0, {text("secret")});
    EXPECT_TRUE(focusRuntime().clipboard.empty());
    EXPECT_EQ(focusRuntime().securityMessages, (std::vector<std::string>{"3:101"}));

    player().userInitiated = true;
    (void)callNative(legacyClipboardNative, 0, {text("copied")});
    (void)callNative(legacyClipboardNative, 0, {});
    (void)callNative(legacyClipboardNative, 0, {text("a"), text("b")});
    (void)callNative(legacyClipboardNative, 1, {text("c")});
    EXPECT_EQ(focusRuntime().clipboard, (std::vector<std::string>{"copied"}));
    EXPECT_EQ(focusRuntime().securityMessages.size(), 1u);
}

TEST_F(LegacyInputNativesTest, RedrawAndPrivilegedEntries) {
    ASSERT_FALSE(player().updateAfterEventRequested());
    EXPECT_TRUE(callNative(legacyRedrawAfterEventNative, 12, {number(1)}).isUndefined());
    EXPECT_TRUE(player().updateAfterEventRequested());

    // Content runs in no privileged context here: the cache and page entries answer nothing.
    for (const int64_t method : {206, 207}) EXPECT_TRUE(callNative(legacyLibraryCacheNative, method, {}).isUndefined());
    EXPECT_TRUE(callNative(legacyPageUrlNative, 101, {}).isUndefined());
}

TEST_F(LegacyInputNativesTest, PrivilegedCallersReachTheCacheAndPageEntriesAndOnlyOwnKeys) {
    testing::SecurityTestHost host;
    SecurityContextTable table(host);
    SecurityContext& application = table.applicationContext();
    SecurityContext& remote = *table.contextForURL(UrlResolution("http://media.example/other.lmv"), 10, true, 1);
    player().keyState = LumioKey('a');
    player().keyState.securityContext = &application;

    runtime().setCurrentSecurityContext(&application);
    EXPECT_TRUE(callNative(legacyPageUrlNative, 101, {}).unwrapped().booleanValue());
    EXPECT_TRUE(callNative(legacyPageUrlNative, 100, {}).isUndefined());
    // The player has no library cache: its size is not known.
    EXPECT_TRUE(callNative(legacyLibraryCacheNative, 207, {}).isUndefined());
    EXPECT_EQ(integerOf(callNative(legacyKeyNative, 0, {})), 'a');
    // Privileged content acts for the user.
    (void)callNative(legacyClipboardNative, 0, {text("copied")});
    EXPECT_EQ(focusRuntime().clipboard, (std::vector<std::string>{"copied"}));

    runtime().setCurrentSecurityContext(&remote);
    EXPECT_TRUE(callNative(legacyPageUrlNative, 101, {}).isUndefined());
    EXPECT_EQ(integerOf(callNative(legacyKeyNative, 0, {})), 0);
    EXPECT_FALSE(callNative(legacyKeyNative, 4, {}).unwrapped().booleanValue());
    runtime().setCurrentSecurityContext(nullptr);
}

}  // namespace
}  // namespace lumio
