#pragma once

// A movie from a JSON manifest (README, "Movie composer"): header fields and file attributes,
// then frames of entries, each frame ended by a show-frame; an End tag closes the movie unless the
// manifest says otherwise. Paths in the manifest are relative to its folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/lmvc/compose/CodeTags.h"
#include "tools/lmvc/format/Compression.h"
#include "tools/lmvc/format/Movie.h"

namespace lmvc {

struct ManifestContext {
  std::filesystem::path manifest;
  std::vector<std::filesystem::path> defaultBlocks;
  bool stubs = false;  // every code entry writes its block's stub
  // Code entries compiled from sources keep source files and lines unless they say "debug": false.
  bool debugInfo = false;
  // Every block written as a stub, of this movie and the movies it embeds, is added here.
  StubbedBlocks* stubbedBlocks = nullptr;
};

struct ManifestMovie {
  Movie movie;
  std::optional<Compression> compression;  // the manifest's "compress"
};

// embeddingChain: the manifests that embed this one (binary entries of "movie"), outermost first.
[[nodiscard]] ManifestMovie composeManifestMovie(const ManifestContext& context,
                                               const std::vector<std::filesystem::path>& embeddingChain = {});

}  // namespace lmvc
