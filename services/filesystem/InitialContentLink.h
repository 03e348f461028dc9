#pragma once

#include <functional>
#include <optional>
#include <string>

#include "net/sharedobject/SharedObjectPaths.h"

namespace lumio {

// The paths of a local shared object of content that may have been renamed: derive gives them, and the
// folder their store file lies in is linked to the one named after the program
// (PlatformFileManager::linkInitialContentPath). Paths that found no stored file are derived again once
// that folder is there, whichever player made the link: two players asking at once on the first run
// after the rename both find the folder missing, and only one of them makes the link.
[[nodiscard]] std::optional<SharedObjectPaths> sharedObjectPathsThroughInitialContentLink(
    const std::function<std::optional<SharedObjectPaths>()>& derive, const std::string& initialContentSetting,
    const std::string& executableName);

}  // namespace lumio
