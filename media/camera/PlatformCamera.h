#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/camera/CameraMode.h"

namespace lumio::media {

// The platform half of one camera: the device's identity, its capture switch, its mode list and its
// newest frame. A `CoreCamera` drives it; every call comes from the player's thread.
class PlatformCamera {
public:
    virtual ~PlatformCamera() = default;

    // The device's display name; none when the device reports no text.
    [[nodiscard]] virtual std::optional<std::string> name() const = 0;
    // "front", "back" or "unknown".
    [[nodiscard]] virtual std::string_view position() const = 0;
    // Called before capture starts.
    virtual void prepare() {}
    // Starts delivering frames for the camera's chosen mode.
    virtual void start() = 0;
    // Stops delivering frames; no effect when stopped.
    virtual void stop() = 0;
    // Called after the frame buffers are freed.
    virtual void stopAgain() { stop(); }
    // Builds the mode list on first use (modes empty), else gives every mode the requested rate.
    virtual void updateNativeModes(const CameraMode& requested, std::vector<CameraMode>& modes) = 0;
    // Copies the newest captured frame into a camera buffer of width x height 32-bit pixels; false
    // when there is no frame to copy or the frame cannot be copied (the buffer keeps its contents).
    [[nodiscard]] virtual bool copyLatestFrame(uint8_t* buffer, size_t bufferBytes, int32_t width, int32_t height) = 0;
    // Processor load in percent, for the adaptive frame rate.
    [[nodiscard]] virtual int32_t load() const { return 1; }
    // Called at the start of every frame processing; may yield the thread or wait briefly for the frame
    // the platform owes at the present time.
    virtual void yieldProcessor() {}
};

}  // namespace lumio::media
