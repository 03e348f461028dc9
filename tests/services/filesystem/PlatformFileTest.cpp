/*
 * Drives a PlatformFile over a ten-byte file on the real disk and compares its answers with what
 * od or a separate stream reads back from the same path. The fixture writes the digits, then
 * openData hands a fresh descriptor to PlatformFile::create, with a free-space probe when a test
 * wants to choose the free bytes. Steps within a test depend on their order, since a call starts
 * from the position and the known end that earlier calls left in the object.
 */
#include "services/filesystem/PlatformFile.h"
#include "FileSandboxTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace lumio {
namespace {

namespace fs = std::filesystem;

class PlatformFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test writes outside a
        // sandbox.
        ASSERT_FALSE(sandbox_.root().empty());
        path_ = (sandbox_.root() / "data.bin").string();
        // The unnamed stream is closed at the end of the statement, so the ten bytes are in the
        // file before a test opens it.
        std::ofstream(path_) << "0123456789";
    }

    std::unique_ptr<PlatformFile> openData(PlatformFile::FreeSpaceProbe freeSpace = {}) {
        return PlatformFile::create(::open(path_.c_str(), O_RDWR), path_, std::move(freeSpace));
    }
    // The file's bytes as od prints them, the independent view of what reached the disk.
    [[nodiscard]] std::string octalDump() const {
        const std::string command = "od -An -c '" + path_ + "'";
        // If the command cannot be started the text stays empty and the caller's comparison fails.
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string text;
        char buffer[256];
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        if (pipe != nullptr) ::pclose(pipe);
        return text;
    }
    [[nodiscard]] std::string contents() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testing::TemporaryFileSandbox sandbox_;
    std::string path_;
};

TEST_F(PlatformFileTest, SeekTable) {
    auto file = openData();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->size(), 10);
    struct Case {
        int64_t offset;
        int32_t whence;
        bool succeeds;
        int64_t position;
    };
    // The rows share one file, so their order counts: 3, then 3 + 2 = 5, 10 - 4 = 6, 10 + 20 = 30,
    // then 30 - 31 = -1 fails. The last row shows that a success clears the error of the failure
    // before it.
    const Case cases[] = {
        {3, 1, true, 3},                      // from the start
        {2, 0, true, 5},                      // from the position
        {-4, 2, true, 6},                     // from the end
        {20, 2, true, 30},                    // past the end is allowed
        {-31, 0, false, 0},                   // below 0: 2038, back to 0
        {INT64_MAX, 2, false, 0},             // past the 64-bit range
        {0, 2, true, 10},
    };
    for (const Case& c : cases) {
        // Starts at a value no row expects, so a failing seek must also write its 0.
        int64_t answered = -1;
        EXPECT_EQ(file->seek(c.offset, c.whence, answered), c.succeeds) << c.offset << " from " << c.whence;
        EXPECT_EQ(answered, c.position);
        EXPECT_EQ(file->position(), c.position);
        EXPECT_EQ(file->lastError(), c.succeeds ? 0 : 2038);
    }
}

TEST_F(PlatformFileTest, ReadsWritesAndExtendsLikeTheDiskSays) {
    auto file = openData();
    char buffer[16] = {};
    std::size_t got = 0;
    int64_t at = 0;
    // A fresh file's position is 0; at the end nothing is read, and that is no error.
    EXPECT_EQ(file->position(), 0);
    ASSERT_TRUE(file->seek(0, 2, at));
    EXPECT_TRUE(file->read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0u);
    ASSERT_TRUE(file->seek(4, 1, at));
    ASSERT_TRUE(file->read(buffer, 3, got));
    EXPECT_EQ(std::string(buffer, got), "456");
    // A write in the middle, then a write past the end leaves a gap of zero bytes.
    ASSERT_TRUE(file->write("ab", 2));
    EXPECT_EQ(file->position(), 9);
    // Two past the end of 10 is 12, so the Z becomes byte 12 and the size 13.
    ASSERT_TRUE(file->seek(2, 2, at));
    ASSERT_TRUE(file->write("Z", 1));
    EXPECT_EQ(file->size(), 13);
    EXPECT_EQ(octalDump(), "   0   1   2   3   4   5   6   a   b   9  \\0  \\0   Z\n");
    // Truncating at the position, then appending at the end.
    ASSERT_TRUE(file->seek(5, 1, at));
    ASSERT_TRUE(file->truncate());
    ASSERT_TRUE(file->append("!", 1));
    EXPECT_EQ(contents(), "01234!");
    EXPECT_EQ(file->position(), 6);
}

TEST_F(PlatformFileTest, TheEndIsTheCachedOneAnotherWriterDoesNotMoveIt) {
    auto file = openData();
    // The disk now holds 14 bytes, while the end seek below still answers 10.
    std::ofstream(path_, std::ios::app) << "more";
    int64_t at = 0;
    ASSERT_TRUE(file->seek(0, 2, at));
    EXPECT_EQ(at, 10);
}

TEST_F(PlatformFileTest, GuardedWritesNeedMoreThanTheGuardFree) {
    struct Case {
        double freeBytes;
        bool written;
    };
    // The guard is 100 * 1024 * 1024 bytes, and having exactly that much free is not enough.
    const Case cases[] = {{104857600, false}, {104857601, true}, {0, false}};
    for (const Case& c : cases) {
        // Reset before the open, because an open file does not notice another writer moving its
        // end.
        std::ofstream(path_, std::ios::trunc) << "x";
        auto file = openData([&](const std::string&) { return std::optional<double>(c.freeBytes); });
        EXPECT_EQ(file->guardedAppend("y", 1), c.written) << c.freeBytes;
        EXPECT_EQ(file->lastError(), c.written ? 0 : 3004);
        EXPECT_EQ(contents(), c.written ? "xy" : "x");
        int64_t at = 0;
        ASSERT_TRUE(file->seek(0, 1, at));
        EXPECT_EQ(file->guardedWrite("z", 1), c.written);
        // The unguarded calls write whatever the volume has free.
        EXPECT_TRUE(file->write("w", 1));
        EXPECT_TRUE(file->append("v", 1));
    }
}

TEST_F(PlatformFileTest, AFullDeviceFailsWritesWith2038) {
    // On Linux this device refuses writes with "no space left", which gives a full disk without
    // filling one.
    auto file = PlatformFile::create(::open("/dev/full", O_WRONLY), "/dev/full");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->write("data", 4));
    EXPECT_EQ(file->lastError(), 2038);
    EXPECT_FALSE(file->append("data", 4));
    EXPECT_EQ(file->lastError(), 2038);
}

TEST_F(PlatformFileTest, DeleteOnCloseRemovesTheFile) {
    auto file = openData();
    file->setDeleteOnClose(true);
    // Destroying the object is what closes the file and removes it from its path.
    file.reset();
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(PlatformFile::create(-1, path_), nullptr);
}

}  // namespace
}  // namespace lumio
