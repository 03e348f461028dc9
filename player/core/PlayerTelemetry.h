#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

// A custom metric's value as script code hands it over.
struct CustomMetricValue {
    enum class Kind { kNull, kBool, kInt, kNumber, kString };
    Kind kind = Kind::kNull;
    double number = 0;  // bool, int and number
    std::string_view text;
};

// A command of the profiling client that script code handles.
class TelemetryScriptCommand {
public:
    // What the handler answered: a value, or the error it threw.
    struct Answer {
        CustomMetricValue::Kind kind = CustomMetricValue::Kind::kNull;
        double number = 0;  // bool, int and number
        std::string text;   // string
        bool threw = false;
        int32_t errorCode = 0;
        std::string errorMessage;
    };
    virtual ~TelemetryScriptCommand() = default;
    [[nodiscard]] virtual Answer run(const std::vector<CustomMetricValue>& params) = 0;
};

// The player's telemetry as the frame loop reports to it: spans around the loop's phases, markers and
// metrics. The telemetry service installs one when its configuration enables it; without one the player
// reports nothing.
class PlayerTelemetry {
public:
    PlayerTelemetry() = default;
    virtual ~PlayerTelemetry() = default;
    PlayerTelemetry(const PlayerTelemetry&) = delete;
    PlayerTelemetry& operator=(const PlayerTelemetry&) = delete;

    // Whether a session listens: metrics and markers are written only then.
    [[nodiscard]] virtual bool isActive() const = 0;
    // Whether a span is open on the player's thread.
    [[nodiscard]] virtual bool isSpanOpen() const = 0;
    // Once per tick: the transport's periodic work and the player's sample.
    virtual void tick() = 0;
    virtual void beginSpan(std::string_view name) = 0;
    virtual void endSpan(std::string_view name) = 0;
    virtual void writeMarker(std::string_view name) = 0;
    virtual void writeMetric(std::string_view name, int64_t value) = 0;
    virtual void writeMetric(std::string_view name, std::string_view value) = 0;
    virtual void writeFlag(std::string_view name, bool value) = 0;

    // The members below serve the movie's detailed metrics and the script API; a telemetry without a
    // session to the profiling client (as the frame loop's recorders) takes the defaults.
    // Detailed metrics, which the root movie asks for: digest is the movie's 32-byte password digest,
    // or null when it carries none (then no password is checked).
    virtual void enableDetailedMetrics(const uint8_t* /*digest*/) {}
    // Whether custom metrics of scripts are taken: a session listens and detailed metrics started.
    [[nodiscard]] virtual bool acceptsCustomMetrics() const { return false; }
    // The session clock in microseconds while a session listens, else 0.
    [[nodiscard]] virtual double spanMarker() const { return 0; }
    // Whether the profiling client is connected.
    [[nodiscard]] virtual bool isConnected() const { return false; }
    // A custom metric: the ".tlm.custom.metric.time" marker, then its value.
    virtual void sendCustomMetric(std::string_view /*name*/, const CustomMetricValue& /*value*/) {}
    // A custom span from start (microseconds of the session) to now, with a value or without (null);
    // written only when it lasted the session's span threshold.
    virtual void sendCustomSpan(std::string_view /*name*/, uint64_t /*start*/, const CustomMetricValue* /*value*/) {}
    // The script command handlers: a command registered under its name answers the client's requests
    // of that name once detailed metrics started (before, they get the error "Invalid method").
    // Registering answers false for a name taken.
    virtual bool registerScriptCommand(const std::string& /*name*/,
                                       std::shared_ptr<TelemetryScriptCommand> /*command*/) {
        return false;
    }
    [[nodiscard]] virtual TelemetryScriptCommand* findScriptCommand(const std::string& /*name*/) { return nullptr; }
    virtual void unregisterScriptCommand(const std::string& /*name*/) {}
    // The player's VM goes: whatever samples it stops.
    virtual void releaseVm() {}
};

// A span open for a scope; nothing without telemetry.
class TelemetrySpan {
public:
    TelemetrySpan(PlayerTelemetry* telemetry, std::string_view name) : telemetry_(telemetry), name_(name) {
        if (telemetry_ != nullptr) telemetry_->beginSpan(name_);
    }
    ~TelemetrySpan() {
        if (telemetry_ != nullptr) telemetry_->endSpan(name_);
    }
    TelemetrySpan(const TelemetrySpan&) = delete;
    TelemetrySpan& operator=(const TelemetrySpan&) = delete;

private:
    PlayerTelemetry* telemetry_;
    std::string_view name_;
};

}  // namespace lumio
