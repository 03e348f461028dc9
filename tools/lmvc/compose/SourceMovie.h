#pragma once

// The one-frame movie of script sources: header, file attributes (script version 3), background,
// the code tag with the block, the symbol class binding the document class to id 0, show-frame, end.

#include <cstdint>
#include <optional>
#include <string_view>

#include "tools/lmvc/compose/CodeTags.h"
#include "tools/lmvc/compose/ScriptBlock.h"
#include "tools/lmvc/format/Movie.h"

namespace lmvc {

// File attribute bit: the movie's scripts are for the script-version-3 VM.
inline constexpr std::uint32_t kScriptVersion3Attribute = 0x08;

struct SourceMovieOptions {
  MovieHeader header;
  std::uint32_t background = 0xFFFFFFFF;
  bool stubs = false;
  ScriptSources scripts;
  // With stubs, the block written as a stub is added here (the block a movie program links).
  StubbedBlocks* stubbedBlocks = nullptr;
};

// Sets the header option `option` (--size, --fps, --background or --movie-version) of `options` from its
// value; false, changing nothing, for any other option. Throws ComposeError for a bad value.
bool applyHeaderOption(std::string_view option, std::string_view value, SourceMovieOptions& options);


[[nodiscard]] Movie composeSourceMovie(const SourceMovieOptions& options);

}  // namespace lmvc
