#include <algorithm>

#include "player/core/CapabilityTable.h"
#include "shell/ios/ApplicationSandbox.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTUtilities.h"
#include "shell/ios/DeviceCapabilities.h"

namespace ios {

std::string CTPlayer::addPlatformCapabilities(lumio::CapabilityTable& table) {
    // The runtime version with commas between its numbers: "IOS 33,1,1,86".
    std::string version = "IOS " + std::string(kRuntimeVersion);
    std::replace(version.begin(), version.end(), '.', ',');
    table.set("version", version);
    const DeviceView device{CTAppDescriptor::activeDescriptor().device(), CTUtilities::scale()};
    const DeviceFacts facts = gatherDeviceFacts(device, contentVersion());
    table.set("screenDPI", static_cast<double>(facts.screenDPI));
    table.set("manufacturer", facts.manufacturer);
    table.set("screenResolutionX", static_cast<double>(facts.screenResolutionX));
    table.set("screenResolutionY", static_cast<double>(facts.screenResolutionY));
    table.set("screenColor", facts.screenColor);
    table.set("pixelAspectRatio", static_cast<double>(facts.pixelAspectRatio));
    table.set("os", facts.os);
    table.set("cpuArchitecture", facts.cpuArchitecture);
    table.set("cpuAddressSize", static_cast<double>(facts.cpuAddressSize));
    table.set("language", facts.language);
    table.set("hasIME", facts.hasIME);
    table.set("supports32BitProcesses", facts.supports32BitProcesses);
    table.set("supports64BitProcesses", facts.supports64BitProcesses);
    table.set("languages", preferredLanguageList(device.profile.preferredLanguages));
    return capabilitiesServerString(device, contentVersion());
}

}  // namespace ios
