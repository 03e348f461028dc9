#pragma once

#include "net/url/UrlResolution.h"

namespace lumio {

// One grant of Security.allowDomain or allowInsecureDomain: every domain ("*") or one URL's.
struct AllowedDomainEntry {
    bool allowAll = false;
    UrlResolution url;
    bool insecureAllowed = false;  // http content may script the https content that granted it
};

}  // namespace lumio
