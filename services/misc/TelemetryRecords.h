#pragma once

#include <cstdint>
#include <string_view>

namespace lumio {

class TelemetryRecord;
class TelemetryWriter;

// One record class of the telemetry stream: its class name and member names. The writer sends a
// class once per session and refers to it by index afterwards.
class TelemetryTraits {
public:
    using Factory = TelemetryRecord* (*)();

    constexpr TelemetryTraits(const char* className, const char* const* memberNames, int32_t memberCount,
                              Factory factory = nullptr)
        : className_(className), memberNames_(memberNames), memberCount_(memberCount), factory_(factory) {}

    // A new empty record of the class (owned by the caller), or null for classes the stream only writes.
    [[nodiscard]] TelemetryRecord* createInstance() const { return factory_ != nullptr ? factory_() : nullptr; }
    [[nodiscard]] const char* className() const { return className_; }
    [[nodiscard]] int32_t memberCount() const { return memberCount_; }
    // Null for an index outside 0 .. memberCount - 1.
    [[nodiscard]] const char* memberName(int32_t index) const {
        return index >= 0 && index < memberCount_ ? memberNames_[index] : nullptr;
    }
    [[nodiscard]] bool isDynamic() const { return false; }
    // The writer remembers every class for reference.
    [[nodiscard]] bool isTransient() const { return false; }

private:
    const char* className_;
    const char* const* memberNames_;
    int32_t memberCount_;
    Factory factory_;
};

// The stream's classes: ".value" (name, value), ".span" (name, span, delta), ".time" (name, delta),
// ".spanValue" (name, span, delta, value), ".request" (method, params, id; the only class made from
// the stream), ".response" (result, error, id) and ".error" (code, message, data).
[[nodiscard]] const TelemetryTraits& valueTraits();
[[nodiscard]] const TelemetryTraits& spanTraits();
[[nodiscard]] const TelemetryTraits& timeTraits();
[[nodiscard]] const TelemetryTraits& spanValueTraits();
[[nodiscard]] const TelemetryTraits& requestTraits();
[[nodiscard]] const TelemetryTraits& responseTraits();
[[nodiscard]] const TelemetryTraits& errorTraits();

// A record written to or read from the stream. Records written by the session are built on the stack
// and are transient: the writer never keeps or refers to them, though each takes an object index.
class TelemetryRecord {
public:
    virtual ~TelemetryRecord() = default;
    [[nodiscard]] virtual const TelemetryTraits& traits() const = 0;
    virtual void writeMembers(TelemetryWriter& writer) const = 0;
    [[nodiscard]] virtual bool isTransient() const { return true; }
};

// ".time": microseconds since the last ".time" or ".span" record.
struct TimeRecord final : TelemetryRecord {
    TimeRecord(const char* recordName, uint64_t recordDelta) : name(recordName), delta(recordDelta) {}
    [[nodiscard]] const TelemetryTraits& traits() const override { return timeTraits(); }
    void writeMembers(TelemetryWriter& writer) const override;

    const char* name;
    uint64_t delta;
};

// ".span": how long the span took and the time since the last ".time" or ".span" record, microseconds.
struct SpanRecord final : TelemetryRecord {
    SpanRecord(const char* recordName, uint64_t recordSpan, uint64_t recordDelta)
        : name(recordName), span(recordSpan), delta(recordDelta) {}
    [[nodiscard]] const TelemetryTraits& traits() const override { return spanTraits(); }
    void writeMembers(TelemetryWriter& writer) const override;

    const char* name;
    uint64_t span;
    uint64_t delta;
};

}  // namespace lumio
