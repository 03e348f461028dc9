#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "player/core/PlayerLibraryCache.h"
#include "base/text/RequestHeaders.h"
#include "api/net/UrlRequestBody.h"
#include "vm/core/Atom.h"

namespace vexcore {
class MethodEnv;
class Toplevel;
}  // namespace vexcore

namespace lumio {

// What a load reads of a lumio.net::URLRequest: its URL, what a network load sends with it, and the
// digest of the signed library it names, if any.
struct ScriptUrlRequest {
    std::string url;
    UrlRequestBody network;
    std::optional<PlayerLibraryCache::Digest> digest;
};

// Reads the request's url, method, data, contentType, requestHeaders and digest (the script half keeps
// it as 64 hexadecimal digits). The method settles as
// settleRequestMethod says; a GET carries its data as the URL's query. Its load options are read apart,
// once the URL rules allowed the load (readRequestLoadOptions).
[[nodiscard]] ScriptUrlRequest readScriptUrlRequest(vexcore::Toplevel& toplevel, vexcore::Atom request);
// The URL text a load of the request goes to: the one useRedirectedURL set, when it set one, else url
// (empty for null).
[[nodiscard]] std::string requestUrlOf(vexcore::Toplevel& toplevel, vexcore::Atom request);
// Tells a URLStream's script half where the answer of its load came from, for its request.
void noteResponseUrl(vexcore::Toplevel& toplevel, vexcore::Atom stream, vexcore::String* responseUrl);

// The request's load options (agent, redirects, cookies, logins, idle time), the login URLRequestDefaults
// keeps for the server of url, and whether the calling code's sandbox makes it a trusted requester.
void readRequestLoadOptions(vexcore::Toplevel& toplevel, vexcore::Atom request, const std::string& url,
                            UrlRequestBody& network);

// A script load's request: read, its URL checked against the sandbox rules (requestType and method as
// checkLoadPermission takes them), then its load options read. None when the rules refuse the load (a
// refusal with an error has thrown).
[[nodiscard]] std::optional<ScriptUrlRequest> readPermittedScriptUrlRequest(vexcore::MethodEnv* env,
                                                                            vexcore::Atom request,
                                                                            int32_t requestType, const char* method);

// The request's content type (empty for none) and requestHeaders (URLRequestHeader objects, their
// name and value as script strings; an empty value of a named header is sent as two double quotes)
// through the header rules. The protocol's own headers are refused unless the calling code may send any header
// (the application's and the runtime's); bytes outside printable ASCII are refused for all. The first
// refused or malformed one raises ArgumentError 2096, so it never reaches a request.
[[nodiscard]] RequestHeaderText readScriptRequestHeaders(vexcore::Toplevel& toplevel, vexcore::Atom headers,
                                                         const std::string& contentType);

// The agent the request's loads send (empty: none); ArgumentError 2096 for one that holds bytes a header
// value may not.
[[nodiscard]] std::string readRequestAgent(vexcore::Toplevel& toplevel, vexcore::Atom request);

// Whether this thread is reading a request's load options for its load: their script getters answer
// such reads alone.
[[nodiscard]] bool isReadingRequestOptions();

// Raises IOError 2042 for a request that names a digest: only URL streams load a library by digest.
void refuseRequestDigest(vexcore::Toplevel& toplevel, vexcore::Atom request);

}  // namespace lumio
