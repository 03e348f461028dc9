#pragma once

#include "platform/host/DeviceProfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumio {
class CapabilityTable;
}

namespace ios {

// What the device reports of itself to scripts: the capabilities server string, the legacy
// capabilities object and the language code.
struct DeviceFacts {
    std::string manufacturer;
    uint32_t screenResolutionX = 0;
    uint32_t screenResolutionY = 0;
    std::string screenColor;
    uint32_t pixelAspectRatio = 0;
    std::string os;
    std::string cpuArchitecture;
    uint32_t cpuAddressSize = 0;
    std::string language;
    bool hasIME = false;
    bool supports32BitProcesses = false;
    bool supports64BitProcesses = false;
    uint32_t screenDPI = 0;
};

// The device as the shell sees it: the profile plus the content scale the shell chose (1 or the screen's
// scale, see CTUtilities::scale).
struct DeviceView {
    const host::DeviceProfile& profile;
    double contentScale;
};

// Every fact for a root movie of the given content version.
[[nodiscard]] DeviceFacts gatherDeviceFacts(const DeviceView& device, int32_t lmvVersion);
// Writes every fact into the capabilities scripts read: the texts, numbers and flags under their own
// names, and "languages", the preferred-languages list (`preferredLanguages`, ";" between) in order.
void fillLegacyCapabilities(lumio::CapabilityTable& table, const DeviceFacts& facts,
                            const std::string& preferredLanguages);
// "&M=...&R=WxH&COL=...&AR=...&OS=...&ARCH=...&L=...&IME=...&PR32=...&PR64=...&CAS=...&LS=<languages>".
[[nodiscard]] std::string capabilitiesServerString(const DeviceFacts& facts, const std::string& preferredLanguages);
// The system name ("iOS" shown as "iPhone OS"), version and machine, joined by spaces.
[[nodiscard]] std::string operatingSystemText(const host::DeviceProfile& profile);
[[nodiscard]] uint32_t screenDPI(const DeviceView& device);
// Whether the machine shows a stale picture after activation until the stage is drawn again in full
// a little later (the third pad generation).
[[nodiscard]] bool redrawsInFullAfterActivation(const host::DeviceProfile& profile);
// The two-letter code of the first preferred language the player knows ("zh-TW" and "zh-CN" for
// Chinese), "xu" for any other.
[[nodiscard]] std::string languageCodeOf(const std::string& preferredLanguages);
// The platform's default language.
[[nodiscard]] inline std::string defaultLanguage() { return "en"; }

// The entries of a ";"-separated preferred-languages text, in order.
[[nodiscard]] std::vector<std::string> preferredLanguageList(const std::string& preferredLanguages);

}  // namespace ios
