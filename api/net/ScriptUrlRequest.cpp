#include "api/net/ScriptUrlRequest.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/security/SecurityContext.h"
#include "net/url/UrlResolution.h"
#include "platform/os/SecretText.h"
#include "base/errors/PlayerErrorTable.h"
#include "base/text/RequestHeaders.h"
#include "api/display/LoadPermission.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

using vexcore::Atom;

// The value's script string conversion as UTF-8 ("null" for null).
std::string scriptStringOf(vexcore::VmCore& core, Atom value) {
    const vexcore::StringUtf8Buffer utf8(core.atomToString(value));
    return std::string(utf8.data(), static_cast<std::size_t>(utf8.length()));
}

// The same, empty for null and undefined.
std::string requestTextOf(vexcore::VmCore& core, Atom value) {
    if (vexcore::isNullAtom(value) || vexcore::isUndefinedAtom(value)) return {};
    return scriptStringOf(core, value);
}

// The 32 bytes of a digest written as 64 hexadecimal digits; none for any other text.
std::optional<PlayerLibraryCache::Digest> digestOfText(const std::string& text) {
    PlayerLibraryCache::Digest digest{};
    if (text.size() != 2 * digest.size()) return std::nullopt;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = nibble(text[2 * i]);
        const int low = nibble(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        digest[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return digest;
}

// The reads of load options under way on this thread (each VM runs on a thread of its own).
thread_local int32_t optionReadsUnderWay = 0;

// A read of a request's load options: while it lasts their getters answer.
class RequestOptionRead {
public:
    RequestOptionRead() { ++optionReadsUnderWay; }
    ~RequestOptionRead() { --optionReadsUnderWay; }
    RequestOptionRead(const RequestOptionRead&) = delete;
    RequestOptionRead& operator=(const RequestOptionRead&) = delete;
};

vexcore::Namespace* requestOptionsNamespace(vexcore::VmCore& core) {
    return core.internNamespace(
        core.newNamespaceFromString(core.internConstantStringLatin1("lumio:request-options"), vexcore::Namespace::kPublic));
}

// The load option of the request under the name, read as the engine's reader: its getter answers no
// other code.
Atom requestOption(vexcore::Toplevel& toplevel, Atom request, const char* name) {
    vexcore::VmCore& core = *toplevel.core();
    const vexcore::Multiname member(requestOptionsNamespace(core), core.internConstantStringLatin1(name));
    const RequestOptionRead read;
    return toplevel.getproperty(request, &member, toplevel.toVTable(request));
}

// The load options of a URLRequest: its agent, its redirect, cookie and login switches, and its idle
// time.
void readRequestOptions(vexcore::Toplevel& toplevel, Atom request, UrlRequestBody& network) {
    vexcore::VmCore& core = *toplevel.core();
    auto option = [&](const char* name) { return requestOption(toplevel, request, name); };
    network.userAgent = readRequestAgent(toplevel, request);
    network.followRedirects = option("sentFollowRedirects") == vexcore::kTrueAtom;
    network.manageCookies = option("sentManageCookies") == vexcore::kTrueAtom;
    network.authenticate = option("sentAuthenticate") == vexcore::kTrueAtom;
    network.idleTimeoutMs = core.atomToNumber(option("sentIdleTimeout"));
}

// The login URLRequestDefaults keeps for the server of an http or https URL: under its host, ":" and
// port, or, for ports 80 and 443, under its host alone. A login without a user is none.
std::shared_ptr<const host::LoginCredentials> storedLoginFor(vexcore::Toplevel& toplevel, Atom request,
                                                             const std::string& url) {
    const UrlResolution parsed(url);
    if (parsed.kind != UrlKindHttp) return nullptr;
    vexcore::VmCore& core = *toplevel.core();
    const vexcore::Multiname loginFor(requestOptionsNamespace(core), core.internConstantStringLatin1("loginFor"));
    auto loginUnder = [&](const std::string& key) {
        Atom argv[2] = {request, vexcore::stringAtom(core.newStringUTF8(key.data(), static_cast<int32_t>(key.size())))};
        return toplevel.callproperty(request, &loginFor, 1, argv, toplevel.toVTable(request));
    };
    const std::string host = parsed.serverHost.c_str();
    Atom login = loginUnder(host + ":" + std::to_string(parsed.serverPort));
    const bool bare = vexcore::isNullAtom(login) || vexcore::isUndefinedAtom(login);
    if (bare && (parsed.serverPort == 80 || parsed.serverPort == 443)) login = loginUnder(host);
    if (!vexcore::isObjectAtom(login)) return nullptr;
    const std::string user = requestTextOf(core, toplevel.getPublicProperty(login, core.internConstantStringLatin1("user")));
    std::string password = requestTextOf(core, toplevel.getPublicProperty(login, core.internConstantStringLatin1("pw")));
    auto stored = user.empty() ? nullptr : std::make_shared<const host::LoginCredentials>(user, password);
    platform::wipeSecretText(password);
    return stored;
}

}  // namespace

bool isReadingRequestOptions() { return optionReadsUnderWay > 0; }

std::string readRequestAgent(vexcore::Toplevel& toplevel, Atom request) {
    vexcore::VmCore& core = *toplevel.core();
    std::string agent = requestTextOf(core, requestOption(toplevel, request, "sentUserAgent"));
    if (!isHeaderValueText(agent)) {
        toplevel.throwArgumentError(playerError(PlayerError::HTTPRequestHeaderCannot),
                                    core.newStringUTF8(agent.data(), static_cast<int32_t>(agent.size())));
    }
    return agent;
}

void refuseRequestDigest(vexcore::Toplevel& toplevel, Atom request) {
    const Atom digest = toplevel.getPublicProperty(request, toplevel.core()->internConstantStringLatin1("digest"));
    if (vexcore::isStringAtom(digest)) toplevel.throwIOError(playerError(PlayerError::DigestPropertyNotSupported));
}

RequestHeaderText readScriptRequestHeaders(vexcore::Toplevel& toplevel, Atom headers, const std::string& contentType) {
    vexcore::VmCore& core = *toplevel.core();
    auto property = [&](Atom object, const char* name) {
        return toplevel.getPublicProperty(object, core.internConstantStringLatin1(name));
    };
    std::vector<std::optional<std::string>> pairs;
    if (vexcore::isObjectAtom(headers)) {
        const uint32_t count = core.toUInt32(property(headers, "length"));
        for (uint32_t i = 0; i < count; ++i) {
            const Atom header = vexcore::atomObject(headers)->getUintProperty(i);
            if (!vexcore::isObjectAtom(header)) continue;
            std::string name = scriptStringOf(core, property(header, "name"));
            std::string value = scriptStringOf(core, property(header, "value"));
            // A named header with an empty value goes out with two double quotes as its value.
            if (value.empty() && !name.empty()) value = "\"\"";
            pairs.emplace_back(std::move(name));
            pairs.emplace_back(std::move(value));
        }
    }
    // Code that may send any HTTP header (the application's and the runtime's) has no name refused;
    // control and non-ASCII bytes are refused for all.
    struct RefusesNoName final : RequestHeaderRefusal {
        bool isRefused(std::string_view /*name*/) const override { return false; }
    };
    static const RefusesNoName anyName;
    // The application's context is a privileged realm of its own.
    const bool httpAll = native::isApplicationContext(static_cast<PlayerVmCore&>(core).callerSecurityContext());
    RequestHeaderText built = buildRequestHeaders(contentType.c_str(), pairs, true, httpAll ? &anyName : nullptr);
    if (built.refused.has_value()) {
        toplevel.throwArgumentError(playerError(PlayerError::HTTPRequestHeaderCannot),
                                    core.newStringUTF8(built.refused->data(), static_cast<int32_t>(built.refused->size())));
    }
    return built;
}

namespace {

// A name internal to the lumio.net package, where URLRequest and URLStream keep what they tell each other.
vexcore::Multiname netInternalName(vexcore::VmCore& core, const char* name) {
    vexcore::Namespace* net = core.internNamespace(core.newPublicNamespace(
        core.internConstantStringLatin1("lumio.net"), vexcore::Namespace::kPackageInternal, 0));
    return vexcore::Multiname(net, core.internConstantStringLatin1(name));
}

}  // namespace

std::string requestUrlOf(vexcore::Toplevel& toplevel, Atom request) {
    vexcore::VmCore& core = *toplevel.core();
    const vexcore::Multiname redirected = netInternalName(core, "_redirectedURL");
    const std::string text = requestTextOf(core, toplevel.getproperty(request, &redirected, toplevel.toVTable(request)));
    if (!text.empty()) return text;
    return requestTextOf(core, toplevel.getPublicProperty(request, core.internConstantStringLatin1("url")));
}

void noteResponseUrl(vexcore::Toplevel& toplevel, Atom stream, vexcore::String* responseUrl) {
    vexcore::VmCore& core = *toplevel.core();
    const vexcore::Multiname note = netInternalName(core, "noteResponseURL");
    Atom argv[2] = {stream, responseUrl != nullptr ? vexcore::stringAtom(responseUrl) : vexcore::kNullObjectAtom};
    (void)toplevel.callproperty(stream, &note, 1, argv, toplevel.toVTable(stream));
}

ScriptUrlRequest readScriptUrlRequest(vexcore::Toplevel& toplevel, Atom request) {
    vexcore::VmCore& core = *toplevel.core();
    auto property = [&](Atom object, const char* name) {
        return toplevel.getPublicProperty(object, core.internConstantStringLatin1(name));
    };
    ScriptUrlRequest read;
    read.url = requestUrlOf(toplevel, request);
    UrlRequestBody& network = read.network;
    const Atom data = property(request, "data");
    bool binary = false;
    std::string text;
    if (vexcore::ByteArrayObject* bytes = vexcore::ByteArrayObject::fromAtom(data)) {
        const vexcore::ByteArray& array = bytes->array();
        network.bytes.assign(array.data(), array.data() + array.length());
        binary = true;
    } else {
        text = requestTextOf(core, data);
        network.bytes.assign(text.begin(), text.end());
    }
    settleRequestMethod(network, requestTextOf(core, property(request, "method")), binary);
    // A GET carries text data as the query.
    if (network.method == "GET" && !binary && !text.empty()) {
        read.url += read.url.find('?') == std::string::npos ? '?' : '&';
        read.url += text;
    }
    const std::string contentType = network.bytes.empty() ? std::string() : requestTextOf(core, property(request, "contentType"));
    const RequestHeaderText built = readScriptRequestHeaders(toplevel, property(request, "requestHeaders"), contentType);
    // A request without a body has a content type only when a Content-Type header names one.
    if (!network.bytes.empty() || built.contentTypeSet) network.contentType = built.contentType;
    for (const RequestHeaderText::Header& header : built.headers) network.headers += header.name + ": " + header.value + "\n";
    read.digest = digestOfText(requestTextOf(core, property(request, "digest")));
    return read;
}

void readRequestLoadOptions(vexcore::Toplevel& toplevel, Atom request, const std::string& url,
                            UrlRequestBody& network) {
    auto& core = static_cast<PlayerVmCore&>(*toplevel.core());
    readRequestOptions(toplevel, request, network);
    if (network.authenticate) {
        const std::string base = requestingMovieUrl(core);
        const std::string loginUrl = base.empty() ? url : joinURL(base.c_str(), url, true);
        network.storedLogin = storedLoginFor(toplevel, request, loginUrl);
    }
    markRequesterTrust(network, core.callerSecurityContext().sandboxType());
}

std::optional<ScriptUrlRequest> readPermittedScriptUrlRequest(vexcore::MethodEnv* env, Atom request,
                                                              int32_t requestType, const char* method) {
    vexcore::Toplevel& toplevel = *env->toplevel();
    ScriptUrlRequest read = readScriptUrlRequest(toplevel, request);
    if (!vexcore::checkLoadPermission(env, read.url, requestType, method)) return std::nullopt;
    readRequestLoadOptions(toplevel, request, read.url, read.network);
    return read;
}

}  // namespace lumio
