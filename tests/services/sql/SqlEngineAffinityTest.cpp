/*
 * Checks how a column's declared type decides what is stored in it. A type text becomes an
 * SqlAffinity, a prepared statement reports that affinity for its result columns, and a conversion
 * uses it to rewrite a value or refuse it. Stored values are compared through describe, whose
 * floats are printed by sqlFloatText; the last test holds that function against SQLite's own cast.
 * Tests that need a database open their own in-memory one, so no state passes between them.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "services/sql/engine/SqlEngine.h"
#include "tests/services/sql/SqlEngineTestSupport.h"

namespace lumio {
namespace {

TEST(SqlEngineAffinity, DeclaredTypesGiveTheirAffinities) {
    struct TypeCase {
        const char* declared;
        SqlAffinity affinity;
    };
    // The type text is matched by the pieces in it. INT wins over FLOAT and CHAR, so FLOATING
    // POINT and CHARINT are Integer. BLOB overrides REAL but not TEXT. Between DATE and BOOL the
    // first one decides: DATEBOOL is Date, BOOLDATE is Boolean.
    const TypeCase cases[] = {
        {"", SqlAffinity::Numeric},          {"TEXT", SqlAffinity::Text},         {"VARCHAR(20)", SqlAffinity::Text},
        {"CLOB", SqlAffinity::Text},         {"STRING", SqlAffinity::Text},       {"BLOB", SqlAffinity::None},
        {"NONE", SqlAffinity::None},         {"NUMERIC", SqlAffinity::Numeric},   {"INTEGER", SqlAffinity::Integer},
        {"POINT", SqlAffinity::Integer},     {"uint", SqlAffinity::Integer},      {"REAL", SqlAffinity::Real},
        {"DOUBLE", SqlAffinity::Real},       {"FLOAT", SqlAffinity::Real},        {"FLOATING POINT", SqlAffinity::Integer},
        {"DATE", SqlAffinity::Date},         {"DATETIME", SqlAffinity::Date},     {"BOOLEAN", SqlAffinity::Boolean},
        {"OBJECT", SqlAffinity::Object},     {"BYTEARRAY", SqlAffinity::ByteArray}, {"XML", SqlAffinity::Xml},
        {"XMLLIST", SqlAffinity::XmlList},   {"xmlList", SqlAffinity::XmlList},   {"TEXTBLOB", SqlAffinity::Text},
        {"REALBLOB", SqlAffinity::None},     {"DATEBOOL", SqlAffinity::Date},     {"BOOLDATE", SqlAffinity::Boolean},
        {"CHARINT", SqlAffinity::Integer},
    };
    for (const TypeCase& typeCase : cases)
        EXPECT_EQ(sqlite3AffinityType(typeCase.declared), typeCase.affinity) << typeCase.declared;
}

TEST(SqlEngineAffinity, ResultColumnsTakeTheAffinityOfTheirTableColumn) {
    auto connection = sqltest::openConnection(":memory:");
    ASSERT_EQ(connection->exec("CREATE TABLE t (d DATE, b BOOLEAN, o OBJECT, x XML, l XMLLIST, s STRING, "
                               "y BYTEARRAY, n NONE, plain)"),
              SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(connection->prepareService("SELECT d, b, o, x, l, s, y, n, plain, d + 1, 'text' FROM t", &statement), SQLITE_OK);
    std::string codes;
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
        codes += char(sqlite3_column_source_affinity(statement, i));
    // One letter per result column, in select order: f for DATE through b for NONE, then c for the
    // column without a type. The last two are b because an expression and a literal have no table
    // column of their own: d + 1 loses the DATE of d.
    EXPECT_EQ(codes, "fghABaibcbb");
    EXPECT_EQ(connection->finalize(statement), SQLITE_OK);
}

// Puts type and content in one string, so a wrong type fails the comparison even when the number
// agrees: "int 2" is not "float 2.0".
std::string describe(const SqlValue& value) {
    switch (value.type) {
        case SqlValue::Type::Null: return "null";
        case SqlValue::Type::Integer: return "int " + std::to_string(value.integer);
        case SqlValue::Type::Float: return std::string(value.dateMark ? "date " : "float ") + sqlFloatText(value.real);
        case SqlValue::Type::Text: return "text " + value.bytes;
        case SqlValue::Type::Blob: {
            std::string text = "blob";
            // Read as unsigned: a negative char would widen to eight hex digits, and the buffer
            // holds only a space, two digits and the terminator.
            for (unsigned char c : value.bytes) {
                char digits[4];
                std::snprintf(digits, sizeof digits, " %02X", c);
                text += digits;
            }
            return text;
        }
    }
    return "";
}

TEST(SqlEngineAffinity, StoresConvertOrAreRefusedWhenTheyWouldLoseData) {
    struct StoreCase {
        SqlAffinity affinity;
        SqlValue value;
        std::string stored;  // or the refusal's detail id
        int32_t detail;
    };
    // Text for a numeric column must read as a number, and a whole result becomes an integer:
    // "1e3" is stored as 1000, "2.5" as a float. Integer refuses a fraction, while Real keeps 2.0
    // a float. Boolean does not read words, so "false" is stored as 1. Date text becomes a marked
    // day number, but a bare float gains no mark.
    const StoreCase cases[] = {
        {SqlAffinity::Numeric, SqlValue::ofText("abc"), "", 2300},
        {SqlAffinity::Integer, SqlValue::ofText("abc"), "", 2300},
        {SqlAffinity::Real, SqlValue::ofText("abc"), "", 2300},
        {SqlAffinity::Numeric, SqlValue::ofBlob("\x01"), "", 2300},
        {SqlAffinity::Integer, SqlValue::ofText("42"), "int 42", 0},
        {SqlAffinity::Numeric, SqlValue::ofText(" 0 "), "int 0", 0},
        {SqlAffinity::Numeric, SqlValue::ofText("2.5"), "float 2.5", 0},
        {SqlAffinity::Numeric, SqlValue::ofText("1e3"), "int 1000", 0},
        {SqlAffinity::Integer, SqlValue::ofFloat(2.5), "", 2302},
        {SqlAffinity::Integer, SqlValue::ofFloat(2.0), "int 2", 0},
        {SqlAffinity::Real, SqlValue::ofFloat(2.0), "float 2.0", 0},
        {SqlAffinity::Integer, SqlValue::ofInteger(7), "int 7", 0},
        {SqlAffinity::Date, SqlValue::ofText("yesterday"), "", 2301},
        {SqlAffinity::Date, SqlValue::ofText("2010-12-07"), "date 2455537.5", 0},
        {SqlAffinity::Date, SqlValue::ofFloat(2455537.5), "float 2455537.5", 0},
        {SqlAffinity::Boolean, SqlValue::ofText("false"), "int 1", 0},
        {SqlAffinity::Boolean, SqlValue::ofText(""), "int 0", 0},
        {SqlAffinity::Boolean, SqlValue::ofFloat(0.0), "int 0", 0},
        {SqlAffinity::Boolean, SqlValue::ofInteger(-3), "int 1", 0},
        {SqlAffinity::Text, SqlValue::ofInteger(12), "text 12", 0},
        {SqlAffinity::Text, SqlValue::ofFloat(2455537.5, true), "text 2455537.5", 0},
        {SqlAffinity::ByteArray, SqlValue::ofBlob("abc"), "blob 0C 07 61 62 63", 0},
        {SqlAffinity::ByteArray, SqlValue::ofInteger(5), "int 5", 0},
        {SqlAffinity::Object, SqlValue::ofText("abc"), "text abc", 0},
        {SqlAffinity::Xml, SqlValue::ofInteger(1), "int 1", 0},
        {SqlAffinity::Integer, SqlValue{}, "null", 0},
    };
    auto connection = sqltest::openConnection(":memory:");
    for (const StoreCase& storeCase : cases) {
        // The conversion changes its argument in place; working on a copy lets the label show the
        // value as it was before.
        SqlValue value = storeCase.value;
        SqlConversionResult result = connection->convertForColumn(value, storeCase.affinity);
        std::string label = std::string(1, char(storeCase.affinity)) + " <- " + describe(storeCase.value);
        if (storeCase.detail) {
            EXPECT_EQ(result.resultCode, SQLITE_MISMATCH) << label;
            EXPECT_EQ(result.detailId, storeCase.detail) << label;
            std::optional<SQLErrorDetail> detail = connection->errorDetail();
            ASSERT_TRUE(detail) << label;
            EXPECT_EQ(detail->detailId, storeCase.detail) << label;
            EXPECT_EQ(detail->message, result.message) << label;
        } else {
            EXPECT_TRUE(result.ok()) << label;
            EXPECT_EQ(describe(value), storeCase.stored) << label;
        }
    }
}

TEST(SqlEngineAffinity, AByteArrayHeaderCarriesTheLengthInOneToFourBytes) {
    struct HeaderCase {
        size_t length;
        std::string header;
    };
    // After 0C comes the length doubled plus 1, in groups of seven bits whose high bit says that
    // more follow; a fourth byte carries eight bits. Length 100 gives 201, written 81 49; 8192
    // gives 16385 and needs three bytes.
    const HeaderCase cases[] = {
        {3, "\x0C\x07"},
        {63, "\x0C\x7F"},
        {100, "\x0C\x81\x49"},
        {8191, "\x0C\xFF\x7F"},
        {8192, std::string("\x0C\x81\x80\x01", 4)},
        {1048576, std::string("\x0C\x80\xC0\x80\x01", 5)},
    };
    for (const HeaderCase& headerCase : cases) {
        SqlValue value = SqlValue::ofBlob(std::string(headerCase.length, 'x'));
        ASSERT_TRUE(applyColumnAffinity(nullptr, value, SqlAffinity::ByteArray).ok());
        EXPECT_EQ(value.bytes.substr(0, headerCase.header.size()), headerCase.header) << headerCase.length;
        // The prefix check alone would accept a longer header; the total size rules that out and
        // shows the content was not cut.
        EXPECT_EQ(value.bytes.size(), headerCase.header.size() + headerCase.length);
    }
}

TEST(SqlEngineAffinity, FloatingTextIsTheEnginesOwn) {
    auto connection = sqltest::openConnection(":memory:");
    for (double value : {2.5, 100.0, 1e20, -0.001, 1.0 / 3, 123456789012345678.0, 4.9e-324, 2455537.5}) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(connection->prepareService("SELECT CAST(?1 AS TEXT)", &statement), SQLITE_OK);
        sqlite3_bind_double(statement, 1, value);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        // The text belongs to the statement, so it is compared before finalize frees it.
        EXPECT_EQ(sqlFloatText(value), reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) << value;
        connection->finalize(statement);
    }
}

}  // namespace
}  // namespace lumio
