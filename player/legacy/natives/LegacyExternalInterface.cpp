#include "player/legacy/natives/LegacyExternalInterface.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "net/security/NavigationRules.h"
#include "net/security/SecurityContext.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "player/core/ExternalCallbacks.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/xml/LegacyXmlNode.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// The message a refused callback overwrite reports.
constexpr int32_t kCannotOverwriteCallback = static_cast<int32_t>(PlayerError::SecuritySandboxViolationCannotOverwrite);
// Up to this content version an empty text result is null.
constexpr int32_t kLastVersionWithNullEmptyText = 8;

// The XML entity of a byte, or null when the byte stands as it is (the player's one table of them).
const char16_t* entityOf(char byte) { return LegacyXmlNode::entityFor(static_cast<char16_t>(byte)); }

// Whether text at offset starts with the entity (written in UTF-16 units, all ASCII).
bool startsWithEntity(std::string_view text, std::size_t offset, const char16_t* entity) {
    for (std::size_t i = 0; entity[i] != 0; ++i, ++offset) {
        if (offset >= text.size() || static_cast<char16_t>(static_cast<unsigned char>(text[offset])) != entity[i]) {
            return false;
        }
    }
    return true;
}

std::size_t entityLength(const char16_t* entity) { return std::char_traits<char16_t>::length(entity); }

// The text of the first argument (the empty text without one), as 8-bit text.
std::string argumentText(NativeCallRecord& call) {
    if (call.argc < 1) return {};
    char* text = atomToString(*call.runtime, call.args[0]);
    std::string copy(text);
    pelgc::systemFree(text);
    return copy;
}

// A text result by the content version: up to version 8 an empty text is null.
void setTextResult(NativeCallRecord& call, const std::string& text) {
    LegacyRuntime& runtime = *call.runtime;
    const int32_t version = runtime.contentVersion();
    if (text.empty() && version <= kLastVersionWithNullEmptyText) {
        call.result = ScriptAtom::null();
        return;
    }
    call.result.makeString(runtime, text.c_str(), version);
}

const char* contextUrl(const SecurityContext* context) {
    return context != nullptr ? context->urlResolution().url.c_str() : "";
}

void addCallback(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    call.result = ScriptAtom::boolean(false);
    SecurityContext* caller = runtime.currentSecurityContext();
    if (call.argc != 2 || !runtime.mayScriptContainer(caller)) return;
    const ScriptAtom::Kind nameKind = call.args[0].unwrapped().kind();
    ScriptObject* function = NativeCallRecord::objectOfValue(call.args[1]);
    if ((nameKind != ScriptAtom::Kind::kString && nameKind != ScriptAtom::Kind::kName) || function == nullptr) return;
    const std::string name = argumentText(call);
    if (name.empty()) return;
    const SecurityContext* owner = nullptr;
    if (!runtime.externalCallbacks().add(name, caller, *function, call.thread, &owner)) {
        runtime.reportSecurityViolation(kCannotOverwriteCallback, nullptr, caller, owner);
        return;
    }
    call.result = ScriptAtom::boolean(true);
}

void callContainer(NativeCallRecord& call, int32_t kind) {
    std::string answer;
    if (call.runtime->callExternalContainer(kind, argumentText(call), &answer)) {
        call.result.makeString(*call.runtime, answer.c_str(), call.runtime->contentVersion());
    } else {
        call.result = ScriptAtom::null();
    }
}

// A callback of the legacy scripts: a root that keeps its function counted, with the movie whose
// content registered it. The container's call passes the request text as the one argument.
class LegacyExternalCallback final : public ExternalCallbacks::Record {
public:
    LegacyExternalCallback(LegacyRuntime& runtime, std::string name, SecurityContext* context,
                           ScriptObject& function, ScriptThread* timeline)
        : Record(&runtime.gc(), std::move(name), context),
          runtime_(runtime),
          movie_(timeline != nullptr ? &timeline->movie() : nullptr) {
        function_.assign(objectAtom(&function));
    }
    ~LegacyExternalCallback() override { function_.release(); }

    [[nodiscard]] const ScriptPlayer* movie() const override { return movie_; }
    [[nodiscard]] ScriptObject* function() const { return function_.objectValue(); }
    [[nodiscard]] const LegacyRuntime& runtime() const { return runtime_; }

protected:
    std::optional<std::string> invoke(const std::string& request) override {
        // The call may remove this record: only locals are read after it.
        LegacyRuntime& runtime = runtime_;
        ScriptAtom argument;
        argument.makeString(runtime, request.c_str(), runtime.contentVersion());
        RCScriptAtom result;
        const LegacyCallOutcome outcome = callWithArguments(runtime, nullptr, ScriptAtom::undefined(), function(),
                                                            &argument, 1, 0, &result);
        std::optional<std::string> answer;
        const ScriptAtom value = result;
        if (outcome == LegacyCallOutcome::kNative && !value.isUndefined() && !value.isNull()) {
            char* text = atomToString(runtime, value);
            answer = text;
            pelgc::systemFree(text);
        }
        result.release();
        return answer;
    }

private:
    LegacyRuntime& runtime_;
    const ScriptPlayer* const movie_;
    RCScriptAtom function_;
};

}  // namespace

LegacyExternalCallbacks::~LegacyExternalCallbacks() {
    // The player empties its list before its runtime goes; a runtime that goes first takes its own
    // records with it, as no record may outlive the heap objects it holds. The newer scripts' stay.
    list_.remove([this](const ExternalCallbacks::Record& record) {
        const auto* callback = dynamic_cast<const LegacyExternalCallback*>(&record);
        return callback != nullptr && &callback->runtime() == &runtime_;
    });
}

bool LegacyExternalCallbacks::add(const std::string& name, SecurityContext* context, ScriptObject& function,
                                  ScriptThread* timeline, const SecurityContext** refusedBy) {
    // Code without a context registers nothing: no rule could ever let another replace it.
    if (context == nullptr) return false;
    *refusedBy = list_.add(*context, std::make_unique<LegacyExternalCallback>(runtime_, name, context, function, timeline),
                           [this](const SecurityContext& caller, const SecurityContext* owner) {
                               return owner != nullptr && runtime_.canAccessContext(caller, *owner);
                           });
    return *refusedBy == nullptr;
}

ScriptObject* LegacyExternalCallbacks::find(const std::string& name) const {
    const auto* callback = dynamic_cast<const LegacyExternalCallback*>(list_.find(name));
    return callback != nullptr ? callback->function() : nullptr;
}

std::string escapeExternalXml(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 10);
    for (const char byte : text) {
        if (const char16_t* entity = entityOf(byte)) {
            for (std::size_t i = 0; entity[i] != 0; ++i) out += static_cast<char>(entity[i]);
        } else {
            out += byte;
        }
    }
    return out;
}

std::string unescapeExternalXml(std::string_view text) {
    static constexpr char kEscaped[] = {'"', '&', '\'', '<', '>'};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* match = nullptr;
        if (text[i] == '&') {
            match = std::find_if(std::begin(kEscaped), std::end(kEscaped),
                                 [&](char byte) { return startsWithEntity(text, i, entityOf(byte)); });
            if (match == std::end(kEscaped)) match = nullptr;
        }
        if (match == nullptr) {
            out += text[i];
            continue;
        }
        out += *match;
        i += entityLength(entityOf(*match)) - 1;
    }
    return out;
}

std::string quoteExternalScriptText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 20);
    for (const char byte : text) {
        switch (byte) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            default: out += byte; break;
        }
    }
    return out;
}

LegacyExternalCallbacks& LegacyRuntime::externalCallbacks() {
    if (!externalCallbacks_) externalCallbacks_ = std::make_unique<LegacyExternalCallbacks>(*this, player().externalCallbacks());
    return *externalCallbacks_;
}

void LegacyRuntime::reportSecurityViolation(int32_t messageId, const char* subject, const SecurityContext* caller,
                                            const SecurityContext* owner) {
    std::vector<std::string> arguments;
    if (subject != nullptr) arguments.emplace_back(subject);
    arguments.emplace_back(contextUrl(caller));
    arguments.emplace_back(contextUrl(owner));
    player().logSecurityMessage(CorePlayer::kSecurityErrorMessageKind, messageId, false, arguments);
}

bool LegacyRuntime::mayScriptContainer(const SecurityContext* context) { return mayScriptPage(context, false); }

void legacyExternalInterfaceNative(NativeCallRecord* record) {
    NativeCallRecord& call = *record;
    LegacyRuntime& runtime = *call.runtime;
    const auto method = static_cast<LegacyExternalMethod>(call.methodIndex);
    const bool takesText = call.methodIndex >= 2 && call.methodIndex <= 7;
    if (takesText && call.argc >= 1) coerceObjectArgToString(runtime, &call.args[0]);
    // The conversion may have run script that removed the calling clip.
    if (call.thread != nullptr && runtime.clipRemoved(*call.thread)) return;
    switch (method) {
        case LegacyExternalMethod::kInitialize: runtime.externalCallbacks().initialized = true; return;
        case LegacyExternalMethod::kObjectId: call.result = ScriptAtom::null(); return;
        case LegacyExternalMethod::kAddCallback: addCallback(call); return;
        case LegacyExternalMethod::kCallContainer: callContainer(call, 0); return;
        case LegacyExternalMethod::kCallContainerScript: callContainer(call, 1); return;
        case LegacyExternalMethod::kEscapeXml: setTextResult(call, escapeExternalXml(argumentText(call))); return;
        case LegacyExternalMethod::kUnescapeXml: setTextResult(call, unescapeExternalXml(argumentText(call))); return;
        case LegacyExternalMethod::kQuoteScriptString:
            setTextResult(call, quoteExternalScriptText(argumentText(call)));
            return;
        case LegacyExternalMethod::kAvailable: call.result = ScriptAtom::boolean(runtime.externalContainerAvailable()); return;
        // Networking is never restricted for external calls here, so the query answers false.
        case LegacyExternalMethod::kNetworkingQuery: call.result = ScriptAtom::boolean(false); return;
    }
}

}  // namespace lumio
