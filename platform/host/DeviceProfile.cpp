/*
 * Builds the simulated device from defaults and environment overrides, and reads the networking
 * mode from the same environment. deviceProfileFromEnvironment walks kOverrides in table order; an
 * entry pairs a variable with a function that judges the value and, for profile settings, stores
 * it. One bad value refuses the whole profile. The networking mode is not part of the profile: the
 * table only checks it, and networkingModeFromEnvironment reads it separately.
 * launchNetworkingMode keeps its first reading for the rest of the process.
 */
#include "platform/host/DeviceProfile.h"
#include "platform/host/GamePlayerAccount.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/host/NetworkingModes.h"

namespace host {

namespace {

// The whole text must be one number: from_chars skips no leading space and takes no plus sign, and
// the end test turns away trailing characters as in "2x". It does read "inf" and "nan", which is
// why isfinite is needed.
std::optional<double> finiteNumber(std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> positiveNumber(std::string_view text) {
    auto value = finiteNumber(text);
    return value && *value > 0 ? value : std::nullopt;
}

// Both bounds are allowed values. A number beyond int32_t, such as "99999999999", already fails in
// from_chars, so it cannot wrap round into the range.
std::optional<int32_t> wholeNumber(std::string_view text, int32_t least, int32_t most) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < least || value > most) return std::nullopt;
    return value;
}

// Three upper-case letters, a space and four numbers between commas.
bool isRuntimeVersionText(std::string_view text) {
    if (text.size() < 4 || text[3] != ' ') return false;
    if (!std::all_of(text.begin(), text.begin() + 3, [](char c) { return c >= 'A' && c <= 'Z'; })) return false;
    std::string_view numbers = text.substr(4);
    for (int32_t part = 0; part < 4; ++part) {
        // The first three numbers end at a comma and the fourth takes all that is left. "WIN
        // 33,1,1,86" gives 33, 1, 1 and 86; with a fifth number the last part would be "86,5",
        // which wholeNumber refuses at the comma.
        const size_t end = part == 3 ? numbers.size() : numbers.find(',');
        if (end == std::string_view::npos || !wholeNumber(numbers.substr(0, end), 0, 1 << 30)) return false;
        numbers.remove_prefix(part == 3 ? end : end + 1);
    }
    return true;
}

// Applies one override; false when the value does not fit the setting.
using Apply = bool (*)(DeviceProfile&, std::string_view);

// Shared by the override table, which checks the value, and networkingModeFromEnvironment, which
// reads it, so both look at the same variable.
constexpr const char* kNetworkingVariable = "LUMIO_ALLOW_NETWORKING";

struct Override {
    const char* variable;
    Apply apply;
};

// Some entries store the value before they judge it; the caller drops the profile when apply
// returns false, so a refused value goes no further. An empty value counts as set: it is refused
// for the model but means no camera for the cameras.
constexpr std::array kOverrides{
    Override{"LUMIO_DEVICE_MODEL", [](DeviceProfile& p, std::string_view v) { p.model = v; return !v.empty(); }},
    Override{"LUMIO_DEVICE_MACHINE", [](DeviceProfile& p, std::string_view v) { p.machine = v; return !v.empty(); }},
    Override{"LUMIO_DEVICE_SYSTEM_NAME", [](DeviceProfile& p, std::string_view v) { p.systemName = v; return true; }},
    Override{"LUMIO_DEVICE_SYSTEM_VERSION", [](DeviceProfile& p, std::string_view v) { p.systemVersion = v; return true; }},
    Override{"LUMIO_DEVICE_VERSION",
             [](DeviceProfile& p, std::string_view v) {
                 p.runtimeVersionText = v;
                 return isRuntimeVersionText(v);
             }},
    Override{"LUMIO_DEVICE_SCALE",
             [](DeviceProfile& p, std::string_view v) {
                 auto scale = positiveNumber(v);
                 if (scale) p.scale = *scale;
                 return scale.has_value();
             }},
    Override{"LUMIO_DEVICE_IDIOM",
             [](DeviceProfile& p, std::string_view v) {
                 auto idiom = wholeNumber(v, 0, 1);
                 if (idiom) p.userInterfaceIdiom = *idiom;
                 return idiom.has_value();
             }},
    Override{"LUMIO_DEVICE_SCREEN",
             [](DeviceProfile& p, std::string_view v) {
                 // Splits at the first x: "1024x768" gives 1024 and 768, while "1024x768x2" fails
                 // because "768x2" is no whole number. Neither side is stored unless both fit.
                 const size_t cross = v.find('x');
                 if (cross == std::string_view::npos) return false;
                 auto width = wholeNumber(v.substr(0, cross), 1, 16384);
                 auto height = wholeNumber(v.substr(cross + 1), 1, 16384);
                 if (!width || !height) return false;
                 p.screenWidth = *width;
                 p.screenHeight = *height;
                 return true;
             }},
    Override{"LUMIO_DEVICE_LANGUAGES",
             [](DeviceProfile& p, std::string_view v) { p.preferredLanguages = v; return !v.empty(); }},
    Override{"LUMIO_DEVICE_BACKGROUND_SECONDS",
             [](DeviceProfile& p, std::string_view v) {
                 auto seconds = finiteNumber(v);
                 if (seconds && *seconds >= 0) p.backgroundSeconds = *seconds;
                 return seconds && *seconds >= 0;
             }},
    Override{"LUMIO_DEVICE_STATUS_BAR",
             [](DeviceProfile& p, std::string_view v) {
                 auto height = finiteNumber(v);
                 if (height && *height >= 0) p.statusBarHeight = *height;
                 return height && *height >= 0;
             }},
    Override{"LUMIO_DEVICE_KEYBOARD_HEIGHT",
             [](DeviceProfile& p, std::string_view v) {
                 auto height = finiteNumber(v);
                 if (height && *height >= 0) p.keyboardHeight = *height;
                 return height && *height >= 0;
             }},
    Override{"LUMIO_DEVICE_CAMERAS",
             [](DeviceProfile& p, std::string_view v) {
                 p.cameras = v;
                 return parseCameraList(v).has_value();
             }},
    Override{"LUMIO_DEVICE_CAMERA_PERMISSION",
             [](DeviceProfile& p, std::string_view v) {
                 p.cameraPermission = v;
                 return v == "granted" || v == "denied" || v == "unknown";
             }},
    Override{"LUMIO_DEVICE_CAMERA_UI_PICTURE",
             [](DeviceProfile& p, std::string_view v) {
                 p.cameraUIPicture = v;
                 return true;
             }},
    Override{"LUMIO_DEVICE_CAMERA_UI_ORIENTATION",
             [](DeviceProfile& p, std::string_view v) {
                 auto code = finiteNumber(v);
                 // The range is tested before the cast, so the conversion to int32_t cannot
                 // overflow. The last test wants a whole value: "6" and "6.0" pass, "6.5" does
                 // not.
                 const bool valid = code && *code >= 0 && *code <= 7 && *code == static_cast<int32_t>(*code);
                 if (valid) p.cameraUIOrientation = static_cast<int32_t>(*code);
                 return valid;
             }},
    Override{"LUMIO_DEVICE_PHOTO_PERMISSION",
             [](DeviceProfile& p, std::string_view v) {
                 p.photoPermission = v;
                 return v == "granted" || v == "denied" || v == "unknown";
             }},
    Override{"LUMIO_DEVICE_CAMERA_ROLL_PICTURE",
             [](DeviceProfile& p, std::string_view v) {
                 p.cameraRollPicture = v;
                 return true;
             }},
    Override{"LUMIO_DEVICE_MICROPHONE",
             [](DeviceProfile& p, std::string_view v) {
                 p.microphone = v;
                 return true;
             }},
    Override{"LUMIO_DEVICE_MICROPHONE_PERMISSION",
             [](DeviceProfile& p, std::string_view v) {
                 p.microphonePermission = v;
                 return v == "granted" || v == "denied" || v == "unknown";
             }},
    Override{"LUMIO_GAME_SIGN_IN",
             [](DeviceProfile& p, std::string_view v) {
                 p.gameSignIn = v;
                 return GamePlayerAccount::signInNamed(v).has_value();
             }},
    // Only checked here: networkingModeFromEnvironment reads the mode.
    Override{kNetworkingVariable,
             [](DeviceProfile&, std::string_view v) { return lumio::networkingModeNamed(v).has_value(); }},
};

}  // namespace

std::optional<std::vector<DeviceProfile::Camera>> parseCameraList(std::string_view text) {
    std::vector<DeviceProfile::Camera> cameras;
    while (!text.empty()) {
        // Without a ";" the entry runs to the end of the text, and the min below keeps
        // remove_prefix within it. One ";" after the last entry is accepted, but an empty entry
        // between two has no colon and fails the whole list.
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view entry = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Splitting at the last colon lets a name contain colons itself: "Cam:2:front" is the
        // camera "Cam:2" at the front.
        const size_t colon = entry.rfind(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const std::string_view position = entry.substr(colon + 1);
        if (position != "front" && position != "back" && position != "unknown") return std::nullopt;
        cameras.push_back({std::string(entry.substr(0, colon)), std::string(position)});
    }
    return cameras;
}

// A cameras text that does not parse gives an empty list, the same as no camera; one taken from
// the environment was already checked by its override.
std::vector<DeviceProfile::Camera> DeviceProfile::cameraList() const { return parseCameraList(cameras).value_or(std::vector<Camera>{}); }

// strtof reads the leading number and ignores the rest: "14.0" gives 14, "9.3.5" gives 9.3, and
// text without a leading number gives 0.
float DeviceProfile::systemVersionNumber() const { return std::strtof(systemVersion.c_str(), nullptr); }

DeviceProfileResult deviceProfileFromEnvironment(const std::function<const char*(const char*)>& lookup) {
    DeviceProfile profile;
    for (const Override& entry : kOverrides) {
        const char* value = lookup(entry.variable);
        if (value == nullptr) continue;
        // Stops at the first bad value in table order, so later ones are not reported. With
        // LUMIO_DEVICE_IDIOM=2 the error names that variable and the value "2".
        if (!entry.apply(profile, value)) {
            return {std::nullopt, std::string(entry.variable) + " has an unusable value \"" + value + "\""};
        }
    }
    return {std::move(profile), {}};
}

int32_t networkingModeFromEnvironment(const std::function<const char*(const char*)>& lookup) {
    const char* value = lookup(kNetworkingVariable);
    if (value == nullptr) return lumio::kNetworkingAll;
    return lumio::networkingModeNamed(value).value_or(lumio::kNetworkingNone);
}

int32_t launchNetworkingMode() {
    // The first call fixes the mode, even when several threads make it at once; a later change to
    // the environment has no effect here.
    static const int32_t mode = networkingModeFromEnvironment();
    return mode;
}

}  // namespace host
