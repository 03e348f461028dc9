#include "player/vm/PlayerErrorMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/player/vm/PlayerVmFixture.h"

namespace lumio::testing {
namespace {

class PlayerErrorMessagesTest : public PlayerVmFixture {};

TEST_F(PlayerErrorMessagesTest, MessagesCarryTheirTextOnlyWithADebuggerObject) {
    struct Case {
        int32_t id;
        bool debugger;
        const char* expected;
    };
    const Case cases[] = {
        {1009, true, "Error #1009: Cannot access a property or method of a null object reference."},
        {1009, false, "Error #1009"},
        // The player's table is searched first: 2108 is in both, and the player's text wins.
        {2108, true, "Error #2108: Scene %1 was not found."},
        {2007, true, "Error #2007: Parameter %1 must be non-null."},
        {2000, true, "Error #2000: No active security context."},
        {3805, true, "Error #3805: VORE validation failed: Vertex Texture Fetch is supported in Vore version 4 and above."},
        // In neither table (a row left out of the player's): the number alone.
        {3300, true, "Error #3300"},
        {999, true, "Error #999"},
    };
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  for (const Case& c : cases) {
                      EXPECT_EQ(text(PlayerErrorMessages::message(&core, c.id, c.debugger, 0)), c.expected) << c.id;
                  }
              }),
              "");
}

TEST_F(PlayerErrorMessagesTest, PlaceholdersTakeTheirArgumentsAndStrayPercentSignsFollowTheRules) {
    struct Case {
        const char* message;
        std::vector<const char*> arguments;  // null stands for a null argument
        const char* expected;
    };
    const Case cases[] = {
        {"Parameter %1 must be non-null.", {"listener"}, "Parameter listener must be non-null."},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"all eight: %1%2%3%4%5%6%7%8", {"1", "2", "3", "4", "5", "6", "7", "8"}, "all eight: 12345678"},
        {"a null argument %1disappears", {nullptr}, "a null argument disappears"},
        {"a missing argument %3disappears", {"x"}, "a missing argument disappears"},
        {"100%", {}, "100%"},
        {"%x and %9 are dropped", {"1"}, " and  are dropped"},
        {"%%1", {"one"}, "1"},
    };
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  for (const Case& c : cases) {
                      std::vector<const vexcore::String*> arguments;
                      for (const char* argument : c.arguments) {
                          arguments.push_back(argument != nullptr ? core.newStringLatin1(argument) : nullptr);
                      }
                      EXPECT_EQ(text(PlayerErrorMessages::fill(&core, core.newStringLatin1(c.message), arguments)),
                                c.expected)
                          << c.message;
                  }
                  EXPECT_EQ(text(PlayerErrorMessages::fill(&core, nullptr, {})), "");
              }),
              "");
}

TEST_F(PlayerErrorMessagesTest, ACoreWithoutADebuggerObjectFormatsTheNumberAlone) {
    struct Case {
        bool debugging;
        const char* expected;
    };
    for (const Case& c : {Case{true, "Error #2007: Parameter listener must be non-null."}, Case{false, "Error #2007"}}) {
        PlayerVmCore::Options options;
        options.debuggingEnabled = c.debugging;
        EXPECT_EQ(withCore(
                      [&](PlayerVmCore& core) {
                          const vexcore::String* listener = core.newStringLatin1("listener");
                          EXPECT_EQ(text(core.formatPlayerMessage(2007, {&listener, 1})), c.expected);
                      },
                      options),
                  "");
    }
}

TEST(PlayerMessageLocaleTest, OnlyEnglishIsAMessageLocale) {
    EXPECT_EQ(PlayerErrorMessages::localeIndexOf("en"), 0);
    for (const char* other : {"en-GB", "en-gb", "EN", "pt-PT", "fr", ""}) {
        EXPECT_EQ(PlayerErrorMessages::localeIndexOf(other), -1) << other;
    }
}

}  // namespace
}  // namespace lumio::testing
