#pragma once

#include "platform/host/DeviceProfile.h"
#include "platform/host/InfoDictionary.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ios {

// Where the application's settings come from: the bundle's Info.plist, its paths and the device.
struct AppBundle {
    host::InfoDictionary info;
    std::filesystem::path bundlePath;      // the bundle directory
    std::filesystem::path executablePath;  // the program inside it
    host::DeviceProfile device;
    // The application descriptor document, with its id.
    struct Document {
        std::string text;
        std::string applicationId;
    };
    Document descriptor;
};

// The one place the shell reads the application's configuration: every setting reads its Info.plist key
// once and falls back to a built-in default when the key is absent. It also carries the launch parameters
// collected before the player starts, for the first invoke event.
class CTAppDescriptor {
public:
    // The process's descriptor, over the bundle installed with installBundle (an empty one before that).
    [[nodiscard]] static CTAppDescriptor& activeDescriptor();
    // Installs the bundle the active descriptor reads; its settings are read afresh.
    static void installBundle(AppBundle bundle);

    explicit CTAppDescriptor(AppBundle bundle);

#define APP_STRING(accessor, key, fallback) [[nodiscard]] std::optional<std::string> accessor() const;
#define APP_INTEGER(accessor, key, fallback) [[nodiscard]] int32_t accessor() const;
#define APP_FLAG(accessor, key, fallback) [[nodiscard]] bool accessor() const;
#include "shell/ios/AppSettings.def"
#undef APP_STRING
#undef APP_INTEGER
#undef APP_FLAG

    // The root content: CTInitialWindowContent, else "<bundle name>/<executable name>.lmv".
    [[nodiscard]] std::string initialWindowContent() const;
    // CTNamespaceURI, else the namespace of descriptor version 2.7.
    [[nodiscard]] std::string namespaceURI() const;
    // renderMode ("auto" when absent), turned to "cpu" once when CTForceRenderModeCPUDevices names the
    // machine; the device list is consulted on the first call only.
    [[nodiscard]] std::string renderMode() const;
    [[nodiscard]] bool wantsLandscape() const;          // CTAspectRatio is "landscape"
    [[nodiscard]] bool wantsPortrait() const;           // CTAspectRatio is "portrait"
    [[nodiscard]] bool hasDefaultOrientation() const;   // UIInterfaceOrientation is present
    [[nodiscard]] bool isPadDevice() const;             // the device model is "iPad"
    [[nodiscard]] bool initialWindowVisible() const { return false; }
    // Extension ids; absent when the key is.
    [[nodiscard]] std::optional<std::vector<std::string>> extensions() const;

    [[nodiscard]] const host::DeviceProfile& device() const { return bundle_.device; }
    [[nodiscard]] const std::filesystem::path& bundlePath() const { return bundle_.bundlePath; }
    [[nodiscard]] const AppBundle& bundle() const { return bundle_; }
    // The Info.plist, for the keys their readers read in place.
    [[nodiscard]] const host::InfoDictionary& info() const { return bundle_.info; }

    // Launch parameters, written by the application delegate before the player starts.
    struct LaunchParameters {
        std::vector<std::string> args;
        std::optional<std::string> urlToOpen;
        std::optional<std::string> sourceApp;
        std::optional<std::string> annotation;
        std::optional<std::map<std::string, std::string>> notificationPayload;
    };
    void setLaunchParameters(LaunchParameters parameters);
    [[nodiscard]] LaunchParameters launchParameters() const;
    bool landscapeImageAbsent = false;

private:
    AppBundle bundle_;
    mutable std::optional<std::string> renderMode_;
    mutable std::mutex launchMutex_;
    LaunchParameters launch_;
};

}  // namespace ios
