// The native half of lumio.profiler::Telemetry: the calling player's telemetry, when it has one.
#include "api_glue.h"
#include "player/core/PlayerTelemetry.h"
#include "services/system/CallingPlayer.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

#include <cstdint>
#include <string>

namespace vexcore {

namespace {

lumio::PlayerTelemetry* callingTelemetry(MethodEnv* env) {
    lumio::CorePlayer* player = lumio::system_services::callingPlayer(env);
    return player != nullptr ? player->telemetry() : nullptr;
}

// The telemetry that takes a custom metric now (null: the metric is dropped unchecked), after the
// name's check: a null name or one of the engine's dotted names is an ArgumentError.
lumio::PlayerTelemetry* customMetricTelemetry(MethodEnv* env, String* metric, std::string& name) {
    lumio::PlayerTelemetry* telemetry = callingTelemetry(env);
    if (telemetry == nullptr || !telemetry->acceptsCustomMetrics()) return nullptr;
    if (metric != nullptr) name = StringUtf8Buffer(metric).c_str();
    if (metric == nullptr || name.starts_with('.')) env->toplevel()->throwArgumentError(ErrorId::InvalidParameter);
    return telemetry;
}

// A script value as a metric value: null, booleans, numbers and text keep their kinds; other values
// are written as null.
lumio::CustomMetricValue customMetricValue(Atom value, const std::string& text) {
    lumio::CustomMetricValue metric;
    if (isBooleanAtom(value)) {
        metric.kind = lumio::CustomMetricValue::Kind::kBool;
        metric.number = atomBooleanValue(value) ? 1 : 0;
    } else if (isIntegerAtom(value)) {
        metric.kind = lumio::CustomMetricValue::Kind::kInt;
        metric.number = static_cast<double>(atomIntegerValue(value));
    } else if (isDoubleAtom(value)) {
        metric.kind = lumio::CustomMetricValue::Kind::kNumber;
        metric.number = atomDouble(value);
    } else if (isStringAtom(value)) {
        metric.kind = lumio::CustomMetricValue::Kind::kString;
        metric.text = text;
    }
    return metric;
}

// A span marker truncated toward zero; negative markers and NaN count from 0, huge ones saturate.
uint64_t spanStart(double marker) {
    constexpr double kBeyondLast = 18446744073709551616.0;  // 2^64
    if (!(marker > 0)) return 0;
    return marker >= kBeyondLast ? UINT64_MAX : static_cast<uint64_t>(marker);
}

std::string atomText(Atom value) { return isStringAtom(value) ? StringUtf8Buffer(atomString(value)).c_str() : std::string(); }

}  // namespace

double Telemetry_static_get_spanMarker(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::PlayerTelemetry* telemetry = callingTelemetry(env);
    return telemetry != nullptr ? telemetry->spanMarker() : 0;
}

bool Telemetry_static_get_connected(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::PlayerTelemetry* telemetry = callingTelemetry(env);
    return telemetry != nullptr && telemetry->isConnected();
}

void Telemetry_static_sendMetric(MethodEnv* env, ClassClosure* /*cls*/, String* metric, Atom value) {
    std::string name;
    lumio::PlayerTelemetry* telemetry = customMetricTelemetry(env, metric, name);
    if (telemetry == nullptr) return;
    const std::string text = atomText(value);
    telemetry->sendCustomMetric(name, customMetricValue(value, text));
}

void Telemetry_static_sendSpanMetric(MethodEnv* env, ClassClosure* /*cls*/, String* metric, double startSpanMarker,
                                     Atom value) {
    std::string name;
    lumio::PlayerTelemetry* telemetry = customMetricTelemetry(env, metric, name);
    if (telemetry == nullptr) return;
    const uint64_t start = spanStart(startSpanMarker);
    if (isNullOrUndefinedAtom(value)) return telemetry->sendCustomSpan(name, start, nullptr);
    const std::string text = atomText(value);
    const lumio::CustomMetricValue spanValue = customMetricValue(value, text);
    telemetry->sendCustomSpan(name, start, &spanValue);
}

}  // namespace vexcore
