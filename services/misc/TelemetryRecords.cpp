/*
 * Holds one constant description for each record class and hands it out by reference, so records
 * of a class share the same object. Only the request class has a factory, through which
 * createInstance makes an empty record.
 */
#include "services/misc/TelemetryRecords.h"

namespace lumio {

namespace {

// Member names stand in stream order, because an object's values follow its class by position and
// not by name.
constexpr const char* kValueMembers[] = {"name", "value"};
constexpr const char* kSpanMembers[] = {"name", "span", "delta"};
constexpr const char* kTimeMembers[] = {"name", "delta"};
constexpr const char* kSpanValueMembers[] = {"name", "span", "delta", "value"};
constexpr const char* kRequestMembers[] = {"method", "params", "id"};
constexpr const char* kResponseMembers[] = {"result", "error", "id"};
constexpr const char* kErrorMembers[] = {"code", "message", "data"};

// A request as the stream brings it: method and params not yet read, id -1.
struct EmptyTelemetryRequest final : TelemetryRecord {
    [[nodiscard]] const TelemetryTraits& traits() const override { return requestTraits(); }
    void writeMembers(TelemetryWriter& /*writer*/) const override {}
    // Unlike records built on the stack, this one comes from the heap and can outlast the call
    // that made it, so it may be kept for reference.
    [[nodiscard]] bool isTransient() const override { return false; }
};

TelemetryRecord* newEmptyTelemetryRequest() { return new EmptyTelemetryRequest(); }

// The count must match its array: memberName checks an index against the count alone.
constexpr TelemetryTraits kValueTraits(".value", kValueMembers, 2);
constexpr TelemetryTraits kSpanTraits(".span", kSpanMembers, 3);
constexpr TelemetryTraits kTimeTraits(".time", kTimeMembers, 2);
constexpr TelemetryTraits kSpanValueTraits(".spanValue", kSpanValueMembers, 4);
const TelemetryTraits kRequestTraits(".request", kRequestMembers, 3, &newEmptyTelemetryRequest);
constexpr TelemetryTraits kResponseTraits(".response", kResponseMembers, 3);
constexpr TelemetryTraits kErrorTraits(".error", kErrorMembers, 3);

}  // namespace

const TelemetryTraits& valueTraits() { return kValueTraits; }
const TelemetryTraits& spanTraits() { return kSpanTraits; }
const TelemetryTraits& timeTraits() { return kTimeTraits; }
const TelemetryTraits& spanValueTraits() { return kSpanValueTraits; }
const TelemetryTraits& requestTraits() { return kRequestTraits; }
const TelemetryTraits& responseTraits() { return kResponseTraits; }
const TelemetryTraits& errorTraits() { return kErrorTraits; }

}  // namespace lumio
