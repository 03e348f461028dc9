/*
 * Tests an encrypted store made of two files, one for the items and one for the key. The tests
 * call open() for a new KeychainFile on the same two paths, so what one object stored must reach
 * the next through the disk. Raw reads and writes of both files let the tests compare, damage and
 * restore them. Throughout, kItemNotFound means a readable store without that name, and kFailed a
 * store that could not be read or changed.
 */
#include "services/filesystem/KeychainFile.h"
#include "FileSandboxTestSupport.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace lumio {
namespace {

namespace fs = std::filesystem;
using Status = KeychainFile::Status;

std::vector<uint8_t> keychainBytes(const std::string& text) { return {text.begin(), text.end()}; }

// A file that cannot be opened gives an empty vector, so the size checks on the key also prove
// that it exists.
std::vector<uint8_t> readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncation matters when a damaged, shorter version replaces the good file: no old tail may
// remain. The stream closes at the end of the statement, before the store is opened again.
void writeWhole(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  static_cast<std::streamsize>(bytes.size()));
}

// The first lines a command prints.
std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        ::pclose(pipe);
    }
    return output;
}

class KeychainFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(sandbox_.root().empty()); }

    // The items and the key lie in different folders, and neither folder exists at the start, so
    // the first store has to make both.
    [[nodiscard]] fs::path items() const { return sandbox_.root() / "store" / "PrivateEncryptedData"; }
    [[nodiscard]] fs::path key() const { return sandbox_.root() / "keys" / "store.key"; }
    [[nodiscard]] KeychainFile open() const { return {items(), key()}; }

    testing::TemporaryFileSandbox sandbox_;
};

TEST_F(KeychainFileTest, ItemsSurviveANewStoreAndDecryptWithAnIndependentReader) {
    {
        const KeychainFile first = open();
        ASSERT_EQ(first.store("token", keychainBytes("first value")), Status::kSuccess);
        // Storing under a name already in use replaces its value.
        ASSERT_EQ(first.store("token", keychainBytes("secret-token-42")), Status::kSuccess);
        ASSERT_EQ(first.store("empty", {}), Status::kSuccess);
        ASSERT_EQ(first.store("gone", keychainBytes("x")), Status::kSuccess);
        ASSERT_EQ(first.remove("gone"), Status::kSuccess);
    }
    const KeychainFile second = open();
    // Starts with bytes in it to show that find replaces the content and does not append. The
    // later search for "empty" must likewise clear the token left from the search before.
    std::vector<uint8_t> value{1, 2, 3};
    EXPECT_EQ(second.find("token", value), Status::kSuccess);
    EXPECT_EQ(value, keychainBytes("secret-token-42"));
    EXPECT_EQ(second.find("empty", value), Status::kSuccess);
    EXPECT_TRUE(value.empty());
    EXPECT_EQ(second.find("gone", value), Status::kItemNotFound);
    EXPECT_EQ(second.remove("gone"), Status::kItemNotFound);

    // python3's AES-GCM reads back exactly the items kept; the raw file holds neither value nor name.
    const fs::path reader = lumio::testing::sourcePath(__FILE__).parent_path() / "oracle" / "read_keychain.py";
    // The reader prints name=hex lines, here in name order although "token" was stored first. od
    // and tr give the expected hex without the store's help: "secret" begins it as 736563726574.
    EXPECT_EQ(commandOutput("python3 '" + reader.string() + "' '" + items().string() + "' '" + key().string() + "'"),
              "empty=\ntoken=" + commandOutput("printf secret-token-42 | od -An -tx1 | tr -d ' \\n'") + "\n");
    // grep exits with 0 only on a match; -a makes it search binary data as text and -F takes the
    // words literally. "first value" was overwritten and must not linger either.
    for (const char* plain : {"secret-token-42", "token", "first value"}) {
        EXPECT_NE(std::system(("grep -q -a -F '" + std::string(plain) + "' '" + items().string() + "'").c_str()), 0)
            << plain;
    }
    EXPECT_FALSE(fs::exists(items().string() + ".new"));
}

TEST_F(KeychainFileTest, KeyIsMadeOnceReadableOnlyByTheUser) {
    ASSERT_EQ(open().store("a", keychainBytes("1")), Status::kSuccess);
    struct stat info {};
    ASSERT_EQ(::stat(key().c_str(), &info), 0);
    // The mask strips the file type bits and leaves the permissions; 0600 is read and write for
    // the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(::stat(items().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::vector<uint8_t> madeKey = readWhole(key());
    EXPECT_EQ(madeKey.size(), 32u);
    // A second object must take up the existing key, since a new one would make "a" unreadable.
    ASSERT_EQ(open().store("b", keychainBytes("2")), Status::kSuccess);
    EXPECT_EQ(readWhole(key()), madeKey);

    // Another key cannot read the items.
    std::vector<uint8_t> otherKey = madeKey;
    // One flipped bit keeps the length at 32, so the key cannot be refused for its size; the
    // failure has to come from decrypting.
    otherKey[0] ^= 1;
    writeWhole(key(), otherKey);
    std::vector<uint8_t> value;
    EXPECT_EQ(open().find("a", value), Status::kFailed);
}

TEST_F(KeychainFileTest, DamagedFilesFailWithoutLosingTheStoredBytes) {
    ASSERT_EQ(open().store("name", keychainBytes("value")), Status::kSuccess);
    const std::vector<uint8_t> good = readWhole(items());
    struct Damage {
        const char* what;
        size_t keep;      // bytes kept from the start
        size_t flipAt;    // byte to invert, or none
    };
    // Zero cannot mean "none", because byte 0 is itself flipped in the "magic" row.
    constexpr size_t kNone = SIZE_MAX;
    // The offsets depend on the file layout: byte 4 is the version, byte 6 lies in the nonce, byte
    // 20 in the tag, and the header ends after 33 bytes. A change of format has to move them.
    const Damage damages[] = {
        {"empty", 0, kNone},          {"magic only", 5, kNone},   {"header only", 33, kNone},
        {"one byte short", good.size() - 1, kNone},               {"magic", good.size(), 0},
        {"version", good.size(), 4},  {"nonce", good.size(), 6},  {"tag", good.size(), 20},
        {"items", good.size(), good.size() - 1},
    };
    for (const Damage& damage : damages) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(damage.keep));
        // XOR with a non-zero value changes any byte. Rows that flip keep the full length, so the
        // index stays in range.
        if (damage.flipAt != kNone) bytes[damage.flipAt] ^= 0x5a;
        writeWhole(items(), bytes);
        std::vector<uint8_t> value;
        EXPECT_EQ(open().find("name", value), Status::kFailed) << damage.what;
        // Even an empty items file must be refused here and not taken for a new store, or a write
        // would replace what is there.
        EXPECT_EQ(open().store("other", keychainBytes("v")), Status::kFailed) << damage.what;
        EXPECT_EQ(open().remove("name"), Status::kFailed) << damage.what;
        EXPECT_EQ(readWhole(items()), bytes) << damage.what;  // a failed change leaves the file as it was
    }
    // With the good bytes back the item is found again, which shows that the failed calls did not
    // change the key.
    writeWhole(items(), good);
    std::vector<uint8_t> value;
    EXPECT_EQ(open().find("name", value), Status::kSuccess);
    EXPECT_EQ(open().removeAll(), Status::kSuccess);
    EXPECT_EQ(open().find("name", value), Status::kItemNotFound);
}

TEST_F(KeychainFileTest, LeftoverTemporariesAndConcurrentStoresLeaveAReadableStore) {
    // What a crash while writing leaves: a short file beside the key and beside the items.
    fs::create_directories(key().parent_path());
    // Nothing has been stored yet, so the folders must be made by hand before the leftovers can be
    // put in them.
    fs::create_directories(items().parent_path());
    writeWhole(key().string() + ".Ab12Cd", {1, 2, 3});
    writeWhole(items().string() + ".Ab12Cd", {1, 2, 3});

    // Two stores, neither of which finds a key at first, change the items in turns.
    std::atomic<int> failures{0};
    // Each thread has its own KeychainFile, so the two share nothing but the files, and taking
    // turns has to work between separate objects.
    const auto writer = [&](const std::string& name) {
        const KeychainFile keychain = open();
        for (int i = 0; i < 40; ++i) {
            // Failures are only counted here, atomically as both threads may add, and are judged
            // after the joins.
            if (keychain.store(name, keychainBytes(name + std::to_string(i))) != Status::kSuccess) ++failures;
        }
    };
    std::thread first(writer, "first");
    std::thread second(writer, "second");
    // Both joins come before any check, as the threads use failures and the fixture by reference.
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    // A whole key of 32 bytes must be in place, although both threads began without one and a
    // short leftover lay beside it.
    EXPECT_EQ(readWhole(key()).size(), 32u);
    std::vector<uint8_t> value;
    // Accepts a missing item as well as a found one; the point is that the file can still be
    // decrypted.
    EXPECT_NE(open().find("first", value), Status::kFailed);
    ASSERT_EQ(open().store("after", keychainBytes("kept")), Status::kSuccess);
    EXPECT_EQ(open().find("after", value), Status::kSuccess);
    EXPECT_EQ(value, keychainBytes("kept"));
}

}  // namespace
}  // namespace lumio
