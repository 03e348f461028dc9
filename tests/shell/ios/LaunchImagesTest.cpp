#include "shell/host/InfoDictionary.h"
#include "shell/host/PngImage.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/LaunchImages.h"

#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace ios::testing {
namespace {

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
    void TearDown() override { CTAppDescriptor::installBundle(AppBundle{}); }
    static void install(const Choice& c) {
        host::InfoDictionary info;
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
        install(c);
        LaunchImages images(CTAppDescriptor::activeDescriptor(), c.device,
                            [&](const std::string& file) { return c.files.contains(file); });
        EXPECT_EQ(images.currentLaunchImage(), c.expected) << c.what;
    }
}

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
    host::InfoDictionary info;
    info.set("UILaunchImageFile", std::string("Splash"));
    info.set("UILaunchImageFile~iphone", std::string("PhoneSplash"));
    CTAppDescriptor::installBundle(AppBundle{info, "/bundle", "/bundle/Main", {}, {}});
    LaunchImages images(CTAppDescriptor::activeDescriptor(), {"iPhone", 568, 2, 14, 1, 1},
                        [](const std::string&) { return true; });
    EXPECT_EQ(images.launchImageFileBase(), "PhoneSplash");
    EXPECT_EQ(images.deviceModelSuffix(), "iphone");
}

// A bundle of launch images made by ImageMagick (the left half red, the right half blue): the image
// chosen for the pad as it is held reads upright, as ImageMagick turns the same file.
TEST_F(LaunchImagesTest, TheChosenBundleImageReadsUprightAsImageMagickTurnsIt) {
    struct Case {
        const char* what;
        const char* aspect;
        int64_t deviceOrientation;
        const char* file;
        const char* turn;  // ImageMagick's operation for the chosen image
    };
    shelltest::ScratchDirectory bundle;
    for (const char* file : {"Default-Portrait.png", "Default-Landscape.png"}) {
        const bool landscape = std::string_view(file).find("Landscape") != std::string_view::npos;
        const std::string half = landscape ? "8x12" : "6x16";
        const std::string make = "convert -size " + half + " xc:red -size " + half + " xc:blue +append PNG32:'" +
                                 (bundle.path() / file).string() + "'";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
    }
    const Case cases[] = {
        {"portrait content held upright", "portrait", 1, "Default-Portrait.png", ""},
        {"landscape content on a pad held upright", "landscape", 1, "Default-Landscape.png", "-rotate 90"},
        {"landscape content on a pad held sideways", "landscape", 3, "Default-Landscape.png", ""},
    };
    for (const Case& c : cases) {
        install(Choice{c.what, {}, {}, std::nullopt, c.aspect});
        LaunchImages images(CTAppDescriptor::activeDescriptor(), {"iPad", 1024, 1, 14, 1, c.deviceOrientation},
                            [&](const std::string& file) { return std::filesystem::is_regular_file(bundle.path() / file); });
        const std::optional<LaunchImage> chosen = images.currentLaunchImage();
        ASSERT_TRUE(chosen.has_value()) << c.what;
        EXPECT_EQ(chosen->file, c.file) << c.what;
        const auto picture = host::readPngFile(bundle.path() / chosen->file);
        ASSERT_TRUE(picture.has_value()) << c.what;
        const auto upright = host::imageRotatedToOrientation(*picture, chosen->rotation);
        const auto expectedFile = bundle.path() / "expected.png";
        const std::string turn = "convert '" + (bundle.path() / chosen->file).string() + "' " + c.turn + " PNG32:'" +
                                 expectedFile.string() + "'";
        ASSERT_EQ(std::system(turn.c_str()), 0) << turn;
        const auto expected = host::readPngFile(expectedFile);
        ASSERT_TRUE(upright.has_value() && expected.has_value()) << c.what;
        EXPECT_EQ(upright->width, expected->width) << c.what;
        EXPECT_EQ(upright->height, expected->height) << c.what;
        EXPECT_EQ(upright->pixels, expected->pixels) << c.what;
    }
}

}  // namespace
}  // namespace ios::testing
