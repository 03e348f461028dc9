#pragma once

#include "base/text/LumioString.h"

namespace lumio {

// A URL split into its parts by the URL loading code (scheme tests for local files, the request
// record of a progressive play). Copying copies each part.
struct ParsedURL {
    LumioString scheme;
    LumioString host;
    LumioString path;
    LumioString query;
};

}  // namespace lumio
