#include "player/legacy/natives/LegacyDataTransfer.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/url/MultipartUpload.h"
#include "platform/gc/SystemAlloc.h"
#include "platform/os/AsciiCase.h"
#include "platform/os/CodePageConversion.h"
#include "player/core/CorePlayer.h"
#include "base/text/UrlEncodedText.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyLoad.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/natives/LegacyPendingRequest.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "base/text/RequestHeaders.h"
#include "base/text/TextEncoding.h"

namespace lumio {

namespace {

// Content of this version and later sends its text in the system code page when it asks for it.
constexpr int32_t kFirstCodePageBodyVersion = 6;
// The system code page legacy text converts through (Windows-1252).
constexpr uint32_t kSystemCodePage = 1252;

// The text of a string member of the object or its prototypes; none for a missing or other value.
std::optional<std::string> stringMemberText(LegacyRuntime& runtime, ScriptObject& object, const char* name) {
    const ScriptAtom value = runtime.readMember(object, runtime.internName(name)).unwrapped();
    if (value.kind() != ScriptAtom::Kind::kString) return std::nullopt;
    return atomToText(runtime, value);
}

// The most elements of a header list read: the header text is refused from 8192 characters on, which
// far fewer pairs already reach.
constexpr int32_t kMaxHeaderElements = 4096;

// The elements of an array of alternating header names and values: the text of each string element,
// nothing for any other; elements past the bound are not read.
std::vector<std::optional<std::string>> headerElements(LegacyRuntime& runtime, ScriptObject& list) {
    std::vector<std::optional<std::string>> elements;
    const int32_t length = std::min(list.getLength(), kMaxHeaderElements);
    for (int32_t index = 0; index < length; ++index) {
        RCScriptAtom element;
        list.getElement(index, element);
        const ScriptAtom value = element.unwrapped();
        if (value.kind() == ScriptAtom::Kind::kString) {
            elements.emplace_back(atomToText(runtime, value));
        } else {
            elements.emplace_back(std::nullopt);
        }
        element.release();
    }
    return elements;
}

// UTF-8 text in the system code page ('?' for what it cannot show).
std::string systemCodePageText(const std::string& utf8) {
    char16_t* units = utf8ToUtf16Replacing(utf8.c_str());
    std::string bytes = platform::utf16ToCodePage(std::u16string_view(units, utf16Length(units)), kSystemCodePage);
    pelgc::systemFree(units);
    return bytes;
}

// Decoded variables become string properties of the object.
class ObjectVariableSink final : public UrlVariableSink {
public:
    explicit ObjectVariableSink(ScriptObject& object) : object_(object) {}
    void setVariable(const std::string& name, const std::string& value) override {
        (void)object_.setStringVariable(name.c_str(), value.c_str());
    }

private:
    ScriptObject& object_;
};

void decodeVariablesInto(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* self = toScriptObject(runtime, call.thisValue);
    if (self == nullptr || (!self->isPlainGenericObject() && self->kind() != ScriptObjectKind::kLoadVars)) return;
    decodeVariablesIntoObject(runtime, *self, atomToText(runtime, call.args[0]));
}

// The body and the method of a send: POST carries the text with its content type and headers (a
// doubtful multipart body needs the sandbox's word), GET carries it as the URL's query. Answers whether
// the request needs the sandbox check first.
bool settleSendMethod(LegacyRuntime& runtime, ScriptObject& self, const std::string& body, ScriptAtom method,
                      URLRequest& request) {
    const bool get = !method.isUndefined() && platform::asciiEqualsNoCase(atomToText(runtime, method), "GET");
    if (get) {
        request.flags |= URLRequest::kMethodGet;
        if (!body.empty()) request.url += "?" + body;
        return false;
    }
    request.flags |= URLRequest::kMethodPost;
    request.postData.assign(body.begin(), body.end());
    const std::optional<std::string> contentType = stringMemberText(runtime, self, "contentType");
    // The header list may name the content type too; the builder settles it and drops what script may
    // not send.
    const ScriptAtom customHeaders = runtime.readMember(self, runtime.internName("_customHeaders")).unwrapped();
    ScriptObject* list = NativeCallRecord::objectOfValue(customHeaders);
    const std::vector<std::optional<std::string>> elements =
        list != nullptr ? headerElements(runtime, *list) : std::vector<std::optional<std::string>>{};
    const RequestHeaderText built =
        buildRequestHeaders(contentType ? contentType->c_str() : nullptr, elements, false, nullptr);
    request.headers = "Content-Type: " + built.contentType + "\n";
    for (const RequestHeaderText::Header& header : built.headers) {
        request.headers += header.name + ": " + header.value + "\n";
    }
    const bool multipart =
        isMultipartFileUpload(built.contentType.c_str(), request.postData.data(), request.postData.size()) != 0;
    if (multipart) request.flags |= LegacyPendingRequest::kMultipartUpload;
    // A doubtful multipart body and headers beyond the content type need the sandbox's word.
    return multipart || !built.headers.empty();
}

// The names of the headers beyond the content type that a request's header text sends.
std::vector<std::string> sentHeaderNames(const std::string& headers) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < headers.size()) {
        const std::size_t end = headers.find('\n', start);
        const std::string line = headers.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && !platform::asciiEqualsNoCase(line.substr(0, colon), "Content-Type")) {
            names.push_back(line.substr(0, colon));
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return names;
}

// Queues the request, or first puts its URL through the sandbox check: a refusal tells the target
// through "onData" with undefined.
void dispatchDataRequest(LegacyRuntime& runtime, std::unique_ptr<LegacyPendingRequest> pending, bool needsCheck) {
    if (!needsCheck) {
        runtime.queueLegacyRequest(std::move(pending));
        return;
    }
    std::vector<std::string> names = sentHeaderNames(pending->request.headers);
    queueAfterSandboxCheck(runtime, std::move(pending), std::move(names),
                           [&runtime](LegacyPendingRequest& refused) {
                               if (ScriptObject* target = refused.target()) callOnDataWithUndefined(runtime, *target);
                           });
}

void loadOrSend(NativeCallRecord& call, LegacyDataTransferMethod method) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* self = call.thisObject();
    if (self == nullptr) return;
    const bool sends = method != LegacyDataTransferMethod::kLoad;
    std::string body;
    if (sends) {
        body = atomToText(runtime, call.thisValue);
        if (runtime.contentVersion() >= kFirstCodePageBodyVersion && runtime.player().useCodePage) {
            body = systemCodePageText(body);
        }
    }
    ScriptObject* answerTarget = nullptr;
    if (method == LegacyDataTransferMethod::kSendAndLoad) {
        answerTarget = NativeCallRecord::objectOfValue(call.arg(1));
        if (answerTarget == nullptr) return;
    }
    auto pending = std::make_unique<LegacyPendingRequest>(runtime);
    URLRequest& request = pending->request;
    request.url = atomToText(runtime, call.args[0]);
    if (isScriptFunctionURL(request.url)) return;
    bool needsCheck = false;
    if (sends) needsCheck = settleSendMethod(runtime, *self, body, call.arg(2), request);
    switch (method) {
        case LegacyDataTransferMethod::kLoad:
            request.flags |= LegacyPendingRequest::kNoWindow | LegacyPendingRequest::kLoadIntoTarget;
            answerTarget = self;
            break;
        case LegacyDataTransferMethod::kSendAndLoad:
            request.flags |= LegacyPendingRequest::kNoWindow | LegacyPendingRequest::kLoadIntoTarget;
            break;
        default: {
            const ScriptAtom window = call.arg(1).unwrapped();
            if (window.isUndefined() || window.kind() == ScriptAtom::Kind::kNull) {
                request.flags |= LegacyPendingRequest::kNoWindow;
            } else {
                request.window = atomToText(runtime, window);
                // A movie into a level replaces what the root movie shows there.
                if (windowLevel(runtime.player(), request.window) >= 0 && !runtime.mayScriptRootMovie()) return;
            }
            break;
        }
    }
    if (answerTarget != nullptr) {
        pending->setTarget(answerTarget);
        resetLoadProgress(*answerTarget);
    }
    markRequestSender(runtime, request);
    dispatchDataRequest(runtime, std::move(pending), needsCheck);
    call.result.makeBoolean(true);
}

}  // namespace

void decodeVariablesIntoObject(LegacyRuntime& runtime, ScriptObject& object, std::string_view text) {
    UrlVariableRules rules;
    rules.contentVersion = runtime.contentVersion();
    rules.useCodePage = runtime.player().useCodePage;
    ObjectVariableSink sink(object);
    decodeUrlVariables(text, rules, sink);
}

void legacyDataTransferNative(NativeCallRecord* record) {
    NativeCallRecord& call = *record;
    if (call.methodIndex < 0 || call.methodIndex > static_cast<int64_t>(LegacyDataTransferMethod::kDecode)) return;
    const auto method = static_cast<LegacyDataTransferMethod>(call.methodIndex);
    if (call.argc == 0) {
        call.result.makeBoolean(false);
        return;
    }
    LegacyRuntime& runtime = *call.runtime;
    coerceObjectArgToString(runtime, &call.args[0]);
    if (method == LegacyDataTransferMethod::kDecode) {
        decodeVariablesInto(call);
        return;
    }
    if (method == LegacyDataTransferMethod::kSend && call.argc > 1) coerceObjectArgToString(runtime, &call.args[1]);
    if (method != LegacyDataTransferMethod::kLoad && call.argc > 2) coerceObjectArgToString(runtime, &call.args[2]);
    call.result.makeBoolean(false);
    loadOrSend(call, method);
}

}  // namespace lumio
