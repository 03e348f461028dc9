#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/sql/engine/SqlEngine.h"

namespace lumio {

// Databases this service creates carry this user_version; it is also the engine's compatibility level
// for them.
inline constexpr int32_t kSqlServiceUserVersion = 3300101;

// One open database connection of the engine layer, shared by its script connection and the
// operations that use it. The engine is opened in serialized mode, so the player's thread and the
// connection's worker may both call it; the layer's own calls (preparing script text, binding dates,
// finalizing, reading a failure's detail) keep state of their own and go through layerLock. The last
// owner closes a handle that was not closed explicitly.
class SqlDatabase {
public:
    explicit SqlDatabase(std::unique_ptr<SqlEngineConnection> engine) : engine_(std::move(engine)) {}
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    [[nodiscard]] sqlite3* handle() const { return engine_ != nullptr ? engine_->handle() : nullptr; }
    [[nodiscard]] SqlEngineConnection& engine() const { return *engine_; }
    // Closes the handle (its statements finalized first); answers the engine's result.
    int close();

    std::mutex layerLock;

private:
    std::unique_ptr<SqlEngineConnection> engine_;
};

// Opens path (":memory:" for an in-memory database) with the engine's open flags in serialized mode,
// its pages encrypted with key when one is given; the one place connections are opened. engine
// receives the connection even on failure when the engine made a handle (it holds the error then).
int openSqlDatabase(const std::string& path, int flags, const std::optional<std::vector<uint8_t>>& key,
                    std::unique_ptr<SqlEngineConnection>& engine);

// A statement's prepared statement and the state of its executions. Held by the statement's native
// object and by the operations that run it; the order of the connection's operations keeps their uses
// apart, while the player's thread may read the state (and ask for a cancel) as the worker runs one.
struct SqlPreparedState {
    std::atomic<sqlite3_stmt*> statement{nullptr};
    // The database the statement was prepared on, which finalizes it.
    std::shared_ptr<SqlDatabase> database;
    // Keeps statement and database together: the player's thread and the worker may both lose them.
    std::mutex ownerLock;
    // The next execution resets the prepared statement first.
    std::atomic<bool> needsReset{true};
    // The first action code the engine's authorizer reported while the text was prepared; -1 for none.
    std::atomic<int32_t> statementKind{-1};
    std::atomic<bool> cancelRequested{false};
    // From an execute until its operation completes (player's thread only).
    bool executing = false;

    // Takes prepared, prepared on database, as the statement.
    void adopt(std::shared_ptr<SqlDatabase> preparedOn, sqlite3_stmt* prepared);
    // Finalizes the prepared statement and forgets what belonged to it.
    void lose();
    [[nodiscard]] bool prepared() const { return statement.load() != nullptr; }
};

// Whether a begin has taken handle out of autocommit mode, until its commit or rollback, whether or not
// the transaction has read anything yet; a statement's own read or write outside one does not count.
// False without a handle.
[[nodiscard]] bool sqlTransactionBegun(sqlite3* handle);
// Whether a cancel or close has a transaction to end on handle: one begun, or the engine's b-tree still
// in one.
[[nodiscard]] bool sqlTransactionOpen(sqlite3* handle);

// Loses the prepared statement of every one of statements, then ends a transaction still open on
// database (none for null) with endText ("commit;" or "rollback;").
void endOpenTransaction(const std::vector<std::shared_ptr<SqlPreparedState>>& statements, SqlDatabase* database,
                        const char* endText);

// What an asynchronous connection's operations share with the connection across threads: the present
// database (null while none is open) and the cancel state of the connection's worker.
struct SqlConnectionState {
    std::mutex lock;
    std::shared_ptr<SqlDatabase> database;
    // A cancel was asked for and has not yet been reported on the player's thread.
    std::atomic<bool> cancelFlag{false};
    // From the close command until its operation has completed.
    std::atomic<bool> closing{false};

    [[nodiscard]] std::shared_ptr<SqlDatabase> present() {
        const std::lock_guard<std::mutex> guard(lock);
        return database;
    }
    void setPresent(std::shared_ptr<SqlDatabase> value) {
        const std::lock_guard<std::mutex> guard(lock);
        database = std::move(value);
    }
};

// The script error id of an engine result code (an extended code by its primary one); -1 for codes
// without one.
[[nodiscard]] int32_t sqlErrorIdForResultCode(int32_t resultCode);

// The first column of the first row of "PRAGMA name" as an integer; 0 without a handle or a row.
[[nodiscard]] int64_t readSqlPragma(sqlite3* handle, const char* name);
// Runs "PRAGMA name = value"; answers the engine's result.
int setSqlPragma(sqlite3* handle, const char* name, int64_t value);

// text as an SQL quoted identifier (double quotes doubled).
[[nodiscard]] std::string sqlQuotedIdentifier(const std::string& text);

}  // namespace lumio
