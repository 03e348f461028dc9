#include "shell/ios/CTUtilities.h"

#include "platform/host/NotificationCenter.h"
#include "platform/host/RunLoop.h"
#include "shell/ios/CTAppDescriptor.h"
#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace ios {
namespace {

TEST(CTUtilitiesTest, Names) {
    struct Case {
        std::string (*name)(int32_t);
        int32_t value;
        const char* text;
    };
    const std::vector<Case> cases{
        {CTUtilities::stringForDeviceOrientation, 0, "UIDeviceOrientationUnknown"},
        {CTUtilities::stringForDeviceOrientation, 3, "UIDeviceOrientationLandscapeLeft"},
        {CTUtilities::stringForDeviceOrientation, 6, "UIDeviceOrientationFaceDown"},
        {CTUtilities::stringForDeviceOrientation, 7, "UIDeviceOrientation<?>"},
        {CTUtilities::stringForDeviceOrientation, -1, "UIDeviceOrientation<?>"},
        {CTUtilities::stringForInterfaceOrientation, 1, "UIInterfaceOrientationPortrait"},
        {CTUtilities::stringForInterfaceOrientation, 3, "UIInterfaceOrientationLandscapeRight"},
        {CTUtilities::stringForInterfaceOrientation, 4, "UIInterfaceOrientationLandscapeLeft"},
        {CTUtilities::stringForInterfaceOrientation, 0, "UIInterfaceOrientation<?>"},
        {CTUtilities::stringForLocalizedId, 1, "IDS_CONSOLE_CASE"},
        {CTUtilities::stringForLocalizedId, 5, "IDS_CONSOLE_QSCOMMAND_HALTED"},
        {CTUtilities::stringForLocalizedId, 80, "IDS_CONSOLE_POLICY_FILE_SOCK_TIMEOUT"},
        {CTUtilities::stringForLocalizedId, 101, "IDS_CONSOLE_USER_ACTION_REQUIRED"},
        {CTUtilities::stringForLocalizedId, 0, "IDS_<?>"},
        {CTUtilities::stringForLocalizedId, 102, "IDS_<?>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name(c.value), c.text) << c.value;
}

// The text grows with the list: 15 elements and more are written out, where a fixed buffer would stop.
TEST(CTUtilitiesTest, HexStringGrows) {
    std::vector<const void*> elements;
    for (uintptr_t i = 0; i < 40; ++i) elements.push_back(reinterpret_cast<const void*>((i << 32) | (0xabc00 + i)));
    const std::string fourteen = hexString({elements.begin(), elements.begin() + 14});
    EXPECT_EQ(fourteen.size(), 126u);
    EXPECT_EQ(fourteen.substr(0, 18), "000abc00 000abc01 ");  // the low 32 bits, lower case
    const std::string forty = hexString(elements);
    EXPECT_EQ(forty.size(), 360u);
    EXPECT_EQ(forty.substr(351), "000abc27 ");
    EXPECT_EQ(hexString({}), "");
}

TEST(CTUtilitiesTest, LinesAndTouchOrder) {
    const std::string text = "\none\n\ntwo\nthree";
    EXPECT_EQ(linesInString(&text), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(linesInString(nullptr).empty());
    EXPECT_EQ(compareTouchTimes(2.0, 1.0), 1);
    EXPECT_EQ(compareTouchTimes(1.0, 2.0), -1);
    EXPECT_EQ(compareTouchTimes(1.5, 1.5), 0);
}

TEST(CTUtilitiesTest, LinesOfBundleFiles) {
    shelltest::ScratchDirectory scratch;
    std::ofstream(scratch.path() / "plain.txt", std::ios::binary) << "a\n\nb\n";
    std::ofstream(scratch.path() / "wide.txt", std::ios::binary) << std::string("\xFF\xFE" "c\0\n\0d\0", 8);
    EXPECT_EQ(linesInBundleFile(scratch.path(), "plain.txt"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(linesInBundleFile(scratch.path(), "wide.txt"), (std::vector<std::string>{"c", "d"}));
    EXPECT_TRUE(linesInBundleFile(scratch.path(), "missing.txt").empty());
}

TEST(CTUtilitiesTest, HighResolutionRule) {
    struct Case {
        const char* displayMode;  // nullptr: key absent
        const char* excluded;
        const char* machine;
        double screenScale;
        bool high;
    };
    const std::vector<Case> cases{
        {"high", nullptr, "iPad8,1", 2, true},
        {nullptr, nullptr, "iPad8,1", 2, false},
        {"high", "iPhone10, iPad8", "iPad8,1", 2, false},   // a prefix entry inverts
        {"high", "iPhone10,", "iPhone10,3", 2, true},       // the comma entry names only "iPhone10,"
        {"high", "iPhone10,", "iPhone10,", 2, false},
        {"standard", "iPad8", "iPad8,1", 2, true},          // inverted the other way
        {"high", "iPad8", "iPad8,1", 1, true},              // scale 1: the list is not consulted
    };
    for (const Case& c : cases) {
        AppBundle bundle;
        if (c.displayMode != nullptr) bundle.info.set("CTRequestedDisplayResolution", std::string(c.displayMode));
        if (c.excluded != nullptr) bundle.info.set("CTDisplayResolutionExcludedDevices", std::string(c.excluded));
        bundle.device.machine = c.machine;
        bundle.device.scale = c.screenScale;
        const CTAppDescriptor descriptor(bundle);
        EXPECT_EQ(CTUtilities::highResolutionFor(&descriptor, bundle.device), c.high) << c.machine << " " << c.excluded;
    }
    EXPECT_FALSE(CTUtilities::highResolutionFor(nullptr, host::DeviceProfile{}));
}

TEST(CTUtilitiesTest, ScaleFollowsTheActiveDescriptorOnce) {
    AppBundle bundle;
    bundle.info.set("CTRequestedDisplayResolution", std::string("high"));
    bundle.device.scale = 2;
    CTAppDescriptor::installBundle(bundle);
    CTUtilities::resetForTesting();
    EXPECT_EQ(CTUtilities::scale(), 2.0);
    CTAppDescriptor::installBundle(AppBundle{});
    EXPECT_EQ(CTUtilities::scale(), 2.0);  // computed once per process
    CTUtilities::resetForTesting();
    EXPECT_EQ(CTUtilities::scale(), 1.0);
}

TEST(CTUtilitiesTest, RotationPostsWillNowAndDidOnALaterTurn) {
    CTUtilities::resetForTesting();
    host::VirtualClock clock(60);
    host::RunLoop loop(clock);
    host::MainRunLoopScope scope(loop);
    std::vector<std::string> log;
    auto& center = host::NotificationCenter::defaultCenter();
    auto will = center.observe("CTUtilitiesInterfaceWillRotateNotification",
                               [&] { log.push_back("will " + std::to_string(CTUtilities::orientation())); });
    auto did = center.observe("CTUtilitiesInterfaceDidRotateNotification",
                              [&] { log.push_back("did " + std::to_string(CTUtilities::orientation())); });
    CTUtilities::interfaceWillRotateToOrientation(1);  // already portrait: nothing
    CTUtilities::interfaceWillRotateToOrientation(3);
    EXPECT_EQ(log, (std::vector<std::string>{"will 1"}));
    loop.runFrame(1, [](uint64_t) {});
    EXPECT_EQ(log, (std::vector<std::string>{"will 1", "did 3"}));
    EXPECT_TRUE(CTUtilities::orientationIsLandscape());
    center.stopObserving(will);
    center.stopObserving(did);
    CTUtilities::resetForTesting();
}

}  // namespace
}  // namespace ios
