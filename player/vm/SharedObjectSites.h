#pragma once

#include <optional>

#include "net/sharedobject/SharedObjectPaths.h"

namespace lumio {

class CorePlayer;
class SecurityContext;

// Where content of the context stores its shared objects: application content in "#SharedObjects" of
// the application's storage folder, one folder per movie path; other content below the store folder
// (an eight-letter folder in "#SharedObjects" of the storage base), one folder per site ("localhost"
// or "#localWithNet" for local files, else the settings domain of the URL, which fixes the content's
// exact-settings choice). None when the content's storage cannot be named. Both script generations'
// shared objects find their store through it.
[[nodiscard]] std::optional<SharedObjectSite> sharedObjectSiteOf(CorePlayer& player, SecurityContext& context);

}  // namespace lumio
