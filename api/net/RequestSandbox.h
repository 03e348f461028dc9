#pragma once

#include <functional>
#include <string>

#include "api/net/UrlRequestBody.h"

namespace lumio {

class SecurityContext;

// The sandbox decision a script request asks for, or the one that refused it.
enum class RequestRefusal { kNone, kLoad, kUpload, kHeaders };

// What a request needs of the sandbox before it goes out.
struct RequestNeeds {
    bool reads = true;     // its answer is handed to the content
    bool uploads = false;  // its body goes to the target
};

// Asks the sandbox of the content's context, in order, whether it may read the target's data, send the
// request's body and send its extra header fields (each only when the request needs it). answer runs
// once with the first refusal, or kNone, and the requester's origin URL: at once when no policy file
// has to decide, else when the policy arrives. Nothing runs once stillWanted answers false.
void checkRequestSandbox(const SecurityContext& context, const std::string& url, const UrlRequestBody& request, RequestNeeds needs,
                         std::function<bool()> stillWanted,
                         std::function<void(RequestRefusal refusal, const std::string& originUrl)> answer);

}  // namespace lumio
