#include "platform/gc/SystemAlloc.h"
#include "base/text/LumioString.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumio {
namespace {

using lumio::testing::sourcePath;

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

struct OracleRow {
    std::string input;
    std::string unreserved;  // percentEncoded(false)
    std::string reserved;    // percentEncoded(true)
    std::string escaped;     // appendURLEscaped with spaces as '+'
};

// The table made once by Python's urllib.parse (oracle/make_percent_table.py).
std::vector<OracleRow> oracleTable() {
    std::ifstream in(sourcePath(__FILE__).parent_path() / "oracle" / "percent_table.txt");
    std::vector<OracleRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string input, unreserved, reserved, escaped;
        std::getline(fields, input, '\t');
        std::getline(fields, unreserved, '\t');
        std::getline(fields, reserved, '\t');
        std::getline(fields, escaped, '\t');
        rows.push_back({fromHex(input), fromHex(unreserved), reserved, escaped});
    }
    return rows;
}

std::string percentEncoded(const std::string& text, bool encodeReserved) {
    LumioString string(text.c_str());
    char* encoded = string.percentEncoded(encodeReserved);
    std::string result = encoded != nullptr ? encoded : "(null)";
    pelgc::systemFree(encoded);
    return result;
}

TEST(PercentEscapingTest, BothEscapersAgreeWithTheIndependentTable) {
    const std::vector<OracleRow> rows = oracleTable();
    ASSERT_EQ(rows.size(), 50u);
    for (const OracleRow& row : rows) {
        EXPECT_EQ(percentEncoded(row.input, false), row.unreserved) << row.input;
        EXPECT_EQ(percentEncoded(row.input, true), row.reserved) << row.input;
        LumioString escaped;
        escaped.appendURLEscaped(row.input.c_str(), 5, true, true);
        EXPECT_EQ(escaped.c_str(), row.escaped) << row.input;
    }
}

TEST(PercentEscapingTest, EdgesTheTableCannotHold) {
    // An empty string has no encoding at all.
    EXPECT_EQ(percentEncoded("", true), "(null)");
    // A stray continuation byte is a one-byte character; a lead byte whose sequence runs into the end
    // escapes only the bytes that are there.
    EXPECT_EQ(percentEncoded("a\x80z", false), "a\x80z");
    EXPECT_EQ(percentEncoded("a\xE4\xB8", false), "a%E4%B8");
    // Without spaceAsPlus a space is escaped; null text appends nothing.
    LumioString escaped("x=");
    escaped.appendURLEscaped("a b", 9, false, false);
    escaped.appendURLEscaped(nullptr, 9, false, false);
    EXPECT_STREQ(escaped.c_str(), "x=a%20b");
}

TEST(PercentEscapingTest, NewerContentEscapesTheSystemCodePage) {
    // U+00E9 is one byte in the legacy single-byte code pages, two in UTF-8.
    LumioString older, newer;
    older.appendURLEscaped("\xC3\xA9", 5, false, true);
    newer.appendURLEscaped("\xC3\xA9", 6, false, true);
    EXPECT_STREQ(older.c_str(), "%C3%A9");
    EXPECT_EQ(newer.length(), 3);
}

}  // namespace
}  // namespace lumio
