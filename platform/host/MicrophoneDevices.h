#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// One microphone of the host: the name scripts see and the device setting that opens it (the
// setting forms of the device profile's microphone: "sdl:NAME", a tone, a WAV file, or none).
struct MicrophoneDeviceEntry {
    std::string name;
    std::string setting;

    bool operator==(const MicrophoneDeviceEntry&) const = default;
};

struct MicrophoneDeviceList {
    std::vector<MicrophoneDeviceEntry> devices;
    int32_t defaultIndex = 0;
};

// The host's microphones for the device profile's setting, as they are now. When the setting picks
// SDL's capture ("sdl", "sdl:NAME", or none in a window someone sees), SDL's capture devices, each
// opened by its name, the default the one the setting names (else the system's default when SDL can
// tell it, else the first); a window whose SDL lists
// none, and every other setting, has the one configured device under configuredName.
[[nodiscard]] MicrophoneDeviceList listMicrophones(const std::string& setting, std::string_view configuredName);

}  // namespace host
