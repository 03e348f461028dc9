/*
 * Builds the microphone list from SDL's capture devices where the setting or the default picks
 * them, and from the one configured device otherwise.
 */
#include "platform/host/MicrophoneDevices.h"

#include <algorithm>
#include <optional>

#include "platform/host/SdlMicrophone.h"

namespace host {

MicrophoneDeviceList listMicrophones(const std::string& setting, std::string_view configuredName) {
    const std::optional<std::string> sdlDevice = parseSdlMicrophone(setting);
    const bool sdlByDefault = !sdlDevice && setting.empty() && sdlMicrophoneByDefault();
    MicrophoneDeviceList list;
    if (sdlDevice || sdlByDefault) {
        const std::vector<std::string> names = sdlCaptureDeviceNames();
        // A setting that picks SDL keeps its list even when empty; only the default choice falls
        // through to the configured device.
        if (sdlDevice || !names.empty()) {
            for (const std::string& name : names) list.devices.push_back({name, "sdl:" + name});
            // The device the setting names, else the system's default, else the first.
            const std::string wanted =
                sdlDevice && !sdlDevice->empty() ? *sdlDevice : sdlDefaultCaptureDeviceName().value_or(std::string());
            const auto named = std::find(names.begin(), names.end(), wanted);
            // With names A and B and B wanted the index is 1; a name not found gives 0, as does an
            // empty list.
            list.defaultIndex = named == names.end() ? 0 : static_cast<int32_t>(named - names.begin());
            return list;
        }
    }
    list.devices.push_back({std::string(configuredName), setting});
    return list;
}

}  // namespace host
