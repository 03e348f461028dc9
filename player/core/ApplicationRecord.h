#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lumio {

// What the platform tells the player about the application before any script runs: its ids, its
// descriptor document, and the system idle mode the application object reads and writes.
struct ApplicationRecord {
    std::string applicationId;
    std::string publisherId;     // empty when the application has none
    std::string descriptorText;  // the application descriptor document; empty when none was installed
    std::string applicationDirectory;  // the installed application's own files; empty when unknown
    // The bundle's initial-content setting as written (empty when it has none) and the name of the
    // application's program: a store folder named after the content is linked to the one named after
    // the program (PlatformFileManager::linkInitialContentPath).
    std::string initialContentSetting;
    std::string executableName;
    // The system idle mode: 1 keeps the device awake, 0 lets it sleep.
    int32_t keepAwake = 0;
};

// One screen as the platform reports it: bounds and visible bounds in device pixels as edges {left,
// right, top, bottom}, and the colour depth.
struct ScreenRecord {
    std::array<int32_t, 4> bounds{};
    std::array<int32_t, 4> visibleBounds{};
    int32_t colorDepth = 32;
    bool operator==(const ScreenRecord&) const = default;
};

}  // namespace lumio
