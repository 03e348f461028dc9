#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumio {

class SqlEngineConnection;

// The affinity codes of the database service's columns, one character each.
enum class SqlAffinity : char {
#define X(name, code, meaning) name = code,
#include "services/sql/engine/SqlAffinities.def"
#undef X
};

// The affinity a declared column type gives: the type's last four characters, folded to lower case,
// are matched after each character against the endings of SqlDeclaredTypes.def. An empty type is
// numeric. So XMLLIST is an XML list, STRING text, BYTEARRAY a byte array, DATETIME a date, POINT
// an integer.
[[nodiscard]] SqlAffinity sqlite3AffinityType(std::string_view declaredType);

// One value as the engine keeps it while the service converts it for a column. Text is UTF-8.
struct SqlValue {
    enum class Type : uint8_t { Null, Integer, Float, Text, Blob };
    Type type = Type::Null;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;
    // A floating value holding a Julian day number bound or converted as a date.
    bool dateMark = false;

    static SqlValue ofInteger(int64_t value);
    static SqlValue ofFloat(double value, bool date = false);
    static SqlValue ofText(std::string text);
    static SqlValue ofBlob(std::string bytes);
};

// The outcome of a conversion: the engine's result code (0, 20 for a refused store, 7 when memory
// runs out) and, for a refused store, the detail id and message of the refusal.
struct SqlConversionResult {
    int resultCode = 0;
    int32_t detailId = 0;
    const char* message = nullptr;

    [[nodiscard]] bool ok() const { return resultCode == 0; }
};

// Converts value for storage in a column of the affinity, refusing stores that would lose data:
// text that is no number in a numeric column (2300), text that is no date in a date column (2301), a
// fractional number in an integer column (2302), a byte run too long for its byte-array header
// (2414). Dates are parsed as the engine's julianday function parses them, on the connection. Nulls
// never change.
[[nodiscard]] SqlConversionResult applyColumnAffinity(SqlEngineConnection* connection, SqlValue& value,
                                                      SqlAffinity affinity);

// The engine's text of a floating value: 15 significant digits, with ".0" on integral values.
[[nodiscard]] std::string sqlFloatText(double value);

}  // namespace lumio
