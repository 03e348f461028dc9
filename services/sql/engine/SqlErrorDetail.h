#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

// The detail ids the service's code names where it reports a failure itself; the ids of the engine's
// messages and of refused statements are rows of SqlErrorDetails.def and SqlRestrictedStatements.def.
// The numbers are what scripts read as SQLError.detailID.
enum SqlDetailId : int32_t {
    kSqlNoDetail = -1,  // no usable connection, or a cancelled or misused operation
    // The service's own failures.
    kSqlConnectionClosed = 1001,
    kSqlDatabaseNotOpen = 1002,
    kSqlParameterNamesNotInText = 1003,
    kSqlParameterCountMismatch = 1004,
    kSqlAutoCompactRefused = 1005,
    kSqlPageSizeRefused = 1006,
    kSqlSchemaObjectOfNameAndTypeMissing = 1007,
    kSqlSchemaObjectOfNameMissing = 1008,
    kSqlSchemaObjectsOfTypeMissing = 1009,
    kSqlSchemaObjectsMissing = 1010,
    kSqlKeyForPlainDatabase = 1011,
    // Engine failures the service words itself.
    kSqlNoSuchTable = 2013,
    kSqlVacuumRefused = 2037,
    kSqlNoSuchView = 2058,
    kSqlNoSuchFunction = 2094,
    kSqlUnopenedDatabase = 2201,
    kSqlNotUnique = 2206,
    kSqlNotNumeric = 2300,
    kSqlNotDate = 2301,
    kSqlNotInteger = 2302,
    kSqlPrimaryKeyNotUnique = 2410,
    kSqlMayNotBeNull = 2411,
    kSqlTriggerConstraint = 2412,
    kSqlByteArrayTooLong = 2414,
};

// The detail of a failure as the service reports it to scripts: a detail id, the message and the
// names or values the message reports, in order. The id is -1 when there was no usable connection.
struct SQLErrorDetail {
    int32_t detailId = 0;
    std::string message;
    std::vector<std::string> arguments;
};

// The detail of an engine failure from its extended result code and message: constraint failures by
// their code (the columns named as the service words them), every other failure by its message
// (SqlErrorDetails.def). None when the engine's message is not one the service gives an id.
[[nodiscard]] std::optional<SQLErrorDetail> detailOfEngineError(int extendedCode, std::string_view message);

}  // namespace lumio
