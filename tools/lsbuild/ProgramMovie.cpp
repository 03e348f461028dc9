// The movie of a movie program, for lsbuild --player.
//
//   lsbuild_movie -o OUT.lmv --blocks DIR [--engine-block PATH]... [--size WxH] [--fps N]
//                 [--background RRGGBB] [--movie-version N] [-g] [-L DEP.abc]... MAIN.ls [MORE.ls]...
//   lsbuild_movie -o OUT.lmv --blocks DIR [--engine-block PATH]... [-g] --manifest MOVIE.json
//
// Composes the movie as lmvc --stubs does (the one-frame movie of the sources, or the manifest's movie,
// the engine's blocks given by --engine-block), and writes every block it wrote a stub for into DIR as
// block_N.abc, in the order the player loads them: lsbuild translates and links exactly those, so each
// stub names a block of the program. Each -L block is a library the movie links: the sources are
// compiled against it and its stub comes first (lmvc --library), the libraries in the order given.
// -g keeps source files and lines in the blocks compiled from sources (a manifest's code entry that says
// "debug": false goes without). Errors print "lsbuild: WHERE: MESSAGE" and exit with status 1.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/lmvc/compose/CodeTags.h"
#include "tools/lmvc/compose/SourceMovie.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/Compression.h"
#include "tools/lmvc/manifest/ManifestMovie.h"

namespace {

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw lmvc::ComposeError(path.string(), "cannot write the file");
}

int run(const std::vector<std::string>& args) {
  std::filesystem::path output;
  std::filesystem::path blocksDir;
  std::filesystem::path manifest;
  // The header options given, which a manifest gives itself.
  std::vector<std::string> headerOptions;
  lmvc::SourceMovieOptions options;
  options.stubs = true;
  std::vector<std::filesystem::path> libraries;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "-o" || arg == "--blocks" || arg == "--engine-block" || arg == "-L" ||
                            arg == "--manifest" || arg == "--size" || arg == "--fps" || arg == "--background" ||
                            arg == "--movie-version";
    if (takesValue && i + 1 >= args.size()) throw lmvc::ComposeError(arg + " needs a value");
    if (arg == "--size" || arg == "--fps" || arg == "--background" || arg == "--movie-version") headerOptions.push_back(arg);
    if (arg == "-o") {
      output = args[++i];
    } else if (arg == "--blocks") {
      blocksDir = args[++i];
    } else if (arg == "--engine-block") {
      options.scripts.defaultBlocks.emplace_back(args[++i]);
    } else if (arg == "-L") {
      libraries.emplace_back(args[++i]);
    } else if (arg == "--manifest") {
      manifest = args[++i];
    } else if (takesValue && lmvc::applyHeaderOption(arg, args[i + 1], options)) {
      ++i;
    } else if (arg == "-g") {
      options.scripts.debugInfo = true;
    } else if (!arg.empty() && arg[0] == '-') {
      throw lmvc::ComposeError("unknown option " + arg);
    } else {
      options.scripts.sources.emplace_back(arg);
    }
  }
  if (output.empty() || blocksDir.empty()) throw lmvc::ComposeError("no output file (-o) or block folder (--blocks)");
  lmvc::StubbedBlocks stubbed;
  std::vector<lmvc::Tag> libraryTags = lmvc::libraryCodeTags(libraries, true, &stubbed);
  lmvc::Movie movie;
  lmvc::Compression compression = lmvc::Compression::None;
  if (!manifest.empty()) {
    if (!options.scripts.sources.empty()) throw lmvc::ComposeError("sources are given in the manifest, not with --manifest");
    if (!libraries.empty()) throw lmvc::ComposeError("-L blocks are given in the manifest (\"deps\"), not with --manifest");
    if (!headerOptions.empty()) throw lmvc::ComposeError(headerOptions.front() + " is given in the manifest, not with --manifest");
    const lmvc::ManifestContext context{manifest, options.scripts.defaultBlocks, true, options.scripts.debugInfo, &stubbed};
    lmvc::ManifestMovie composed = lmvc::composeManifestMovie(context);
    movie = std::move(composed.movie);
    compression = composed.compression.value_or(lmvc::Compression::None);
  } else {
    if (options.scripts.sources.empty()) throw lmvc::ComposeError("no source files");
    options.stubbedBlocks = &stubbed;
    options.scripts.dependencies = libraries;
    movie = lmvc::composeSourceMovie(options);
  }
  lmvc::placeLibraryCodeTags(movie, std::move(libraryTags));
  if (stubbed.blocks().empty()) throw lmvc::ComposeError(manifest.string(), "no code entry of the movie is written as a stub");
  writeFile(output, lmvc::compressMovie(lmvc::serialize(movie), compression));
  for (std::size_t i = 0; i < stubbed.blocks().size(); ++i) {
    writeFile(blocksDir / ("block_" + std::to_string(i) + ".abc"), stubbed.blocks()[i]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const lmvc::ComposeError& error) {
    std::cerr << "lsbuild: " << error.what() << "\n";
    return 1;
  }
}
