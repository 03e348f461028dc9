// The native half of lumio.net::URLRequestDefaults: the player's user-agent text, and whether the
// engine is reading a request's load options.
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
#include "vm/core/MethodEnv.h"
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

}  // namespace vexcore
