// The native glue generator command.
//
//   lsgluegen --block FILE.abc --name NAME --out-dir DIR [--include-root DIR]
//             [--sources-list FILE] [--places FILE] [--summary] [SOURCE...]
//
// Writes DIR/NAME_glue.h, DIR/NAME_glue.cpp, DIR/NAME_classids.h and DIR/NAME_constants.h. The
// sources (given on the command line or one per line in the list file) are the C++ files scanned
// for handler definitions (.cpp) and native class headers (.h); headers are included relative to
// the include root. A file whose text did not change is not rewritten, so the build does not
// recompile what includes it.
// --places writes where each written handler is defined ("<package> <name> <file>" lines), which
// the layout check reads. --summary prints the handlers that are not written yet.
//
// Errors are printed as "lsgluegen: error: message" and make the command exit with status 1; a wrong
// command line prints the usage and exits with status 2. Files are written whole or not at all.

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cli/OutputFile.h"
#include "tools/cli/ToolCommandLine.h"
#include "tools/lsgluegen/generator/GlueError.h"
#include "tools/lsgluegen/generator/GlueGenerator.h"

namespace {

constexpr const char* kUsage =
    "usage: lsgluegen --block FILE.abc --name NAME --out-dir DIR [--include-root DIR]\n"
    "                 [--sources-list FILE] [--places FILE] [--summary] [SOURCE...]\n"
    "       lsgluegen --help | --version\n";

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw lsgluegen::GlueError("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> readList(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw lsgluegen::GlueError("cannot read " + path.string());
  std::vector<std::filesystem::path> paths;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) paths.emplace_back(line);
  }
  return paths;
}

// Writes text unless the file already holds exactly it.
void writeIfChanged(const std::filesystem::path& path, const std::string& text) {
  if (auto failure = lumio::tools::writeOutputFileIfChanged(path, text)) {
    throw lsgluegen::GlueError("cannot write " + path.string() + ": " + *failure);
  }
}

void printSummary(const lsgluegen::NativeBlockModel& model) {
  std::size_t written = 0;
  for (const lsgluegen::NativeMethod& method : model.methods) {
    if (method.written) {
      ++written;
    } else {
      std::cout << "not written: " << (method.handlerName.empty() ? "(no handler name)" : method.handlerName) << "  ("
                << method.displayName << ")\n";
    }
  }
  for (const lsgluegen::NativeClass& entry : model.classes) {
    if (!entry.createWritten && entry.create == lsgluegen::CreateForm::Default) std::cout << "not written: " << entry.createName << "  (default class creation)\n";
  }
  std::cout << model.blockName << ": " << written << " of " << model.methods.size() << " native methods written\n";
}

}  // namespace

int main(int argc, char** argv) {
  lumio::tools::ToolCommandLine commandLine("lsgluegen", kUsage,
                                            {"--block", "--name", "--out-dir", "--include-root", "--sources-list", "--places"});
  if (std::optional<int> status = commandLine.read(argc, argv)) return *status;
  const std::vector<std::string>& words = commandLine.words();
  lsgluegen::GlueRequest request;
  std::filesystem::path blockPath;
  std::filesystem::path outDir;
  std::filesystem::path placesPath;
  bool summary = false;
  try {
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string& arg = words[i];
      if (commandLine.takesValue(arg) && i + 1 >= words.size()) return commandLine.refuse(arg + " needs a value");
      if (arg == "--block") {
        blockPath = words[++i];
      } else if (arg == "--name") {
        request.blockName = words[++i];
      } else if (arg == "--out-dir") {
        outDir = words[++i];
      } else if (arg == "--include-root") {
        request.includeRoot = words[++i];
      } else if (arg == "--sources-list") {
        for (auto& path : readList(words[++i])) request.sources.push_back(std::move(path));
      } else if (arg == "--places") {
        placesPath = words[++i];
      } else if (arg == "--summary") {
        summary = true;
      } else if (!arg.empty() && arg[0] == '-') {
        return commandLine.refuse("unknown option " + arg);
      } else {
        request.sources.emplace_back(arg);
      }
    }
    if (blockPath.empty() || request.blockName.empty() || outDir.empty()) {
      return commandLine.refuse("--block, --name and --out-dir are required");
    }
    request.blockBytes = readBytes(blockPath);
    const lsgluegen::GeneratedGlue glue = lsgluegen::generateGlue(request);
    std::filesystem::create_directories(outDir);
    writeIfChanged(outDir / (request.blockName + "_glue.h"), glue.header);
    writeIfChanged(outDir / (request.blockName + "_glue.cpp"), glue.source);
    writeIfChanged(outDir / (request.blockName + "_classids.h"), glue.classIds);
    writeIfChanged(outDir / (request.blockName + "_constants.h"), glue.constants);
    if (!placesPath.empty()) writeIfChanged(placesPath, glue.places);
    if (summary) printSummary(glue.model);
  } catch (const lsgluegen::GlueError& error) {
    std::cerr << "lsgluegen: error: " << error.what() << "\n";
    return 1;
  } catch (const std::filesystem::filesystem_error& error) {
    std::cerr << "lsgluegen: error: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
