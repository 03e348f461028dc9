#pragma once

#include <cstdint>
#include <string_view>

#include "base/geom/SRECT.h"

namespace lumio {

// What the BitmapData natives tell a telemetry session: an id for each bitmap made while the session
// listens and, when it records detailed metrics, each new bitmap's size and the spans of the costly
// operations, each closed with the area it concerned and the id of the bitmap it changed.
class BitmapDataTelemetry {
public:
    BitmapDataTelemetry() = default;
    virtual ~BitmapDataTelemetry() = default;
    BitmapDataTelemetry(const BitmapDataTelemetry&) = delete;
    BitmapDataTelemetry& operator=(const BitmapDataTelemetry&) = delete;

    [[nodiscard]] virtual bool isActive() const = 0;
    [[nodiscard]] virtual bool recordsDetailedMetrics() const = 0;
    virtual int32_t newObjectId() = 0;
    virtual void writeAreaMetric(std::string_view name, const SRECT& area, int32_t objectId) = 0;
    virtual void beginSpan(std::string_view name) = 0;
    virtual void endAreaSpan(std::string_view name, const SRECT& area, int32_t objectId) = 0;
};

// The span of one bitmap operation, open only while a session records detailed metrics; it closes
// with the area and id last set (an operation that ends early reports what it had).
class BitmapOperationSpan {
public:
    BitmapOperationSpan(BitmapDataTelemetry* telemetry, std::string_view name)
        : telemetry_(telemetry != nullptr && telemetry->isActive() && telemetry->recordsDetailedMetrics() ? telemetry
                                                                                                           : nullptr),
          name_(name) {
        if (telemetry_ != nullptr) telemetry_->beginSpan(name_);
    }
    ~BitmapOperationSpan() {
        if (telemetry_ != nullptr) telemetry_->endAreaSpan(name_, area, objectId);
    }
    BitmapOperationSpan(const BitmapOperationSpan&) = delete;
    BitmapOperationSpan& operator=(const BitmapOperationSpan&) = delete;

    SRECT area;
    int32_t objectId = 0;

private:
    BitmapDataTelemetry* telemetry_;
    std::string_view name_;
};

}  // namespace lumio
