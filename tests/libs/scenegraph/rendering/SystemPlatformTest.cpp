// The scene graph's system utilities under each platform the device profile can claim: the
// desktop_platform movie prints what they make of LUMIO_DEVICE_VERSION (the movie's own test runs it
// as "LNX"; the default "IOS" is in the utilities test).
#include <gtest/gtest.h>

#include <string>

#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

TEST(SystemPlatformTest, DesktopCodesMakeADesktopPlatformAndOthersDoNot) {
    struct Case {
        const char* versionText;
        const char* printed;
    };
    const Case cases[] = {
        {"WIN 33,1,1,86", "platform WIN version 33,1,1,86 desktop true runtime true\n"},
        {"MAC 32,0,0,120", "platform MAC version 32,0,0,120 desktop true runtime true\n"},
        {"AND 33,1,1,86", "platform AND version 33,1,1,86 desktop false runtime true\n"},
    };
    for (const Case& c : cases) {
        int status = -1;
        const std::string output = shelltest::commandOutput(
            "LUMIO_DEVICE_VERSION='" + std::string(c.versionText) + "' '" + buildPath(LUMIO_COMMAND).string() +
                "' --headless --interpret --frames 2 '" + buildPath(SKYLARK_PLATFORM_MOVIE).string() + "' 2>&1",
            &status);
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output, "capabilities " + std::string(c.versionText) + "\n" + c.printed);
    }
}

}  // namespace
}  // namespace lumio::testing
