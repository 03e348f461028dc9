#pragma once

// Composes a manifest that must be refused, in tests: the error's message.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/lmvc/LmvcCommand.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/manifest/ManifestMovie.h"

namespace lmvc::testing {

// Writes manifest to folder/movie.json and composes it: the message it is refused with, or a test
// failure (and an empty message) when it composes.
inline std::string composeFailure(const std::filesystem::path& folder, const std::string& manifest) {
  writeText(folder / "movie.json", manifest);
  try {
    static_cast<void>(composeManifestMovie({folder / "movie.json", {}, false}));
  } catch (const ComposeError& error) {
    return error.what();
  }
  ADD_FAILURE() << manifest;
  return {};
}

}  // namespace lmvc::testing
