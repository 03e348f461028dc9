/*
 * Turns script sources into a complete one-frame movie and applies command-line header options to
 * the settings it is built from. The tags are appended in playback order: file attributes first,
 * the code before the symbol class that names a class from it, then show-frame and end. Nothing is
 * written to disk here; the caller gets the Movie.
 */
#include "tools/lmvc/compose/SourceMovie.h"

#include "tools/lmvc/compose/HeaderValues.h"

#include "tools/lmvc/compose/CodeTags.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"

namespace lmvc {

Movie composeSourceMovie(const SourceMovieOptions& options) {
  const ScriptBlock block = compileScripts(options.scripts);
  // The source list must not be empty. Its first entry is the main file: errors name its path, and
  // its stem names the code tag, so "src/Main.as" gives "Main".
  const std::string& main = options.scripts.sources.front().string();
  if (block.documentClass.empty()) throw ComposeError(main, "the main file declares no public class");
  Movie movie;
  movie.header = options.header;
  MovieWriter attributes;
  attributes.u32(kScriptVersion3Attribute);
  movie.tags.push_back({static_cast<std::uint16_t>(TagCode::FileAttributes), attributes.take(), false});
  MovieWriter background;
  background.rgb(options.background);
  movie.tags.push_back({static_cast<std::uint16_t>(TagCode::SetBackgroundColor), background.take(), false});
  // The full block is recorded here even though the tag below carries only its stub; without this
  // the program linking the movie would have no block to match the stub.
  if (options.stubs && options.stubbedBlocks != nullptr) options.stubbedBlocks->add(block.bytes);
  movie.tags.push_back(codeTag({block.bytes, options.scripts.sources.front().stem().string(), false, options.stubs}));
  movie.tags.push_back(symbolClassTag({{0, block.documentClass}}));
  movie.tags.push_back({static_cast<std::uint16_t>(TagCode::ShowFrame), {}, false});
  movie.tags.push_back({static_cast<std::uint16_t>(TagCode::End), {}, false});
  return movie;
}

// Each value is parsed before it is assigned, so a parser that throws leaves the old setting in
// place.
bool applyHeaderOption(std::string_view option, std::string_view value, SourceMovieOptions& options) {
  if (option == "--size") {
    options.header.frame = parseFrameSize(value);
  } else if (option == "--fps") {
    options.header.frameRate = parseFrameRateOption(value);
  } else if (option == "--background") {
    options.background = parseColor(value);
  } else if (option == "--movie-version") {
    options.header.version = parseVersionOption(value);
  } else {
    return false;
  }
  return true;
}

}  // namespace lmvc
