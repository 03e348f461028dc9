// The native half of lumio.net::URLRequestDefaults: the player's user-agent text, whether the engine is
// reading a request's load options, and the URL useRedirectedURL sends a request to.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "api_glue.h"
#include "player/core/CapabilityTable.h"
#include "player/core/CorePlayer.h"
#include "player/core/UserAgent.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/net/ScriptUrlRequest.h"
#include "net/security/SecurityContext.h"
#include "net/url/UrlResolution.h"
#include "player/vm/NativeBinding.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"

namespace vexcore {

// Names the system's first preferred language (the capabilities' "languages"); "en" where the
// calling player knows none.
String* URLRequestDefaults_static_initUA(MethodEnv* env, ClassClosure* /*cls*/) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    lumio::CorePlayer* player = core != nullptr ? core->owner().player() : nullptr;
    const std::vector<std::string>* languages = player != nullptr ? player->capabilities().textList("languages") : nullptr;
    const std::string agent = lumio::playerUserAgent(languages != nullptr && !languages->empty()
                                                         ? std::string_view(languages->front())
                                                         : lumio::kPlainUserAgentLanguage);
    return env->core()->newStringUTF8(agent.data(), static_cast<int32_t>(agent.size()));
}

bool URLRequestDefaults_static_readingRequestOptions(MethodEnv* /*env*/, ClassClosure* /*cls*/) {
    return lumio::isReadingRequestOptions();
}

namespace {

// Where the path of a URL ends: at its query or fragment, else at its end.
std::size_t pathEnd(std::string_view url) { return std::min(url.find_first_of("?#"), url.size()); }

bool isPlainHttp(std::string_view url) { return url.starts_with("http://"); }

}  // namespace

// The answer's URL R and the request's URL S, both resolved against the calling movie's URL. Whole: R up
// to its last "/" before any query or fragment, then S's file name (from its last "/" on). Otherwise R's
// origin under S's scheme (when only one of them is plain http, S's scheme takes R's host), without its
// final "/", then S's path and query.
String* URLRequestDefaults_static_redirectedURL(MethodEnv* env, ClassClosure* /*cls*/, String* responseURL,
                                                String* requestURL, bool wholeURL) {
    const lumio::UrlResolution& caller = lumio::native::securityContext(*env->toplevel()).urlResolution();
    const auto utf8 = [](String* text) {
        const StringUtf8Buffer buffer(text);
        return std::string(buffer.data(), static_cast<std::size_t>(buffer.length()));
    };
    const lumio::UrlResolution response(utf8(responseURL), &caller, true);
    const lumio::UrlResolution request(utf8(requestURL), &caller, true);
    const std::string_view answered(response.url.c_str());
    const std::string_view asked(request.url.c_str());
    std::string text;
    if (wholeURL) {
        const std::size_t folderEnd = answered.rfind('/', pathEnd(answered));
        const std::size_t fileStart = asked.rfind('/', pathEnd(asked));
        text = std::string(answered.substr(0, folderEnd == std::string_view::npos ? answered.size() : folderEnd));
        text += fileStart == std::string_view::npos ? asked : asked.substr(fileStart);
    } else {
        lumio::UrlResolution origin;
        std::string originText = response.extractOrigin(origin) ? std::string(origin.url.c_str()) : std::string(answered);
        if (isPlainHttp(answered) != isPlainHttp(asked)) {
            const std::size_t schemeEnd = originText.find("://");
            originText = (isPlainHttp(asked) ? "http" : "https") + originText.substr(schemeEnd);
        }
        if (!originText.empty() && originText.back() == '/') originText.pop_back();
        text = originText + request.path.c_str();
    }
    return env->core()->newStringUTF8(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace vexcore
