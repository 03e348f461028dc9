/*
 * Checks which launch image is chosen for a device and how the chosen file becomes the picture on
 * the screen. The choice tests install a bundle descriptor, build LaunchImages from it and answer
 * its file lookups from a set of names or a constant, so they need no image files. The last test
 * writes real PNG files and compares launchPicture pixel by pixel with ImageMagick's result. The
 * installed descriptor is shared by the whole process, so it has to be in place before the code
 * under test reads it.
 */
#include "platform/host/InfoDictionary.h"
#include "platform/host/PngImage.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/LaunchImages.h"

#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace ios::testing {
namespace {

// One row of a choice test: files holds the names the lookup reports as present, and an empty
// expected means that no image may be chosen. The last two members have defaults so that rows can
// leave them out.
struct Choice {
    const char* what;
    LaunchImageDevice device;
    std::set<std::string> files;
    std::optional<LaunchImage> expected;
    const char* aspect = nullptr;  // CTAspectRatio
    bool autoOrients = false;
};

class LaunchImagesTest : public ::testing::Test {
protected:
    // The descriptor outlives a test, so an empty bundle replaces it here; otherwise the next test
    // would start with this one's settings.
    void TearDown() override { CTAppDescriptor::installBundle(AppBundle{}); }
    static void install(const Choice& c) {
        host::InfoDictionary info;
        // A null aspect leaves the key out of the dictionary altogether, which is how a bundle
        // that declares no aspect ratio is set up.
        if (c.aspect != nullptr) info.set("CTAspectRatio", std::string(c.aspect));
        info.set("CTAutoOrients", c.autoOrients);
        CTAppDescriptor::installBundle(AppBundle{info, "/bundle", "/bundle/Main", {}, {}});
    }
};

TEST_F(LaunchImagesTest, TheImageFollowsDeviceScreenAndOrientation) {
    const LaunchImageDevice phone568{"iPhone", 568, 2, 14, 1, 1};
    const LaunchImageDevice phone667Landscape{"iPhone", 667, 2, 14, 3, 3};
    const LaunchImageDevice pad{"iPad", 1024, 2, 14, 1, 1};
    const LaunchImageDevice padPro{"iPad", 1366, 2, 14, 1, 2};
    const Choice cases[] = {
        {"568 points", phone568, {"Default-568h.png"}, LaunchImage{"Default-568h.png", 0}},
        {"667 landscape, no landscape image: no retry", phone667Landscape, {"Default-375w-667h.png"}, std::nullopt},
        {"667 landscape", phone667Landscape, {"Default-Landscape-375w-667h.png"},
         LaunchImage{"Default-Landscape-375w-667h.png", 0}},
        {"a model of its own", {"iPhone Simulator", 568, 2, 14, 1, 1}, {"Default.png"}, LaunchImage{"Default.png", 0}},
        {"pad portrait", pad, {"Default-Portrait.png", "Default.png"}, LaunchImage{"Default-Portrait.png", 0}},
        {"pad portrait falls back to the default", pad, {"Default.png"}, LaunchImage{"Default.png", 0}},
        {"pad landscape content held upright", pad, {"Default-Landscape.png"}, LaunchImage{"Default-Landscape.png", 3},
         "landscape"},
        {"12.9-inch pad upside down", padPro, {"IpadPro12inchPortrait.png"}, LaunchImage{"IpadPro12inchPortrait.png", 0}},
    };
    for (const Choice& c : cases) {
        // Must come before LaunchImages is made, since that takes the active descriptor.
        install(c);
        LaunchImages images(CTAppDescriptor::activeDescriptor(), c.device,
                            [&](const std::string& file) { return c.files.contains(file); });
        EXPECT_EQ(images.currentLaunchImage(), c.expected) << c.what;
    }
}

// The same question gets two answers here, so the order of the calls matters. The first base name
// is the landscape one; defaultImage then finds no such file, settles on the upright @3x file and
// records the absence, and from then on the base name is the upright one. At 667 points and scale
// 2 the table above expects no such second try.
TEST_F(LaunchImagesTest, AMissingTripleScaleLandscapeImageIsNotTriedAgain) {
    const Choice c{"736 landscape", {"iPhone", 736, 3, 14, 3, 3}, {"Default-414w-736h@3x.png"}, std::nullopt};
    install(c);
    LaunchImages images(CTAppDescriptor::activeDescriptor(), c.device,
                        [&](const std::string& file) { return c.files.contains(file); });
    EXPECT_EQ(images.launchImageFileBase(), "Default-Landscape-414w-736h");
    EXPECT_EQ(images.defaultImage(), std::optional<std::string>("Default-414w-736h@3x.png"));
    EXPECT_TRUE(images.landscapeImageAbsent());
    EXPECT_EQ(images.launchImageFileBase(), "Default-414w-736h");
}

TEST_F(LaunchImagesTest, AModelVariantOfTheImageFileWins) {
    // Both keys are set and the lookup accepts any name, so only the preference between the keys
    // decides. The result also carries no size suffix, although the screen is 568 points high.
    host::InfoDictionary info;
    info.set("UILaunchImageFile", std::string("Splash"));
    info.set("UILaunchImageFile~iphone", std::string("PhoneSplash"));
    CTAppDescriptor::installBundle(AppBundle{info, "/bundle", "/bundle/Main", {}, {}});
    LaunchImages images(CTAppDescriptor::activeDescriptor(), {"iPhone", 568, 2, 14, 1, 1},
                        [](const std::string&) { return true; });
    EXPECT_EQ(images.launchImageFileBase(), "PhoneSplash");
    EXPECT_EQ(images.deviceModelSuffix(), "iphone");
}

// A bundle of launch images made by ImageMagick (the left half red, the right half blue) on a pad held
// upright or sideways: the launch picture is the chosen file turned as ImageMagick turns it, then
// stretched over a screen twice its size (ImageMagick's nearest-pixel sample), bottom row first.
TEST_F(LaunchImagesTest, TheLaunchPictureIsTheChosenImageTurnedUprightThenStretched) {
    struct Case {
        const char* what;
        const char* aspect;
        int64_t deviceOrientation;
        // Twice the size of the upright picture: 12x16 becomes 24x32, and 16x12 becomes 32x24.
        host::ScreenSize screen;
        const char* turn;  // ImageMagick's operation for the chosen image
    };
    shelltest::ScratchDirectory bundle;
    for (const char* file : {"Default-Portrait.png", "Default-Landscape.png"}) {
        const bool landscape = std::string_view(file).find("Landscape") != std::string_view::npos;
        // The size of one colour half. Two of 8x12 side by side make a 16x12 landscape image, two
        // of 6x16 a 12x16 portrait one.
        const std::string half = landscape ? "8x12" : "6x16";
        const std::string make = "convert -size " + half + " xc:red -size " + half + " xc:blue +append PNG32:'" +
                                 (bundle.path() / file).string() + "'";
        // Needs ImageMagick's convert on the path; a failure ends the test here, as the later
        // comparisons would have no source image.
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
    }
    const Case cases[] = {
        {"portrait content held upright", "portrait", 1, {24, 32}, ""},
        {"landscape content on a pad held upright", "landscape", 1, {24, 32}, "-rotate 90"},
        {"landscape content on a pad held sideways", "landscape", 3, {32, 24}, ""},
    };
    for (const Case& c : cases) {
        host::InfoDictionary info;
        info.set("CTAspectRatio", std::string(c.aspect));
        CTAppDescriptor::installBundle(AppBundle{info, bundle.path(), bundle.path() / "Main", {}, {}});
        const std::optional<host::RgbaImage> picture = launchPicture(CTAppDescriptor::activeDescriptor(), c.screen, 1, c.deviceOrientation);
        const std::string file = std::string("Default-") + (std::string_view(c.aspect) == "landscape" ? "Landscape" : "Portrait") + ".png";
        const auto expectedFile = bundle.path() / "expected.png";
        // The turn comes before the sampling because the screen size applies to the turned
        // picture: 16x12 turns to 12x16, then grows to 24x32. The "!" forces that exact size, and
        // -sample copies pixels without blending, so the results can be compared exactly. The
        // -flip puts the bottom row first; it shows only in the rotated case, where red lies above
        // blue, since the other pictures have identical rows.
        const std::string turn = "convert '" + (bundle.path() / file).string() + "' " + c.turn + " -sample " +
                                 std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) + "! -flip PNG32:'" +
                                 expectedFile.string() + "'";
        ASSERT_EQ(std::system(turn.c_str()), 0) << turn;
        const std::optional<host::RgbaImage> expected = host::readPngFile(expectedFile);
        // Both are dereferenced below, so a missing picture or an unreadable expected file has to
        // stop the test here.
        ASSERT_TRUE(picture.has_value() && expected.has_value()) << c.what;
        EXPECT_EQ(picture->width, expected->width) << c.what;
        EXPECT_EQ(picture->height, expected->height) << c.what;
        EXPECT_EQ(picture->pixels, expected->pixels) << c.what;
    }
}

}  // namespace
}  // namespace ios::testing
