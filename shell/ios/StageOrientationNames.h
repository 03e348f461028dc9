#pragma once

#include <cstdint>
#include <string_view>

namespace ios {

// Interface orientations: 1 portrait, 2 upside down, 3 landscape right, 4 landscape left. Device
// orientations number the landscapes the other way round (3 landscape left, 4 landscape right) and add 5
// and 6 (face up and down).

// The stage's name of an interface orientation ("unknown" for 0, "default" beyond 4).
[[nodiscard]] const char* stageNameOfInterfaceOrientation(int64_t orientation);
// The stage's name of a device orientation ("unknown" for 0, "default" from 5 on).
[[nodiscard]] const char* stageNameOfDeviceOrientation(int64_t orientation);
// The interface orientation a stage name asks for; 0 for any other name.
[[nodiscard]] int64_t interfaceOrientationOfStageName(std::string_view name);
// The interface orientation a device orientation shows the content in (0 for none of the four).
[[nodiscard]] int64_t interfaceOrientationOfDevice(int64_t deviceOrientation);

}  // namespace ios
