#include "shell/ios/CTAppDescriptor.h"

#include "shell/ios/DescriptorNamespaces.h"
#include "shell/ios/DeviceList.h"

#include <memory>

namespace ios {

namespace {

std::unique_ptr<CTAppDescriptor>& activeSlot() {
    static std::unique_ptr<CTAppDescriptor> active;
    return active;
}

}  // namespace

CTAppDescriptor& CTAppDescriptor::activeDescriptor() {
    auto& active = activeSlot();
    if (!active) active = std::make_unique<CTAppDescriptor>(AppBundle{});
    return *active;
}

void CTAppDescriptor::installBundle(AppBundle bundle) { activeSlot() = std::make_unique<CTAppDescriptor>(std::move(bundle)); }

CTAppDescriptor::CTAppDescriptor(AppBundle bundle) : bundle_(std::move(bundle)) {}

// The plain settings: the key's value, else the default. The dictionary never changes, so reading the
// key again answers what the first read did.
#define APP_STRING(accessor, key, fallback)                                   \
    std::optional<std::string> CTAppDescriptor::accessor() const {            \
        if (auto value = bundle_.info.string(key)) return value;              \
        const char* defaultValue = fallback;                                  \
        if (defaultValue == nullptr) return std::nullopt;                     \
        return std::string(defaultValue);                                     \
    }
#define APP_INTEGER(accessor, key, fallback) \
    int32_t CTAppDescriptor::accessor() const { return bundle_.info.integer(key).value_or(fallback); }
#define APP_FLAG(accessor, key, fallback) \
    bool CTAppDescriptor::accessor() const { return bundle_.info.flag(key).value_or(fallback); }
#include "shell/ios/AppSettings.def"
#undef APP_STRING
#undef APP_INTEGER
#undef APP_FLAG

std::string CTAppDescriptor::initialWindowContent() const {
    if (auto content = bundle_.info.string("CTInitialWindowContent")) return *content;
    return bundle_.bundlePath.filename().string() + "/" + bundle_.executablePath.filename().string() + ".lmv";
}

std::string CTAppDescriptor::namespaceURI() const {
    if (auto uri = bundle_.info.string("CTNamespaceURI")) return *uri;
    return descriptorNamespaceURI("2.7");
}

std::string CTAppDescriptor::renderMode() const {
    if (renderMode_) return *renderMode_;
    std::string mode = bundle_.info.string("renderMode").value_or("auto");
    if (mode != "cpu") {
        if (auto devices = forceRenderModeCPUDevices(); devices && deviceListNames(*devices, bundle_.device.machine)) {
            mode = "cpu";
        }
    }
    renderMode_ = mode;
    return mode;
}

bool CTAppDescriptor::wantsLandscape() const { return bundle_.info.string("CTAspectRatio") == "landscape"; }

bool CTAppDescriptor::wantsPortrait() const { return bundle_.info.string("CTAspectRatio") == "portrait"; }

bool CTAppDescriptor::hasDefaultOrientation() const { return bundle_.info.has("UIInterfaceOrientation"); }

bool CTAppDescriptor::isPadDevice() const { return bundle_.device.model == "iPad"; }

std::optional<std::vector<std::string>> CTAppDescriptor::extensions() const {
    return bundle_.info.stringArray("Extensions");
}

void CTAppDescriptor::setLaunchParameters(LaunchParameters parameters) {
    std::lock_guard lock(launchMutex_);
    launch_ = std::move(parameters);
}

CTAppDescriptor::LaunchParameters CTAppDescriptor::launchParameters() const {
    std::lock_guard lock(launchMutex_);
    return launch_;
}

}  // namespace ios
