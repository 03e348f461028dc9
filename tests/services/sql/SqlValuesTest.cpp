#include "services/sql/service/SqlValues.h"

#include <gtest/gtest.h>

#include <string>

#include "services/sql/service/SqlDatabase.h"

namespace lumio::testing {
namespace {

// An in-memory database opened as the service opens its connections, with the given tables.
class SqlMemoryDatabase {
public:
    explicit SqlMemoryDatabase(const char* schema) {
        EXPECT_EQ(openSqlDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, std::nullopt, engine_), SQLITE_OK);
        EXPECT_EQ(engine_->exec(schema), SQLITE_OK) << sqlite3_errmsg(handle());
    }

    [[nodiscard]] sqlite3_stmt* prepare(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(handle(), sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(handle());
        return statement;
    }
    [[nodiscard]] sqlite3* handle() const { return engine_->handle(); }
    [[nodiscard]] SqlEngineConnection& engine() const { return *engine_; }

private:
    std::unique_ptr<SqlEngineConnection> engine_;
};

// A result column takes the affinity code of the table column it comes from; an expression, which
// comes from no column, takes 'b'.
TEST(SqlValuesTest, ResultColumnsTakeTheAffinityOfTheirDeclaredType) {
    const SqlMemoryDatabase database(
        "CREATE TABLE t (d DATE, dt DATETIME, b BOOLEAN, o OBJECT, x XML, l XMLLIST, s STRING, y BYTEARRAY, n NONE, "
        "i INTEGER, p POINT, v VARCHAR(8), r REAL, f FLOAT, bl BLOB, plain, num DECIMAL, c CLOB);");
    sqlite3_stmt* statement = database.prepare("SELECT *, 1 + 1, t.d FROM t");
    const SqlColumnList columns = SqlColumnList::build(statement);
    EXPECT_EQ(columns.affinities, "ffghABaibddaeebccabf");
    sqlite3_finalize(statement);
}

// Result rows spell a qualified name with "_".
TEST(SqlValuesTest, QualifiedColumnNamesTakeUnderscores) {
    const SqlMemoryDatabase database("CREATE TABLE t (x, y); PRAGMA short_column_names = 0; PRAGMA full_column_names = 1;");
    sqlite3_stmt* statement = database.prepare("SELECT x, y AS \"a.b.c\" FROM t");
    EXPECT_EQ(SqlColumnList::build(statement).names, (std::vector<std::string>{"t_x", "a_b_c"}));
    sqlite3_finalize(statement);
}

// A captured row owns its values: numbers, text, blobs (embedded zero bytes included) and nulls, with
// the sizes a batch counts.
TEST(SqlValuesTest, CapturedRowsCopyEveryKindOfValue) {
    const SqlMemoryDatabase database("CREATE TABLE t (a, b, c, d, e);"
                                     "INSERT INTO t VALUES (7, 2.5, 'h\xC3\xA9', x'00ff00', NULL);");
    sqlite3_stmt* statement = database.prepare("SELECT * FROM t");
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const SqlRowValues row = captureSqlRow(statement);
    sqlite3_finalize(statement);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0].type, SQLITE_INTEGER);
    EXPECT_EQ(row[0].number, 7);
    EXPECT_EQ(row[1].number, 2.5);
    EXPECT_EQ(row[2].bytes, "h\xC3\xA9");
    EXPECT_EQ(row[3].bytes, std::string("\0\xff\0", 3));
    EXPECT_EQ(row[4].type, SQLITE_NULL);
    EXPECT_EQ(row[0].size() + row[2].size() + row[3].size() + row[4].size(), 20u + 15u + 15u + 12u);
}

// The kind of a script statement is its first action, not the column reads, function calls or schema
// table writes that the engine reports on its way to it: it decides which statements count changed rows.
TEST(SqlValuesTest, ScriptTextReportsTheKindOfItsStatement) {
    const SqlMemoryDatabase database("CREATE TABLE t (a INTEGER, b TEXT);");
    const struct {
        const char16_t* text;
        int32_t kind;
    } cases[] = {{u"UPDATE t SET a = abs(a) + 1 WHERE b = 'x'", SQLITE_UPDATE},
                 {u"INSERT INTO t SELECT a, upper(b) FROM t", SQLITE_INSERT},
                 {u"DELETE FROM t WHERE a > length(b)", SQLITE_DELETE},
                 {u"SELECT max(a) FROM t", SQLITE_SELECT},
                 {u"CREATE TABLE u (v)", SQLITE_CREATE_TABLE},
                 {u"CREATE INDEX t_a ON t (a)", SQLITE_CREATE_INDEX}};
    for (const auto& entry : cases) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(database.engine().prepareScript(entry.text, &statement), SQLITE_OK);
        EXPECT_EQ(database.engine().lastScriptKind(), entry.kind);
        (void)database.engine().finalize(statement);
    }
}

TEST(SqlValuesTest, ResultCodesMapToScriptErrorIds) {
    const struct {
        int32_t code;
        int32_t errorId;
    } cases[] = {{SQLITE_ERROR, 3115}, {SQLITE_ABORT, 3118}, {SQLITE_BUSY, 3119}, {SQLITE_READONLY, 3122},
                 {SQLITE_IOERR, 3128}, {SQLITE_CORRUPT, 3123}, {SQLITE_CANTOPEN, 3125}, {SQLITE_CONSTRAINT, 3131},
                 {SQLITE_CONSTRAINT_UNIQUE, 3131}, {SQLITE_IOERR_READ, 3128}, {SQLITE_RANGE, 3137}, {SQLITE_NOTADB, 3138}, {102, 3143},
                 {SQLITE_INTERRUPT, -1}, {SQLITE_DONE, -1}};
    for (const auto& entry : cases) EXPECT_EQ(sqlErrorIdForResultCode(entry.code), entry.errorId) << entry.code;
}

// Quoting doubles the quote inside, so a hostile name stays one identifier.
TEST(SqlValuesTest, QuotedTextStaysOneToken) {
    EXPECT_EQ(sqlQuotedIdentifier("a\"; DROP TABLE t; --"), "\"a\"\"; DROP TABLE t; --\"");
    const SqlMemoryDatabase database("CREATE TABLE t (v);");
    const std::string sql = "CREATE TABLE " + sqlQuotedIdentifier("x\"; DROP TABLE t; --") + " (v)";
    EXPECT_EQ(sqlite3_exec(database.handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(readSqlPragma(database.handle(), "table_info(t)"), 0);  // t is still there: its first column is 0
    EXPECT_EQ(setSqlPragma(database.handle(), "user_version", kSqlServiceUserVersion), SQLITE_OK);
    EXPECT_EQ(readSqlPragma(database.handle(), "user_version"), kSqlServiceUserVersion);
    EXPECT_EQ(readSqlPragma(nullptr, "user_version"), 0);
}

}  // namespace
}  // namespace lumio::testing
