#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vm/core/Atom.h"

namespace vexcore {
class Toplevel;
}

namespace lumio {

// The affinity code of a result column: the declared affinity of the table column it comes from
// ('a' text, 'b' none, 'c' numeric, 'd' integer, 'e' real, 'f' date, 'g' Boolean, 'h' object,
// 'i' byte array, 'A' XML, 'B' XML list); 'b' for a column that comes from no table column.
[[nodiscard]] char columnSourceAffinity(sqlite3_stmt* statement, int column);

// One engine value copied out of a row, so that the player's thread can turn it into a script value.
struct SqlCapturedValue {
    int type = SQLITE_NULL;
    double number = 0;
    // Text as UTF-8, or the blob's bytes.
    std::string bytes;

    // What any value counts for in a batch beside its bytes.
    static constexpr std::size_t kBatchOverhead = 12;

    [[nodiscard]] static SqlCapturedValue capture(sqlite3_stmt* statement, int column);
    // The size the value counts for in a batch of rows.
    [[nodiscard]] std::size_t size() const;
    // A Number, a String, a ByteArray of the blob's bytes (at position 0) or null.
    [[nodiscard]] vexcore::Atom toAtom(vexcore::Toplevel& toplevel) const;
};

// The names and affinity codes of a prepared statement's result columns; every "." of a name becomes
// "_".
struct SqlColumnList {
    std::vector<std::string> names;
    std::string affinities;

    [[nodiscard]] static SqlColumnList build(sqlite3_stmt* statement);
};

// A captured result row.
using SqlRowValues = std::vector<SqlCapturedValue>;
[[nodiscard]] SqlRowValues captureSqlRow(sqlite3_stmt* statement);

}  // namespace lumio
