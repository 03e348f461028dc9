#include "services/sql/service/SqlDatabase.h"

#include "base/errors/PlayerErrorTable.h"
#include "services/sql/engine/SqlPageCodecVfs.h"

namespace lumio {

int SqlDatabase::close() {
    const std::lock_guard<std::mutex> guard(layerLock);
    return engine_->close();
}

int openSqlDatabase(const std::string& path, int flags, const std::optional<std::vector<uint8_t>>& key,
                    std::unique_ptr<SqlEngineConnection>& engine) {
    return SqlEngineConnection::open(path, flags | SQLITE_OPEN_FULLMUTEX, key, engine);
}

void SqlPreparedState::adopt(std::shared_ptr<SqlDatabase> preparedOn, sqlite3_stmt* prepared) {
    const std::lock_guard<std::mutex> guard(ownerLock);
    database = std::move(preparedOn);
    statement = prepared;
}

void SqlPreparedState::lose() {
    sqlite3_stmt* prepared = nullptr;
    std::shared_ptr<SqlDatabase> preparedOn;
    {
        const std::lock_guard<std::mutex> guard(ownerLock);
        prepared = statement.exchange(nullptr);
        preparedOn = std::move(database);
    }
    if (prepared != nullptr && preparedOn != nullptr) {
        const std::lock_guard<std::mutex> guard(preparedOn->layerLock);
        (void)preparedOn->engine().finalize(prepared);
    }
    cancelRequested = false;
    needsReset = true;
    statementKind = -1;
}

bool sqlTransactionBegun(sqlite3* handle) { return handle != nullptr && sqlite3_get_autocommit(handle) == 0; }

bool sqlTransactionOpen(sqlite3* handle) { return sqlite3_in_transaction(handle) || sqlTransactionBegun(handle); }

void endOpenTransaction(const std::vector<std::shared_ptr<SqlPreparedState>>& statements, SqlDatabase* database,
                        const char* endText) {
    for (const std::shared_ptr<SqlPreparedState>& statement : statements) statement->lose();
    if (database == nullptr || !sqlTransactionOpen(database->handle())) return;
    const std::lock_guard<std::mutex> guard(database->layerLock);
    (void)database->engine().exec(endText);
}

int32_t sqlErrorIdForResultCode(int32_t resultCode) {
    struct ResultCodeError {
        int32_t resultCode;
        PlayerError errorId;
    };
    static constexpr ResultCodeError kTable[] = {
        {SQLITE_ERROR, PlayerError::SQLError},
        {SQLITE_INTERNAL, PlayerError::InternalLogicErrorOccurred},
        {SQLITE_PERM, PlayerError::AccessPermissionDenied},
        {SQLITE_ABORT, PlayerError::OperationAborted},
        {SQLITE_BUSY, PlayerError::DatabaseFileCurrentlyLocked},
        {SQLITE_LOCKED, PlayerError::TableLocked},
        {SQLITE_NOMEM, PlayerError::OutMemory},
        {SQLITE_READONLY, PlayerError::AttemptWriteReadonlyDatabase},
        {SQLITE_IOERR, PlayerError::DiskIOError},
        {SQLITE_CORRUPT, PlayerError::DatabaseDiskImageMalformed},
        {SQLITE_FULL, PlayerError::InsertionFailedBecauseDatabase},
        {SQLITE_CANTOPEN, PlayerError::UnableOpenDatabaseFile},
        {SQLITE_PROTOCOL, PlayerError::DatabaseLockProtocolError},
        {SQLITE_EMPTY, PlayerError::DatabaseEmpty},
        {SQLITE_SCHEMA, PlayerError::DatabaseSchemaChanged},
        {SQLITE_TOOBIG, PlayerError::TooMuchDataOne},
        {SQLITE_CONSTRAINT, PlayerError::AbortDueConstraintViolation},
        {SQLITE_MISMATCH, PlayerError::DataTypeMismatch},
        {SQLITE_MISUSE, PlayerError::InternalErrorOccurred},
        {SQLITE_NOLFS, PlayerError::FeatureNotSupportedOperating},
        {SQLITE_AUTH, PlayerError::AuthorizationDenied},
        {SQLITE_FORMAT, PlayerError::AuxiliaryDatabaseFormatError},
        {SQLITE_RANGE, PlayerError::IndexSpecifiedParameterOut},
        {SQLITE_NOTADB, PlayerError::FileOpenedNotDatabase},
        {kRekeyOfPlainDatabase, PlayerError::UnencryptedDatabasesNotReencrypted},
    };
    // An extended code carries its primary code in its low byte.
    const int32_t primary = resultCode == kRekeyOfPlainDatabase ? resultCode : (resultCode & 0xff);
    for (const ResultCodeError& entry : kTable) {
        if (entry.resultCode == primary) return static_cast<int32_t>(entry.errorId);
    }
    return -1;
}

int64_t readSqlPragma(sqlite3* handle, const char* name) {
    if (handle == nullptr) return 0;
    const std::string text = std::string("PRAGMA ") + name;
    sqlite3_stmt* statement = nullptr;
    int64_t value = 0;
    if (sqlite3_prepare_v2(handle, text.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

int setSqlPragma(sqlite3* handle, const char* name, int64_t value) {
    const std::string text = std::string("PRAGMA ") + name + " = " + std::to_string(value);
    return sqlite3_exec(handle, text.c_str(), nullptr, nullptr, nullptr);
}

std::string sqlQuotedIdentifier(const std::string& text) {
    std::string quoted(1, '"');
    for (const char c : text) {
        quoted += c;
        if (c == '"') quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace lumio
