/*
 * Picks the bundle image to show at launch and turns it into pixels for the screen. The choice
 * starts in currentLaunchImage: phones go straight to defaultImage, while pads try an image for
 * their screen or declared orientation, then, if the content auto-orients, one for the way the
 * device is held, then one for the orientation the descriptor wants. Names are checked against the
 * bundle, and an empty result leads on to the next step. defaultImage may set
 * landscapeImageAbsent_, which changes the names built afterwards, so the order of calls matters.
 * launchPicture reads, turns, scales and flips the chosen file.
 */
#include "shell/ios/LaunchImages.h"

#include "shell/ios/CTAppDescriptor.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace ios {

namespace {

// Screens with a native scale above this take the @3x images.
constexpr double kTripleScale = 2.1;

bool isLandscapeOrientation(int64_t orientation) { return orientation == 3 || orientation == 4; }

bool isLandscapeSuffix(const std::string& suffix) {
    return suffix == "LandscapeLeft" || suffix == "LandscapeRight" || suffix == "Landscape";
}

std::optional<LaunchImage> turned(const std::optional<std::string>& file, int32_t rotation) {
    if (!file) return std::nullopt;
    return LaunchImage{*file, rotation};
}

}  // namespace

// The descriptor is kept by reference and must outlive this object.
LaunchImages::LaunchImages(const CTAppDescriptor& descriptor, LaunchImageDevice device, BundleHas bundleHas)
    : descriptor_(descriptor), device_(std::move(device)), bundleHas_(std::move(bundleHas)) {}

std::optional<std::string> LaunchImages::named(const std::string& file) const {
    return bundleHas_(file) ? std::optional<std::string>(file) : std::nullopt;
}

bool LaunchImages::statusBarLandscape() const { return isLandscapeOrientation(device_.statusBarOrientation); }

// A prefix test, so a model such as "iPad13,1", lowered to "ipad13,1", counts as a pad too.
bool LaunchImages::isPadFamily() const { return deviceModelSuffix().starts_with("ipad"); }

std::string LaunchImages::deviceModelSuffix() const {
    if (device_.model == "iPad") return "ipad";
    if (device_.model == "iPhone") return "iphone";
    if (device_.model == "iPod Touch") return "ipod";
    std::string lower = device_.model;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

std::string LaunchImages::launchImageFileBase() const {
    const std::string suffix = deviceModelSuffix();
    // A device's own entry is used as it stands, without a size ending; only the general name can
    // get one below.
    if (auto variant = descriptor_.info().string("UILaunchImageFile~" + suffix)) return *variant;
    const std::string base = descriptor_.info().string("UILaunchImageFile").value_or("Default");
    const int32_t height = device_.screenHeight;
    if (height == 568 && (suffix == "iphone" || suffix == "ipod")) return base + "-568h";
    // The landscape name replaces even a base name from Info.plist. With the status bar at 3,
    // height 812 and suffix "iphone" the result is "Default-Landscape-812h"; once the landscape
    // image is known to be absent it is built on the base, "Default-812h" when Info.plist names
    // none.
    const std::string oriented = statusBarLandscape() && !landscapeImageAbsent_ ? "Default-Landscape" : base;
    if (height == 667 && suffix == "iphone") return oriented + "-375w-667h";
    if (suffix != "iphone") return base;
    if (height == 736) return oriented + "-414w-736h";
    if (height == 812) return oriented + "-812h";
    if (height == 896) return oriented + "-414w-896h";
    return base;
}

std::optional<std::string> LaunchImages::defaultImage() {
    const int32_t height = device_.screenHeight;
    const bool tall = height == 736 || height == 812 || height == 896;
    if (device_.nativeScale > kTripleScale && tall) {
        if (bundleHas_("Default-Portrait.png")) return "Default-Portrait.png";
        if (bundleHas_("Default-Portrait@2x.png")) return "Default-Portrait@2x.png";
        if (auto image = named(launchImageFileBase() + "@3x.png")) return image;
        // The flag must be set before the name is built again: the second try then drops
        // "Default-Landscape" for the plain base. In portrait both tries ask for the same name.
        landscapeImageAbsent_ = true;
        return named(launchImageFileBase() + "@3x.png");
    }
    if (device_.nativeScale <= kTripleScale && height == 896) {
        const std::string name = statusBarLandscape() && !landscapeImageAbsent_ ? "Default-Landscape" : "Default";
        return named(name + "-896h@2x.png");
    }
    return named(launchImageFileBase() + ".png");
}

std::optional<std::string> LaunchImages::defaultImageForOrientationSuffix(const std::string& suffix,
                                                                          const std::optional<std::string>& fallback,
                                                                          bool doFallback, int32_t& fallbackUsed) {
    fallbackUsed = 0;
    const std::optional<std::string> first = named(launchImageFileBase() + "-" + suffix + ".png");
    const bool landscape = isLandscapeSuffix(suffix);
    // The heights listed here have fixed file names: neither the suffix's own image nor a fallback
    // is used, and fallbackUsed stays 0 even when the bundle lacks the file.
    switch (device_.screenHeight) {
        case 1112:
            return named(landscape ? "Default-Landscape-1112h@2x.png" : "Default-Portrait-1112h@2x.png");
        case 1194:
            return named(landscape ? "Default-Landscape-1194h@2x.png" : "Default-Portrait-1194h@2x.png");
        case 1366:
            return named(landscape ? "IpadPro12inchLandscape.png" : "IpadPro12inchPortrait.png");
        default:
            break;
    }
    if (first || !doFallback) return first;
    if (!fallback) {
        fallbackUsed = 2;
        return defaultImage();
    }
    fallbackUsed = 1;
    return named(launchImageFileBase() + "-" + *fallback + ".png");
}

std::optional<LaunchImage> LaunchImages::launchImageForIpadPro12inch() const {
    switch (device_.deviceOrientation) {
        case 0:
        case 1:
            return turned(named("IpadPro12inchPortrait.png"), 0);
        case 3:
        case 4:
            return turned(named("IpadPro12inchLandscape.png"), 0);
        // Other values, 2 among them, choose nothing here, which sends currentLaunchImage on to
        // its later steps.
        default:
            return std::nullopt;
    }
}

std::optional<LaunchImage> LaunchImages::launchImageForDescriptorOrientation() {
    auto declared = descriptor_.info().string("UIInterfaceOrientation");
    if (!declared) return std::nullopt;
    constexpr std::string_view kPrefix = "UIInterfaceOrientation";
    std::string suffix = *declared;
    // "UIInterfaceOrientationLandscapeLeft" becomes "LandscapeLeft", which asks for
    // "Default-LandscapeLeft.png" when the base name is "Default" and the screen height has no
    // fixed names.
    if (const size_t at = suffix.find(kPrefix); at != std::string::npos) suffix.erase(at, kPrefix.size());
    int32_t fallbackUsed = 0;
    return turned(defaultImageForOrientationSuffix(suffix, std::nullopt, false, fallbackUsed),
                  descriptor_.wantsLandscape() ? 3 : 0);
}

std::optional<LaunchImage> LaunchImages::defaultImageForDeviceOrientation(int64_t orientation) {
    const bool newSystem = device_.systemVersion >= 8;
    if (isPadFamily()) {
        const bool landscape = isLandscapeOrientation(orientation);
        int32_t fallbackUsed = 0;
        auto image = defaultImageForOrientationSuffix(landscape ? "Landscape" : "Portrait",
                                                      landscape ? std::optional<std::string>("Landscape") : std::nullopt,
                                                      true, fallbackUsed);
        int32_t rotation = landscape ? 2 : 0;
        const int64_t current = device_.deviceOrientation;
        // A plain default image is turned by how the device is held: 2, 3 and 4 give turns 1, 2
        // and 3, and other values give 0. From system version 8 on, the return below drops the
        // turn.
        if (current != 1 && fallbackUsed == 2) rotation = current >= 2 && current <= 4 ? static_cast<int32_t>(current - 1) : 0;
        return turned(image, newSystem ? 0 : rotation);
    }
    // This lookup has to come before landscapeImageAbsent_ is read below, since it can set the
    // flag.
    auto image = defaultImage();
    if (!newSystem) return turned(image, 0);
    const int32_t height = device_.screenHeight;
    if (height == 667 || height == 736 || height == 812) {
        if (orientation == 2) return turned(image, 1);
        // An image standing in for a missing landscape one is shown turned left; when no landscape
        // image was found missing, it stays up.
        if (isLandscapeOrientation(orientation) && landscapeImageAbsent_) return turned(image, 2);
        return turned(image, 0);
    }
    return turned(image, descriptor_.wantsLandscape() ? 2 : 0);
}

std::optional<LaunchImage> LaunchImages::currentLaunchImage() {
    if (!isPadFamily()) return turned(defaultImage(), 0);
    auto chosen = device_.screenHeight == 1366 ? launchImageForIpadPro12inch() : launchImageForDescriptorOrientation();
    if (chosen) return chosen;
    if (descriptor_.autoOrients()) {
        if (auto image = defaultImageForDeviceOrientation(device_.deviceOrientation)) return image;
    }
    const bool wantsLandscape = descriptor_.wantsLandscape();
    int32_t fallbackUsed = 0;
    auto image = defaultImageForOrientationSuffix(wantsLandscape ? "Landscape" : "Portrait", std::nullopt, true, fallbackUsed);
    // The turn 3 applies only when landscape is wanted while the device is at orientation 1; held
    // any other way, the image stays up.
    return turned(image, wantsLandscape && device_.deviceOrientation == 1 ? 3 : 0);
}

std::optional<host::RgbaImage> launchPicture(const CTAppDescriptor& descriptor, host::ScreenSize screen,
                                             int64_t statusBarOrientation, int64_t deviceOrientation) {
    const host::DeviceProfile& device = descriptor.device();
    const LaunchImageDevice facts{.model = device.model,
                                  .screenHeight = std::max(device.screenWidth, device.screenHeight),
                                  .nativeScale = device.scale,
                                  .systemVersion = device.systemVersionNumber(),
                                  .statusBarOrientation = statusBarOrientation,
                                  .deviceOrientation = deviceOrientation};
    const std::filesystem::path& bundle = descriptor.bundlePath();
    LaunchImages images(descriptor, facts, [&](const std::string& file) {
        std::error_code error;
        return std::filesystem::is_regular_file(bundle / file, error);
    });
    const std::optional<LaunchImage> chosen = images.currentLaunchImage();
    if (!chosen) return std::nullopt;
    const std::optional<host::RgbaImage> picture = host::readPngFile(bundle / chosen->file);
    if (!picture) return std::nullopt;
    const std::optional<host::RgbaImage> upright = host::imageRotatedToOrientation(*picture, chosen->rotation);
    if (!upright) return std::nullopt;
    // A quarter turn swaps the sides, so the picture is scaled only after it, to the screen's own
    // width and height.
    return host::flippedRows(host::scaledImage(*upright, screen.width, screen.height));
}

}  // namespace ios
