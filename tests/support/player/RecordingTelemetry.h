/*
 * Appends one line of text for each recorded call to a vector handed in by the test, so a test can
 * compare the whole sequence of calls with a list of strings. If other test doubles write to the
 * same vector, the lines also show the order between them and the telemetry. Span calls
 * additionally move a counter, which answers whether a span is open.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "player/core/PlayerTelemetry.h"

namespace lumio::testing {

// Telemetry that notes what the player reports, as "begin NAME", "end NAME", "marker NAME" and
// "NAME=VALUE" lines.
class RecordingTelemetry final : public PlayerTelemetry {
public:
    explicit RecordingTelemetry(std::vector<std::string>& log) : log_(log) {}
    [[nodiscard]] bool isActive() const override { return true; }
    // Spans may nest: after two begins and one end the counter is 1, so a span is still open.
    [[nodiscard]] bool isSpanOpen() const override { return openSpans_ > 0; }
    void tick() override { log_.emplace_back("tick"); }
    void beginSpan(std::string_view name) override {
        ++openSpans_;
        log_.push_back("begin " + std::string(name));
    }
    void endSpan(std::string_view name) override {
        --openSpans_;
        log_.push_back("end " + std::string(name));
    }
    void writeMarker(std::string_view name) override { log_.push_back("marker " + std::string(name)); }
    void writeMetric(std::string_view name, int64_t value) override {
        log_.push_back(std::string(name) + "=" + std::to_string(value));
    }
    void writeMetric(std::string_view name, std::string_view value) override {
        log_.push_back(std::string(name) + "=" + std::string(value));
    }
    void writeFlag(std::string_view name, bool value) override {
        log_.push_back(std::string(name) + (value ? "=true" : "=false"));
    }

private:
    // Held by reference, so the vector must outlive this object.
    std::vector<std::string>& log_;
    int32_t openSpans_ = 0;
};

}  // namespace lumio::testing
