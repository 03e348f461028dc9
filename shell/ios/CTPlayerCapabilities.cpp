/*
 * Gathers the device's facts once and uses them both for the capability table and for the returned
 * server text, so the two agree.
 */
#include <algorithm>

#include "player/core/CapabilityTable.h"
#include "shell/ios/ApplicationSandbox.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTUtilities.h"
#include "shell/ios/DeviceCapabilities.h"

namespace ios {

std::string CTPlayer::addPlatformCapabilities(lumio::CapabilityTable& table) {
    // The runtime version with commas between its numbers, "IOS 33,1,1,86", unless the device profile
    // gives another.
    const DeviceView device{CTAppDescriptor::activeDescriptor().device(), CTUtilities::scale()};
    std::string version = device.profile.runtimeVersionText;
    // An empty profile text means no override; a given one goes into the table as it stands,
    // without its dots being replaced.
    if (version.empty()) {
        version = "IOS " + std::string(kRuntimeVersion);
        std::replace(version.begin(), version.end(), '.', ',');
    }
    table.set("version", version);
    const DeviceFacts facts = gatherDeviceFacts(device, contentVersion());
    fillLegacyCapabilities(table, facts, device.profile.preferredLanguages);
    return capabilitiesServerString(facts, device.profile.preferredLanguages);
}

}  // namespace ios
