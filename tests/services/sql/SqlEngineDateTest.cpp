/*
 * Checks the conversions between calendar parts and Julian day numbers against SQLite's own date
 * functions, in both directions. partsText writes the parts in the form that the engine parses and
 * that its strftime returns, so one string serves both comparisons. The second test sends dates
 * through a bound parameter instead.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <limits>

#include "services/sql/engine/SqlEngine.h"
#include "tests/services/sql/SqlEngineTestSupport.h"

namespace lumio {
namespace {

std::string partsText(const SqlDateParts& parts) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.year, parts.month, parts.day,
                  parts.hours, parts.minutes, parts.seconds, parts.milliseconds);
    return text;
}

// The engine's strftime of a day number.
std::string engineDateText(SqlEngineConnection& connection, double day) {
    sqlite3_stmt* statement = nullptr;
    if (connection.prepareService("SELECT strftime('%Y-%m-%d %H:%M:%f', ?1)", &statement) != SQLITE_OK) return "";
    sqlite3_bind_double(statement, 1, day);
    std::string text;
    // The text is copied here because finalize frees the statement's buffer.
    if (sqlite3_step(statement) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    connection.finalize(statement);
    return text;
}

TEST(SqlEngineDate, DayNumbersAgreeWithTheEnginesDateFunctionsBothWays) {
    auto connection = sqltest::openConnection(":memory:");
    const SqlDateParts dates[] = {
        {2010, 12, 7, 0, 0, 0, 0},    {2000, 1, 1, 12, 0, 0, 5},   {1970, 1, 1, 0, 0, 0, 0},
        {1900, 2, 28, 23, 59, 59, 999}, {2024, 2, 29, 6, 30, 15, 250}, {1, 1, 1, 0, 0, 0, 1},
        {9999, 12, 31, 23, 59, 59, 999}, {1582, 10, 15, 8, 0, 0, 29},
    };
    for (const SqlDateParts& date : dates) {
        const std::string text = partsText(date);
        std::optional<double> engineDay = connection->julianDayOfText(text);
        ASSERT_TRUE(engineDay) << text;
        // Compared without a tolerance: both sides must compute the same double. Days begin at
        // noon, so a midnight such as 2010-12-07 ends in .5.
        EXPECT_EQ(julianDayOfParts(date), *engineDay) << text;
        std::optional<SqlDateParts> parts = sqlite3_julian_day_to_parts(*engineDay);
        ASSERT_TRUE(parts) << text;
        EXPECT_EQ(*parts, date) << text;
        EXPECT_EQ(engineDateText(*connection, julianDayOfParts(date)), text) << text;
    }
    EXPECT_EQ(julianDayOfParts({2010, 12, 7, 0, 0, 0, 0}), 2455537.5);
    EXPECT_FALSE(sqlite3_julian_day_to_parts(-1));
    EXPECT_FALSE(sqlite3_julian_day_to_parts(std::numeric_limits<double>::quiet_NaN()));
}

TEST(SqlEngineDate, EveryMillisecondOfABoundDateComesBackWhole) {
    auto connection = sqltest::openConnection(":memory:");
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(connection->prepareService("SELECT ?1", &statement), SQLITE_OK);
    for (int ms = 0; ms < 1000; ++ms) {
        // Near this date a double day number has steps of about 40 microseconds, so most
        // milliseconds are not exact and cutting instead of rounding could lose one. At second 59,
        // rounding 999 too far would also carry into the next minute.
        const SqlDateParts date{2000, 1, 1, 12, 0, 59, ms};
        ASSERT_EQ(connection->bindDate(statement, 1, date), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_type(statement, 0), SQLITE_FLOAT);
        std::optional<SqlDateParts> parts = sqlite3_julian_day_to_parts(sqlite3_column_double(statement, 0));
        ASSERT_TRUE(parts);
        ASSERT_EQ(*parts, date) << partsText(*parts);
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the next
        // round's bindDate depends on this.
        sqlite3_reset(statement);
    }
    // The date mark of parameter 1 outlasts the stepping and the reset.
    EXPECT_TRUE(connection->isDateParameter(statement, 1));
    EXPECT_FALSE(connection->isDateParameter(statement, 2));
    // The engine's parameter check comes first.
    EXPECT_EQ(connection->bindDate(statement, 2, SqlDateParts{}), SQLITE_RANGE);
    connection->finalize(statement);
}

}  // namespace
}  // namespace lumio
