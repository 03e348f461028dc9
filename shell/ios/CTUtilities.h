#pragma once

#include "platform/host/DeviceProfile.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <string>
#include <vector>

namespace ios {

class CTAppDescriptor;

// Interface orientations: 1 portrait, 2 upside down, 3 landscape right, 4 landscape left.
inline constexpr int32_t kOrientationPortrait = 1;

// Bookkeeping the shell's classes share: the interface orientation, the high-resolution rule and the
// content scale, and names for diagnostics.
class CTUtilities {
public:
    [[nodiscard]] static int32_t orientation();
    [[nodiscard]] static bool orientationIsLandscape() { return orientation() == 3 || orientation() == 4; }
    // Posts "CTUtilitiesInterfaceWillRotateNotification" and, a quarter of a millisecond later on the main
    // run loop, stores the orientation and posts "CTUtilitiesInterfaceDidRotateNotification"; nothing
    // when the orientation is already the stored one.
    static void interfaceWillRotateToOrientation(int32_t orientation);

    // Whether content is drawn at the screen's full resolution: the descriptor asks for "high" and the
    // device is not excluded (an excluded device inverts the answer; consulted only on screens of scale
    // above 1). Computed once per process from the active descriptor.
    [[nodiscard]] static bool isHighResSupported();
    [[nodiscard]] static double scale();
    // The rule itself, for a given descriptor and device.
    [[nodiscard]] static bool highResolutionFor(const CTAppDescriptor* descriptor, const host::DeviceProfile& device);

    [[nodiscard]] static std::string stringForDeviceOrientation(int32_t orientation);
    [[nodiscard]] static std::string stringForInterfaceOrientation(int32_t orientation);
    [[nodiscard]] static std::string stringForLocalizedId(int32_t id);

    // Forgets the stored orientation and the computed answers (a new process in tests).
    static void resetForTesting();
};

// Element references as "%08x " each (low 32 bits, lower-case hex and a space), all appended.
[[nodiscard]] std::string hexString(const std::vector<const void*>& elements);
// The lines of a text split at "\n", empty lines dropped.
[[nodiscard]] std::vector<std::string> linesInString(const std::string* text);

// The lines of a file of the main bundle (UTF-8, or UTF-16 with its byte-order mark); none when the file
// cannot be read.
[[nodiscard]] std::vector<std::string> linesInBundleFile(const std::filesystem::path& bundlePath, std::string_view name);

// Secure sockets are always available.
[[nodiscard]] inline bool secureSocketsSupported() { return true; }

// The order of two touches by time stamp: 1 when the first is later, -1 when earlier, 0 when equal.
[[nodiscard]] int32_t compareTouchTimes(double first, double second);

}  // namespace ios
