#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "services/sql/engine/SqlPageCodec.h"
#include "services/sql/engine/SqlPageCodecVfs.h"
#include "tests/services/sql/SqlEngineTestSupport.h"

namespace lumio {
namespace {

using sqltest::fileBytes;
using sqltest::openConnection;
using sqltest::queryText;
using sqltest::runCommand;
using sqltest::ScratchDirectory;
using sqltest::shell;

const std::vector<uint8_t> kKey = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                   0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
const std::vector<uint8_t> kOtherKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr const char* kMarker = "plain-text-marker";

std::string hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) text += {digits[b >> 4], digits[b & 15]};
    return text;
}

// A database over several 1024-byte pages: 40 rows of marker text.
void writeMarkerRows(SqlEngineConnection& connection) {
    ASSERT_EQ(connection.exec("PRAGMA page_size = 1024"), SQLITE_OK);
    ASSERT_EQ(connection.exec("CREATE TABLE t (n INTEGER, v TEXT);"
                              "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 40) "
                              "INSERT INTO t SELECT n, printf('%s-%03d-%s', 'plain-text-marker', n, hex(randomblob(30))) FROM c"),
              SQLITE_OK);
}

constexpr const char* kMarkerQuery = "SELECT count(*), sum(n), min(substr(v, 1, 21)) FROM t";
constexpr const char* kMarkerAnswer = "40|820|plain-text-marker-001\n";

std::string decryptWithOracle(const std::string& encrypted, const std::string& plain, const std::vector<uint8_t>& key) {
    sqltest::CommandResult result = runCommand(std::string("python3 ") + LUMIO_SQL_ORACLE "/decrypt_pages.py " +
                                               sqltest::quoted(encrypted) + " " + sqltest::quoted(plain) + " " + hex(key));
    return result.status == 0 ? std::string() : result.output;
}

TEST(SqlPageCodec, AKeyedDatabaseIsUnreadableToThePlainShellAndCorrectOnceDecryptedIndependently) {
    ScratchDirectory directory;
    const std::string path = directory.file("keyed.db");
    {
        auto connection = openConnection(path, kKey);
        ASSERT_TRUE(connection);
        writeMarkerRows(*connection);
        EXPECT_TRUE(sqlite3_is_encrypted(connection->handle()));
    }
    const std::string bytes = fileBytes(path);
    ASSERT_GE(bytes.size(), 4096u);
    // Page size (1024), format versions, reserve (32) and payload fractions stay readable.
    EXPECT_EQ(bytes.substr(16, 8), std::string("\x04\x00\x01\x01\x20\x40\x20\x20", 8));
    EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(bytes.find(kMarker), std::string::npos);

    sqltest::CommandResult plainShell = shell(path, "SELECT count(*) FROM t");
    EXPECT_NE(plainShell.status, 0);
    EXPECT_NE(plainShell.output.find("not a database"), std::string::npos) << plainShell.output;

    const std::string decrypted = directory.file("decrypted.db");
    ASSERT_EQ(decryptWithOracle(path, decrypted, kKey), "");
    EXPECT_EQ(shell(decrypted, "PRAGMA integrity_check").output, "ok\n");
    EXPECT_EQ(shell(decrypted, kMarkerQuery).output, kMarkerAnswer);
    EXPECT_NE(decryptWithOracle(path, directory.file("wrong.db"), kOtherKey), "");
}

TEST(SqlPageCodec, TheSameKeyReadsItBackAndAnyOtherKeyIsNotADatabase) {
    ScratchDirectory directory;
    const std::string path = directory.file("keyed.db");
    writeMarkerRows(*openConnection(path, kKey));

    EXPECT_EQ(queryText(*openConnection(path, kKey), kMarkerQuery), kMarkerAnswer);
    EXPECT_EQ(queryText(*openConnection(path, kKey), "PRAGMA integrity_check"), "ok\n");
    for (const auto& key : {kOtherKey, std::vector<uint8_t>{}}) {
        auto connection = openConnection(path, key);
        EXPECT_EQ(queryText(*connection, "SELECT * FROM sqlite_master"), "[26]") << hex(key);
    }
}

TEST(SqlPageCodec, APlainDatabaseOfTheShellIsReadAndNotTakenForEncrypted) {
    ScratchDirectory directory;
    const std::string path = directory.file("plain.db");
    ASSERT_EQ(shell(path, "CREATE TABLE p (a, b); INSERT INTO p VALUES (1, 'one'), (2, 'two');").status, 0);
    const std::string before = fileBytes(path);

    auto connection = openConnection(path);
    EXPECT_EQ(queryText(*connection, "SELECT a, b FROM p ORDER BY a"), "1|one\n2|two\n");
    EXPECT_FALSE(sqlite3_is_encrypted(connection->handle()));
    // A re-encryption of a plain database is refused and leaves the file as it was.
    EXPECT_EQ(sqlite3_rekey(connection->handle(), kKey.data(), int(kKey.size())), 102);
    connection.reset();
    EXPECT_EQ(fileBytes(path), before);

    // A key on a plain database leaves its pages plain: the shell still reads what we write.
    auto keyed = openConnection(path, kKey);
    EXPECT_FALSE(sqlite3_is_encrypted(keyed->handle()));
    ASSERT_EQ(keyed->exec("INSERT INTO p VALUES (3, 'three')"), SQLITE_OK);
    keyed.reset();
    EXPECT_EQ(shell(path, "SELECT group_concat(b) FROM p").output, "one,two,three\n");
}

TEST(SqlPageCodec, ShortAndLongKeysAreRepeatedOrCutToSixteenBytes) {
    struct KeyCase {
        std::vector<uint8_t> given;
        std::vector<uint8_t> sixteen;
    };
    const std::vector<uint8_t> five = {9, 8, 7, 6, 5};
    const std::vector<uint8_t> twenty = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const KeyCase cases[] = {
        {five, {9, 8, 7, 6, 5, 9, 8, 7, 6, 5, 9, 8, 7, 6, 5, 9}},
        {twenty, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const KeyCase& keyCase : cases) {
        ScratchDirectory directory;
        const std::string path = directory.file("k.db");
        writeMarkerRows(*openConnection(path, keyCase.given));
        EXPECT_EQ(queryText(*openConnection(path, keyCase.sixteen), kMarkerQuery), kMarkerAnswer);
        EXPECT_EQ(decryptWithOracle(path, directory.file("plain.db"), keyCase.sixteen), "");
    }
    // No key bytes: the codec without key, pages plain, the layout kept.
    ScratchDirectory directory;
    const std::string path = directory.file("nokey.db");
    writeMarkerRows(*openConnection(path, std::vector<uint8_t>{}));
    EXPECT_EQ(fileBytes(path)[20], 32);
    EXPECT_EQ(shell(path, kMarkerQuery).output, kMarkerAnswer);
}

TEST(SqlPageCodec, ReencryptionMovesEveryPageToTheNewKey) {
    ScratchDirectory directory;
    const std::string path = directory.file("rekey.db");
    {
        auto connection = openConnection(path, kKey);
        writeMarkerRows(*connection);
        ASSERT_EQ(connection->exec("BEGIN"), SQLITE_OK);
        EXPECT_EQ(sqlite3_rekey(connection->handle(), kOtherKey.data(), int(kOtherKey.size())), SQLITE_BUSY);
        ASSERT_EQ(connection->exec("COMMIT"), SQLITE_OK);
        ASSERT_EQ(sqlite3_rekey(connection->handle(), kOtherKey.data(), int(kOtherKey.size())), SQLITE_OK);
        // The connection goes on with the new key.
        EXPECT_EQ(queryText(*connection, kMarkerQuery), kMarkerAnswer);
        ASSERT_EQ(connection->exec("INSERT INTO t VALUES (41, 'after')"), SQLITE_OK);
    }
    EXPECT_EQ(queryText(*openConnection(path, kOtherKey), "SELECT count(*), max(n) FROM t"), "41|41\n");
    EXPECT_EQ(queryText(*openConnection(path, kKey), "SELECT * FROM sqlite_master"), "[26]");
    EXPECT_EQ(decryptWithOracle(path, directory.file("plain.db"), kOtherKey), "");
    EXPECT_EQ(shell(directory.file("plain.db"), "PRAGMA integrity_check").output, "ok\n");
}

TEST(SqlPageCodec, AReencryptionInterruptedAnywhereKeepsTheOldKeyAndPages) {
    ScratchDirectory directory;
    const std::string path = directory.file("interrupted.db");
    writeMarkerRows(*openConnection(path, kKey));
    // Interrupt the rewrite later and later, until it gets through: every interrupted one leaves the
    // database whole under the old key.
    int interrupted = 0;
    for (int steps = 50;; steps *= 2) {
        auto connection = openConnection(path, kKey);
        // A small cache spills pages written with the new key into the file before the end.
        ASSERT_EQ(connection->exec("PRAGMA cache_size = 2"), SQLITE_OK);
        sqlite3_progress_handler(connection->handle(), steps, [](void*) { return 1; }, nullptr);
        int rc = sqlite3_rekey(connection->handle(), kOtherKey.data(), int(kOtherKey.size()));
        sqlite3_progress_handler(connection->handle(), 0, nullptr, nullptr);
        if (rc == SQLITE_OK) break;
        ASSERT_EQ(rc, SQLITE_INTERRUPT) << steps;
        ++interrupted;
        EXPECT_EQ(queryText(*connection, kMarkerQuery), kMarkerAnswer) << steps;
        connection.reset();
        EXPECT_EQ(queryText(*openConnection(path, kKey), kMarkerQuery), kMarkerAnswer) << steps;
        EXPECT_EQ(decryptWithOracle(path, directory.file("plain.db"), kKey), "") << steps;
    }
    EXPECT_GE(interrupted, 3);
    EXPECT_EQ(queryText(*openConnection(path, kOtherKey), kMarkerQuery), kMarkerAnswer);
}

TEST(SqlPageCodec, AReencryptionThatFailsWritingPutsBackThePagesUnderTheOldKey) {
    ScratchDirectory directory;
    const std::string path = directory.file("failing.db");
    {
        auto connection = openConnection(path, kKey);
        writeMarkerRows(*connection);
        // More pages than the cache below holds.
        ASSERT_EQ(connection->exec("INSERT INTO t SELECT n + 40, v FROM t; INSERT INTO t SELECT n + 80, v FROM t"), SQLITE_OK);
    }
    const auto size = std::filesystem::file_size(path);
    // In a child whose files may not grow past the database's size: the journal runs out of room
    // after the small cache has spilled pages written with the new key into the file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{rlim_t(size), rlim_t(size)};
        setrlimit(RLIMIT_FSIZE, &limit);
        auto connection = openConnection(path, kKey);
        if (connection->exec("PRAGMA cache_size = 2") != SQLITE_OK) _exit(2);
        int rc = sqlite3_rekey(connection->handle(), kOtherKey.data(), int(kOtherKey.size()));
        if (rc == SQLITE_OK) _exit(3);
        _exit(queryText(*connection, "SELECT count(*) FROM t") == "160\n" ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(queryText(*openConnection(path, kKey), "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(decryptWithOracle(path, directory.file("plain.db"), kKey), "");
}

TEST(SqlPageCodec, TheJournalHoldsNoPlainPagesAndAHotJournalRollsBackWithTheKey) {
    ScratchDirectory directory;
    const std::string path = directory.file("journal.db");
    auto connection = openConnection(path, kKey);
    writeMarkerRows(*connection);
    ASSERT_EQ(connection->exec("BEGIN; UPDATE t SET v = 'changed'"), SQLITE_OK);
    // Spill the changed pages into the file, so that it holds the new pages and the journal the old.
    ASSERT_EQ(connection->exec("PRAGMA cache_spill = 1; PRAGMA cache_size = 1"), SQLITE_OK);
    ASSERT_EQ(connection->exec("UPDATE t SET v = 'changed again'"), SQLITE_OK);
    const std::string journal = fileBytes(path + "-journal");
    ASSERT_GT(journal.size(), 1024u);
    EXPECT_EQ(journal.find(kMarker), std::string::npos);

    // What a crash leaves: the file and its hot journal, opened anew.
    const std::string copy = directory.file("crashed.db");
    std::filesystem::copy_file(path, copy);
    std::filesystem::copy_file(path + "-journal", copy + "-journal");
    EXPECT_EQ(queryText(*openConnection(copy, kKey), kMarkerQuery), kMarkerAnswer);
    EXPECT_EQ(queryText(*openConnection(copy, kKey), "PRAGMA integrity_check"), "ok\n");
    ASSERT_EQ(connection->exec("ROLLBACK"), SQLITE_OK);
}

// The bytes of every deleted file this process holds open (temporary files are unlinked at once).
std::vector<std::string> openDeletedFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.ends_with(" (deleted)")) files.push_back(fileBytes(entry.path().string()));
    }
    return files;
}

TEST(SqlPageCodec, AStatementJournalSpilledToATemporaryFileHoldsNoPlainPages) {
    ScratchDirectory directory;
    auto connection = openConnection(directory.file("savepoint.db"), kKey);
    ASSERT_EQ(connection->exec("PRAGMA temp_store = FILE; CREATE TABLE t (n INTEGER, v TEXT);"
                               "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000) "
                               "INSERT INTO t SELECT n, printf('%s-%04d-%s', 'plain-text-marker', n, hex(randomblob(90))) FROM c"),
              SQLITE_OK);
    // Pages the transaction journalled before a savepoint go to the savepoint's statement journal when
    // they change again, into a file once it passes 64 KiB.
    ASSERT_EQ(connection->exec("BEGIN; UPDATE t SET n = n + 1; SAVEPOINT inner; UPDATE t SET v = 'changed'"), SQLITE_OK);
    size_t largest = 0;
    for (const std::string& bytes : openDeletedFiles()) {
        largest = std::max(largest, bytes.size());
        EXPECT_EQ(bytes.find(kMarker), std::string::npos);
    }
    EXPECT_GT(largest, size_t{64 << 10});
    // Rolled back through that journal, the rows are whole again.
    ASSERT_EQ(connection->exec("ROLLBACK TO inner; COMMIT"), SQLITE_OK);
    EXPECT_EQ(queryText(*connection, "SELECT count(*), sum(length(v)) FROM t"), "1000|203000\n");
    EXPECT_EQ(queryText(*connection, "PRAGMA integrity_check"), "ok\n");
}

TEST(SqlPageCodec, AttachedDatabasesTakeTheirOwnOrTheMainKey) {
    ScratchDirectory directory;
    auto connection = openConnection(directory.file("main.db"), kKey);
    writeMarkerRows(*connection);
    ASSERT_EQ(connection->attach(directory.file("own.db"), "own", kOtherKey), SQLITE_OK);
    ASSERT_EQ(connection->attach(directory.file("shared.db"), "shared", std::nullopt), SQLITE_OK);
    ASSERT_EQ(connection->exec("CREATE TABLE own.o AS SELECT * FROM t; CREATE TABLE shared.s AS SELECT * FROM t"), SQLITE_OK);
    connection.reset();
    EXPECT_EQ(decryptWithOracle(directory.file("own.db"), directory.file("own-plain.db"), kOtherKey), "");
    EXPECT_EQ(decryptWithOracle(directory.file("shared.db"), directory.file("shared-plain.db"), kKey), "");
    EXPECT_EQ(shell(directory.file("shared-plain.db"), "SELECT count(*) FROM s").output, "40\n");
}

// The codec on single pages.
class CodecPageTest : public ::testing::Test {
protected:
    static constexpr int kPageSize = 1024;
    void SetUp() override {
        ASSERT_TRUE(codecKeySchedule(codec.writeKey, kKey.data(), int(kKey.size())));
        ASSERT_TRUE(copyCodecKey(codec.readKey, codec.writeKey));
        codec.codecSizeChange(kPageSize, 32);
        for (int i = 0; i < kPageSize; ++i) plain[i] = uint8_t(i * 7 + 3);
    }
    std::vector<uint8_t> encode(uint32_t pageNumber) {
        std::vector<uint8_t> page(plain, plain + kPageSize);
        const uint8_t* image = codec.pageCodec(page.data(), pageNumber, PageOperation::WriteDatabase);
        return {image, image + kPageSize};
    }
    CodecContext codec;
    uint8_t plain[kPageSize];
};

TEST_F(CodecPageTest, EveryWriteTakesAFreshNonceAndReadsBackTheSame) {
    std::vector<uint8_t> first = encode(2);
    std::vector<uint8_t> second = encode(2);
    EXPECT_NE(first, second);
    for (std::vector<uint8_t>* image : {&first, &second}) {
        ASSERT_TRUE(codec.pageCodec(image->data(), 2, PageOperation::Read));
        EXPECT_EQ(0, std::memcmp(image->data(), plain, kPageSize - 32));
    }
}

TEST_F(CodecPageTest, OneFlippedBitInContentTagOrNonceReadsAsZeros) {
    const std::vector<uint8_t> image = encode(3);
    const std::vector<uint8_t> zeros(kPageSize, 0);
    for (int offset : {0, 500, kPageSize - 33, kPageSize - 32, kPageSize - 17, kPageSize - 16, kPageSize - 1}) {
        std::vector<uint8_t> damaged = image;
        damaged[size_t(offset)] ^= 0x10;
        ASSERT_TRUE(codec.pageCodec(damaged.data(), 3, PageOperation::Read));
        EXPECT_EQ(damaged, zeros) << offset;
    }
}

TEST_F(CodecPageTest, PageOneKeepsItsLayoutBytesPlainAndAnUnencryptingLayoutPassesPages) {
    const std::vector<uint8_t> image = encode(1);
    EXPECT_EQ(0, std::memcmp(image.data() + 16, plain + 16, 8));
    EXPECT_NE(0, std::memcmp(image.data(), plain, 16));

    codec.codecSizeChange(kPageSize, 0);
    uint8_t page[kPageSize];
    std::memcpy(page, plain, kPageSize);
    EXPECT_EQ(codec.pageCodec(page, 2, PageOperation::WriteDatabase), page);
    EXPECT_EQ(0, std::memcmp(page, plain, kPageSize));
}

}  // namespace
}  // namespace lumio
