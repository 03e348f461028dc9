#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace host {

class InfoDictionary;

// The application's user defaults: the shell's switches and the user's permission answers, kept for
// the process and, once a preferences file is opened, in that property list (written again after
// every change). Only the keys the shell reads are taken from a list; the file's other keys are
// written back as they were read.
class UserDefaults {
public:
    // The switches the shell reads.
    static constexpr const char* kAccelerometerMuted = "LUIsAccelerometerMuted";
    static constexpr const char* kDeviceRotationMuted = "LUIsDeviceRotationMuted";
    static constexpr const char* kCoreSurfaceEnabled = "LUIsCoreSurfaceEnabled";
    static constexpr const char* kSwitchKeys[] = {kAccelerometerMuted, kDeviceRotationMuted, kCoreSurfaceEnabled};
    // The name of the preferences list in the application's storage folder.
    static constexpr std::string_view kFileName = "Preferences.plist";

    UserDefaults() = default;
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    [[nodiscard]] static UserDefaults& standard();

    // Starts over from the list in the file (none when it is missing or not a property list) and keeps
    // later changes there. False when the file exists but is no property list (or cannot be read):
    // that file is left alone and changes are kept for the process only.
    bool open(std::filesystem::path file);
    // Replaces what is kept with the shell's keys of a list.
    void readFrom(const InfoDictionary& list);

    // False when the key was never set.
    [[nodiscard]] bool boolForKey(std::string_view key) const;
    void setBool(std::string key, bool value);
    // Absent when the key holds no text.
    [[nodiscard]] std::optional<std::string> stringForKey(std::string_view key) const;
    void setString(std::string key, std::string value);
    void remove(std::string_view key);

private:
    using Value = std::variant<bool, std::string>;
    void storeLocked(std::string key, std::optional<Value> value);
    void saveLocked() const;

    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    // The opened file's keys the shell does not read, as a libplist dictionary; null without one.
    std::shared_ptr<void> otherKeys_;
    std::filesystem::path file_;
};

}  // namespace host
