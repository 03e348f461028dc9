// The runtime's XML socket list and the defaults of the questions the sockets ask the player.
#include "net/security/SandboxTypes.h"
#include "net/security/UrlCheckRequest.h"
#include "net/security/UrlPermission.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/xmlsocket/LegacyXmlSockets.h"

namespace lumio {

LegacyXmlSockets& LegacyRuntime::xmlSockets() {
    if (!xmlSockets_) xmlSockets_ = std::make_unique<LegacyXmlSockets>(*this);
    return *xmlSockets_;
}

int32_t LegacyRuntime::socketUrlPermission(const std::string& url, const SecurityContext* context) {
    return checkURLPermission(url, context, kRequestData, false);
}

void LegacyRuntime::checkSocketPolicy(UrlCheckRequest& request) { checkSandbox(request); }

}  // namespace lumio
