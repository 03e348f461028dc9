// The tool's requests that the script debugger answers: changing variables, watches, function calls,
// operators and the report of every exception. Without a script debugger the requests that need one
// get no reply; the watch requests answer a failure.

#include "player/debugger/PlayerDebugger.h"
#include "player/debugger/PlayerScriptDebugger.h"

namespace lumio {

namespace {

// The typed values (a type name, then a value text) packed one after another in bytes.
std::vector<PlayerScriptDebugger::TypedValue> typedValuesOf(std::string_view bytes, uint64_t count) {
    std::vector<PlayerScriptDebugger::TypedValue> values;
    std::span<const uint8_t> rest(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    for (uint64_t i = 0; i < count && !rest.empty(); ++i) {
        std::vector<DebuggerField> pair = readDebuggerRequest("ss", rest);
        const std::string& type = debuggerText(pair[0]);
        const std::string& text = debuggerText(pair[1]);
        rest = rest.subspan(std::min(rest.size(), type.size() + 1 + text.size() + 1));
        values.push_back({text, type});
    }
    return values;
}

// The type code of a string in the script debugger's variable records.
constexpr uint64_t kDebuggerStringTypeCode = 2;

}  // namespace

void PlayerDebugger::sendVariableValue(vexcore::Atom id, const std::string& name) {
    if (squelch_ || !isConnected()) return;
    // The variable's record as the script debugger reads it back (id 0: the top frame's; otherwise a
    // member of the object): a string goes as message 10, any other value as 28.
    ByteOutputBuffer record;
    scriptDebugger_->getMember(record, id, name, id != 0 ? 1 : 0);
    const std::vector<DebuggerField> value =
        readDebuggerRequest("8s24*", std::span<const uint8_t>(record.data(), static_cast<std::size_t>(record.length())));
    const bool text = debuggerNumber(value[2]) == kDebuggerStringTypeCode;
    if (text) {
        // The text field runs up to its NUL, which the raw tail carries.
        std::string tail = debuggerText(value[4]);
        if (!tail.empty() && tail.back() == '\0') tail.pop_back();
        writeDebuggerNotice(outgoing_, DebuggerNotice::kStringVariable, {value[0], value[1], value[2], value[3], tail});
    } else {
        writeDebuggerNotice(outgoing_, DebuggerNotice::kTypedVariable, {value[0], value[1], value[2], value[3], value[4]});
    }
    flush();
}

void PlayerDebugger::handleScriptRequest(DebuggerRequest request, const std::vector<DebuggerField>& in) {
    switch (request) {
        case DebuggerRequest::kSetVariable: {
            if (scriptDebugger_ == nullptr) return;
            // Setters the assignment runs are the tool's evaluation only while it asked to invoke them.
            evaluating_ = invokeSetters_;
            const auto id = static_cast<vexcore::Atom>(debuggerNumber(in[0]));
            scriptDebugger_->setMember(id, debuggerText(in[1]), {debuggerText(in[3]), debuggerText(in[2])});
            evaluating_ = false;
            sendVariableValue(id, debuggerText(in[1]));
            return;
        }
        case DebuggerRequest::kSetWatchShort:
        case DebuggerRequest::kClearWatchShort:
        case DebuggerRequest::kSetWatch:
        case DebuggerRequest::kClearWatch: {
            const bool shortId = request == DebuggerRequest::kSetWatchShort || request == DebuggerRequest::kClearWatchShort;
            const bool clearing = request == DebuggerRequest::kClearWatchShort || request == DebuggerRequest::kClearWatch;
            const uint64_t id = debuggerNumber(in[0]);
            const std::string& name = debuggerText(in[1]);
            const uint64_t flags = clearing ? 0 : debuggerNumber(in[2]) & 0xFFFF;
            const uint64_t tag = clearing ? 0 : debuggerNumber(in[3]) & 0xFFFF;
            PlayerScriptDebugger::WatchOutcome outcome;
            if (scriptDebugger_ != nullptr) {
                outcome = scriptDebugger_->setWatchpoint(static_cast<vexcore::Atom>(id), name, static_cast<int32_t>(flags),
                                                         static_cast<int32_t>(tag));
            }
            const uint64_t done = outcome.done ? 1 : 0;
            const auto previousFlags = static_cast<uint64_t>(outcome.previousKind) & 0xFFFF;
            const auto previousTag = static_cast<uint64_t>(outcome.previousId) & 0xFFFF;
            writeDebuggerNotice(outgoing_, shortId ? DebuggerNotice::kWatchShort : DebuggerNotice::kWatch,
                                {done, previousFlags, previousTag, flags, tag, shortId ? id & 0xFFFF : id, name});
            return;
        }
        case DebuggerRequest::kCallFunction: {
            if (scriptDebugger_ == nullptr) return;
            // The first word asks for a construction rather than a call.
            const bool construct = debuggerNumber(in[0]) != 0;
            const std::vector<PlayerScriptDebugger::TypedValue> arguments =
                typedValuesOf(debuggerText(in[6]), debuggerNumber(in[5]));
            ByteOutputBuffer reply;
            evaluating_ = true;
            scriptDebugger_->callFunction(reply, {debuggerText(in[3]), debuggerText(in[2])},
                                          debuggerText(in[4]), arguments, construct);
            evaluating_ = false;
            writeDebuggerNotice(outgoing_, DebuggerNotice::kCallResult, {debuggerBytes(reply)});
            return;
        }
        case DebuggerRequest::kPassAllExceptions: {
            if (scriptDebugger_ == nullptr) return;
            scriptDebugger_->setReportsCaughtExceptions(debuggerNumber(in[0]) != 0);
            writeDebuggerNotice(outgoing_, DebuggerNotice::kPassAllExceptions,
                                {uint64_t{scriptDebugger_->reportsCaughtExceptions() ? 1u : 0u}});
            return;
        }
        case DebuggerRequest::kBinaryOperation: {
            if (scriptDebugger_ == nullptr) return;
            const vexcore::Atom left = scriptDebugger_->parseTypedValue(debuggerText(in[3]), debuggerText(in[2]));
            const vexcore::Atom right = scriptDebugger_->parseTypedValue(debuggerText(in[5]), debuggerText(in[4]));
            ByteOutputBuffer reply;
            evaluating_ = true;
            scriptDebugger_->evaluateBinary(reply, static_cast<int32_t>(debuggerNumber(in[1])), left, right);
            evaluating_ = false;
            writeDebuggerNotice(outgoing_, DebuggerNotice::kBinaryOperationResult, {in[0], debuggerBytes(reply)});
            return;
        }
        default: return;
    }
}

}  // namespace lumio
