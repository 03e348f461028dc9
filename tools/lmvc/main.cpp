// The movie composer.
//
//   lmvc -o OUT.lmv [--size WxH] [--fps N] [--background RRGGBB] [--movie-version N]
//        [--compress none|zlib|lzma] [--stubs] [-g] [-L DEP.abc]... [--library LIB.abc]... MAIN.ls [MORE.ls]...
//   lmvc -o OUT.lmv [--compress none|zlib|lzma] [--stubs] [--library LIB.abc]... --manifest MOVIE.json
//   lmvc --dump MOVIE.lmv
//   lmvc --extract ID DIR MOVIE.lmv
//
// Source mode compiles the sources (against the engine's blocks built beside lmvc, and each -L
// block) into one block and writes a one-frame movie whose document class is the first public
// class of MAIN.ls. --stubs writes the 24-byte stub of the compiled block in place of the block; -g
// compiles with source file and line records (as lsc -g, and a manifest's code entry with "debug").
// --library names a library block the movie links: its scripts are compiled against it (a manifest's
// code entries too) and its code tag (its stub with --stubs) comes first, after the file attributes,
// the libraries in the order given.
// Manifest mode writes the movie a JSON manifest describes (README, "Movie composer").
// --extract writes the bytes of character ID into DIR (the image, sound, data or font file it was
// made from when there is one) and prints the path.
// Errors print one message, "lmvc: WHERE: MESSAGE", and exit with status 1; no output is written
// (every file is written whole through a temporary file renamed into place, tools/cli/OutputFile.h).
// A wrong command line prints the usage and exits with status 2. "--version N" (a whole number) is
// the older spelling of --movie-version; --version alone prints the project version.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/cli/OutputFile.h"
#include "tools/cli/ToolCommandLine.h"
#include "tools/lmvc/compose/SourceMovie.h"
#include "tools/lmvc/dump/CharacterExtract.h"
#include "tools/lmvc/dump/MovieDumper.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/Compression.h"
#include "tools/lmvc/manifest/ManifestMovie.h"
#include "tools/lsc/compiler/DefaultBlocks.h"

// The engine's blocks, as paths relative to lmvc's folder separated by ':'; CMake sets them.
#ifndef LSC_DEFAULT_BLOCKS
#define LSC_DEFAULT_BLOCKS ""
#endif

namespace {

constexpr const char* kUsage =
    "usage: lmvc -o OUT.lmv [--size WxH] [--fps N] [--background RRGGBB] [--movie-version N]\n"
    "            [--compress none|zlib|lzma] [--stubs] [-g] [-L DEP.abc]... [--library LIB.abc]...\n"
    "            MAIN.ls [MORE.ls]...\n"
    "       lmvc -o OUT.lmv [--compress none|zlib|lzma] [--stubs] [--library LIB.abc]... --manifest MOVIE.json\n"
    "       lmvc --dump MOVIE.lmv\n"
    "       lmvc --extract ID DIR MOVIE.lmv\n"
    "       lmvc --help | --version\n";

// A wrong command line: the usage goes with its message.
struct UsageError {
  std::string message;
};

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw lmvc::ComposeError(path, "cannot read the file");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto failure = lumio::tools::writeOutputFile(path, text)) throw lmvc::ComposeError(path, "cannot write the movie: " + *failure);
}

// Whether the text is a whole decimal number.
bool isWholeNumber(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The older "--version N" (N a whole number) as --movie-version, so that --version alone is the
// project version.
std::vector<std::string> withMovieVersion(std::vector<std::string> args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") break;
    if (args[i] == "--version" && i + 1 < args.size() && isWholeNumber(args[i + 1])) {
      args[i] = "--movie-version";
    } else if (args[i].starts_with("--version=")) {
      args[i] = "--movie-version=" + args[i].substr(std::string_view("--version=").size());
    }
  }
  return args;
}

int run(const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "--dump") {
    if (args.size() != 2) throw UsageError{"--dump takes one movie"};
    lmvc::dumpMovie(readFile(args[1]), std::cout);
    return 0;
  }
  if (!args.empty() && args[0] == "--extract") {
    if (args.size() != 4) throw UsageError{"--extract takes ID DIR MOVIE.lmv"};
    std::size_t used = 0;
    long id = -1;
    try {
      id = std::stol(args[1], &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != args[1].size() || id < 0 || id > 0xFFFF) throw lmvc::ComposeError("bad character id \"" + args[1] + "\"");
    std::cout << lmvc::extractCharacter(readFile(args[3]), static_cast<std::uint16_t>(id), args[2]).string() << "\n";
    return 0;
  }
  std::string output;
  std::string manifest;
  lmvc::Compression compression = lmvc::Compression::None;
  lmvc::SourceMovieOptions options;
  std::vector<std::filesystem::path> libraries;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "-o" || arg == "-L" || arg == "--library" || arg == "--manifest" || arg == "--size" ||
                            arg == "--fps" || arg == "--background" || arg == "--movie-version" || arg == "--compress";
    if (takesValue && i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
    if (arg == "-o") {
      output = args[++i];
    } else if (arg == "-L") {
      options.scripts.dependencies.emplace_back(args[++i]);
    } else if (arg == "--library") {
      libraries.emplace_back(args[++i]);
    } else if (arg == "--manifest") {
      manifest = args[++i];
    } else if (takesValue && lmvc::applyHeaderOption(arg, args[i + 1], options)) {
      ++i;
    } else if (arg == "--compress") {
      compression = lmvc::compressionOf(args[++i]);
    } else if (arg == "--stubs") {
      options.stubs = true;
    } else if (arg == "-g") {
      options.scripts.debugInfo = true;
    } else if (!arg.empty() && arg[0] == '-') {
      throw UsageError{"unknown option " + arg};
    } else {
      options.scripts.sources.emplace_back(arg);
    }
  }
  if (output.empty()) throw UsageError{"no output file (-o)"};
  options.scripts.defaultBlocks = lsc::compiler::defaultBlocks(LSC_DEFAULT_BLOCKS);
  std::vector<lmvc::Tag> libraryTags = lmvc::libraryCodeTags(libraries, options.stubs, nullptr);
  options.scripts.defaultBlocks.insert(options.scripts.defaultBlocks.end(), libraries.begin(), libraries.end());
  lmvc::Movie movie;
  if (!manifest.empty()) {
    if (!options.scripts.sources.empty()) throw lmvc::ComposeError("sources are given in the manifest, not with --manifest");
    if (options.scripts.debugInfo) throw lmvc::ComposeError("-g: a manifest's code entry asks for debug records (\"debug\")");
    lmvc::ManifestContext context{manifest, options.scripts.defaultBlocks, options.stubs};
    lmvc::ManifestMovie composed = lmvc::composeManifestMovie(context);
    movie = std::move(composed.movie);
    if (composed.compression) compression = *composed.compression;
  } else {
    if (options.scripts.sources.empty()) throw UsageError{"no source files"};
    movie = lmvc::composeSourceMovie(options);
  }
  lmvc::placeLibraryCodeTags(movie, std::move(libraryTags));
  writeFile(output, lmvc::compressMovie(lmvc::serialize(movie), compression));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  lumio::tools::ToolCommandLine commandLine("lmvc", kUsage,
                                            {"-o", "-L", "--library", "--manifest", "--size", "--fps", "--background",
                                             "--movie-version", "--compress", "--dump", "--extract"});
  if (std::optional<int> status = commandLine.read(withMovieVersion({argv + 1, argv + argc}))) return *status;
  try {
    return run(commandLine.words());
  } catch (const UsageError& error) {
    return commandLine.refuse(error.message);
  } catch (const lmvc::ComposeError& error) {
    return commandLine.fail(error.what());
  }
}
