#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/sql/engine/SqlAffinity.h"
#include "services/sql/engine/SqlDate.h"
#include "services/sql/engine/SqlErrorDetail.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lumio {

// One connection to the SQL engine as the database service drives it: the engine's handle opened
// through the page-codec layer, the restriction of script text, the compatibility level, the date
// marks of bound parameters and the detail of the last failure. Used on one thread at a time (the
// thread that drives the connection), like the engine handle itself.
class SqlEngineConnection {
public:
    ~SqlEngineConnection();
    SqlEngineConnection(const SqlEngineConnection&) = delete;
    SqlEngineConnection& operator=(const SqlEngineConnection&) = delete;

    // Opens the database at path (UTF-8; ":memory:" for one in memory) with the engine's open flags.
    // With a key, the page codec decodes and encodes every page with it (a new database is made with
    // room for the codec on every page). Returns the engine's result; out holds the connection when
    // the engine made a handle, even a failed one (its error is then readable).
    [[nodiscard]] static int open(const std::string& path, int flags, const std::optional<std::vector<uint8_t>>& key,
                                  std::unique_ptr<SqlEngineConnection>& out);

    [[nodiscard]] sqlite3* handle() const { return db_; }
    // Closes the engine handle (statements must be finalized); the engine's result.
    int close();

    // Prepares script text (UTF-16): transactions, savepoints, ATTACH and DETACH, PRAGMA, ANALYZE,
    // VACUUM and CREATE VIRTUAL TABLE are refused, and the engine's own tables (names beginning
    // "sqlite_", and the table-valued pragmas) read as missing. A refusal fails with result 1 and its
    // detail. Only the first statement is prepared; tail, when given, points past it.
    [[nodiscard]] int prepareScript(std::u16string_view text, sqlite3_stmt** statement,
                                    const char16_t** tail = nullptr);
    // The first action the engine reported while the last script text was prepared, column reads,
    // function calls and writes of the engine's own tables aside (an UPDATE reads the columns of its
    // expressions before it reports itself, a CREATE writes the schema table first); -1 for none. The service tells statements that change rows, and keeps those it may run again.
    [[nodiscard]] int32_t lastScriptKind() const { return scriptKind_; }
    // Prepares the service's own text (UTF-8), unrestricted.
    [[nodiscard]] int prepareService(std::string_view text, sqlite3_stmt** statement, const char** tail = nullptr);
    // Runs the service's own text, unrestricted.
    [[nodiscard]] int exec(const char* text);
    // Finalizes a statement and forgets its date marks.
    int finalize(sqlite3_stmt* statement);

    // Attaches the database at path as name. With key bytes its pages go through the codec with that
    // key (no bytes: the codec without key); without, with the main database's key, if any.
    [[nodiscard]] int attach(const std::string& path, const std::string& name,
                             const std::optional<std::vector<uint8_t>>& key);

    void setCompatibilityLevel(uint32_t level);
    [[nodiscard]] uint32_t compatibilityLevel() const { return compatibilityLevel_; }

    // Binds a date as its Julian day number and marks the parameter as a date.
    [[nodiscard]] int bindDate(sqlite3_stmt* statement, int index, const SqlDateParts& parts);
    [[nodiscard]] bool isDateParameter(sqlite3_stmt* statement, int index) const;
    // Forgets the statement's date marks (its bindings were cleared).
    void clearDateMarks(sqlite3_stmt* statement);

    // Converts a value for a column of the affinity (see applyColumnAffinity); a refusal becomes the
    // connection's failure detail.
    [[nodiscard]] SqlConversionResult convertForColumn(SqlValue& value, SqlAffinity affinity);
    // The Julian day number the engine's julianday function gives a text, none when the text is no
    // date (or the engine could not prepare the function's statement).
    [[nodiscard]] std::optional<double> julianDayOfText(std::string_view text);

    // The detail of the last failure: a refusal or conversion of this layer, else the engine's error
    // by its code and message; none when the last call succeeded or the failure has no detail id.
    [[nodiscard]] std::optional<SQLErrorDetail> errorDetail() const;

private:
    SqlEngineConnection() = default;

    static int authorize(void* self, int action, const char* first, const char* second, const char* database,
                         const char* trigger);
    void recordRefusal(SQLErrorDetail detail, bool refusesStatement);
    [[nodiscard]] bool refusesLeadingVacuum(sqlite3_stmt* statement);

    sqlite3* db_ = nullptr;
    bool restricted_ = false;
    int32_t scriptKind_ = -1;
    // The script statement being prepared changes the schema through statements of the engine's own.
    bool engineStatements_ = false;
    uint32_t compatibilityLevel_ = 0;
    // A failure of this layer, valid while the engine's error is still the one it came with.
    std::optional<SQLErrorDetail> ownFailure_;
    bool ownFailureIsStatement_ = false;
    int ownFailureEngineCode_ = 0;
    std::unordered_map<sqlite3_stmt*, std::vector<bool>> dateMarks_;
    // "SELECT julianday(?1)", prepared at its first use and kept until the connection closes.
    sqlite3_stmt* julianDayStatement_ = nullptr;
};

// The detail of the connection's last failure; for no connection, id -1 and "out of memory".
[[nodiscard]] std::optional<SQLErrorDetail> sqlite3_error_detail(const SqlEngineConnection* connection);

// The affinity of the table column a result column comes from (by its origin database, table and
// column); none ('b') for an expression or a column not found.
[[nodiscard]] SqlAffinity sqlite3_column_source_affinity(sqlite3_stmt* statement, int column);

// Any database of the connection is in a read or write transaction.
[[nodiscard]] bool sqlite3_in_transaction(sqlite3* db);

}  // namespace lumio
