/*
 * Checks how script offsets map to source lines and functions, and how breakpoints and step modes
 * decide where a script stops. Each test starts from the same small table, filled anew by the
 * fixture. checkStop and setStepMode work as a pair: a stop records its depth, line and function
 * and puts its reason in the session, and a later step over or step out takes its depth from the
 * recorded one. The order of calls within a test therefore matters.
 */
#include "player/movie/LegacyDebugRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumio::testing {
namespace {

// Line 12 of file 3 at offsets 40 and 52, line 13 of file 3 at 60; a function from 30 and one from 58.
class LegacyDebugRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        records.addLineOffset(3, 12, 40);
        records.addLineOffset(3, 12, 52);
        records.addLineOffset(3, 13, 60);
        records.addFunctionRecord(30, {0, "outer", -1});
        records.addFunctionRecord(58, {0, "inner", 1});
    }

    // A key holds the line in its upper 16 bits and the file in its lower 16: 12 * 65536 + 3 =
    // 786435.
    const int32_t line12 = LegacyDebugRecords::lineKey(3, 12);
    const int32_t line13 = LegacyDebugRecords::lineKey(3, 13);
    LegacyDebugRecords records;
    LegacyDebugSession session;
};

TEST_F(LegacyDebugRecordsTest, LinesAndFunctionsByOffset) {
    EXPECT_EQ(line12, (12 << 16) | 3);
    struct Case {
        int32_t offset;
        int32_t line;
        int32_t following;
        const char* function;
    };
    for (const Case c : {Case{10, -1, line12, nullptr}, Case{40, line12, line12, "outer"}, Case{45, line12, line12, "outer"},
                         Case{58, line12, line13, "inner"}, Case{60, line13, line13, "inner"}, Case{99, line13, -1, "inner"}}) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(records.lineAt(c.offset, false), c.line);
        EXPECT_EQ(records.lineAt(c.offset, true), c.following);
        const LegacyFunctionRecord* function = records.functionAt(c.offset);
        if (c.function == nullptr) {
            EXPECT_EQ(function, nullptr);
        } else {
            ASSERT_NE(function, nullptr);
            EXPECT_EQ(function->name, c.function);
        }
    }
}

TEST_F(LegacyDebugRecordsTest, BreakpointsCoverEveryOffsetOfTheirLine) {
    EXPECT_FALSE(records.setBreakpoint(LegacyDebugRecords::lineKey(3, 14)));
    EXPECT_TRUE(records.breakpointList().empty());
    EXPECT_TRUE(records.setBreakpoint(line12));
    EXPECT_TRUE(records.setBreakpoint(line13));
    for (const int32_t offset : {40, 52, 60}) EXPECT_TRUE(records.isBreakpoint(offset)) << offset;
    EXPECT_EQ(records.breakpointList(), (std::vector<uint8_t>{0x03, 0x00, 0x0C, 0x00, 0x03, 0x00, 0x0D, 0x00}));
    records.clearBreakpoint(line12);
    EXPECT_FALSE(records.isBreakpoint(40));
    EXPECT_FALSE(records.isBreakpoint(52));
    EXPECT_TRUE(records.isBreakpoint(60));
    EXPECT_EQ(records.breakpointList(), (std::vector<uint8_t>{0x03, 0x00, 0x0D, 0x00}));
    records.clearAllBreakpoints();
    EXPECT_FALSE(records.isBreakpoint(60));
}

TEST_F(LegacyDebugRecordsTest, StepModesSetTheStepDepth) {
    // From a stop at depth 3: out twice stays above 1, over from 0 is 1, resume restores the depth
    // before the last stop; continuing and resuming leave the stepping flag alone.
    ASSERT_TRUE(records.setBreakpoint(line12));
    // This stop records depth 3, from which the first step out below counts down.
    ASSERT_TRUE(records.checkStop(40, 3, session));
    struct Case {
        int32_t mode;
        int32_t depth;
        bool stepping;
    };
    // The cases run in order on one object, each starting from the depth the one before it left: 3
    // becomes 2, then 1, and is held there; continuing sets 0, which a step over raises to 1.
    // Reordering them changes the expected depths.
    for (const Case c : {Case{LegacyDebugRecords::kStepOut, 2, true}, Case{LegacyDebugRecords::kStepOut, 1, true},
                         Case{LegacyDebugRecords::kStepOut, 1, true}, Case{LegacyDebugRecords::kContinue, 0, false},
                         Case{LegacyDebugRecords::kStepOver, 1, true}, Case{LegacyDebugRecords::kStepInto, 0, true},
                         Case{LegacyDebugRecords::kResumeStep, 0, false}}) {
        session.stepping = false;
        // Any non-zero reason would do; it makes the 0 checked below the work of setStepMode.
        session.stopReason = 7;
        records.setStepMode(c.mode, session);
        EXPECT_EQ(records.stepDepth(), c.depth) << c.mode;
        EXPECT_EQ(session.stepping, c.stepping) << c.mode;
        EXPECT_EQ(session.stopReason, 0);
    }
}

TEST_F(LegacyDebugRecordsTest, StopsAtBreakpointsAndAtLineStartsOfAStep) {
    ASSERT_TRUE(records.setBreakpoint(line13));
    // No step: only the breakpoint stops, with its reason, the line and the function.
    EXPECT_FALSE(records.checkStop(40, 1, session));
    EXPECT_TRUE(records.checkStop(60, 2, session));
    EXPECT_EQ(session.stopReason, LegacyDebugSession::kStopBreakpoint);
    EXPECT_EQ(records.stopLine(), line13);
    ASSERT_NE(records.stopFunction(), nullptr);
    EXPECT_EQ(records.stopFunction()->name, "inner");
    // The stop took over the depth passed to checkStop.
    EXPECT_EQ(records.stepDepth(), 2);
    // A step into stops at the next line start at any depth, with the step's reason.
    records.setStepMode(LegacyDebugRecords::kStepInto, session);
    EXPECT_FALSE(records.checkStop(45, 5, session));
    EXPECT_TRUE(records.checkStop(52, 5, session));
    EXPECT_EQ(session.stopReason, LegacyDebugSession::kStopStep);
    // A step over from depth 5 passes deeper calls.
    records.setStepMode(LegacyDebugRecords::kStepOver, session);
    // The stop at 52 recorded depth 5, which becomes the limit: depth 6 is a deeper call and runs
    // through, depth 5 stops.
    EXPECT_FALSE(records.checkStop(40, 6, session));
    EXPECT_TRUE(records.checkStop(40, 5, session));
    // Script-version-3 debugging never stops here.
    session.scriptVersion3Mode = true;
    // Offset 60 still has its breakpoint, so the mode outranks breakpoints as well as steps.
    EXPECT_FALSE(records.checkStop(60, 1, session));
}

TEST_F(LegacyDebugRecordsTest, IdsAndRecordsAreKeptOnce) {
    // Ids count up from 1 in the order the keys are first asked for, and a known key gets its old
    // id back.
    EXPECT_EQ(records.debuggerIdFor(0x1000, session), 1);
    EXPECT_EQ(records.debuggerIdFor(0x2000, session), 2);
    EXPECT_EQ(records.debuggerIdFor(0x1000, session), 1);
    records.addScriptRecord(std::make_unique<LegacyScriptRecord>(LegacyScriptRecord{4, "first", ""}));
    // A second record with the same id is dropped, so the name stays "first".
    records.addScriptRecord(std::make_unique<LegacyScriptRecord>(LegacyScriptRecord{4, "second", ""}));
    ASSERT_NE(records.scriptRecord(4), nullptr);
    EXPECT_EQ(records.scriptRecord(4)->name, "first");
    // An unset identifier on either side matches.
    LegacyDebugRecords::DebugId id{};
    id[15] = 9;
    EXPECT_TRUE(records.debugIdsMatch());
    records.setDebugId(id);
    EXPECT_TRUE(records.debugIdsMatch());
    records.setDebugFileId(id);
    EXPECT_TRUE(records.debugIdsMatch());
    // Now both identifiers are set and differ in one byte, which is the only combination here that
    // fails to match.
    id[0] = 1;
    records.setDebugFileId(id);
    EXPECT_FALSE(records.debugIdsMatch());
    // Clearing drops the scripts and lines and also ends the mismatch of identifiers.
    records.clear();
    EXPECT_EQ(records.scriptRecord(4), nullptr);
    EXPECT_EQ(records.lineAt(60, false), -1);
    EXPECT_TRUE(records.debugIdsMatch());
}

}  // namespace
}  // namespace lumio::testing
