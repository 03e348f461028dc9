/*
 * Turns textual telemetry settings into TelemetrySettings fields. Lines of a configuration file
 * pass through applyConfigLine, which narrows them to a fixed key table, while the environment
 * variable is split here and its pairs go straight to applyKey, where both routes meet. The
 * environment's result is parsed once under a lock and kept for the process until it is released.
 * loadTelemetryConfig turns to it only after both file names have failed.
 */
#include "services/misc/TelemetrySettings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/os/ConfigFileReader.h"

namespace lumio {

namespace {

// The boolean words, exactly; "standby" counts as on for the two keys that know it.
bool telemetryBool(std::string_view value) { return value == "1" || value == "true" || value == "yes" || value == "on"; }

bool telemetryBoolOrStandby(std::string_view value) { return value == "standby" || telemetryBool(value); }

// The value of the leading digits, negated after a leading "-"; 0 without digits. Saturates instead of
// overflowing.
int64_t leadingTelemetryInteger(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Clamping after each digit keeps the next value * 10 far inside int64_t, however long the
        // text, and lets callers cast the result to int32_t without loss. "80x" gives 80, "-12"
        // gives -12, and "99999999999" stays at 2147483647.
        value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
    }
    return negative ? -value : value;
}

// Both parts are checked before either is assigned, so a refused value leaves the old address and
// port together. "host" keeps the current port, "host:8000" sets both, and ":8000", "host:0",
// "host:70000" and "a:b:1" change nothing.
void applyTelemetryAddress(TelemetrySettings& settings, std::string_view value) {
    if (value.empty()) return;
    const size_t colon = value.find(':');
    if (colon == std::string_view::npos) {
        settings.address = value;
        return;
    }
    if (value.find(':', colon + 1) != std::string_view::npos || colon == 0) return;
    const int64_t port = leadingTelemetryInteger(value.substr(colon + 1));
    if (port < 1 || port > 65535) return;
    settings.address = value.substr(0, colon);
    settings.port = static_cast<int32_t>(port);
}

// The keys a configuration file may set, in the order a line is tried against them.
constexpr std::array<std::string_view, 8> kTelemetryFileKeys = {
    "TelemetryAddress", "TelemetryPassword", "SamplerEnabled", "Stage3DCapture",
    "DisplayObjectCapture", "CPUCapture", "ScriptObjectAllocationTraces", "AllGCAllocationTraces"};

std::mutex companionTelemetryLock;
std::unique_ptr<TelemetrySettings> companionTelemetry;
// Kept apart from the pointer because null is also a valid result: without the flag, an unset
// variable would be looked up again on each call.
bool companionTelemetryRead = false;

bool readTelemetryFile(TelemetrySettings& settings, const std::filesystem::path& file) {
    return platform::ConfigFileReader::readFile(file, [&](std::string_view line) { settings.applyConfigLine(line); });
}

}  // namespace

// A later setting of the same key replaces the earlier one. A boolean value outside the known
// words, such as "TRUE", switches its flag off rather than leaving it as it was.
void TelemetrySettings::applyKey(std::string_view key, std::string_view value) {
    if (key == "TelemetryAddress") {
        applyTelemetryAddress(*this, value);
    } else if (key == "TelemetryPassword") {
        password = value;
    } else if (key == "SamplerEnabled") {
        samplerEnabled = telemetryBoolOrStandby(value);
    } else if (key == "Stage3DCapture") {
        stage3DCapture = telemetryBoolOrStandby(value);
    } else if (key == "DisplayObjectCapture") {
        displayObjectCapture = telemetryBool(value);
    } else if (key == "CPUCapture") {
        cpuCapture = telemetryBool(value);
    } else if (key == "ScriptObjectAllocationTraces") {
        scriptObjectAllocationTraces = telemetryBool(value);
    } else if (key == "AllGCAllocationTraces") {
        allGCAllocationTraces = telemetryBool(value);
    } else if (key == "GCAllocationTracesThreshold") {
        gcAllocationTracesThreshold = static_cast<int32_t>(leadingTelemetryInteger(value));
    }
}

void TelemetrySettings::applyConfigLine(std::string_view line) {
    for (std::string_view key : kTelemetryFileKeys) {
        // No key in the table is the beginning of another, so the first match is the right one; a
        // longer key that starts with an existing one would have to stand before it. Passing on
        // the table's spelling lets applyKey compare exactly although the line may differ in case.
        if (auto value = platform::ConfigFileReader::matchKey(line, key)) {
            applyKey(key, platform::ConfigFileReader::parseText(*value));
            return;
        }
    }
}

const TelemetrySettings* companionTelemetrySettings() {
    const std::lock_guard<std::mutex> guard(companionTelemetryLock);
    if (!companionTelemetryRead) {
        companionTelemetryRead = true;
        if (const char* text = std::getenv("LUMIO_TELEMETRY_SETTINGS")) {
            companionTelemetry = std::make_unique<TelemetrySettings>();
            std::string_view rest = text;
            while (!rest.empty()) {
                const size_t end = rest.find(';');
                // Without a further ";" the end is npos and the setting is the whole rest. Nothing
                // is trimmed, a piece without "=" is skipped, and the value may itself contain
                // "=".
                const std::string_view setting = rest.substr(0, end);
                if (const size_t equals = setting.find('='); equals != std::string_view::npos) {
                    companionTelemetry->applyKey(setting.substr(0, equals), setting.substr(equals + 1));
                }
                rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            }
        }
    }
    return companionTelemetry.get();
}

// Pointers handed out by companionTelemetrySettings dangle after this call.
void releaseCompanionTelemetrySettings() {
    const std::lock_guard<std::mutex> guard(companionTelemetryLock);
    companionTelemetry.reset();
    companionTelemetryRead = false;
}

void loadTelemetryConfig(TelemetrySettings& settings, const std::filesystem::path& applicationDirectory) {
    if (!applicationDirectory.empty() && (readTelemetryFile(settings, applicationDirectory / ".telemetry.cfg") ||
                                          readTelemetryFile(settings, applicationDirectory / "telemetry.cfg"))) {
        return;
    }
    // Replaces the whole struct, whereas a file changes only the keys it names.
    if (const TelemetrySettings* companion = companionTelemetrySettings()) settings = *companion;
}

}  // namespace lumio
