#include "services/sql/service/SqlDatabase.h"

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
        int32_t errorId;
    };
    static constexpr ResultCodeError kTable[] = {
        {1, 3115},  {2, 3116},  {3, 3117},  {4, 3118},  {5, 3119},  {6, 3120},  {7, 3121},
        {8, 3122},  {10, 3128}, {11, 3123}, {13, 3124}, {14, 3125}, {15, 3126}, {16, 3127},
        {17, 3129}, {18, 3130}, {19, 3131}, {20, 3132}, {21, 3133}, {22, 3134}, {23, 3135},
        {24, 3136}, {25, 3137}, {26, 3138}, {102, 3143},
    };
    // An extended code carries its primary code in its low byte.
    const int32_t primary = resultCode == 102 ? resultCode : (resultCode & 0xff);
    for (const ResultCodeError& entry : kTable) {
        if (entry.resultCode == primary) return entry.errorId;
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
