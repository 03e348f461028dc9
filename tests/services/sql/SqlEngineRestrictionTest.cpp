#include <gtest/gtest.h>
#include <sqlite3.h>

#include "services/sql/engine/SqlEngine.h"
#include "tests/services/sql/SqlEngineTestSupport.h"

namespace lumio {
namespace {

std::u16string utf16(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

struct DetailCase {
    const char* sql;
    int32_t detailId;
    const char* message;
    std::vector<std::string> arguments;
};

void expectDetail(const SqlEngineConnection& connection, const DetailCase& detailCase) {
    std::optional<SQLErrorDetail> detail = connection.errorDetail();
    ASSERT_TRUE(detail) << detailCase.sql;
    EXPECT_EQ(detail->detailId, detailCase.detailId) << detailCase.sql;
    EXPECT_EQ(detail->message, detailCase.message) << detailCase.sql;
    EXPECT_EQ(detail->arguments, detailCase.arguments) << detailCase.sql;
}

std::unique_ptr<SqlEngineConnection> connectionWithTables() {
    auto connection = sqltest::openConnection(":memory:");
    EXPECT_EQ(connection->exec("CREATE TABLE t (a, b); CREATE TABLE s (id INTEGER PRIMARY KEY AUTOINCREMENT);"
                               "INSERT INTO s DEFAULT VALUES"),
              SQLITE_OK);
    return connection;
}

TEST(SqlEngineRestriction, ScriptTextMayNotRunTheseStatementsWhichTheServiceMay) {
    const DetailCase cases[] = {
        {"BEGIN", 2083, "BEGIN is not allowed in SQL.", {}},
        {"begin exclusive transaction", 2083, "BEGIN is not allowed in SQL.", {}},
        {"COMMIT", 2084, "COMMIT is not allowed in SQL.", {}},
        {"END", 2084, "COMMIT is not allowed in SQL.", {}},
        {"ROLLBACK", 2085, "ROLLBACK is not allowed in SQL.", {}},
        {"ROLLBACK TO s", 2085, "ROLLBACK is not allowed in SQL.", {}},
        {"SAVEPOINT s", 2506, "SAVEPOINT is not allowed in SQL.", {}},
        {"RELEASE s", 2507, "RELEASE is not allowed in SQL.", {}},
        {"ATTACH ':memory:' AS x", 2053, "ATTACH is not allowed from SQL.", {}},
        {"DETACH x", 2053, "ATTACH is not allowed from SQL.", {}},
        {"PRAGMA user_version = 3", 2005, "PRAGMA is not allowed in SQL.", {}},
        {"SELECT * FROM pragma_table_info('t')", 2013, "no such table: 'pragma_table_info'", {"pragma_table_info"}},
        {"ANALYZE", 2051, "ANALYZE is not allowed in SQL.", {}},
        {"VACUUM", 2037, "VACUUM is not allowed from SQL.", {}},
        {" /* first */ -- then\n vacuum main", 2037, "VACUUM is not allowed from SQL.", {}},
        {"CREATE VIRTUAL TABLE v USING fts4(a)", 2038, "CREATE VIRTUAL TABLE is not allowed in SQL.", {}},
        {"SELECT * FROM sqlite_master", 2013, "no such table: 'sqlite_master'", {"sqlite_master"}},
        {"SELECT count(*) FROM SQLITE_SCHEMA", 2013, "no such table: 'SQLITE_SCHEMA'", {"SQLITE_SCHEMA"}},
        {"SELECT a FROM t WHERE a IN (SELECT name FROM sqlite_temp_master)", 2013, "no such table: 'sqlite_temp_master'",
         {"sqlite_temp_master"}},
        {"UPDATE sqlite_sequence SET seq = 9", 2013, "no such table: 'sqlite_sequence'", {"sqlite_sequence"}},
        {"DELETE FROM sqlite_sequence", 2013, "no such table: 'sqlite_sequence'", {"sqlite_sequence"}},
        {"DROP TABLE sqlite_sequence", 2013, "no such table: 'sqlite_sequence'", {"sqlite_sequence"}},
        {"CREATE TABLE copy AS SELECT * FROM sqlite_master", 2013, "no such table: 'sqlite_master'", {"sqlite_master"}},
        // The tokenizer registry takes and gives native pointers.
        {"SELECT fts3_tokenizer('simple')", 2094, "no such function: 'fts3_tokenizer'", {"fts3_tokenizer"}},
    };
    for (const DetailCase& detailCase : cases) {
        auto connection = connectionWithTables();
        ASSERT_EQ(connection->exec("SAVEPOINT s"), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(connection->prepareScript(utf16(detailCase.sql), &statement), SQLITE_ERROR) << detailCase.sql;
        EXPECT_EQ(statement, nullptr) << detailCase.sql;
        expectDetail(*connection, detailCase);
        if (std::string_view(detailCase.sql).find("fts3") == std::string_view::npos &&
            std::string_view(detailCase.sql).find("DROP TABLE") == std::string_view::npos) {
            // The service's own text runs them (a savepoint is open for the ones that end one).
            EXPECT_EQ(connection->prepareService(detailCase.sql, &statement), SQLITE_OK)
                << detailCase.sql << ": " << sqlite3_errmsg(connection->handle());
            EXPECT_NE(sqlite3_step(statement), SQLITE_MISUSE) << detailCase.sql;
            connection->finalize(statement);
        }
    }
}

TEST(SqlEngineRestriction, ScriptTextChangesTheSchemaThroughTheEnginesOwnTables) {
    // Each of these makes the engine write its schema and sequence tables on the script's behalf.
    const char* statements[] = {
        "CREATE TABLE z (id INTEGER PRIMARY KEY AUTOINCREMENT, v)",
        "INSERT INTO z (v) VALUES ('one')",
        "CREATE INDEX zi ON z (v)",
        "CREATE VIEW zv AS SELECT v FROM z",
        "CREATE TRIGGER zt AFTER INSERT ON z BEGIN UPDATE t SET a = new.id; END",
        "ALTER TABLE t RENAME TO t2",
        "ALTER TABLE t2 ADD COLUMN c",
        "CREATE TABLE copy AS SELECT * FROM t2",
        "DROP VIEW zv",
        "DROP TABLE s",
        "DROP TABLE z",
        "SELECT count(*) FROM copy",
    };
    auto connection = connectionWithTables();
    for (const char* sql : statements) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(connection->prepareScript(utf16(sql), &statement), SQLITE_OK) << sql;
        int rc = sqlite3_step(statement);
        EXPECT_TRUE(rc == SQLITE_DONE || rc == SQLITE_ROW) << sql << ": " << sqlite3_errmsg(connection->handle());
        connection->finalize(statement);
    }
    EXPECT_EQ(sqltest::queryText(*connection, "SELECT group_concat(name) FROM sqlite_master"), "t2,sqlite_sequence,copy\n");
}

TEST(SqlEngineRestriction, ScriptStatementsAreRepreparedAfterTheSchemaChanges) {
    auto connection = connectionWithTables();
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(connection->prepareScript(u"SELECT count(*) FROM t", &statement), SQLITE_OK);
    EXPECT_FALSE(connection->errorDetail());
    ASSERT_EQ(connection->exec("ALTER TABLE t ADD COLUMN c; INSERT INTO t VALUES (1, 2, 3)"), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
    connection->finalize(statement);
}

TEST(SqlEngineErrorDetail, EngineFailuresGetTheServicesIdsMessagesAndArguments) {
    const DetailCase cases[] = {
        {"SELECT * FROM nosuch", 2013, "no such table: 'nosuch'", {"nosuch"}},
        {"SELECT * FROM main.nosuch", 2013, "no such table: 'main.nosuch'", {"main", "nosuch"}},
        {"SELECT nope FROM t", 2036, "no such column: 'nope'", {"nope"}},
        {"SELECT t.nope FROM t", 2036, "no such column: 't.nope'", {"t", "nope"}},
        {"SELEC 1", 2003, "near 'SELEC': syntax error", {"SELEC"}},
        {"SELECT 1 @", 2209, "unrecognized token: '@'", {"@"}},
        {"INSERT INTO t VALUES (1, 2, 3)", 2100, "table 't' has 2 columns but 3 values were supplied", {"t", "2", "3"}},
        {"INSERT INTO t (a, z) VALUES (1, 2)", 2409, "table 't' has no column named 'z'", {"t", "z"}},
        {"CREATE TABLE t (x)", 2061, "table 't' already exists", {"t"}},
        {"CREATE TABLE p (a INT PRIMARY KEY, b INT PRIMARY KEY)", 2065, "table 'p' has more than one primary key", {"p"}},
        {"CREATE TABLE p (a TEXT PRIMARY KEY AUTOINCREMENT)", 2066, "AUTOINCREMENT is only allowed on an INTEGER PRIMARY KEY", {}},
        {"SELECT abs(1, 2)", 2095, "wrong number of arguments to function 'abs'", {"abs"}},
        {"SELECT nosuchfn(1)", 2094, "no such function: 'nosuchfn'", {"nosuchfn"}},
        {"SELECT 1 UNION SELECT 1, 2", 2022, "SELECTs to the left and right of 'UNION' do not have the same number of result columns", {"UNION"}},
        {"SELECT * FROM t ON 1", 2515, "a JOIN clause is required before ON", {"ON"}},
        {"CREATE TRIGGER r AFTER INSERT ON t BEGIN DELETE FROM main.t; END", 2512,
         "qualified table names are not allowed on INSERT, UPDATE, and DELETE statements within triggers", {}},
        {"COMMIT", 2511, "cannot commit - no transaction is active", {}},
    };
    for (const DetailCase& detailCase : cases) {
        auto connection = connectionWithTables();
        EXPECT_NE(connection->exec(detailCase.sql), SQLITE_OK) << detailCase.sql;
        expectDetail(*connection, detailCase);
    }
}

TEST(SqlEngineErrorDetail, ConstraintFailuresNameTheirColumns) {
    auto connection = sqltest::openConnection(":memory:");
    ASSERT_EQ(connection->exec("CREATE TABLE n (a NOT NULL); CREATE TABLE u (a, b, UNIQUE (a, b)); CREATE TABLE v (a UNIQUE);"
                               "CREATE TABLE k (id INTEGER PRIMARY KEY); INSERT INTO u VALUES (1, 1); INSERT INTO v VALUES (1);"
                               "INSERT INTO k VALUES (1);"
                               "CREATE TABLE r (a); CREATE TRIGGER rr BEFORE INSERT ON r BEGIN SELECT RAISE(ABORT, 'refused here'); END"),
              SQLITE_OK);
    const DetailCase cases[] = {
        {"INSERT INTO n VALUES (NULL)", 2411, "'n.a' may not be NULL", {"n", "a"}},
        {"INSERT INTO u VALUES (1, 1)", 2206, "columns 'a', 'b' are not unique", {"a", "b"}},
        {"INSERT INTO v VALUES (1)", 2206, "column 'a' is not unique", {"a"}},
        {"INSERT INTO k VALUES (1)", 2410, "PRIMARY KEY must be unique", {}},
        {"INSERT INTO r VALUES (1)", 2412, "refused here", {}},
    };
    for (const DetailCase& detailCase : cases) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(connection->prepareScript(utf16(detailCase.sql), &statement), SQLITE_OK) << detailCase.sql;
        EXPECT_EQ(sqlite3_step(statement) & 0xFF, SQLITE_CONSTRAINT) << detailCase.sql;
        expectDetail(*connection, detailCase);
        connection->finalize(statement);
    }
    EXPECT_EQ(connection->exec("SELECT 1"), SQLITE_OK);
    EXPECT_FALSE(connection->errorDetail());
}

TEST(SqlEngineErrorDetail, NoConnectionIsOutOfMemory) {
    std::optional<SQLErrorDetail> detail = sqlite3_error_detail(nullptr);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->detailId, -1);
    EXPECT_EQ(detail->message, "out of memory");
}

TEST(SqlEngineTransaction, AReadOrWriteTransactionOnAnyDatabaseCounts) {
    auto connection = connectionWithTables();
    EXPECT_FALSE(sqlite3_in_transaction(nullptr));
    EXPECT_FALSE(sqlite3_in_transaction(connection->handle()));
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(connection->prepareService("SELECT * FROM s", &statement), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_TRUE(sqlite3_in_transaction(connection->handle()));
    sqlite3_reset(statement);
    EXPECT_FALSE(sqlite3_in_transaction(connection->handle()));
    connection->finalize(statement);
    ASSERT_EQ(connection->exec("BEGIN; INSERT INTO t VALUES (1, 2)"), SQLITE_OK);
    EXPECT_TRUE(sqlite3_in_transaction(connection->handle()));
    ASSERT_EQ(connection->exec("COMMIT"), SQLITE_OK);
    EXPECT_FALSE(sqlite3_in_transaction(connection->handle()));
}

}  // namespace
}  // namespace lumio
