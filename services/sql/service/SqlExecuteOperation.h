#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/sql/service/SqlOperation.h"
#include "services/sql/service/SqlValues.h"

namespace lumio {

// An asynchronous execution hands its rows to the player's thread in batches of about this size.
inline constexpr std::size_t kSqlRowBatchBytes = 51200;

// One bound parameter of a statement: by name (with its prefix character, as the text writes it) or by
// 0-based index. The script half has already turned dates, XML and objects into these types.
struct SqlParameter {
    enum Type : int32_t { kInteger = 0, kNumber, kText, kBlob, kNull, kBoolean, kDate, kXml, kXmlList };
    std::string name;
    int32_t index = -1;
    int32_t type = kNull;
    double number = 0;
    std::string bytes;
};

struct SqlExecuteRequest {
    std::shared_ptr<SqlPreparedState> statement;
    // The statement text; absent for a call that goes on stepping the prepared statement.
    bool hasText = false;
    std::u16string text;
    std::vector<SqlParameter> parameters;
    bool textChanged = false;
    int32_t prefetch = -1;
    // Whether the connection's script listens for row changes.
    bool reportUpdates = false;
};

// One execute or next of a statement: prepare when needed, bind, step up to the prefetch count and
// hand the rows over as copies (on a worker, in batches while it steps); the script half makes the
// result objects from them.
class SqlExecuteOperation final : public SqlOperation {
public:
    SqlExecuteOperation(const SqlOperationOrigin& origin, SqlExecuteRequest request)
        : SqlOperation(origin), request_(std::move(request)) {}

    // Called by the engine for every row the statement changes.
    void rowChanged(int action, const char* table, sqlite3_int64 rowId);
    // Asked by the engine while the statement steps: whether its statement or its connection has been
    // cancelled since.
    [[nodiscard]] bool cancelPending() const;

private:
    struct RowChange {
        int action;
        std::string table;
        double rowId;
    };

    void execute() override;
    void beforeReport(vexcore::Toplevel& toplevel) override;
    [[nodiscard]] vexcore::Atom outcome(vexcore::Toplevel& toplevel) override;

    [[nodiscard]] bool cancelRequested();
    // Prepares, resets or keeps the prepared statement; false when the execution ends.
    [[nodiscard]] bool prepare(const std::shared_ptr<SqlDatabase>& database);
    // The parameter count and names against the text, then the binds; false on a failure.
    [[nodiscard]] bool bindParameters(SqlDatabase& database);
    void stepRows(sqlite3* handle);
    // Hands the rows captured so far to the player's thread ahead of the completion.
    void postRowBatch();
    void cancelExecution();

    SqlExecuteRequest request_;
    SqlColumnList columns_;
    // The rows not yet handed over, and their size in a batch.
    std::vector<SqlRowValues> rows_;
    std::size_t batchSize_ = 0;
    bool hasRows_ = false;
    double rowsAffected_ = 0;
    double lastInsertRowId_ = 0;
    bool complete_ = true;
    std::vector<RowChange> changes_;
};

}  // namespace lumio
