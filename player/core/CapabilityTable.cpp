/*
 * Keeps capability values in a flat list searched from the front, and builds the server summary
 * from it. The typed readers go through find and then ask the variant for one kind, without
 * converting. serverString uses those readers, so a missing value still yields its field, with an
 * empty result in it.
 */
#include "player/core/CapabilityTable.h"

#include <cmath>

namespace lumio {

namespace {

// The switches the server string summarises before the version, with their keys.
constexpr std::pair<const char*, const char*> kServerLeadingSwitches[] = {
    {"A", "hasAudio"},     {"SA", "hasStreamingAudio"}, {"SV", "hasStreamingVideo"},  {"EV", "hasEmbeddedVideo"},
    {"MP3", "hasMP3"},     {"AE", "hasAudioEncoder"},   {"VE", "hasVideoEncoder"},    {"ACC", "hasAccessibility"},
    {"PR", "hasPrinting"}, {"SP", "hasScreenPlayback"}, {"SB", "hasScreenBroadcast"}, {"DEB", "isDebugger"},
};
// These follow the player type; the order within both tables is the order of the fields in the
// string.
constexpr std::pair<const char*, const char*> kServerTrailingSwitches[] = {
    {"AVD", "avHardwareDisable"},
    {"LFD", "localFileReadDisable"},
    {"WD", "windowlessDisable"},
    {"TLS", "hasTLS"},
};

// The text with its blanks, and with commas also its commas, percent-escaped.
std::string escapedServerText(std::string_view text, bool commas) {
    std::string out;
    for (char c : text) {
        if (c == ' ') {
            out += "%20";
        } else if (commas && c == ',') {
            out += "%2C";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void CapabilityTable::set(std::string_view key, Value value) {
    for (auto& [name, stored] : entries_) {
        if (name == key) {
            // Overwriting in place keeps the key's position in entries().
            stored = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

const CapabilityTable::Value* CapabilityTable::find(std::string_view key) const {
    for (const auto& [name, stored] : entries_) {
        // The pointer leads into entries_, so a later set that adds a key may invalidate it; text
        // and textList pass the same limit on to their callers.
        if (name == key) return &stored;
    }
    return nullptr;
}

bool CapabilityTable::boolean(std::string_view key) const {
    const Value* value = find(key);
    // get_if gives null when the stored kind differs, so a number 1 under this key reads as false.
    const bool* flag = value != nullptr ? std::get_if<bool>(value) : nullptr;
    return flag != nullptr && *flag;
}

const std::string* CapabilityTable::text(std::string_view key) const {
    const Value* value = find(key);
    return value != nullptr ? std::get_if<std::string>(value) : nullptr;
}

double CapabilityTable::number(std::string_view key) const {
    const Value* value = find(key);
    const double* number = value != nullptr ? std::get_if<double>(value) : nullptr;
    return number != nullptr ? *number : 0;
}

const std::vector<std::string>* CapabilityTable::textList(std::string_view key) const {
    const Value* value = find(key);
    return value != nullptr ? std::get_if<std::vector<std::string>>(value) : nullptr;
}

std::string CapabilityTable::serverString(std::string_view platformPart) const {
    const auto textOf = [this](const char* key) {
        const std::string* value = text(key);
        return value != nullptr ? *value : std::string();
    };
    std::string out;
    const auto appendSwitch = [&](const char* code, const char* key) {
        // Only the first field goes without the ampersand; a switch missing from the table is sent
        // as f.
        out += std::string(out.empty() ? "" : "&") + code + "=" + (boolean(key) ? "t" : "f");
    };
    for (const auto& [code, key] : kServerLeadingSwitches) appendSwitch(code, key);
    // A version "X 1,2" becomes "X%201%2C2"; the platform part keeps its commas and brings its own
    // leading ampersand.
    out += "&V=" + escapedServerText(textOf("version"), true) + escapedServerText(platformPart, false);
    out += "&PT=" + textOf("playerType");
    for (const auto& [code, key] : kServerTrailingSwitches) appendSwitch(code, key);
    out += "&ML=" + textOf("maxLevelIDC");
    // Truncated toward zero, not rounded: 96.7 is sent as 96, and a missing value as 0.
    out += "&DP=" + std::to_string(static_cast<int64_t>(std::trunc(number("screenDPI"))));
    return out;
}

}  // namespace lumio
