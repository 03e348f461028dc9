#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ios {

class CTPlayer;

// Registers the native extensions the application lists, in list order, before the root movie loads:
// each one whose folder "META-INF/Nimbra/extensions/<id>" of the bundle holds a readable descriptor
// "META-INF/NNE/extension.xml" with an entry for this runtime's platform (or a "default" one). The
// others are skipped without a message; the registry reports nothing either.
void loadApplicationExtensions(CTPlayer& player, const std::filesystem::path& bundlePath,
                               const std::vector<std::string>& extensionIds);

}  // namespace ios
