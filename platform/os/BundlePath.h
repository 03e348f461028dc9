#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The environment variable that overrides the application bundle's directory. Set to a directory, that
// directory is the bundle; set to an empty value, the process runs without a bundle (nothing is read from
// one). Unset, the bundle is the directory of the running executable.
inline constexpr const char* kBundleDirectoryVariable = "LUMIO_BUNDLE_DIR";

// The application bundle's directory, or nothing when it cannot be determined.
[[nodiscard]] std::optional<std::filesystem::path> mainBundlePath();

}  // namespace platform
