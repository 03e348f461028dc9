#pragma once

#include "platform/host/InfoDictionary.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// What the host reads of the bundle a movie lives in. The movie's folder is a bundle when it holds an
// Info.plist or a META-INF folder; a bundle must hold a well-formed META-INF/Nimbra/application.xml, and
// its Info.plist, when present, must be a dictionary. A movie outside a bundle gets the built-in
// descriptor of the given (newest) namespace and no settings.
struct BundleFiles {
    std::filesystem::path bundlePath;
    bool isBundle = false;
    InfoDictionary info;
    std::string descriptorText;
    std::string descriptorNamespace;
    std::string applicationId;  // the descriptor's <id>
};

struct BundleResult {
    std::optional<BundleFiles> files;
    std::string error;  // set when files is absent
};

[[nodiscard]] BundleResult readBundleFiles(const std::filesystem::path& movie, std::string_view newestNamespace);

}  // namespace host
