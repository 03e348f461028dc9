#include "player/vm/StackOverflowRecovery.h"

#include <gtest/gtest.h>

#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/TryFrame.h"

namespace lumio::testing {
namespace {

using Outcome = StackOverflowRecovery::Outcome;

// The recovery state of a core, driven by hand over a made-up stack whose low end is at 1 MiB.
class StackOverflowRecoveryTest : public PlayerVmFixture {
protected:
    static constexpr uintptr_t kBase = 1024 * 1024;
};

TEST_F(StackOverflowRecoveryTest, TheLimitMovesIntoTheReservesAndTheFourthOverflowIsUncatchable) {
    EXPECT_EQ(withCore([](PlayerVmCore& core) {
                  StackOverflowRecovery recovery(core);
                  recovery.setStackBase(kBase);
                  const uintptr_t normal = kBase + StackOverflowRecovery::kGuardMargin;
                  EXPECT_EQ(core.realStackLimit(), normal);
                  for (const Outcome expected : {Outcome::kCatchable, Outcome::kCatchable, Outcome::kCatchable,
                                                 Outcome::kUncatchable}) {
                      EXPECT_EQ(recovery.beginOverflow(), expected);
                      EXPECT_EQ(core.realStackLimit(), normal - StackOverflowRecovery::kHandlerReserve);
                      recovery.endOverflow();
                      EXPECT_EQ(core.realStackLimit(), normal - StackOverflowRecovery::kPropagationReserve);
                  }
                  // An overflow while the error is being made cannot be turned into one.
                  EXPECT_EQ(recovery.beginOverflow(), Outcome::kUncatchable);
                  EXPECT_EQ(recovery.beginOverflow(), Outcome::kUnrecoverable);
                  recovery.reset();
                  EXPECT_EQ(recovery.overflowCount(), 0);
                  EXPECT_EQ(core.realStackLimit(), normal);
                  EXPECT_EQ(recovery.beginOverflow(), Outcome::kCatchable);
              }),
              "");
}

TEST_F(StackOverflowRecoveryTest, ACatchResetsOnlyOnceUnwoundAndEndsAScriptThatKeepsCatchingDeep) {
    struct Case {
        int32_t overflows;
        int32_t catchKind;
        intptr_t aboveNormal;  // the catch's stack position relative to the normal limit
        bool recovers;
        int32_t countAfter;
    };
    constexpr auto kNative = vexcore::TryFrame::kNativeCatchAll;
    constexpr auto kScript = vexcore::TryFrame::kScriptHandlers;
    constexpr auto kCleanup = vexcore::TryFrame::kCleanupAndRethrow;
    constexpr auto kUnwound = static_cast<intptr_t>(StackOverflowRecovery::kPropagationReserve);
    constexpr auto kDeep = -static_cast<intptr_t>(StackOverflowRecovery::kHandlerReserve) - 16;
    const Case cases[] = {
        {0, kNative, kDeep, true, 0},          // no overflow: nothing to do
        {2, kNative, kUnwound, true, 0},       // unwound a whole reserve above the limit: reset
        {2, kNative, 64, true, 2},             // just above the limit: the count stays
        {3, kNative, -16, true, 3},            // within the handler's reserve, three overflows: goes on
        {4, kNative, -16, false, 4},           // a fourth overflow caught natively: the script must end
        {2, kNative, kDeep, false, 2},         // deeper than the reserve: the script must end
        {4, kScript, kDeep, true, 4},          // script handlers and clean-ups are still unwinding
        {4, kCleanup, kDeep, true, 4},
    };
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  for (const Case& c : cases) {
                      StackOverflowRecovery recovery(core);
                      recovery.setStackBase(kBase);
                      for (int32_t i = 0; i < c.overflows; ++i) {
                          (void)recovery.beginOverflow();
                          recovery.endOverflow();
                      }
                      const uintptr_t position = recovery.normalLimit() + c.aboveNormal;
                      EXPECT_EQ(recovery.caught(c.catchKind, position), c.recovers) << c.overflows << " " << c.aboveNormal;
                      EXPECT_EQ(recovery.overflowCount(), c.countAfter) << c.overflows << " " << c.aboveNormal;
                  }
                  // The core's own recovery state goes back to the real stack.
                  core.setStackBaseFromThread();
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
