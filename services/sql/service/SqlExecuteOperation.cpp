#include "services/sql/service/SqlExecuteOperation.h"

#include <cmath>
#include <cstdio>

#include "vm/core/ScriptObject.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

// A statement that ran to its end stays prepared for the next execution only for these action codes.
bool keepsPreparedWhenDone(int32_t kind) {
    return kind == SQLITE_DELETE || kind == SQLITE_INSERT || kind == SQLITE_SELECT || kind == SQLITE_UPDATE;
}

bool statementKindChangesRows(int32_t kind) { return kind == SQLITE_DELETE || kind == SQLITE_INSERT || kind == SQLITE_UPDATE; }

void reportRowChange(void* operation, int action, const char* /*database*/, const char* table, sqlite3_int64 rowId) {
    static_cast<SqlExecuteOperation*>(operation)->rowChanged(action, table, rowId);
}

// How many of its instructions the engine runs between two looks at a cancel of a worker's statement.
constexpr int kSqlCancelCheckInstructions = 1000;

int stopSqlExecutionOnCancel(void* operation) { return static_cast<SqlExecuteOperation*>(operation)->cancelPending() ? 1 : 0; }

// Binds a date given as its local parts "year month day hours minutes seconds milliseconds" (month
// 1-12): the Julian day number of that wall-clock time, marked as a date.
int bindSqlDate(SqlEngineConnection& engine, sqlite3_stmt* statement, int index, const SqlParameter& parameter) {
    SqlDateParts parts;
    if (std::sscanf(parameter.bytes.c_str(), "%d %d %d %d %d %d %d", &parts.year, &parts.month, &parts.day, &parts.hours,
                    &parts.minutes, &parts.seconds, &parts.milliseconds) != 7) {
        return sqlite3_bind_null(statement, index);
    }
    return engine.bindDate(statement, index, parts);
}

int bindSqlParameter(SqlEngineConnection& engine, sqlite3_stmt* statement, const SqlParameter& parameter) {
    const int index = parameter.index;
    switch (parameter.type) {
        case SqlParameter::kInteger:
        case SqlParameter::kBoolean:
            return sqlite3_bind_int(statement, index, static_cast<int>(parameter.number));
        case SqlParameter::kNumber:
            return sqlite3_bind_double(statement, index, parameter.number);
        case SqlParameter::kText:
        case SqlParameter::kXml:
        case SqlParameter::kXmlList:
            return sqlite3_bind_text(statement, index, parameter.bytes.data(), static_cast<int>(parameter.bytes.size()),
                                     SQLITE_TRANSIENT);
        case SqlParameter::kBlob:
            return sqlite3_bind_blob(statement, index, parameter.bytes.data(), static_cast<int>(parameter.bytes.size()),
                                     SQLITE_TRANSIENT);
        case SqlParameter::kDate:
            return bindSqlDate(engine, statement, index, parameter);
        default:
            return sqlite3_bind_null(statement, index);
    }
}

// "'a'", "'a' and 'b'", "'a', 'b' and 'c'".
std::string quotedParameterNames(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
        list += "'" + names[i] + "'";
    }
    return list;
}

// [column names, affinity codes, rows (null when there are none)]: the part of an outcome that a batch
// of rows carries too.
vexcore::ScriptObject* rowsOutcome(vexcore::Toplevel& toplevel, const SqlColumnList& columns,
                                   const std::vector<SqlRowValues>& rows, bool hasRows) {
    vexcore::VmCore& core = *toplevel.core();
    vexcore::ScriptObject* result = toplevel.newArray(nullptr, 0);
    vexcore::ScriptObject* names = toplevel.newArray(nullptr, 0);
    result->setUintProperty(0, vexcore::objectAtom(names));
    for (uint32_t i = 0; i < columns.names.size(); ++i) {
        names->setUintProperty(i, vexcore::stringAtom(core.newStringUTF8(columns.names[i].c_str())));
    }
    result->setUintProperty(1, vexcore::stringAtom(core.newStringUTF8(columns.affinities.c_str())));
    result->setUintProperty(2, vexcore::kNullObjectAtom);
    if (!hasRows) return result;
    vexcore::ScriptObject* list = toplevel.newArray(nullptr, 0);
    result->setUintProperty(2, vexcore::objectAtom(list));
    for (uint32_t r = 0; r < rows.size(); ++r) {
        vexcore::ScriptObject* row = toplevel.newArray(nullptr, 0);
        list->setUintProperty(r, vexcore::objectAtom(row));
        for (uint32_t c = 0; c < rows[r].size(); ++c) row->setUintProperty(c, rows[r][c].toAtom(toplevel));
    }
    return result;
}

}  // namespace

void SqlExecuteOperation::rowChanged(int action, const char* table, sqlite3_int64 rowId) {
    changes_.push_back({action, table != nullptr ? table : "", static_cast<double>(rowId)});
}

bool SqlExecuteOperation::cancelRequested() { return request_.statement->cancelRequested || cancelSeen(); }

bool SqlExecuteOperation::cancelPending() const { return request_.statement->cancelRequested || connection().cancelFlag; }

void SqlExecuteOperation::cancelExecution() {
    request_.statement->lose();
    fail(SQLITE_ABORT, kSqlNoDetail, nullptr);
    rows_.clear();
    hasRows_ = false;
}

bool SqlExecuteOperation::prepare(const std::shared_ptr<SqlDatabase>& database) {
    SqlPreparedState& state = *request_.statement;
    if (request_.textChanged) state.lose();
    SqlEngineConnection& engine = database->engine();
    if (!state.prepared()) {
        if (!request_.hasText) {
            fail(SQLITE_MISUSE, kSqlNoDetail, nullptr);
            return false;
        }
        // Script text: the engine layer refuses what scripts may not run and notes the statement's kind.
        sqlite3_stmt* prepared = nullptr;
        {
            const std::lock_guard<std::mutex> guard(database->layerLock);
            resultCode_ = engine.prepareScript(request_.text, &prepared);
            state.statementKind = engine.lastScriptKind();
            if (resultCode_ != SQLITE_OK || prepared == nullptr) {
                (void)engine.finalize(prepared);
                collectErrorDetails(&engine);
            }
        }
        if (resultCode_ != SQLITE_OK || prepared == nullptr) {
            state.lose();
            // Text without a statement (only a comment, say) prepares to nothing.
            if (resultCode_ == SQLITE_OK) fail(SQLITE_MISUSE, kSqlNoDetail, nullptr);
            return false;
        }
        state.adopt(database, prepared);
        state.needsReset = false;
        return true;
    }
    if (state.needsReset) {
        resultCode_ = sqlite3_reset(state.statement);
        state.needsReset = resultCode_ != SQLITE_OK;
        if (resultCode_ != SQLITE_OK) {
            const std::lock_guard<std::mutex> guard(database->layerLock);
            collectErrorDetails(&engine);
            return false;
        }
    }
    return true;
}

bool SqlExecuteOperation::bindParameters(SqlDatabase& database) {
    sqlite3_stmt* statement = request_.statement->statement;
    const std::lock_guard<std::mutex> guard(database.layerLock);
    SqlEngineConnection& engine = database.engine();
    sqlite3_clear_bindings(statement);
    engine.clearDateMarks(statement);
    const int expected = sqlite3_bind_parameter_count(statement);
    const int given = static_cast<int>(request_.parameters.size());
    if (expected == 0 && given == 0) return true;
    if (expected != 0 && given != expected) {
        char head[160];
        std::snprintf(head, sizeof head,
                      "Mismatch in parameter count. Found %d in SQL specified and %d value(s) set in parameters property.\n",
                      expected, given);
        std::string message = head;
        std::vector<std::string> arguments{std::to_string(expected), std::to_string(given)};
        std::vector<std::string> names;
        for (int i = 1; i <= expected; ++i) {
            if (const char* name = sqlite3_bind_parameter_name(statement, i)) names.emplace_back(name);
        }
        if (!names.empty()) message += "Expecting values for " + quotedParameterNames(names);
        arguments.insert(arguments.end(), names.begin(), names.end());
        fail(SQLITE_ERROR, kSqlParameterCountMismatch, message.c_str(), std::move(arguments));
        return false;
    }
    std::vector<std::string> missing;
    for (SqlParameter& parameter : request_.parameters) {
        if (parameter.index >= 0) {
            parameter.index += 1;
            continue;
        }
        parameter.index = sqlite3_bind_parameter_index(statement, parameter.name.c_str());
        if (parameter.index == 0) missing.push_back(parameter.name);
    }
    if (!missing.empty()) {
        const std::string message =
            quotedParameterNames(missing) + " parameter name(s) found in parameters property but not in the SQL specified.";
        fail(SQLITE_ERROR, kSqlParameterNamesNotInText, message.c_str(), missing);
        return false;
    }
    for (const SqlParameter& parameter : request_.parameters) {
        resultCode_ = bindSqlParameter(engine, statement, parameter);
        if (resultCode_ != SQLITE_OK) {
            collectErrorDetails(&engine);
            return false;
        }
    }
    return true;
}

void SqlExecuteOperation::stepRows(sqlite3* /*handle*/) {
    const int32_t prefetch = request_.prefetch;
    if (prefetch == 0 || prefetch < -1) return;
    sqlite3_stmt* statement = request_.statement->statement;
    int32_t count = 0;
    while (!cancelRequested()) {
        resultCode_ = sqlite3_step(statement);
        if (resultCode_ != SQLITE_ROW) break;
        if (!hasRows_) {
            columns_ = SqlColumnList::build(statement);
            hasRows_ = true;
        }
        rows_.push_back(captureSqlRow(statement));
        if (!synchronous()) {
            for (const SqlCapturedValue& value : rows_.back()) batchSize_ += value.size();
            if (batchSize_ >= kSqlRowBatchBytes && !cancelRequested()) postRowBatch();
        }
        if (prefetch != -1 && ++count >= prefetch) break;
    }
}

void SqlExecuteOperation::postRowBatch() {
    postPartialOutcome([columns = columns_, rows = std::move(rows_)](vexcore::Toplevel& toplevel) {
        return vexcore::objectAtom(rowsOutcome(toplevel, columns, rows, true));
    });
    rows_.clear();
    batchSize_ = 0;
}

void SqlExecuteOperation::execute() {
    const std::shared_ptr<SqlDatabase> database = connection().present();
    if (cancelRequested() || database == nullptr) {
        cancelExecution();
        return;
    }
    sqlite3* handle = database->handle();
    // Row changes are noted while the statement runs and reported once it is done, so that a listener
    // never runs inside the engine.
    if (request_.reportUpdates) sqlite3_update_hook(handle, &reportRowChange, this);
    // The connection's cancel interrupts a statement that is stepping, but a cancel that comes just as a
    // step begins finds none (the engine forgets an interrupt when a statement starts): on a worker the
    // engine also asks for a cancel while it steps.
    if (!synchronous()) sqlite3_progress_handler(handle, kSqlCancelCheckInstructions, &stopSqlExecutionOnCancel, this);
    struct RemoveHooks {
        sqlite3* handle;
        bool updates;
        bool progress;
        ~RemoveHooks() {
            if (updates) sqlite3_update_hook(handle, nullptr, nullptr);
            if (progress) sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        }
    } removeHooks{handle, request_.reportUpdates, !synchronous()};

    if (!prepare(database)) return;
    if (request_.hasText && !bindParameters(*database)) return;
    stepRows(handle);
    if (cancelRequested()) {
        cancelExecution();
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(database->layerLock);
        collectErrorDetails(&database->engine());
    }
    SqlPreparedState& state = *request_.statement;
    if (statementKindChangesRows(state.statementKind)) rowsAffected_ = static_cast<double>(sqlite3_changes(handle));
    if (state.statementKind == SQLITE_INSERT) lastInsertRowId_ = static_cast<double>(sqlite3_last_insert_rowid(handle));
    const bool keep = resultCode_ == SQLITE_ROW || (resultCode_ == SQLITE_DONE && keepsPreparedWhenDone(state.statementKind));
    if (!keep) {
        // The failure's details stay; the statement forgets its prepared statement.
        state.lose();
    }
}

void SqlExecuteOperation::beforeReport(vexcore::Toplevel& /*toplevel*/) {
    SqlPreparedState& state = *request_.statement;
    if (cancelRequested()) fail(SQLITE_ABORT, kSqlNoDetail, nullptr);
    // Interrupted by the connection's cancel.
    if ((resultCode_ & 0xff) == SQLITE_INTERRUPT) fail(SQLITE_ABORT, kSqlNoDetail, nullptr);
    state.cancelRequested = false;
    state.executing = false;
    if (succeeded()) {
        complete_ = resultCode_ != SQLITE_ROW;
        state.needsReset = complete_;
    } else {
        state.needsReset = true;
        hasRows_ = false;
        rows_.clear();
    }
}

vexcore::Atom SqlExecuteOperation::outcome(vexcore::Toplevel& toplevel) {
    vexcore::VmCore& core = *toplevel.core();
    vexcore::ScriptObject* result = rowsOutcome(toplevel, columns_, rows_, hasRows_);
    rows_.clear();
    result->setUintProperty(3, core.doubleToAtom(rowsAffected_));
    result->setUintProperty(4, core.doubleToAtom(lastInsertRowId_));
    result->setUintProperty(5, vexcore::atomFromBool(complete_));
    vexcore::ScriptObject* changes = toplevel.newArray(nullptr, 0);
    result->setUintProperty(6, vexcore::objectAtom(changes));
    for (uint32_t i = 0; i < changes_.size(); ++i) {
        const vexcore::Atom change[] = {vexcore::VmCore::intToAtom(changes_[i].action),
                                        vexcore::stringAtom(core.newStringUTF8(changes_[i].table.c_str())),
                                        core.doubleToAtom(changes_[i].rowId)};
        changes->setUintProperty(i, vexcore::objectAtom(toplevel.newArray(const_cast<vexcore::Atom*>(change), 3)));
    }
    return vexcore::objectAtom(result);
}

}  // namespace lumio
