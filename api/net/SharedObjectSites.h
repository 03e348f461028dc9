#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/sharedobject/SharedObjectPaths.h"

namespace lumio {

class CorePlayer;
class SecurityContext;

// Where content of the context stores its shared objects: application content in "#SharedObjects" of
// the application's storage folder, one folder per movie path; other content below the store folder
// (an eight-letter folder in "#SharedObjects" of the storage base), one folder per site ("localhost"
// or "#localWithNet" for local files, else the settings domain of the URL, which fixes the content's
// exact-settings choice). None when the content's storage cannot be named. Both script generations'
// shared objects find their store through it; movieUrl is the calling movie's URL (empty: the root
// movie's), which tells the application's movies apart. Without the root, the site is named without
// looking at the disk (its root left empty).
[[nodiscard]] std::optional<SharedObjectSite> sharedObjectSiteOf(CorePlayer& player, SecurityContext& context,
                                                                 const std::string& movieUrl = {},
                                                                 bool withRoot = true);
// The "#SharedObjects" folders whose backup marks content of the context reads and sets: the storage
// base's, where other content stores, and for application content also the one in the application's
// storage folder. Nothing is created.
[[nodiscard]] std::vector<std::string> sharedObjectFolders(CorePlayer& player, SecurityContext& context);
// The site in the store folder of content at the URL (local files: of the local-with-network sandbox
// when asked), as privileged content names a site to measure or empty.
[[nodiscard]] std::optional<SharedObjectSite> sharedObjectSiteOfUrl(const std::string& url, bool localWithNetwork);

}  // namespace lumio
