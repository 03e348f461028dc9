/*
 * Translates between orientation numbers and the stage's orientation names in both directions.
 * Device numbers are first turned into interface numbers by interfaceOrientationOfDevice(), so one
 * name table indexed by interface number serves every lookup.
 */
#include "shell/ios/StageOrientationNames.h"

#include <array>

#include "api_constants.h"

namespace ios {

namespace {

// Indexed by interface orientation 0 to 4.
constexpr std::array<const char*, 5> kInterfaceOrientationNames{
    vexcore::api_constants::StageOrientation::UNKNOWN, vexcore::api_constants::StageOrientation::DEFAULT,
    vexcore::api_constants::StageOrientation::UPSIDE_DOWN, vexcore::api_constants::StageOrientation::ROTATED_RIGHT,
    vexcore::api_constants::StageOrientation::ROTATED_LEFT};

}  // namespace

const char* stageNameOfInterfaceOrientation(int64_t orientation) {
    return orientation >= 0 && orientation <= 4 ? kInterfaceOrientationNames[static_cast<size_t>(orientation)] : "default";
}

const char* stageNameOfDeviceOrientation(int64_t orientation) {
    if (orientation == 0) return "unknown";
    const int64_t shown = interfaceOrientationOfDevice(orientation);
    // Device 3 becomes interface 4 and gets the ROTATED_LEFT name; device 5 has no interface
    // orientation, so its 0 is replaced by 1 and gives DEFAULT.
    return stageNameOfInterfaceOrientation(shown != 0 ? shown : 1);
}

int64_t interfaceOrientationOfStageName(std::string_view name) {
    // Starts at 1, so the UNKNOWN name in slot 0 is not matched and also answers 0.
    for (int64_t orientation = 1; orientation <= 4; ++orientation) {
        if (name == kInterfaceOrientationNames[static_cast<size_t>(orientation)]) return orientation;
    }
    return 0;
}

int64_t interfaceOrientationOfDevice(int64_t deviceOrientation) {
    switch (deviceOrientation) {
        case 1:
        case 2:
            return deviceOrientation;
        case 3:
            return 4;
        case 4:
            return 3;
        default:
            return 0;
    }
}

}  // namespace ios
