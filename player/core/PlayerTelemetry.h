#pragma once

#include <cstdint>
#include <string_view>

namespace lumio {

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
