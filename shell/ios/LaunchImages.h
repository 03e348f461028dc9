#pragma once

#include "platform/host/CommandLine.h"
#include "platform/host/PngImage.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ios {

class CTAppDescriptor;

// A launch image: the bundle's file and the turn to show it with (0 up, 1 down, 2 left, 3 right).
struct LaunchImage {
    std::string file;
    int32_t rotation = 0;
    bool operator==(const LaunchImage&) const = default;
};

// What the choice of a launch image depends on besides Info.plist and the bundle's files.
struct LaunchImageDevice {
    std::string model = "iPad";
    int32_t screenHeight = 1024;  // the longer side of the screen, points
    double nativeScale = 1;
    float systemVersion = 14;
    int64_t statusBarOrientation = 1;  // interface orientation
    int64_t deviceOrientation = 1;
};

// Which launch image of the bundle shows while the root content loads: a file base name from the device
// family and screen height, orientation suffixes, and fall-backs step by step to more general names (a
// name the bundle lacks drives the next step). Once a landscape image turned out to be missing, no
// landscape variant is tried again.
class LaunchImages {
public:
    using BundleHas = std::function<bool(const std::string& file)>;
    LaunchImages(const CTAppDescriptor& descriptor, LaunchImageDevice device, BundleHas bundleHas);

    // "ipad", "iphone", "ipod" for the three models, else the model in lower case.
    [[nodiscard]] std::string deviceModelSuffix() const;
    [[nodiscard]] std::string launchImageFileBase() const;
    [[nodiscard]] std::optional<std::string> defaultImage();
    // fallbackUsed: 0 the suffix's image, 1 the fallback suffix's, 2 the plain default image.
    [[nodiscard]] std::optional<std::string> defaultImageForOrientationSuffix(const std::string& suffix,
                                                                              const std::optional<std::string>& fallback,
                                                                              bool doFallback, int32_t& fallbackUsed);
    [[nodiscard]] std::optional<LaunchImage> launchImageForIpadPro12inch() const;
    [[nodiscard]] std::optional<LaunchImage> launchImageForDescriptorOrientation();
    [[nodiscard]] std::optional<LaunchImage> defaultImageForDeviceOrientation(int64_t orientation);
    // The image the launch screen shows.
    [[nodiscard]] std::optional<LaunchImage> currentLaunchImage();

    [[nodiscard]] bool landscapeImageAbsent() const { return landscapeImageAbsent_; }

private:
    [[nodiscard]] std::optional<std::string> named(const std::string& file) const;
    [[nodiscard]] bool statusBarLandscape() const;
    [[nodiscard]] bool isPadFamily() const;

    const CTAppDescriptor& descriptor_;
    LaunchImageDevice device_;
    BundleHas bundleHas_;
    bool landscapeImageAbsent_ = false;
};

// The picture the launch screen shows: the descriptor's bundle image for its device held so (status-bar
// and device orientations), read, turned upright, then stretched over the screen, its rows bottom first
// as the layer takes them; nothing when the bundle has no image to show or it cannot be read.
[[nodiscard]] std::optional<host::RgbaImage> launchPicture(const CTAppDescriptor& descriptor, host::ScreenSize screen,
                                                           int64_t statusBarOrientation, int64_t deviceOrientation);

}  // namespace ios
