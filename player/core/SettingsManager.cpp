#include "player/core/SettingsManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"

namespace lumio {

namespace {

constexpr std::string_view kGlobalGroup = "*";

struct SettingDefault {
    std::string_view key;
    SettingValue value;
    bool debuggerOnly;
};

// The value types of the table's kinds.
namespace setting_kinds {
using number = double;
using boolean = bool;
using string = std::string;
using object = SettingsObject;
}  // namespace setting_kinds

const std::vector<SettingDefault>& settingDefaults() {
    static const std::vector<SettingDefault> defaults = {
#define SETTING(name, key, kind, defaultValue, debuggerOnly) \
    {key, SettingValue(setting_kinds::kind(defaultValue)), debuggerOnly},
#define SETTING_WITHOUT_DEFAULT(name, key, kind)
#include "player/core/SettingsKeys.def"
#undef SETTING
#undef SETTING_WITHOUT_DEFAULT
    };
    return defaults;
}

// A number as legacy script text: 15 significant digits, integers without a fraction.
std::string numberText(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    char text[32];
    (void)std::snprintf(text, sizeof text, "%.15g", number);
    return text;
}

// The legacy number of a text: the whole text (blanks around it allowed) as a decimal number, else NaN.
double textNumber(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(start, &end);
    if (end == start) return NAN;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    return *end == '\0' ? number : NAN;
}

// The legacy 32-bit integer of a number: the value truncated and wrapped modulo 2^32; NaN and the
// infinities give 0.
int32_t wrappedInt(double number) {
    if (!std::isfinite(number)) return 0;
    const double wrapped = std::fmod(std::trunc(number), 4294967296.0);
    const auto bits = static_cast<uint32_t>(static_cast<int64_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
    return static_cast<int32_t>(bits);
}

struct TextOf {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(double number) const { return numberText(number); }
    std::string operator()(bool value) const { return value ? "true" : "false"; }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(const SettingsObject&) const { return "[object Object]"; }
};

struct IntOf {
    int32_t operator()(std::monostate) const { return 0; }
    int32_t operator()(double number) const { return wrappedInt(number); }
    int32_t operator()(bool value) const { return value ? 1 : 0; }
    int32_t operator()(const std::string& text) const { return wrappedInt(textNumber(text)); }
    int32_t operator()(const SettingsObject&) const { return 0; }
};

struct TruthOf {
    bool operator()(std::monostate) const { return false; }
    bool operator()(double number) const { return number != 0 && !std::isnan(number); }
    bool operator()(bool value) const { return value; }
    bool operator()(const std::string& text) const { return !text.empty(); }
    bool operator()(const SettingsObject&) const { return true; }
};

}  // namespace

std::string SettingsManager::getString(std::string_view key) { return std::visit(TextOf{}, read(key)); }

int32_t SettingsManager::getInt(std::string_view key) { return std::visit(IntOf{}, read(key)); }

bool SettingsManager::getBool(std::string_view key) { return std::visit(TruthOf{}, read(key)); }

SettingValue SettingsManager::get(std::optional<std::string_view> domain, std::string_view key) const {
    const auto group = root_.find(domain.value_or(kGlobalGroup));
    if (group == root_.end()) return {};
    const auto found = group->second.find(key);
    return found != group->second.end() ? found->second : SettingValue{};
}

void SettingsManager::set(std::optional<std::string_view> domain, std::string_view key, SettingValue value,
                          bool replace) {
    const std::string_view groupName = domain.value_or(kGlobalGroup);
    auto group = root_.find(groupName);
    if (group == root_.end()) group = root_.emplace(std::string(groupName), Group{}).first;
    auto found = group->second.find(key);
    if (found == group->second.end()) {
        group->second.emplace(std::string(key), std::move(value));
    } else if (replace) {
        found->second = std::move(value);
    }
}

void SettingsManager::applyDefaults() {
    const bool debuggingPermitted = player_.globals().debuggingPermitted;
    for (const SettingDefault& entry : settingDefaults()) {
        if (!entry.debuggerOnly || debuggingPermitted) set(std::nullopt, entry.key, entry.value, false);
    }
}

SettingValue SettingsManager::read(std::string_view key) {
    applyDefaults();
    return get(std::nullopt, key);
}

}  // namespace lumio

namespace lumio {

SettingsManager& CorePlayer::settingsManager() {
    if (!settingsManager_) settingsManager_ = std::make_unique<SettingsManager>(*this);
    return *settingsManager_;
}

}  // namespace lumio
