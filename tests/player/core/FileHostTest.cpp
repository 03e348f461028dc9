#include "platform/gc/SystemAlloc.h"
#include "base/files/FileHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace lumio {
namespace {

namespace fs = std::filesystem;

class FileHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("lumio_file_host_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const char* name) const { return (folder_ / name).string(); }

    fs::path folder_;
    PosixFileHost host_;
};

TEST_F(FileHostTest, WholeFilesRoundTrip) {
    const std::string file = path("data.bin");
    ASSERT_TRUE(host_.writeFile(file.c_str(), "a\0bc", 4));
    int64_t n = 0;
    uint8_t* bytes = host_.readWhole(file.c_str(), &n);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 6), std::string("a\0bc\0\0", 6));
    pelgc::systemFree(bytes);
    char exact[4];
    EXPECT_TRUE(host_.readExact(file.c_str(), exact, 4));
    EXPECT_FALSE(host_.readExact(file.c_str(), exact, 5));  // the file is shorter
    EXPECT_EQ(host_.readWhole(path("missing").c_str(), &n), nullptr);
    EXPECT_FALSE(host_.writeFile(path("no/such/folder/x").c_str(), "x", 1));
}

TEST_F(FileHostTest, TextByItsByteOrderMark) {
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBFh\xC3\xA9", "h\xC3\xA9"},
        {std::string("\xFF\xFEh\0\xE9\0\x3D\xD8\x00\xDE", 10), "h\xC3\xA9\xF0\x9F\x98\x80"},  // UTF-16LE
        {std::string("\xFE\xFF\0h\0\xE9", 6), "h\xC3\xA9"},                                 // UTF-16BE
        {"plain ascii", "plain ascii"},
        {"h\xC3\xA9", "h\xC3\xA9"},  // UTF-8 without a mark is kept
        {"h\x8E", "h\xC3\xA9"},      // Mac Roman, the system code page
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string file = path("text.txt");
        ASSERT_TRUE(host_.writeFile(file.c_str(), c.bytes.data(), c.bytes.size()));
        std::string text = "stale";
        ASSERT_TRUE(host_.readText(file.c_str(), &text));
        EXPECT_EQ(text, c.utf8);
    }
    std::string text;
    EXPECT_FALSE(host_.readText(path("missing").c_str(), &text));
}

TEST_F(FileHostTest, ParentDirectory) {
    EXPECT_TRUE(host_.makeParentDirectory(path("made/file").c_str()));
    EXPECT_TRUE(fs::is_directory(folder_ / "made"));
    EXPECT_FALSE(host_.makeParentDirectory("no-slash"));
}

}  // namespace
}  // namespace lumio
