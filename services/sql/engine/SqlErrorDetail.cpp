/*
 * Turns an engine failure, given as an extended result code and a message, into the detail
 * reported to scripts. Constraint failures are told apart by their code, with column names cut out
 * of the message where the wording needs them. Other failures are matched against a table of
 * message patterns, and the arguments captured there fill the service's wording. Nothing is kept
 * between calls, and a failure that fits no case gives no detail.
 */
#include "services/sql/engine/SqlErrorDetail.h"

#include <sqlite3.h>

namespace lumio {

namespace {

struct EngineMessageDetail {
    int32_t detailId;
    std::string_view engineMessage;
    std::string_view serviceMessage;
};

// Rows are tried from the top and the first match wins, so a row with a broad pattern must stand
// below the narrower ones it would also match.
constexpr EngineMessageDetail kEngineMessageDetails[] = {
#define X(id, engine, service) {id, engine, service},
#include "services/sql/engine/SqlErrorDetails.def"
#undef X
};

constexpr std::string_view kArgumentMark = "%s";

// Matches message against a pattern of literal text and %s arguments. Each argument but the last is
// the shortest text up to the literal after it; the last runs to the end unless literal text follows.
bool matchEngineMessage(std::string_view pattern, std::string_view message, std::vector<std::string>& arguments) {
    // A pattern that fails halfway leaves the arguments it had captured, and the caller passes the
    // same vector for the next row.
    arguments.clear();
    size_t mark = pattern.find(kArgumentMark);
    if (mark == std::string_view::npos) return pattern == message;
    // substr stops at the end of a short message, so one shorter than the leading text compares
    // unequal here and remove_prefix below stays in range.
    if (message.substr(0, mark) != pattern.substr(0, mark)) return false;
    message.remove_prefix(mark);
    pattern.remove_prefix(mark + kArgumentMark.size());
    // With pattern "table %s has no column %s" and message "table t has no column c", the leading
    // 6 characters are gone by now. The first round finds " has no column " at 1 and captures "t";
    // the second has no literal left and captures "c".
    while (true) {
        size_t next = pattern.find(kArgumentMark);
        std::string_view literal = pattern.substr(0, next);
        size_t end;
        if (next == std::string_view::npos) {
            // The last argument: the literal, if any, closes the message.
            if (literal.empty()) {
                end = message.size();
            } else {
                // The closing literal is compared at the end of the message, not searched for, so
                // the last argument may itself contain that text.
                if (message.size() < literal.size() || message.substr(message.size() - literal.size()) != literal) return false;
                end = message.size() - literal.size();
            }
        } else {
            if (literal.empty()) return false;  // two marks side by side cannot be split
            end = message.find(literal);
            if (end == std::string_view::npos) return false;
        }
        // An argument needs at least one character; an empty one counts as no match.
        if (end == 0) return false;
        arguments.emplace_back(message.substr(0, end));
        if (next == std::string_view::npos) return true;
        message.remove_prefix(end + literal.size());
        pattern.remove_prefix(next + kArgumentMark.size());
    }
}

// The service message: each %s of the format takes the next argument; the arguments the format does
// not use are not reported.
SQLErrorDetail formatDetail(int32_t id, std::string_view format, std::vector<std::string> arguments) {
    SQLErrorDetail detail{id, {}, {}};
    size_t used = 0;
    while (true) {
        size_t mark = format.find(kArgumentMark);
        detail.message.append(format.substr(0, mark));
        if (mark == std::string_view::npos) break;
        // A mark without an argument left is replaced by nothing.
        if (used < arguments.size()) detail.message.append(arguments[used++]);
        format.remove_prefix(mark + kArgumentMark.size());
    }
    arguments.resize(used);
    detail.arguments = std::move(arguments);
    return detail;
}

// "t.a, t.b" as the engine names the columns of a failed constraint: the column names alone.
std::vector<std::string> constraintColumns(std::string_view list) {
    std::vector<std::string> columns;
    while (!list.empty()) {
        size_t comma = list.find(", ");
        std::string_view item = list.substr(0, comma);
        // Cuts at the first dot, so "t.a" gives "a"; an item without a dot is kept whole.
        size_t dot = item.find('.');
        columns.emplace_back(dot == std::string_view::npos ? item : item.substr(dot + 1));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 2);
    }
    return columns;
}

// The result is empty both when the prefix is absent and when nothing follows it; callers take
// either as no detail.
std::string_view afterPrefix(std::string_view message, std::string_view prefix) {
    return message.substr(0, prefix.size()) == prefix ? message.substr(prefix.size()) : std::string_view{};
}

// Needs the extended code: the plain SQLITE_CONSTRAINT matches no case and gives no detail.
std::optional<SQLErrorDetail> detailOfConstraint(int extendedCode, std::string_view message) {
    switch (extendedCode) {
        case SQLITE_CONSTRAINT_PRIMARYKEY: return SQLErrorDetail{kSqlPrimaryKeyNotUnique, "PRIMARY KEY must be unique", {}};
        case SQLITE_CONSTRAINT_NOTNULL: {
            std::string_view column = afterPrefix(message, "NOT NULL constraint failed: ");
            size_t dot = column.find('.');
            if (dot == std::string_view::npos) return std::nullopt;
            std::string table(column.substr(0, dot));
            std::string name(column.substr(dot + 1));
            return SQLErrorDetail{kSqlMayNotBeNull, "'" + table + "." + name + "' may not be NULL", {table, name}};
        }
        case SQLITE_CONSTRAINT_UNIQUE: {
            std::string_view list = afterPrefix(message, "UNIQUE constraint failed: ");
            if (list.empty()) return std::nullopt;
            SQLErrorDetail detail{kSqlNotUnique, {}, constraintColumns(list)};
            bool several = detail.arguments.size() > 1;
            // For "t.a, t.b" the pieces join to "columns 'a', 'b' are not unique"; for "t.a"
            // alone, to "column 'a' is not unique".
            detail.message = several ? "columns '" : "column '";
            for (size_t i = 0; i < detail.arguments.size(); ++i) {
                if (i > 0) detail.message += "', '";
                detail.message += detail.arguments[i];
            }
            detail.message += several ? "' are not unique" : "' is not unique";
            return detail;
        }
        case SQLITE_CONSTRAINT_TRIGGER: return SQLErrorDetail{kSqlTriggerConstraint, std::string(message), {}};
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<SQLErrorDetail> detailOfEngineError(int extendedCode, std::string_view message) {
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xFF is 19, SQLITE_CONSTRAINT. A constraint failure without a detail does not go on
    // to the message table.
    if ((extendedCode & 0xFF) == SQLITE_CONSTRAINT) return detailOfConstraint(extendedCode, message);
    std::vector<std::string> arguments;
    for (const EngineMessageDetail& entry : kEngineMessageDetails) {
        if (matchEngineMessage(entry.engineMessage, message, arguments))
            return formatDetail(entry.detailId, entry.serviceMessage, std::move(arguments));
    }
    return std::nullopt;
}

}  // namespace lumio
