/*
 * Captures standard output to check that messages reach it when no hook is installed, and reach
 * only the hook when one is.
 */
#include "platform/os/MessageOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

std::string lastHooked;

int recordingHook(const char* text) {
    lastHooked = text;
    return 42;
}

TEST(MessageOutputTest, WithoutAHookTextReachesStandardOutputUnchanged) {
    ASSERT_EQ(getMessageOutputHook(), nullptr);
    ::testing::internal::CaptureStdout();
    // The percent signs must come out as they are, because writeMessage does not treat its text as
    // a format.
    writeMessage("100% done %s %n %d\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "100% done %s %n %d\n");
}

TEST(MessageOutputTest, FormattedMessagesAreCutAt1023Characters) {
    std::string longText(2000, 'x');
    ::testing::internal::CaptureStdout();
    formatMessage("[%s]", longText.c_str());
    std::string written = ::testing::internal::GetCapturedStdout();
    // The bracket and 1022 of the 2000 letters fit; the closing bracket is cut.
    EXPECT_EQ(written.size(), 1023u);
    EXPECT_EQ(written.front(), '[');
}

TEST(MessageOutputTest, AnInstalledHookReceivesTheText) {
    setMessageOutputHook(recordingHook);
    ::testing::internal::CaptureStdout();
    // The 42 is the hook's own return value, passed through.
    EXPECT_EQ(formatMessage("%d%%", 50), 42);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // The hook outlives the test, and the first test requires that none is installed.
    setMessageOutputHook(nullptr);
    EXPECT_EQ(lastHooked, "50%");
}

}  // namespace
}  // namespace platform
