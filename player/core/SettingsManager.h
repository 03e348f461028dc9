#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lumio {

class CorePlayer;

// The names of the player's local settings (SettingsKeys.def).
namespace SettingsKeys {
#define SETTING(name, key, kind, defaultValue, debuggerOnly) inline constexpr std::string_view name = key;
#define SETTING_WITHOUT_DEFAULT(name, key, kind) inline constexpr std::string_view name = key;
#include "player/core/SettingsKeys.def"
#undef SETTING
#undef SETTING_WITHOUT_DEFAULT
}  // namespace SettingsKeys

// An object value of the store ("trustedPaths"): a plain object without properties.
struct SettingsObject {
    bool operator==(const SettingsObject&) const = default;
};

// A stored setting: undefined (absent), a number, a boolean, a string or an object.
using SettingValue = std::variant<std::monostate, double, bool, std::string, SettingsObject>;

// The player's local settings: a small store of named values (microphone gain and echo suppression,
// default camera and microphone, cross-domain cache size, shared-object access, trusted paths, the
// debugger's connection settings, ...). It lives in memory for the life of the player and is never saved.
// Values are grouped by domain; the global group "*" serves every typed accessor. Each typed read first
// writes the defaults of SettingsKeys.def that the global group lacks, so a written value is never
// overwritten by its default. Player thread only.
class SettingsManager {
public:
    explicit SettingsManager(CorePlayer& player) : player_(player) {}

    // Typed reads in the legacy conversions: text (undefined reads as the empty text, so an unset host
    // name never becomes "undefined"), a 32-bit integer (wrapping, NaN and absent 0) and a truth value
    // (absent false).
    [[nodiscard]] std::string getString(std::string_view key);
    [[nodiscard]] int32_t getInt(std::string_view key);
    [[nodiscard]] bool getBool(std::string_view key);
    void setString(std::string_view key, std::string_view value) { set(std::nullopt, key, std::string(value), true); }
    void setNumber(std::string_view key, double value) { set(std::nullopt, key, value, true); }
    void setInt(std::string_view key, int32_t value) { set(std::nullopt, key, static_cast<double>(value), true); }
    void setBool(std::string_view key, bool value) { set(std::nullopt, key, value, true); }

    // The value of key in the group of domain (none: the global group "*"); undefined when the group or
    // the key is missing. Nothing is created and no default applied.
    [[nodiscard]] SettingValue get(std::optional<std::string_view> domain, std::string_view key) const;
    // Stores value under key in the group of domain (made when missing); an existing value stays unless
    // replace is set.
    void set(std::optional<std::string_view> domain, std::string_view key, SettingValue value, bool replace);

    // Drops every group (the player is reset): the next read starts from the defaults again.
    void releaseStore() { root_.clear(); }

private:
    using Group = std::map<std::string, SettingValue, std::less<>>;
    using Root = std::map<std::string, Group, std::less<>>;

    void applyDefaults();
    [[nodiscard]] SettingValue read(std::string_view key);

    CorePlayer& player_;
    Root root_;
};

}  // namespace lumio
