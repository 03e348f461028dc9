// The native half of lumio.profiler::Telemetry: the calling player's telemetry, when it has one.
#include "api_glue.h"
#include "net/security/SecurityContext.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/HeldRef.h"
#include "player/core/PlayerTelemetry.h"
#include "player/vm/PlayerCodeContext.h"
#include "api/system/CallingPlayer.h"
#include "vm/core/ErrorObject.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/ScratchArray.h"
#include "vm/core/ScriptException.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexcore {

namespace {

lumio::PlayerTelemetry* telemetryOfCaller(MethodEnv* env) {
    lumio::CorePlayer* player = lumio::system_services::callingPlayer(env);
    return player != nullptr ? player->telemetry() : nullptr;
}

// The telemetry that takes a custom metric now (null: the metric is dropped unchecked), after the
// name's check: a null name or one of the engine's dotted names is an ArgumentError.
lumio::PlayerTelemetry* customMetricTelemetry(MethodEnv* env, String* metric, std::string& name) {
    lumio::PlayerTelemetry* telemetry = telemetryOfCaller(env);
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
uint64_t telemetrySpanStart(double marker) {
    constexpr double kBeyondLast = 18446744073709551616.0;  // 2^64
    if (!(marker > 0)) return 0;
    return marker >= kBeyondLast ? UINT64_MAX : static_cast<uint64_t>(marker);
}

// A string value as UTF-8; other values give the empty text.
std::string telemetryAtomText(Atom value) {
    return isStringAtom(value) ? StringUtf8Buffer(atomString(value)).c_str() : std::string();
}

// The realm of the code that runs the native.
lumio::SecurityDomain* telemetryCallingRealm(MethodEnv* env) {
    const auto* context = static_cast<const lumio::PlayerCodeContext*>(env->core()->codeContext());
    const lumio::SecurityContext* security = context != nullptr ? context->securityContext() : nullptr;
    return security != nullptr ? security->getRealm(lumio::SecurityContext::Realm::kActive) : nullptr;
}

// A script function registered as a command handler, kept alive as a root of the player's heap through a
// collection's mark and by a count through a reap: the script that registered it may keep no reference
// to it.
class ScriptTelemetryCommand final : public lumio::TelemetryScriptCommand, public pelgc::GCRoot {
public:
    ScriptTelemetryCommand(Toplevel* toplevel, FunctionObject* function, lumio::SecurityDomain* realm)
        : GCRoot(toplevel->core()->gc(), this, sizeof(*this), true),
          toplevel_(toplevel),
          function_(function),
          realm_(realm) {}

    bool trace(pelgc::GC* gc, std::size_t /*cursor*/) override {
        gc->traceObject(function_.get());
        return false;
    }
    [[nodiscard]] lumio::SecurityDomain* realm() const { return realm_; }

    // Calls the function with the parameters as one Array; what it throws becomes the answer's error:
    // an Error's errorID and message, code -1 "Unknown error" for anything else.
    Answer run(const std::vector<lumio::CustomMetricValue>& params) override {
        VmCore& core = *toplevel_->core();
        // The parameters wait in scanned memory while the Array that takes them is made.
        ScratchArray<Atom, 8> elements(core.gc(), params.size());
        for (std::size_t i = 0; i < params.size(); ++i) elements.data()[i] = atomOf(core, params[i]);
        Answer answer;
        Atom result = kUndefinedAtom;
        static_cast<void>(catchScriptException(
            core,
            [&] {
                Atom argv[2] = {kUndefinedAtom,
                                toplevel_->newArray(elements.data(), static_cast<int32_t>(params.size()))->toAtom()};
                result = function_->call(1, argv);
            },
            [&](ScriptException* exception) { describeThrow(core, exception->value(), answer); }));
        if (!answer.threw) {
            answer.text = telemetryAtomText(result);
            const lumio::CustomMetricValue value = customMetricValue(result, answer.text);
            answer.kind = value.kind;
            answer.number = value.number;
        }
        return answer;
    }

private:
    static Atom atomOf(VmCore& core, const lumio::CustomMetricValue& value) {
        switch (value.kind) {
            case lumio::CustomMetricValue::Kind::kNull: return kNullObjectAtom;
            case lumio::CustomMetricValue::Kind::kBool: return atomFromBool(value.number != 0);
            case lumio::CustomMetricValue::Kind::kInt:
            case lumio::CustomMetricValue::Kind::kNumber: return core.doubleToAtom(value.number);
            case lumio::CustomMetricValue::Kind::kString:
                return core.internStringUTF8(value.text.data(), static_cast<int32_t>(value.text.size()))->toAtom();
        }
        return kNullObjectAtom;
    }

    // Reads the thrown Error's errorID and message; a read that throws counts as a non-Error throw.
    void describeThrow(VmCore& core, Atom thrown, Answer& answer) {
        answer.threw = true;
        answer.errorCode = -1;
        answer.errorMessage = "Unknown error";
        if (!isObjectAtom(thrown) || dynamic_cast<ErrorObject*>(atomObject(thrown)) == nullptr) return;
        int32_t code = 0;
        std::string message;
        const bool read = catchScriptException(
            core,
            [&] {
                const Atom id = toplevel_->getPublicProperty(thrown, core.internStringLatin1("errorID"));
                if (isIntegerAtom(id)) {
                    code = static_cast<int32_t>(atomIntegerValue(id));
                } else if (isDoubleAtom(id) && std::isfinite(atomDouble(id))) {
                    code = static_cast<int32_t>(std::clamp(std::trunc(atomDouble(id)), -2147483648.0, 2147483647.0));
                }
                message = telemetryAtomText(toplevel_->getPublicProperty(thrown, core.internStringLatin1("message")));
            },
            [](ScriptException* /*exception*/) {});
        if (!read) return;
        answer.errorCode = code;
        answer.errorMessage = message;
    }

    Toplevel* toplevel_;
    pelgc::HeldRef<FunctionObject> function_;
    lumio::SecurityDomain* realm_;
};

// A command name scripts may use: a dotted or null name is an ArgumentError.
std::string telemetryCommandName(MethodEnv* env, String* name) {
    std::string text = name != nullptr ? StringUtf8Buffer(name).c_str() : std::string();
    if (name == nullptr || text.starts_with('.')) env->toplevel()->throwArgumentError(ErrorId::InvalidParameter);
    return text;
}

}  // namespace

double Telemetry_static_get_spanMarker(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::PlayerTelemetry* telemetry = telemetryOfCaller(env);
    return telemetry != nullptr ? telemetry->spanMarker() : 0;
}

bool Telemetry_static_get_connected(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::PlayerTelemetry* telemetry = telemetryOfCaller(env);
    return telemetry != nullptr && telemetry->isConnected();
}

void Telemetry_static_sendMetric(MethodEnv* env, ClassClosure* /*cls*/, String* metric, Atom value) {
    std::string name;
    lumio::PlayerTelemetry* telemetry = customMetricTelemetry(env, metric, name);
    if (telemetry == nullptr) return;
    const std::string text = telemetryAtomText(value);
    telemetry->sendCustomMetric(name, customMetricValue(value, text));
}

void Telemetry_static_sendSpanMetric(MethodEnv* env, ClassClosure* /*cls*/, String* metric, double startSpanMarker,
                                     Atom value) {
    std::string name;
    lumio::PlayerTelemetry* telemetry = customMetricTelemetry(env, metric, name);
    if (telemetry == nullptr) return;
    const uint64_t start = telemetrySpanStart(startSpanMarker);
    if (isNullOrUndefinedAtom(value)) return telemetry->sendCustomSpan(name, start, nullptr);
    const std::string text = telemetryAtomText(value);
    const lumio::CustomMetricValue spanValue = customMetricValue(value, text);
    telemetry->sendCustomSpan(name, start, &spanValue);
}

bool Telemetry_static_registerCommandHandler(MethodEnv* env, ClassClosure* /*cls*/, String* commandNameText,
                                             Atom handler) {
    lumio::PlayerTelemetry* telemetry = telemetryOfCaller(env);
    auto* function = isObjectAtom(handler) ? dynamic_cast<FunctionObject*>(atomObject(handler)) : nullptr;
    if (telemetry == nullptr || function == nullptr) return false;
    const std::string name = telemetryCommandName(env, commandNameText);
    return telemetry->registerScriptCommand(
        name, std::make_shared<ScriptTelemetryCommand>(env->toplevel(), function, telemetryCallingRealm(env)));
}

bool Telemetry_static_unregisterCommandHandler(MethodEnv* env, ClassClosure* /*cls*/, String* commandNameText) {
    lumio::PlayerTelemetry* telemetry = telemetryOfCaller(env);
    if (telemetry == nullptr || commandNameText == nullptr) return true;
    const std::string name = StringUtf8Buffer(commandNameText).c_str();
    auto* command = dynamic_cast<ScriptTelemetryCommand*>(telemetry->findScriptCommand(name));
    if (command == nullptr) return true;
    if (command->realm() != telemetryCallingRealm(env)) return false;
    telemetry->unregisterScriptCommand(name);
    return true;
}

}  // namespace vexcore
