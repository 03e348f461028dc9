/*
 * Drives the Date class of the legacy player through the same path scripts use: a native function
 * object is made for a method index, the arguments go onto a value stack, and the call's result is
 * popped off again. Two tests compare fields, offsets, text and times with rows printed by a
 * Python script; the others hold tables and single cases with known answers. The fixture's runtime
 * supplies the version that several rules depend on, so tests set it before they make the call. A
 * zone object is alive around the calls whose answer depends on local time.
 */
#include "player/legacy/LegacyDate.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gc/SystemAlloc.h"
#include "platform/os/Clocks.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "tests/player/legacy/LegacyStageFixture.h"
#include "tests/player/legacy/ReferenceRows.h"
#include "tests/support/TestPaths.h"
#include "tests/vm/builtins/DateTestZone.h"

namespace lumio {
namespace {

// Goes to makeNativeFunction together with a method index; the pair picks the native method to
// call.
constexpr uint32_t kDateClass = 103;

// NaN equals NaN; +0 and -0 differ.
bool sameTime(double a, double b) {
    // Plain == would fail a NaN that is expected and would accept -0 where a table row asks for
    // +0, as the "setTime of -0" row does.
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// The oracle's rows, read once.
const std::vector<std::vector<std::string>>& oracleRows() {
    // The rows legacy_date_oracle.py prints (see there); empty when python3 is missing.
    static const std::vector<std::vector<std::string>> rows = testing::readScriptRows(
        (testing::sourcePath(__FILE__).parent_path() / "legacy_date_oracle.py").string());
    // The static is filled on the first call, so the script runs once however many tests ask.
    // Callers must handle the empty result, which they do by skipping.
    return rows;
}

// Adds a value stack and call helpers to the stage fixture. Every helper that runs a Date method
// ends in call(), so the argument order and the result handling are settled there.
class LegacyDateTest : public testing::LegacyStageFixture {
protected:
    void SetUp() override {
        LegacyStageFixture::SetUp();
        // The stack is built on the fixture's collector, so it comes after the base set-up and
        // goes before the base tear-down.
        stack_ = std::make_unique<LumioScriptStack>(&gc());
    }
    void TearDown() override {
        stack_.reset();
        LegacyStageFixture::TearDown();
    }

    // Makes the number through the runtime, so whole values too may come back as either of the two
    // kinds numberOf accepts.
    [[nodiscard]] ScriptAtom number(double n) {
        ScriptAtom atom;
        atom.makeNumber(runtime(), n);
        return atom;
    }
    // A script number may be held as an integer or as a double, and both are read here. Another
    // kind records a failure and gives 0, so the test goes on but cannot pass.
    [[nodiscard]] static double numberOf(ScriptAtom value) {
        if (value.kind() == ScriptAtom::Kind::kInteger) return value.integerValue();
        if (value.kind() == ScriptAtom::Kind::kNumber) return value.numberValue();
        ADD_FAILURE() << "not a number: kind " << static_cast<int>(value.kind());
        return 0;
    }
    [[nodiscard]] std::string textOf(ScriptAtom value) {
        EXPECT_EQ(value.kind(), ScriptAtom::Kind::kString);
        // The returned block belongs to the caller. It is copied into the string first and then
        // given back with systemFree, the release that goes with it.
        char* bytes = atomToString(runtime(), value);
        std::string text(bytes);
        pelgc::systemFree(bytes);
        return text;
    }
    // Calls method index of the Date class with this and the arguments, through a native function
    // object and the value stack.
    ScriptAtom call(int64_t method, ScriptAtom self, const std::vector<ScriptAtom>& args, bool constructing = false) {
        ScriptAtom function;
        EXPECT_TRUE(runtime().makeNativeFunction(kDateClass, static_cast<uint32_t>(method), false, &function));
        // The arguments are pushed from last to first, which leaves the first one on top. For
        // {2004, 0} the 0 goes on first and 2004 ends up uppermost. Pushing in reading order would
        // swap year and month.
        for (auto arg = args.rbegin(); arg != args.rend(); ++arg) stack_->push(*arg);
        // thread_ is null unless a test has loaded a level, so most calls run without a timeline
        // and follow the runtime's own version.
        EXPECT_TRUE(runtime().callNativeFunction(*function.objectValue(), *stack_, static_cast<int32_t>(args.size()),
                                                 self, constructing, thread_));
        // The result is whatever the call leaves on top of the stack. Popping it leaves the stack
        // ready for the next call.
        return stack_->pop();
    }
    ScriptAtom callNumbers(int64_t method, ScriptAtom self, const std::vector<double>& args) {
        std::vector<ScriptAtom> values;
        for (double arg : args) values.push_back(number(arg));
        return call(method, self, values);
    }
    // A new Date object from the arguments, as `new Date(...)` makes it.
    ScriptAtom newDate(const std::vector<double>& args) {
        std::vector<ScriptAtom> values;
        for (double arg : args) values.push_back(number(arg));
        // The object starts as a plain one. The constructor turns that same object into a Date, so
        // the result must equal self and the kind must have changed.
        ScriptAtom self;
        self.makeObject(newObject());
        const ScriptAtom made = call(LegacyDate::kConstructor, self, values, true);
        EXPECT_EQ(made, self);
        EXPECT_EQ(self.objectValue()->kind(), ScriptObjectKind::kDate);
        return self;
    }
    double timeOf(ScriptAtom date) { return numberOf(call(LegacyDate::kGetTime, date, {})); }

    std::unique_ptr<LumioScriptStack> stack_;
    // The timeline the calls run in.
    ScriptThread* thread_ = nullptr;
};

TEST_F(LegacyDateTest, FieldsOffsetsAndTextAgreeWithPythonInSixZones) {
    const auto& rows = oracleRows();
    if (rows.empty()) GTEST_SKIP() << "python3 with zoneinfo is not available";
    // Counts the rows really compared. Rows of other kinds and of zones this machine lacks are
    // passed over, and without the minimum at the end a run that skipped everything would pass.
    int checked = 0;
    for (const auto& row : rows) {
        if (row[0] != "F" || !DateTestZone::available(row[1])) continue;
        // An F row holds its letter, the zone, the time, eight local fields in columns 3 to 10,
        // the offset in 11 and the text in 12. The assertion guards the fixed indexes used below.
        ASSERT_EQ(row.size(), 13u);
        SCOPED_TRACE(row[1] + " " + row[2]);
        // Lives to the end of the loop body, so every getter of this row runs while the zone is in
        // place.
        DateTestZone zone(row[1]);
        const ScriptAtom date = newDate({std::stod(row[2])});
        // The order must match columns 3 to 10 of the row, since getter i is compared with column
        // 3 + i.
        const int64_t localGetters[] = {LegacyDate::kGetFullYear, LegacyDate::kGetMonth,       LegacyDate::kGetDate,
                                        LegacyDate::kGetDay,      LegacyDate::kGetHours,       LegacyDate::kGetMinutes,
                                        LegacyDate::kGetSeconds,  LegacyDate::kGetMilliseconds};
        for (size_t i = 0; i < std::size(localGetters); ++i) {
            EXPECT_EQ(numberOf(call(localGetters[i], date, {})), std::stod(row[3 + i])) << "method " << localGetters[i];
        }
        // getYear counts from 1900, so a full year of 2004 in column 3 must read as 104.
        EXPECT_EQ(numberOf(call(LegacyDate::kGetYear, date, {})), std::stod(row[3]) - 1900);
        EXPECT_EQ(numberOf(call(LegacyDate::kGetTimezoneOffset, date, {})), std::stod(row[11]));
        EXPECT_EQ(textOf(call(LegacyDate::kToString, date, {})), row[12]);
        ++checked;
    }
    EXPECT_GE(checked, 300);
}

TEST_F(LegacyDateTest, LocalAndUtcFieldsMakeTheTimesPythonGives) {
    const auto& rows = oracleRows();
    if (rows.empty()) GTEST_SKIP() << "python3 with zoneinfo is not available";
    int checked = 0;
    for (const auto& row : rows) {
        // Starts empty for each row. L rows carry seven fields after the zone and U rows carry
        // them straight after the letter, hence the different index ranges below.
        std::vector<double> fields;
        if (row[0] == "L" && DateTestZone::available(row[1])) {
            ASSERT_EQ(row.size(), 10u);
            for (size_t i = 2; i < 9; ++i) fields.push_back(std::stod(row[i]));
            SCOPED_TRACE(row[1] + " " + row[2] + " " + row[3] + " " + row[4] + " " + row[5]);
            DateTestZone zone(row[1]);
            EXPECT_EQ(timeOf(newDate(fields)), std::stod(row[9]));
        } else if (row[0] == "U") {
            // A U row names no zone: its letter, seven fields and the expected time make nine
            // columns.
            ASSERT_EQ(row.size(), 9u);
            for (size_t i = 1; i < 8; ++i) fields.push_back(std::stod(row[i]));
            SCOPED_TRACE(row[1] + " " + row[2] + " " + row[3] + " " + row[4]);
            EXPECT_EQ(numberOf(callNumbers(LegacyDate::kUtc, ScriptAtom::undefined(), fields)), std::stod(row[8]));
            // The same fields set one by one through the UTC setters of a Date.
            const ScriptAtom date = newDate({0});
            (void)callNumbers(LegacyDate::kUtcForms + LegacyDate::kSetFullYear, date,
                              {fields[0] < 100 ? fields[0] + 1900 : fields[0], fields[1], fields[2]});
            // The UTC function adds 1900 to a year below 100 but setFullYear takes it as it
            // stands, so a row's 99 was handed to the setter above as 1999. Once the hours are set
            // as well, all seven fields are in place and the setter's answer must equal the row's
            // time.
            EXPECT_EQ(numberOf(callNumbers(LegacyDate::kUtcForms + LegacyDate::kSetHours, date,
                                           {fields[3], fields[4], fields[5], fields[6]})),
                      std::stod(row[8]));
        } else {
            continue;
        }
        ++checked;
    }
    EXPECT_GE(checked, 350);
}

TEST_F(LegacyDateTest, SettersClipAndFollowTheirVersionRules) {
    DateTestZone zone("UTC");
    // Setting month 1 on this day asks for February 31. From version 7 it becomes February 29
    // (1078012800000); before that the two extra days carry over to March 2 (1078185600000).
    const double jan31 = 1075507200000;         // 2004-01-31, a leap year
    // setMinutes(NaN) must give 10:00:30, which is 1200000 ms, or twenty minutes, less than this.
    // setHours with a NaN makes the whole time NaN instead.
    const double jan31Morning = 1075544430000;  // 2004-01-31 10:20:30
    const double nan = std::nan("");
    // Each row sets a version, makes a Date from start, calls one setter and names the time left
    // behind. In the rows that start at -1 the date becomes December 15, 1969. From version 8 the
    // time of day is 23:59:59.999, giving -1468800000 + 86399999 = -1382400001; before that it is
    // the negative remainder -1, giving -1468800001. The last two rows call indexes that fall
    // through to storing the clipped time, so 1.5 becomes 1.
    const struct Row {
        const char* what;
        int32_t version;
        double start;
        int64_t method;
        std::vector<double> args;
        double stored;
    } rows[] = {
        {"a huge time clips on the next setter", 10, 1e20, LegacyDate::kSetMilliseconds, {0}, nan},
        {"setMonth keeps the date inside February from LMV 7", 7, jan31, LegacyDate::kSetMonth, {1}, 1078012800000},
        {"setMonth lets the date run into March before", 6, jan31, LegacyDate::kSetMonth, {1}, 1078185600000},
        {"a NaN month counts as January", 10, jan31, LegacyDate::kSetMonth, {nan, 15}, 1074124800000},
        {"setHours(NaN)", 10, jan31Morning, LegacyDate::kSetHours, {nan}, nan},
        {"a given NaN is not replaced by the current minutes", 10, jan31Morning, LegacyDate::kSetHours, {1, nan}, nan},
        {"setMinutes(NaN) sets the minutes to 0", 10, jan31Morning, LegacyDate::kSetMinutes, {nan}, 1075543230000},
        {"the time of day of a time before 1970 from LMV 8",
         8,
         -1,
         LegacyDate::kUtcForms + LegacyDate::kSetDate,
         {15},
         -1382400001},
        {"the time of day of a time before 1970 before LMV 8",
         7,
         -1,
         LegacyDate::kUtcForms + LegacyDate::kSetDate,
         {15},
         -1468800001},
        {"setYear adds 1900 to two digits", 10, jan31, LegacyDate::kSetYear, {5}, -2048630400000},
        {"setFullYear does not", 10, jan31, LegacyDate::kSetFullYear, {5}, -62006774400000},
        {"setTime at the limit", 10, 0, LegacyDate::kSetTime, {8.64e15}, 8.64e15},
        {"setTime past the limit", 10, 0, LegacyDate::kSetTime, {-8.64e15 - 1}, nan},
        {"setTime truncates", 10, 0, LegacyDate::kSetTime, {-1.7}, -1},
        {"setTime of -0 stores +0", 10, 5, LegacyDate::kSetTime, {-0.0}, 0},
        {"setTime without an argument", 10, 5, LegacyDate::kSetTime, {}, nan},
        {"an index without a method stores the clipped time", 10, 1.5, 99, {}, 1},
        {"so does the UTC-numbered getTime", 10, 2.5, LegacyDate::kUtcForms + LegacyDate::kGetTime, {}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        runtime().version = row.version;
        // The constructor keeps the start value unclipped, which is how 1e20 and 1.5 reach the
        // method under test.
        const ScriptAtom date = newDate({row.start});
        // A setter answers the time it stored, so the return value and a later getTime are held to
        // the same expectation.
        EXPECT_TRUE(sameTime(numberOf(callNumbers(row.method, date, row.args)), row.stored));
        EXPECT_TRUE(sameTime(timeOf(date), row.stored));
    }
}

TEST_F(LegacyDateTest, ReadingOddTimesAndCallsThatDoNothing) {
    DateTestZone zone("UTC");
    // The one-argument constructor stores any value; hours round at the half millisecond.
    EXPECT_EQ(timeOf(newDate({1e20})), 1e20);
    // Half a millisecond short of one o'clock: the hour getter already says 1 while the minute
    // getter still says 59. The two must not be expected to agree at such a time.
    const ScriptAtom almostOne = newDate({3599999.5});
    EXPECT_EQ(numberOf(call(LegacyDate::kUtcForms + LegacyDate::kGetHours, almostOne, {})), 1);
    EXPECT_EQ(numberOf(call(LegacyDate::kGetMinutes, almostOne, {})), 59);

    const ScriptAtom invalid = newDate({std::nan("")});
    EXPECT_EQ(textOf(call(LegacyDate::kToString, invalid, {})), "Invalid Date");
    // The braces give the first element the type of the other two, because a braced list in a
    // range-for needs one element type.
    for (const int64_t method : {int64_t{LegacyDate::kGetDate}, LegacyDate::kUtcForms + LegacyDate::kGetTimezoneOffset,
                                 LegacyDate::kUtcForms + LegacyDate::kGetTime}) {
        EXPECT_TRUE(std::isnan(numberOf(call(method, invalid, {})))) << method;
    }
    // One millisecond before 1970 belongs to the last second of 1969, so fields are taken by
    // rounding down; rounding toward zero would show January 1, 1970.
    EXPECT_EQ(textOf(call(LegacyDate::kToString, newDate({-1}), {})), "Wed Dec 31 23:59:59 GMT+0000 1969");
    // Years beyond 32 bits (python's integer civil-from-days arithmetic gave these).
    EXPECT_EQ(textOf(call(LegacyDate::kToString, newDate({1e20}), {})), "Wed Sep 6 09:46:40 GMT+0000 3168875820");
    EXPECT_EQ(textOf(call(LegacyDate::kToString, newDate({-1e20}), {})), "Thu Apr 27 14:13:20 GMT+0000 -3168871881");
    // The lowest finite double lies about 5.7e297 years back. The year alone is a minus sign and
    // some 298 digits, so the text runs to about 328 characters and the check fails if digits are
    // cut off.
    EXPECT_GT(textOf(call(LegacyDate::kToString, newDate({-1.7976931348623157e308}), {})).size(), 320u);

    // The UTC function: two arguments at least, two-digit and negative years from 1900.
    const ScriptAtom none = ScriptAtom::undefined();
    EXPECT_TRUE(callNumbers(LegacyDate::kUtc, none, {2000}).isUndefined());
    // Year 99 means 1999 and -1 on the next line means 1899, because 1900 is added to both. Month
    // 0 is January and the day defaults to the first.
    EXPECT_EQ(numberOf(callNumbers(LegacyDate::kUtc, none, {99, 0})), 915148800000);
    EXPECT_EQ(numberOf(callNumbers(LegacyDate::kUtc, none, {-1, 0})), -2240524800000);
    // Reading stops at the first undefined argument: the rest keep their defaults.
    EXPECT_EQ(numberOf(call(LegacyDate::kUtc, none,
                            {number(2004), number(0), number(31), ScriptAtom::undefined(), number(7)})),
              1075507200000);

    // Methods on objects that are no Dates, and a construction on an object of another class.
    ScriptAtom plain;
    plain.makeObject(newObject());
    EXPECT_TRUE(call(LegacyDate::kGetTime, plain, {}).isUndefined());
    EXPECT_TRUE(callNumbers(LegacyDate::kSetTime, plain, {5}).isUndefined());
    ScriptAtom array;
    array.makeObject(runtime().newArrayObject());
    // An object that already has another class comes back as it was: still an array, with no time
    // block attached.
    EXPECT_EQ(call(LegacyDate::kConstructor, array, {number(5)}, true), array);
    EXPECT_EQ(array.objectValue()->kind(), ScriptObjectKind::kArray);
    EXPECT_EQ(array.objectValue()->getNativeData(), nullptr);

    // Constructing a Date again keeps its time block; the debugger heard of one instance.
    const int instancesBefore = runtime().nativeInstancesCreated;
    const ScriptAtom date = newDate({5});
    void* block = date.objectValue()->getNativeData();
    (void)call(LegacyDate::kConstructor, date, {number(7)}, true);
    // The second construction writes 7 into the block made for 5. The pointer stays the same and
    // the object still answers as one Date.
    EXPECT_EQ(date.objectValue()->getNativeData(), block);
    EXPECT_EQ(timeOf(date), 7);
    EXPECT_EQ(runtime().nativeInstancesCreated, instancesBefore + 1);
}

TEST_F(LegacyDateTest, TheCallsVersionIsItsClipsMovieAndObjectArgumentsGiveTheirNumbers) {
    DateTestZone zone("UTC");
    const double jan31 = 1075507200000;  // 2004-01-31, a leap year
    // With a timeline in place the clip's version decides, not the runtime's.
    thread_ = loadLevel(0, clipsMovie(10));
    runtime().version = 10;
    const struct {
        int32_t clipVersion;
        // Version 6 must let the date run into March although the runtime stands at 10. For -1 the
        // answer is February 29, the same as the runtime's version 10 gives.
        double stored;
    } rows[] = {{6, 1078185600000}, {7, 1078012800000}, {-1, 1078012800000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.clipVersion);
        runtime().clipVersion = row.clipVersion;
        EXPECT_EQ(numberOf(callNumbers(LegacyDate::kSetMonth, newDate({jan31}), {1})), row.stored);
    }
    // An object argument gives the number its valueOf answers.
    runtime().methodResult = number(42);
    ScriptAtom object;
    object.makeObject(newObject());
    EXPECT_EQ(numberOf(call(LegacyDate::kSetTime, newDate({jan31}), {object})), 42);
    EXPECT_NE(runtime().calledMethods.find("valueOf"), std::string::npos);
}

// The current time as a new Date makes it lies between two clock readings around the call.
void expectCurrentTime(double now, double before, double after, bool whole) {
    // Rounding can move the time by up to a millisecond past either reading, so the range is
    // widened to whole milliseconds. With readings of 100.7 and 100.9, both 100 and 101 are
    // accepted.
    EXPECT_GE(now, std::floor(before));
    EXPECT_LE(now, std::ceil(after));
    if (whole) {
        EXPECT_EQ(now, std::floor(now));
    }
}

TEST_F(LegacyDateTest, WithoutJitterTheCurrentTimeIsRoundedFromLmv8) {
    DateTestZone zone("UTC");
    for (const int32_t version : {7, 8}) {
        runtime().version = version;
        const double before = platform::wallClockMillis();
        const double now = timeOf(newDate({}));
        // The second clock reading is taken here, after now has been computed, so it cannot fall
        // before the call. For version 7 a fraction is allowed but not demanded, as the clock may
        // happen to stand on a whole millisecond.
        expectCurrentTime(now, before, platform::wallClockMillis(), version >= 8);
    }

    // Date called as a function answers the current time as text.
    const double before = std::floor(platform::wallClockMillis());
    // The text shows whole seconds, and a second may end between the two readings. It must then
    // equal the text of one end or the other, which holds as long as the call takes less than a
    // second.
    const std::string text = textOf(call(LegacyDate::kConstructor, ScriptAtom::undefined(), {}));
    const double after = std::ceil(platform::wallClockMillis());
    std::string atBefore;
    std::string atAfter;
    LegacyDate::format(atBefore, before);
    LegacyDate::format(atAfter, after);
    EXPECT_TRUE(text == atBefore || text == atAfter) << text;
}

TEST_F(LegacyDateTest, WithJitterTheCurrentTimeIsRoundedInEveryVersion) {
    // Read by the player at its first clock reading.
    globals_.settings().timerJitterMicroseconds = 1000;
    // Version 7 does not round without jitter, so asking for a whole number below shows that the
    // jitter setting caused it.
    runtime().version = 7;
    const double before = platform::wallClockMillis();
    const double now = timeOf(newDate({}));
    expectCurrentTime(now, before, platform::wallClockMillis(), true);
    EXPECT_EQ(runtime().player().timerJitter(), 1000u);
}

}  // namespace
}  // namespace lumio
