#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/sql/engine/SqlEngine.h"

namespace lumio::sqltest {

// A directory of its own for each test, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumio-sql-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs a shell command, standard error joined to the output.
inline CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, read);
    result.status = pclose(pipe);
    return result;
}

inline std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The engine's own shell on a database file.
inline CommandResult shell(const std::string& database, const std::string& sql) {
    return runCommand("sqlite3 -batch " + quoted(database) + " " + quoted(sql));
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::unique_ptr<SqlEngineConnection> openConnection(const std::string& path,
                                                           const std::optional<std::vector<uint8_t>>& key = std::nullopt,
                                                           int* result = nullptr) {
    std::unique_ptr<SqlEngineConnection> connection;
    int rc = SqlEngineConnection::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, key, connection);
    if (result) *result = rc;
    return connection;
}

// The rows of a query as text, columns separated by "|", rows by new lines; the engine's failure code
// in brackets when it fails.
inline std::string queryText(SqlEngineConnection& connection, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = connection.prepareService(sql, &statement);
    if (rc != SQLITE_OK) return "[" + std::to_string(rc) + "]";
    std::string text;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            if (i) text += "|";
            const unsigned char* value = sqlite3_column_text(statement, i);
            text += value ? reinterpret_cast<const char*>(value) : "";
        }
        text += "\n";
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) text += "[" + std::to_string(rc) + "]";
    return text;
}

}  // namespace lumio::sqltest
