/*
 * Reads a script's request object, property by property, into a plain C++ record that holds no
 * script values. Order matters: the body is read before the method is settled, because settling
 * takes the body and whether it is binary, and the settled method then decides whether text data
 * also goes into the URL.
 */
#include "player/vm/ScriptUrlRequest.h"

#include <string_view>

#include "net/security/SandboxTypes.h"
#include "player/core/PlayerErrorTable.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

using vexcore::Atom;

std::string requestTextOf(vexcore::VmCore& core, Atom value) {
    // Null and undefined become empty text before the conversion, so an unset property reads the
    // same as an empty one.
    if (vexcore::isNullAtom(value) || vexcore::isUndefinedAtom(value)) return {};
    const vexcore::StringUtf8Buffer utf8(core.atomToString(value));
    return std::string(utf8.data(), static_cast<std::size_t>(utf8.length()));
}

// The 32 bytes of a digest written as 64 hexadecimal digits; none for any other text.
std::optional<PlayerLibraryCache::Digest> digestOfText(const std::string& text) {
    PlayerLibraryCache::Digest digest{};
    // A wrong length, empty text included, means no digest rather than an error.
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
        // The first digit is the high half: "3f" gives 3 and 15, so 3 * 16 + 15 = 63.
        digest[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return digest;
}

}  // namespace

void refuseRequestDigest(vexcore::Toplevel& toplevel, Atom request) {
    const Atom digest = toplevel.getPublicProperty(request, toplevel.core()->internConstantStringLatin1("digest"));
    // Only a string value is refused; null, undefined and values of other types pass.
    if (vexcore::isStringAtom(digest)) toplevel.throwIOError(playerError(PlayerError::DigestPropertyNotSupported));
}

bool isTrustedRequesterSandbox(int32_t sandboxType) {
    return sandboxType == kSandboxApplication || sandboxType == kSandboxLocalTrusted || sandboxType == kSandboxRuntime;
}

ScriptUrlRequest readScriptUrlRequest(vexcore::Toplevel& toplevel, Atom request) {
    vexcore::VmCore& core = *toplevel.core();
    auto property = [&](Atom object, const char* name) {
        return toplevel.getPublicProperty(object, core.internConstantStringLatin1(name));
    };
    ScriptUrlRequest read;
    read.url = requestTextOf(core, property(request, "url"));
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
    // The method is settled with the body already in place, and the tests below read the settled
    // method and bytes, not the script's own values.
    settleRequestMethod(network, requestTextOf(core, property(request, "method")), binary);
    // A GET carries text data as the query.
    if (network.method == "GET" && !binary && !text.empty()) {
        // Data "b=2" turns "page" into "page?b=2", and "page?a=1" into "page?a=1&b=2".
        read.url += read.url.find('?') == std::string::npos ? '?' : '&';
        read.url += text;
    }
    // Without body bytes the script's contentType is not even read, and the field keeps its
    // initial value.
    if (!network.bytes.empty()) {
        network.contentType = requestTextOf(core, property(request, "contentType"));
        if (network.contentType.empty()) network.contentType = "application/x-www-form-urlencoded";
    }
    const Atom headers = property(request, "requestHeaders");
    if (vexcore::isObjectAtom(headers)) {
        // Any object with a length and numbered properties will do here; it need not be an Array.
        const uint32_t count = core.toUInt32(property(headers, "length"));
        for (uint32_t i = 0; i < count; ++i) {
            const Atom header = vexcore::atomObject(headers)->getUintProperty(i);
            // Entries that are no objects, and those whose name is null or empty, are skipped
            // without an error.
            if (!vexcore::isObjectAtom(header)) continue;
            const std::string name = requestTextOf(core, property(header, "name"));
            if (name.empty()) continue;
            network.headers += name + ": " + requestTextOf(core, property(header, "value")) + "\n";
        }
    }
    read.digest = digestOfText(requestTextOf(core, property(request, "digest")));
    // The cast needs a toplevel whose core is a PlayerVmCore. The sandbox is that of the calling
    // code, not of the request object.
    network.trustedRequester =
        isTrustedRequesterSandbox(static_cast<PlayerVmCore&>(core).callerSecurityContext().sandboxType());
    return read;
}

}  // namespace lumio
