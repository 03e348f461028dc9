/*
 * Checks small system queries: the text of four-character codes, whether a path lies on a mounted
 * volume, random bytes and the clipboard. The volume tests pass their own root folder in place of
 * the system's, built on disk by the fixture and removed after each test.
 */
#include "platform/os/SystemQueries.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace platform {
namespace {

TEST(CodePageSystemQueriesTest, FourCharCodeTextIsMostSignificantFirst) {
    // The bytes 54 45 58 54 are T, E, X, T, read from the high end.
    EXPECT_EQ(fourCharCodeText(0x54455854), "TEXT");
    EXPECT_EQ(fourCharCodeText(0x3F3F3F3F), "????");
}

class MountedVolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root_ = std::filesystem::temp_directory_path() / ("lumio-volumes-" + std::to_string(getpid()));
        std::filesystem::create_directories(root_ / "USB");
        std::filesystem::create_directories(root_ / ".hidden");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::string root() const { return root_.string() + "/"; }
    std::filesystem::path root_;
};

TEST_F(MountedVolumeTest, PathsOnAVolumeAreFoundIgnoringCase) {
    EXPECT_TRUE(isOnMountedVolume(root() + "USB/file.txt", root()));
    EXPECT_TRUE(isOnMountedVolume(root() + "usb", root()));
    // The volume name must match as a whole path component: USB2 merely begins with USB.
    EXPECT_FALSE(isOnMountedVolume(root() + "USB2/file.txt", root()));
    // The folder .hidden exists on disk, so its leading dot is what rules it out.
    EXPECT_FALSE(isOnMountedVolume(root() + ".hidden/file.txt", root()));
    EXPECT_FALSE(isOnMountedVolume("/etc/passwd", root()));
    EXPECT_FALSE(isOnMountedVolume(root() + "USB/file.txt", root() + "missing/"));
    EXPECT_FALSE(isOnMountedVolume(root() + "USB/file.txt", ""));
}

TEST(CodePageSystemQueriesTest, RandomBytesFillTheBuffer) {
    std::array<uint8_t, 4096> first{};
    std::array<uint8_t, 4096> second{};
    ASSERT_TRUE(randomBytes(first.data(), first.size()));
    ASSERT_TRUE(randomBytes(second.data(), second.size()));
    EXPECT_NE(first, second);
    EXPECT_GT(std::count(first.begin(), first.end(), 0), 0);  // about 16 zero bytes expected
    // The arrays start zeroed, so a call that left 100 or more bytes unfilled would fail here.
    EXPECT_LT(std::count(first.begin(), first.end(), 0), 100);
    EXPECT_TRUE(randomBytes(nullptr, 0));
}

TEST(CodePageSystemQueriesTest, ClipboardQueriesFindNothing) {
    clipboardWillCopy();
    clipboardDidCopy();
    clipboardWritten();
    EXPECT_FALSE(clipboardTextForPaste().has_value());
    EXPECT_EQ(clipboardObject(), nullptr);
}

}  // namespace
}  // namespace platform
