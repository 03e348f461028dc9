#pragma once

#include <string_view>

namespace lumio {

class ProcessGlobals;
class SecurityContext;

// Whether the administrator's settings (zqs.cfg) leave code of this context alone: the application's,
// the runtime's and trusted local content (and privileged code) are exempt.
[[nodiscard]] bool isExemptFromAdministrator(const SecurityContext& context);

// Whether LocalFileReadDisable keeps code of the requester's context (none: the switch alone) from
// reading url, a resolved URL: file, app: and app-storage: URLs are local files.
[[nodiscard]] bool isLocalFileReadRefused(const ProcessGlobals& globals, const SecurityContext* requester,
                                          std::string_view url);

}  // namespace lumio
