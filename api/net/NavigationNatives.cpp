// The natives of lumio.net::navigateToURL and lumio.net::sendToURL: the checks, in their order, that
// a request must pass before it is queued for its window (navigateToURL) or sent with nobody reading
// the answer (sendToURL).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "api_glue.h"
#include "net/security/NavigationRules.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityContextTable.h"
#include "net/security/SecurityHost.h"
#include "net/security/UrlPermission.h"
#include "net/url/MultipartUpload.h"
#include "net/url/UrlPrefixes.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/URLRequest.h"
#include "base/text/CText.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "api/net/ScriptUrlRequest.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/net/SendOnlyStreams.h"
#include "api/net/URLStreamProvider.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ScriptThrower.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "player/vm/NativeBinding.h"

namespace vexcore {

namespace {

// What the natives read of a lumio.net::URLRequest.
struct ScriptRequest {
    std::string url;
    std::string contentType;   // a POST's, or a GET's from a Content-Type header; empty for none
    std::string extraHeaders;  // the "Name: value\r\n" lines of requestHeaders
    std::vector<uint8_t> body;
    bool post = false;
    bool simpleHeaders = true;
};

std::string textOf(VmCore& core, Atom value) {
    if (isNullAtom(value) || isUndefinedAtom(value)) return {};
    const StringUtf8Buffer utf8(core.atomToString(value));
    return std::string(utf8.data(), static_cast<std::size_t>(utf8.length()));
}

bool requestWordEquals(std::string_view text, std::string_view word) {
    return text.size() == word.size() &&
           lumio::compareNoCaseN(text.data(), word.data(), static_cast<uint32_t>(word.size())) == 0;
}

// Headers a page could send without asking: Accept, Accept-Language, Content-Language, and a
// Content-Type of a form or of plain text.
bool isSimpleHeader(std::string_view name, std::string_view value) {
    if (requestWordEquals(name, "Accept") || requestWordEquals(name, "Accept-Language") ||
        requestWordEquals(name, "Content-Language")) {
        return true;
    }
    if (!requestWordEquals(name, "Content-Type")) return false;
    const std::string_view type = value.substr(0, value.find(';'));
    return requestWordEquals(type, "application/x-www-form-urlencoded") ||
           requestWordEquals(type, "multipart/form-data") || requestWordEquals(type, "text/plain");
}

ScriptRequest readRequest(Toplevel& toplevel, Atom request) {
    VmCore& core = *toplevel.core();
    auto property = [&](const char* name) { return toplevel.getPublicProperty(request, core.internConstantStringLatin1(name)); };
    ScriptRequest read;
    read.url = lumio::requestUrlOf(toplevel, request);
    read.post = requestWordEquals(textOf(core, property("method")), "POST");
    const Atom data = property("data");
    if (!isNullAtom(data) && !isUndefinedAtom(data)) {
        if (ByteArrayObject* bytes = ByteArrayObject::fromAtom(data)) {
            const ByteArray& array = bytes->array();
            read.body.assign(array.data(), array.data() + array.length());
        } else {
            const std::string text = textOf(core, data);
            read.body.assign(text.begin(), text.end());
        }
    }
    // A GET carries its data as the query.
    if (!read.post && !read.body.empty()) {
        read.url += read.url.find('?') == std::string::npos ? '?' : '&';
        read.url.append(read.body.begin(), read.body.end());
        read.body.clear();
    }
    const std::string contentType = read.post ? textOf(core, property("contentType")) : std::string();
    const lumio::RequestHeaderText built = lumio::readScriptRequestHeaders(toplevel, property("requestHeaders"), contentType);
    // A GET has a content type only when a Content-Type header names one.
    if (read.post || built.contentTypeSet) {
        read.contentType = built.contentType;
        read.simpleHeaders = isSimpleHeader("Content-Type", read.contentType);
    }
    for (const lumio::RequestHeaderText::Header& header : built.headers) {
        read.simpleHeaders = read.simpleHeaders && isSimpleHeader(header.name, header.value);
        read.extraHeaders += header.name + ": " + header.value + "\r\n";
    }
    return read;
}

bool isMultipart(const ScriptRequest& request) {
    return request.post && lumio::isMultipartFileUpload(request.contentType.c_str(), request.body.data(), request.body.size()) != 0;
}

// The numbered SecurityError with its arguments in place (%1 to %5).
[[noreturn]] void throwSecurity(Toplevel& toplevel, lumio::PlayerError id, std::initializer_list<std::string_view> args) {
    VmCore& core = *toplevel.core();
    std::vector<const String*> texts;
    for (const std::string_view arg : args) texts.push_back(core.newStringUTF8(arg.data(), static_cast<int32_t>(arg.size())));
    texts.resize(5, nullptr);
    ErrorClass& securityError = toplevel.errorClassById(BuiltinClassId::SecurityError);
    ScriptThrower& thrower = securityError.thrower();
    const int32_t number = static_cast<int32_t>(id);
    const StringUtf8Buffer formatted(thrower.formatErrorMessage(number, texts[0], texts[1], texts[2]));
    std::string message(formatted.data(), static_cast<std::size_t>(formatted.length()));
    for (std::size_t i = 3; i < 5; ++i) {
        const std::string mark = "%" + std::to_string(i + 1);
        const std::size_t at = message.find(mark);
        if (at == std::string::npos || texts[i] == nullptr) continue;
        message.replace(at, mark.size(), args.begin()[i]);
    }
    thrower.throwAtom(
        securityError.constructError(core.newStringUTF8(message.data(), static_cast<int32_t>(message.size())), number));
}

[[noreturn]] void throwNavigationFailed(Toplevel& toplevel, const std::string& url) {
    VmCore& core = *toplevel.core();
    toplevel.errorClassById(BuiltinClassId::IOError)
        .throwError(lumio::playerError(lumio::PlayerError::ErrorOccurredNavigatingURL),
                    core.newStringUTF8(url.data(), static_cast<int32_t>(url.size())));
}

// The player's record of a checked request, queued for the next frame; an IOError when the queue
// refuses it.
void queueRequest(Toplevel& toplevel, lumio::CorePlayer& player, const ScriptRequest& read, const std::string& window,
                  int32_t level, const lumio::SecurityContext* context, bool fromUserAction) {
    auto record = std::make_unique<lumio::URLRequest>();
    record->url = read.url;
    record->window = window;
    record->level = level;
    record->postData = read.body;
    record->flags = read.post ? lumio::URLRequest::kMethodPost : lumio::URLRequest::kMethodGet;
    // The content type, when there is one, comes before the request's own header lines.
    record->headers =
        (read.contentType.empty() ? std::string() : "Content-Type: " + read.contentType + "\r\n") + read.extraHeaders;
    record->securityContext = context;
    record->fromUserAction = fromUserAction;
    record->userInitiated = player.isUserInitiatedContext(context->isPrivileged());
    if (!player.queueURLRequest(std::move(record))) throwNavigationFailed(toplevel, read.url);
}

}  // namespace

void Global_lumio_net_navigateToURL(MethodEnv* env, ScriptObject* /*global*/, Atom request, String* window) {
    auto& toplevel = lumio::native::playerToplevel(*env->toplevel());
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    // The caller's context and the request.
    const lumio::SecurityContext* context = &core.callerSecurityContext();
    if (!isObjectAtom(request)) toplevel.throwTypeErrorNullParameter("request");
    const std::string caller = lumio::requestingMovieUrl(core);
    // No content navigates, privileged or not, unless the host's allowNetworking mode is "all".
    if (context->hostNetworkingMode() != lumio::kNetworkingAll) {
        toplevel.throwSandboxError(lumio::kUrlNetworkingOff, "navigateToURL", caller, "");
    }
    lumio::refuseRequestDigest(toplevel, request);
    // The URL and only simple headers; whether the body uploads a file.
    const ScriptRequest read = readRequest(toplevel, request);
    if (!read.simpleHeaders) throwSecurity(toplevel, lumio::PlayerError::SecuritySandboxViolationSimple, {});
    const bool multipart = isMultipart(read);
    lumio::CorePlayer* player = core.owner().player();
    const std::string windowName = window != nullptr ? textOf(core, stringAtom(window)) : "_blank";
    // A window that names a level loads a movie into it (an empty URL unloads it): the URL rules of a
    // movie load apply, and none of a page's.
    const int32_t level = player != nullptr ? lumio::windowLevel(*player, windowName) : -1;
    if (level >= 0) {
        const int32_t permission =
            read.url.empty() ? lumio::kUrlAllowed : lumio::checkURLPermission(read.url, context, lumio::kRequestMovieOrImage, multipart);
        if (permission != lumio::kUrlAllowed) toplevel.throwSandboxError(permission, "navigateToURL", caller, read.url);
        queueRequest(toplevel, *player, read, windowName, level, context, false);
        return;
    }
    // The URL rules, then the navigation rules; a silent refusal goes on without the user's mark.
    bool fromUserAction = false;
    const int32_t permission = lumio::checkURLPermission(read.url, context, lumio::kRequestNavigation, multipart);
    if (permission != lumio::kUrlAllowed) {
        toplevel.throwSandboxError(permission, "navigateToURL", caller, read.url);
    } else {
        const bool userEvent = player != nullptr && player->userInitiated;
        if (!lumio::isNavigationAllowed(read.url, context, userEvent)) {
            toplevel.throwSandboxError(lumio::kAccessRefused, "navigateToURL", caller, read.url);
        }
        fromUserAction = userEvent;
    }
    // The hosting page (none is known here).
    const std::string_view page = "<unknown>";
    // No "asfunction:"; scripting URLs and same-window targets by the page-scripting rules.
    if (lumio::hasUrlPrefix(read.url, "asfunction:")) {
        throwSecurity(toplevel, lumio::PlayerError::RejectingURLBecauseAsfunction, {read.url});
    }
    if (lumio::isScriptingURL(read.url)) {
        if (!lumio::mayScriptPage(context, false)) {
            throwSecurity(toplevel, lumio::PlayerError::SecuritySandboxViolationCannotEvaluate,
                          {caller, page, lumio::allowScriptAccessName(), read.url});
        }
    } else if (lumio::isSameWindowTarget(windowName) && !lumio::mayScriptPage(context, true)) {
        throwSecurity(toplevel, lumio::PlayerError::SecuritySandboxViolationCannotNavigate,
                      {caller, windowName, page, lumio::allowScriptAccessName(), read.url});
    }
    // The record, queued for the next frame.
    if (player == nullptr) throwNavigationFailed(toplevel, read.url);
    queueRequest(toplevel, *player, read, windowName, -1, context, fromUserAction);
}

void Global_lumio_net_sendToURL(MethodEnv* env, ScriptObject* /*global*/, Atom request) {
    auto& toplevel = lumio::native::playerToplevel(*env->toplevel());
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    // The request and the caller's context; only simple headers.
    if (!isObjectAtom(request)) toplevel.throwTypeErrorNullParameter("request");
    lumio::refuseRequestDigest(toplevel, request);
    const lumio::SecurityContext* context = &core.callerSecurityContext();
    const std::string caller = lumio::requestingMovieUrl(core);
    const ScriptRequest read = readRequest(toplevel, request);
    if (!read.simpleHeaders) throwSecurity(toplevel, lumio::PlayerError::SecuritySandboxViolationSimple, {});
    const bool multipart = isMultipart(read);
    // The URL rules.
    const int32_t permission = lumio::checkURLPermission(read.url, context, lumio::kRequestData, multipart);
    if (permission != lumio::kUrlAllowed) {
        toplevel.throwSandboxError(permission, "sendToURL", caller, read.url);
        return;
    }
    // A stream whose answer nobody reads.
    lumio::CorePlayer* player = core.owner().player();
    if (player == nullptr) return;
    lumio::UrlRequestBody body;
    if (read.post) {
        body.method = "POST";
        body.bytes = read.body;
    }
    body.contentType = read.contentType;
    body.headers = read.extraHeaders;
    lumio::readRequestLoadOptions(toplevel, request, read.url, body);
    core.sendOnlyStreams(*player).start(*player, lumio::resolveLocalUrl(read.url, caller, player->masterPlayer().application()),
                                        std::move(body), context);
}

}  // namespace vexcore
