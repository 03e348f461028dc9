// Date arithmetic checked against the tables written by fixtures/make_date_table.js (see there for what
// each table holds and why only those cases are compared).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"
#include "tests/vm/builtins/DateTestZone.h"
#include "vm/builtins/DateFields.h"

namespace vexcore {
namespace {

// The rows of a table, each split into its space-separated fields.
std::vector<std::vector<std::string>> readTable(const char* name) {
    // A file that cannot be opened yields no rows rather than an error; the minimum row counts
    // asserted by the tests turn that into a failure.
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / name);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string field; fields >> field;) row.push_back(field);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

// std::stod throws on a field that does not start with a number, which fails the test instead of
// comparing a made-up value.
double number(const std::string& field) { return field == "NaN" ? std::nan("") : std::stod(field); }

// NaN equals NaN here.
bool sameReferenceTime(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// DateFields::get is called with a plain integer, and a scoped enum does not convert to one by
// itself.
int32_t indexOf(DateFieldIndex index) { return static_cast<int32_t>(index); }

// Each row is a time value followed by the fields for indexes 0 to 7, in that order. No zone is
// set, so these results must not depend on the one the process happens to have.
TEST(DateReferenceTableTest, UtcComponents) {
    const auto rows = readTable("date_utc_fields_table.txt");
    ASSERT_GT(rows.size(), 300u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        ASSERT_EQ(row.size(), 9u);
        const double t = number(row[0]);
        for (int32_t index = 0; index < 8; ++index) EXPECT_EQ(DateFields::get(t, index), number(row[1 + index]));
    }
}

TEST(DateReferenceTableTest, UtcComponentsToTimeValues) {
    const auto rows = readTable("date_utc_make_table.txt");
    ASSERT_GT(rows.size(), 100u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 8u);
        // Seven components from year to milliseconds, then the expected time value in v[7].
        double v[8];
        for (size_t i = 0; i < 8; ++i) v[i] = number(row[i]);
        SCOPED_TRACE(::testing::Message() << row[0] << " " << row[1] << " " << row[2] << " " << row[3] << " " << row[4]
                                        << " " << row[5] << " " << row[6]);
        const double dateValues[] = {v[0], v[1], v[2]};
        const double timeValues[] = {v[3], v[4], v[5], v[6]};
        // Time 0 is midnight, so setting year, month and date gives midnight of that day; the
        // second call then fills in the whole time of day.
        double t = DateFields::set(0, DateSlot::year, DateZone::utc, dateValues);
        t = DateFields::set(t, DateSlot::hours, DateZone::utc, timeValues);
        // The expected value may be NaN, which EXPECT_EQ would never accept.
        EXPECT_TRUE(sameReferenceTime(t, v[7])) << t;
    }
}

TEST(DateReferenceTableTest, LocalComponents) {
    const auto rows = readTable("date_local_table.txt");
    ASSERT_GT(rows.size(), 300u);
    for (const auto& row : rows) {
        // Checked before the zone, so a malformed row fails even where its zone is not installed.
        ASSERT_EQ(row.size(), 10u);
        if (!DateTestZone::available(row[0])) continue;
        SCOPED_TRACE(row[0] + " " + row[1]);
        DateTestZone zone(row[0]);
        const double t = number(row[1]);
        // The order must match the table's columns: entry i is compared with row[2 + i], after the
        // zone and the time value, so timezoneOffset falls on row[9], the last of the ten.
        const DateFieldIndex indices[] = {DateFieldIndex::fullYear, DateFieldIndex::month,   DateFieldIndex::date,
                                          DateFieldIndex::day,      DateFieldIndex::hours,   DateFieldIndex::minutes,
                                          DateFieldIndex::seconds,  DateFieldIndex::timezoneOffset};
        for (size_t i = 0; i < std::size(indices); ++i) {
            EXPECT_EQ(DateFields::get(t, indexOf(indices[i])), number(row[2 + i])) << "index " << indexOf(indices[i]);
        }
    }
}

// The reverse direction: a zone, six local components from year to seconds, and the UTC time value
// they must give. The components go in as the table has them, with no adjustment of the month.
TEST(DateReferenceTableTest, LocalComponentsToTimeValues) {
    const auto rows = readTable("date_local_make_table.txt");
    ASSERT_GT(rows.size(), 100u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 8u);
        if (!DateTestZone::available(row[0])) continue;
        SCOPED_TRACE(row[0] + " " + row[1] + "-" + row[2] + "-" + row[3] + " " + row[4] + ":" + row[5] + ":" + row[6]);
        // Has to be alive before componentDate runs, because DateZone::local means whatever zone
        // the process has then. It ends with the row, so the next one starts from the earlier
        // setting.
        DateTestZone zone(row[0]);
        DateFieldValues values{number(row[1]), number(row[2]), number(row[3]),
                               number(row[4]), number(row[5]), number(row[6])};
        EXPECT_EQ(DateFields::componentDate(values, DateZone::local), number(row[7]));
    }
}

}  // namespace
}  // namespace vexcore
