#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The device the headless host plays: what the shell asks the platform about the hardware. The defaults
// are a pad on system 14.0 at scale 1; each can be overridden from the environment (LUMIO_DEVICE_*).
struct DeviceProfile {
    std::string model = "iPad";              // LUMIO_DEVICE_MODEL
    std::string machine = "iPad8,1";         // LUMIO_DEVICE_MACHINE
    std::string systemName = "iOS";          // LUMIO_DEVICE_SYSTEM_NAME
    std::string systemVersion = "14.0";      // LUMIO_DEVICE_SYSTEM_VERSION
    // LUMIO_DEVICE_VERSION: the runtime's version text as scripts read it, a three-letter platform code,
    // a space and four comma-separated numbers ("WIN 33,1,1,86"), so that code taking another
    // platform's paths can be run; empty: the runtime's own.
    std::string runtimeVersionText;
    double scale = 1.0;                      // LUMIO_DEVICE_SCALE: the main screen's scale
    int32_t userInterfaceIdiom = 1;          // LUMIO_DEVICE_IDIOM: 0 phone, 1 pad
    int32_t screenWidth = 1024;              // LUMIO_DEVICE_SCREEN=WxH: the key window in points
    int32_t screenHeight = 768;
    std::string preferredLanguages = "en";   // LUMIO_DEVICE_LANGUAGES: ";"-separated, most preferred first
    double backgroundSeconds = 0;            // LUMIO_DEVICE_BACKGROUND_SECONDS: the time a background task
                                             // runs before it expires (0: it expires at once)
    // LUMIO_DEVICE_STATUS_BAR: the height in points of the system status bar over the top of the screen,
    // which the application may not use (0: none, as for a full-screen application).
    double statusBarHeight = 0;
    double keyboardHeight = 264;             // LUMIO_DEVICE_KEYBOARD_HEIGHT: the simulated soft keyboard's
                                             // height in points (there is no soft keyboard on the host)
    // LUMIO_DEVICE_CAMERAS: the cameras in device order, ";"-separated NAME:POSITION entries (position
    // front, back or unknown; an empty name is a device that reports none); empty for no camera.
    std::string cameras = "Back Camera:back;Front Camera:front";
    std::string cameraPermission = "granted";  // LUMIO_DEVICE_CAMERA_PERMISSION: granted, denied or unknown
    // LUMIO_DEVICE_CAMERA_UI_PICTURE: the file the camera interface answers with (a PNG picture, or the
    // video file); empty: the user cancels. LUMIO_DEVICE_CAMERA_UI_ORIENTATION: the orientation code
    // (0..7) the picture was taken in, turned upright before it is handed out.
    std::string cameraUIPicture;
    int32_t cameraUIOrientation = 0;
    // LUMIO_DEVICE_PHOTO_PERMISSION: the photo library's permission, granted, denied or unknown.
    std::string photoPermission = "granted";
    // LUMIO_DEVICE_CAMERA_ROLL_PICTURE: the PNG picture the user picks from the camera roll; empty: the
    // user cancels.
    std::string cameraRollPicture;
    // LUMIO_DEVICE_MICROPHONE: what the one microphone hears: a PCM WAV file's sound, converted to the
    // capture's rate and then silence, a sine tone "tone:HZ[:AMPLITUDE]", or SDL's capture device "sdl"
    // or "sdl:NAME"; empty: silence (SDL's capture in a window someone sees).
    std::string microphone;
    std::string microphonePermission = "granted";  // LUMIO_DEVICE_MICROPHONE_PERMISSION: granted, denied or unknown
    // LUMIO_GAME_SIGN_IN: what a sign-in to the game services gives, signed-in, signed-out or failing.
    std::string gameSignIn = "signed-out";

    struct Camera {
        std::string name;
        std::string position;
    };
    // The cameras entry read as a list.
    [[nodiscard]] std::vector<Camera> cameraList() const;

    // The system version read as a float, as version-dependent behaviour reads it.
    [[nodiscard]] float systemVersionNumber() const;
};

// A cameras entry as a list; none when an entry lacks its ":" or names another position.
[[nodiscard]] std::optional<std::vector<DeviceProfile::Camera>> parseCameraList(std::string_view text);

struct DeviceProfileResult {
    std::optional<DeviceProfile> profile;
    std::string error;  // the variable and its bad value, when profile is absent
};

// The defaults with the overrides the lookup finds (the process environment by default).
[[nodiscard]] DeviceProfileResult deviceProfileFromEnvironment(
    const std::function<const char*(const char*)>& lookup = [](const char* name) { return std::getenv(name); });

// The allowNetworking mode LUMIO_ALLOW_NETWORKING names (looked up in the process environment by
// default): "all" when it is not set, "none" when its value names no mode (the launcher refuses that
// profile; code that runs anyway gets no network). Other unusable settings do not change it.
[[nodiscard]] int32_t networkingModeFromEnvironment(
    const std::function<const char*(const char*)>& lookup = [](const char* name) { return std::getenv(name); });
// networkingModeFromEnvironment of the launch environment, read once.
[[nodiscard]] int32_t launchNetworkingMode();

}  // namespace host
