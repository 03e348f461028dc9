#pragma once

#include <optional>
#include <string>

namespace lumio {

class SecurityContext;
class UrlResolution;

// The key under which local settings and shared objects of content at the URL are stored: "local" for
// local files, else the URL's domain (of its server host for http, https and ftp), exact when forced,
// never for privileged content, and otherwise as the context's exact-settings value says (which is
// locked once read here). None for a URL without text.
[[nodiscard]] std::optional<std::string> settingsDomain(const UrlResolution& url, SecurityContext* context,
                                                        bool forceExact);

}  // namespace lumio
