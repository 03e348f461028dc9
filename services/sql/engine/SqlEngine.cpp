/*
 * Wraps one SQLite connection and separates SQL text that comes from scripts from the service's
 * own. prepareScript turns the authorizer's checks on for the length of one prepare; at other
 * times the authorizer lets everything pass. A refusal, or a failed column conversion, is kept in
 * ownFailure_ together with the engine's error code of that moment, and errorDetail reports it
 * only while the engine still shows that code. Date marks are kept per statement pointer, so
 * statements must be ended through finalize here.
 */
#include "services/sql/engine/SqlEngine.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <utility>

#include "services/sql/engine/SqlPageCodec.h"
#include "services/sql/engine/SqlPageCodecVfs.h"

namespace lumio {

namespace {

// A null operation matches the action whatever its first argument is; otherwise that argument must
// be equal, as with the word the engine passes for a transaction statement.
struct RestrictedStatement {
    int action;
    const char* operation;
    int32_t detailId;
    const char* message;
};

constexpr RestrictedStatement kRestrictedStatements[] = {
#define X(action, operation, id, message) {action, operation, id, message},
#include "services/sql/engine/SqlRestrictedStatements.def"
#undef X
};

// The engine has no authorizer action for VACUUM, so it is recognised by its text after the
// prepare.
constexpr const char* kVacuumMessage = "VACUUM is not allowed from SQL.";
// Functions script text may not call: the full-text tokenizer registry hands out and takes native
// pointers.
constexpr const char* kRefusedFunctions[] = {"fts3_tokenizer"};
constexpr std::string_view kInternalPrefix = "sqlite_";
constexpr std::string_view kPragmaPrefix = "pragma_";

// Ignores case, as SQL names do. A null name has no prefix, which lets callers pass authorizer
// arguments straight in.
bool hasPrefix(const char* name, std::string_view prefix) {
    if (!name || std::strlen(name) < prefix.size()) return false;
    return sqlite3_strnicmp(name, prefix.data(), int(prefix.size())) == 0;
}

bool namesInternalTable(const char* name) { return hasPrefix(name, kInternalPrefix) || hasPrefix(name, kPragmaPrefix); }

// The schema tables. The engine itself refuses writes to them from any text, and checks its own
// writes and row-id reads of them through the authorizer while it codes schema changes.
bool namesSchemaTable(const char* name) {
    // Whole names are compared, so other internal tables such as sqlite_sequence do not count as
    // schema tables.
    for (const char* schema : {"sqlite_master", "sqlite_temp_master", "sqlite_schema", "sqlite_temp_schema"})
        if (sqlite3_stricmp(name, schema) == 0) return true;
    return false;
}

// Schema changes whose coding runs statements of the engine's own over its internal tables (reading
// and rewriting the schema, the sequence and statistics tables). Creating a table or view only
// writes the schema table, which is allowed anyway; a table made from a query stays checked.
bool runsEngineStatements(int action) {
    switch (action) {
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_ALTER_TABLE:
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_TEMP_TRIGGER:
        case SQLITE_DROP_VIEW:
        case SQLITE_DROP_TEMP_VIEW:
        case SQLITE_REINDEX: return true;
        default: return false;
    }
}

// An action on an internal table that script text may not take. The engine refuses writes to the
// schema tables from any text itself, and checks its own writes and row-id reads of them through the
// authorizer; everything else is refused until a schema change hands over to the engine's own
// statements. The table-valued pragma functions count as internal too: they run pragmas.
bool refusesInternalTable(int action, const char* table, const char* column, bool engineStatements) {
    // A null table also leaves here, so the comparisons below can rely on a name.
    if (!namesInternalTable(table) || engineStatements) return false;
    if (namesSchemaTable(table)) {
        // Reading sqlite_master.name is refused, and so is a read that names no column; only the
        // row id may be read.
        if (action == SQLITE_READ) return !column || sqlite3_stricmp(column, "ROWID") != 0;
        // The three writes are let through to the engine, while dropping or altering a schema
        // table is refused here.
        return action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE;
    }
    return true;
}

// Gives the text "no such table: 'x'" and the name alone as the argument. The name must not be
// null.
SQLErrorDetail missingObject(int32_t id, const char* kind, const char* name) {
    return {id, std::string(kind) + ": '" + name + "'", {name}};
}

// The table or view an authorizer action names, or null.
const char* tableOfAction(int action, const char* first, const char* second) {
    // The engine puts the table in a different argument for each action: for a new index or
    // trigger the first is the new object's name, for ALTER TABLE it is the database's.
    switch (action) {
        case SQLITE_READ:
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_TABLE: return first;
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_ALTER_TABLE: return second;
        default: return nullptr;
    }
}

// The first word of statement text, past spaces and comments.
std::string_view firstWord(const char* text) {
    std::string_view rest = text ? text : "";
    while (!rest.empty()) {
        // The cast matters for bytes above 127, for which isspace is undefined when char is
        // signed.
        if (std::isspace(static_cast<unsigned char>(rest.front()))) {
            rest.remove_prefix(1);
        } else if (rest.substr(0, 2) == "--") {
            size_t end = rest.find('\n');
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        } else if (rest.substr(0, 2) == "/*") {
            size_t end = rest.find("*/", 2);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
        } else {
            break;
        }
    }
    size_t length = 0;
    while (length < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[length])) || rest[length] == '_')) ++length;
    return rest.substr(0, length);
}

}  // namespace

SqlEngineConnection::~SqlEngineConnection() { close(); }

// A connection can come back in out along with an error code, so that the caller can still ask it
// for the error's details. The code must be checked even when out is set.
int SqlEngineConnection::open(const std::string& path, int flags, const std::optional<std::vector<uint8_t>>& key,
                              std::unique_ptr<SqlEngineConnection>& out) {
    out.reset();
    // The open below asks for the file layer by name, so it has to be registered first.
    int rc = registerPageCodecVfs();
    if (rc != SQLITE_OK) return rc;
    std::unique_ptr<SqlEngineConnection> connection(new SqlEngineConnection);
    rc = sqlite3_open_v2(path.c_str(), &connection->db_, flags, kPageCodecVfsName);
    // Without a handle out stays empty; sqlite3_error_detail answers for a null connection.
    if (!connection->db_) return rc;
    sqlite3_extended_result_codes(connection->db_, 1);
    // The engine keeps this raw pointer. Moving the unique_ptr to out leaves the object at the
    // same address, so the pointer stays valid.
    sqlite3_set_authorizer(connection->db_, &SqlEngineConnection::authorize, connection.get());
    // The key has to be set before the first page is read, so nothing may query the database
    // between the open and this call.
    if (rc == SQLITE_OK && key) rc = sqlite3_key(connection->db_, key->data(), int(key->size()));
    out = std::move(connection);
    return rc;
}

int SqlEngineConnection::close() {
    if (!db_) return SQLITE_OK;
    // An open statement of our own would make sqlite3_close fail as busy. The member is nulled at
    // the same time, so a second close does not finalize it again and a later date conversion can
    // prepare it anew.
    sqlite3_finalize(std::exchange(julianDayStatement_, nullptr));
    int rc = sqlite3_close(db_);
    // If the caller still has statements open, the close fails and the connection stays usable
    // with its marks; the caller can finalize them and close again.
    if (rc == SQLITE_OK) {
        db_ = nullptr;
        dateMarks_.clear();
        ownFailure_.reset();
    }
    return rc;
}

int SqlEngineConnection::authorize(void* self, int action, const char* first, const char* second, const char*,
                                   const char*) {
    // The checks run from the general to the particular: refused kinds of statement, internal
    // views, refused functions, then internal tables. The first one that matches records its
    // reason and denies the action, which makes the prepare fail.
    auto* connection = static_cast<SqlEngineConnection*>(self);
    if (!connection->restricted_) return SQLITE_OK;
    // A schema change writes the engine's own tables before it reports itself.
    const bool writesEngineTable = (action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) &&
                                   first != nullptr && std::strncmp(first, "sqlite_", 7) == 0;
    // The first action that tells what the statement is, with -1 for none yet. CREATE TABLE
    // reports an insert into sqlite_master first; that is skipped, so the kind becomes the
    // creation itself.
    if (connection->scriptKind_ == -1 && action != SQLITE_READ && action != SQLITE_FUNCTION && !writesEngineTable) {
        connection->scriptKind_ = action;
    }
    for (const RestrictedStatement& statement : kRestrictedStatements) {
        if (statement.action != action) continue;
        if (statement.operation && (!first || std::strcmp(statement.operation, first) != 0)) continue;
        connection->recordRefusal({statement.detailId, statement.message, {}}, true);
        return SQLITE_DENY;
    }
    // Checked apart from the tables so that the message speaks of a missing view.
    if ((action == SQLITE_DROP_VIEW || action == SQLITE_DROP_TEMP_VIEW) && namesInternalTable(first)) {
        connection->recordRefusal(missingObject(kSqlNoSuchView, "no such view", first), false);
        return SQLITE_DENY;
    }
    if (action == SQLITE_FUNCTION) {
        for (const char* refused : kRefusedFunctions) {
            // For this action the engine passes the function's name as the second argument.
            if (second && sqlite3_stricmp(second, refused) == 0) {
                connection->recordRefusal(missingObject(kSqlNoSuchFunction, "no such function", second), false);
                return SQLITE_DENY;
            }
        }
        return SQLITE_OK;
    }
    // For a read the second argument is the column, which decides whether a schema table may be
    // read.
    const char* table = tableOfAction(action, first, second);
    if (refusesInternalTable(action, table, second, connection->engineStatements_)) {
        connection->recordRefusal(missingObject(kSqlNoSuchTable, "no such table", table), false);
        return SQLITE_DENY;
    }
    // Set only after the checks have passed, so dropping an internal table is itself refused. From
    // here to the end of this prepare, internal tables are open to the engine's own statements.
    if (runsEngineStatements(action)) connection->engineStatements_ = true;
    return SQLITE_OK;
}

void SqlEngineConnection::recordRefusal(SQLErrorDetail detail, bool refusesStatement) {
    // A refused kind of statement is reported before a refused name the engine met on its way to it;
    // otherwise the first refusal stands.
    if (ownFailure_ && (ownFailureIsStatement_ || !refusesStatement)) return;
    ownFailure_ = std::move(detail);
    // Only looked at while ownFailure_ holds something, so clearing that is enough to start
    // afresh.
    ownFailureIsStatement_ = refusesStatement;
}

bool SqlEngineConnection::refusesLeadingVacuum(sqlite3_stmt* statement) {
    constexpr std::string_view kVacuum = "VACUUM";
    std::string_view word = firstWord(sqlite3_sql(statement));
    // The lengths are compared first, so a longer word that merely begins the same way does not
    // match.
    if (word.size() != kVacuum.size() || sqlite3_strnicmp(word.data(), kVacuum.data(), int(kVacuum.size())) != 0)
        return false;
    ownFailure_ = SQLErrorDetail{kSqlVacuumRefused, kVacuumMessage, {}};
    return true;
}

// Prepares one statement of script text with the checks on. It ends in one of three ways: the
// statement, the engine's own error code, or SQLITE_ERROR with the refusal left for errorDetail.
// Text with only spaces or comments gives SQLITE_OK and a null statement.
int SqlEngineConnection::prepareScript(std::u16string_view text, sqlite3_stmt** statement, const char16_t** tail) {
    ownFailure_.reset();
    restricted_ = true;
    scriptKind_ = -1;
    engineStatements_ = false;
    const void* rest = nullptr;
    // The engine wants the length in bytes, two for each UTF-16 unit.
    int rc = sqlite3_prepare16_v2(db_, text.data(), int(text.size() * sizeof(char16_t)), statement, &rest);
    // Points into the caller's text, just past the first statement, so a caller can go on from
    // there.
    if (tail) *tail = static_cast<const char16_t*>(rest);
    // Turned off on success and failure alike, before anything else uses the connection, so the
    // service's own statements are not checked.
    restricted_ = false;
    if (rc == SQLITE_OK && *statement && refusesLeadingVacuum(*statement)) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
        rc = SQLITE_ERROR;
    } else if (rc == SQLITE_OK || !ownFailure_) {
        // Drops a refusal noted during a prepare that succeeded all the same, so it cannot be
        // reported later.
        ownFailure_.reset();
        return rc;
    }
    // The refusal stands for the engine's error the failed prepare left.
    ownFailureEngineCode_ = sqlite3_extended_errcode(db_);
    return SQLITE_ERROR;
}

// Runs with the checks off, so it is meant for text the service writes itself. The text needs no
// terminator, as its length is passed.
int SqlEngineConnection::prepareService(std::string_view text, sqlite3_stmt** statement, const char** tail) {
    ownFailure_.reset();
    return sqlite3_prepare_v2(db_, text.data(), int(text.size()), statement, tail);
}

int SqlEngineConnection::exec(const char* text) {
    ownFailure_.reset();
    return sqlite3_exec(db_, text, nullptr, nullptr, nullptr);
}

int SqlEngineConnection::finalize(sqlite3_stmt* statement) {
    // The engine may give a later statement the same address, which would then inherit these
    // marks.
    dateMarks_.erase(statement);
    return sqlite3_finalize(statement);
}

int SqlEngineConnection::attach(const std::string& path, const std::string& name,
                                const std::optional<std::vector<uint8_t>>& key) {
    ownFailure_.reset();
    // Stays in scope until the function returns, and so covers the step below, which is where
    // ATTACH opens the file.
    PendingAttachKey pending(db_, path, key);
    sqlite3_stmt* statement = nullptr;
    // Path and name are bound as parameters, so quotes in them need no escaping.
    int rc = sqlite3_prepare_v2(db_, "ATTACH ?1 AS ?2", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_text(statement, 1, path.c_str(), int(path.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    // Finalizing keeps the failed step's error on the connection, so its extended code can still
    // be read here.
    if (rc != SQLITE_DONE) return sqlite3_extended_errcode(db_);
    // An attached database made now gets room for the codec on its pages, as the main one does.
    if (key || sqlite3_is_encrypted(db_)) {
        // The engine writes the previous value back through the pointer, so it needs a variable.
        int reserve = CodecContext::kReservedBytes;
        sqlite3_file_control(db_, name.c_str(), SQLITE_FCNTL_RESERVE_BYTES, &reserve);
    }
    return SQLITE_OK;
}

void SqlEngineConnection::setCompatibilityLevel(uint32_t level) {
    // Keeps the change from overlapping with work another thread does under the connection's
    // mutex.
    sqlite3_mutex_enter(sqlite3_db_mutex(db_));
    compatibilityLevel_ = level;
    sqlite3_mutex_leave(sqlite3_db_mutex(db_));
}

int SqlEngineConnection::bindDate(sqlite3_stmt* statement, int index, const SqlDateParts& parts) {
    int rc = lumio::sqlite3_bind_date(statement, index, parts);
    if (rc != SQLITE_OK) return rc;
    // Marked only after the bind succeeded. Parameters count from 1, so slot 0 stays unused: index
    // 3 needs four entries. Binding another kind of value later does not remove the mark;
    // clearDateMarks does.
    std::vector<bool>& marks = dateMarks_[statement];
    if (marks.size() <= size_t(index)) marks.resize(size_t(index) + 1);
    marks[size_t(index)] = true;
    return rc;
}

bool SqlEngineConnection::isDateParameter(sqlite3_stmt* statement, int index) const {
    // Looks the statement up without creating an entry. A statement or index never bound as a date
    // gives false.
    auto found = dateMarks_.find(statement);
    return found != dateMarks_.end() && size_t(index) < found->second.size() && found->second[size_t(index)];
}

void SqlEngineConnection::clearDateMarks(sqlite3_stmt* statement) { dateMarks_.erase(statement); }

SqlConversionResult SqlEngineConnection::convertForColumn(SqlValue& value, SqlAffinity affinity) {
    SqlConversionResult result = applyColumnAffinity(this, value, affinity);
    // Running out of memory carries no message and is not recorded as a refusal; the caller sees
    // it only in the result.
    if (!result.ok() && result.message) {
        ownFailure_ = SQLErrorDetail{result.detailId, result.message, {}};
        ownFailureEngineCode_ = sqlite3_extended_errcode(db_);
    }
    return result;
}

std::optional<double> SqlEngineConnection::julianDayOfText(std::string_view text) {
    // Prepared at the first date text and reused until close. If the prepare fails, the caller
    // gets no day, which storeAsDate turns into a refusal, and the next call tries again.
    if (!julianDayStatement_ &&
        sqlite3_prepare_v2(db_, "SELECT julianday(?1)", -1, &julianDayStatement_, nullptr) != SQLITE_OK)
        return std::nullopt;
    return lumio::julianDayOfText(julianDayStatement_, text);
}

std::optional<SQLErrorDetail> SqlEngineConnection::errorDetail() const {
    if (!db_) return SQLErrorDetail{-1, "out of memory", {}};
    // Held throughout so that the code and the message read below belong to the same error.
    sqlite3_mutex_enter(sqlite3_db_mutex(db_));
    std::optional<SQLErrorDetail> detail;
    int code = sqlite3_extended_errcode(db_);
    if (code == SQLITE_MISUSE) {
        detail = SQLErrorDetail{-1, "library routine called out of sequence", {}};
    } else if (ownFailure_ && code == ownFailureEngineCode_) {
        detail = ownFailure_;
    } else if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) {
        detail = detailOfEngineError(code, sqlite3_errmsg(db_));
        // Falls back to the engine's wording when the matched detail has none.
        if (detail && detail->message.empty()) detail->message = sqlite3_errmsg(db_);
    }
    sqlite3_mutex_leave(sqlite3_db_mutex(db_));
    return detail;
}

std::optional<SQLErrorDetail> sqlite3_error_detail(const SqlEngineConnection* connection) {
    if (!connection) return SQLErrorDetail{-1, "out of memory", {}};
    return connection->errorDetail();
}

SqlAffinity sqlite3_column_source_affinity(sqlite3_stmt* statement, int column) {
    const char* database = sqlite3_column_database_name(statement, column);
    const char* table = sqlite3_column_table_name(statement, column);
    const char* origin = sqlite3_column_origin_name(statement, column);
    // A result computed by an expression comes from no column, so it has no affinity.
    if (!database || !table || !origin) return SqlAffinity::None;
    const char* declaredType = nullptr;
    if (sqlite3_table_column_metadata(sqlite3_db_handle(statement), database, table, origin, &declaredType, nullptr,
                                      nullptr, nullptr, nullptr) != SQLITE_OK)
        return SqlAffinity::None;
    // A column declared without a type gives a null here; the empty text makes it numeric.
    return sqlite3AffinityType(declaredType ? declaredType : "");
}

// The null name asks for the highest state among all attached databases. A plain BEGIN does not
// count until a first read or write starts the transaction.
bool sqlite3_in_transaction(sqlite3* db) { return db && sqlite3_txn_state(db, nullptr) != SQLITE_TXN_NONE; }

}  // namespace lumio
