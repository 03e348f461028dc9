#include "shell/ios/DeviceCapabilities.h"

#include "platform/os/LocaleId.h"
#include "player/core/CapabilityTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace ios {

namespace {

// The languages the player has its own texts for.
constexpr std::array<std::string_view, 18> kKnownLanguages{"en", "ja", "fr", "de", "ko", "es", "it", "pt", "ru",
                                                           "sv", "pl", "hu", "cs", "tr", "fi", "da", "no", "nl"};

// Retina pads of the smaller size, which have the phone's pixel density.
constexpr std::array<std::string_view, 8> kDensePads{"iPad4,4", "iPad4,5", "iPad4,6", "iPad4,7",
                                                     "iPad4,8", "iPad4,9", "iPad5,1", "iPad5,2"};

void appendWord(std::string& text, std::string_view word) {
    if (word.empty()) return;
    if (!text.empty()) text += ' ';
    text += word;
}

const char* truth(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string operatingSystemText(const host::DeviceProfile& profile) {
    std::string os;
    appendWord(os, profile.systemName == "iOS" ? std::string("iPhone OS") : profile.systemName);
    appendWord(os, profile.systemVersion);
    appendWord(os, profile.machine);
    return os;
}

uint32_t screenDPI(const DeviceView& device) {
    const host::DeviceProfile& profile = device.profile;
    const float version = profile.systemVersionNumber();
    uint32_t dpi = profile.userInterfaceIdiom == 1 ? 132 : 163;
    const std::string_view machine = profile.machine;
    const bool densePad = std::find(kDensePads.begin(), kDensePads.end(), machine) != kDensePads.end();
    if (version >= 4 && device.contentScale == 2 && profile.scale == 2 && densePad) dpi = 326;
    if (machine == "iPhone10,3" || machine == "iPhone10,6") return 458;
    if (device.contentScale == 3 && version >= 8) return 401;
    return dpi;
}

std::vector<std::string> preferredLanguageList(const std::string& preferredLanguages) {
    std::vector<std::string> list;
    size_t start = 0;
    while (start <= preferredLanguages.size()) {
        size_t end = preferredLanguages.find(';', start);
        if (end == std::string::npos) end = preferredLanguages.size();
        if (end > start) list.push_back(preferredLanguages.substr(start, end - start));
        start = end + 1;
    }
    return list;
}

std::string languageCodeOf(const std::string& preferredLanguages) {
    const std::string first = preferredLanguages.substr(0, preferredLanguages.find(';'));
    platform::LocaleId locale;
    if (!locale.parse(first)) return "xu";
    std::string code = locale.language();
    if (!locale.script().empty() || code == "zh") code += "-" + locale.script();
    if (code == "zh-Hant") return "zh-TW";
    if (code == "zh-Hans") return "zh-CN";
    for (std::string_view known : kKnownLanguages) {
        if (known == code) return code;
    }
    return "xu";
}

DeviceFacts gatherDeviceFacts(const DeviceView& device, int32_t lmvVersion) {
    const host::DeviceProfile& profile = device.profile;
    DeviceFacts facts;
    facts.manufacturer = lmvVersion > 8 ? "Qorvane iOS" : "Stellmar iOS";
    facts.screenResolutionX = static_cast<uint32_t>(std::trunc(device.contentScale * profile.screenWidth));
    facts.screenResolutionY = static_cast<uint32_t>(std::trunc(device.contentScale * profile.screenHeight));
    facts.screenColor = "color";
    facts.pixelAspectRatio = 1;
    facts.os = operatingSystemText(profile);
    facts.cpuArchitecture = "ARM";
    facts.cpuAddressSize = 64;
    facts.language = languageCodeOf(profile.preferredLanguages);
    facts.hasIME = false;
    facts.supports32BitProcesses = true;
    facts.supports64BitProcesses = false;
    facts.screenDPI = screenDPI(device);
    return facts;
}

void fillLegacyCapabilities(lumio::CapabilityTable& table, const DeviceFacts& facts,
                            const std::string& preferredLanguages) {
    table.set("manufacturer", facts.manufacturer);
    table.set("screenColor", facts.screenColor);
    table.set("os", facts.os);
    table.set("cpuArchitecture", facts.cpuArchitecture);
    table.set("language", facts.language);
    table.set("screenResolutionX", static_cast<double>(facts.screenResolutionX));
    table.set("screenResolutionY", static_cast<double>(facts.screenResolutionY));
    table.set("pixelAspectRatio", static_cast<double>(facts.pixelAspectRatio));
    table.set("cpuAddressSize", static_cast<double>(facts.cpuAddressSize));
    table.set("screenDPI", static_cast<double>(facts.screenDPI));
    table.set("hasIME", facts.hasIME);
    table.set("supports32BitProcesses", facts.supports32BitProcesses);
    table.set("supports64BitProcesses", facts.supports64BitProcesses);
    table.set("languages", preferredLanguageList(preferredLanguages));
}

std::string capabilitiesServerString(const DeviceFacts& f, const std::string& preferredLanguages) {
    std::string text = "&M=" + f.manufacturer + "&R=" + std::to_string(f.screenResolutionX) + "x" +
                       std::to_string(f.screenResolutionY) + "&COL=" + f.screenColor +
                       "&AR=" + std::to_string(f.pixelAspectRatio) + "&OS=" + f.os + "&ARCH=" + f.cpuArchitecture +
                       "&L=" + f.language + "&IME=" + truth(f.hasIME) + "&PR32=" + truth(f.supports32BitProcesses) +
                       "&PR64=" + truth(f.supports64BitProcesses) + "&CAS=" + std::to_string(f.cpuAddressSize);
    return text + "&LS=" + preferredLanguages;
}

bool redrawsInFullAfterActivation(const host::DeviceProfile& profile) { return profile.machine.starts_with("iPad3"); }

}  // namespace ios
