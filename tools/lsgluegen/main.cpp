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
// Errors are printed as "lsgluegen: error: message" and make the command exit with status 1.

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lsgluegen/generator/GlueError.h"
#include "tools/lsgluegen/generator/GlueGenerator.h"

namespace {

constexpr const char* kUsage =
    "usage: lsgluegen --block FILE.abc --name NAME --out-dir DIR [--include-root DIR]\n"
    "                 [--sources-list FILE] [--places FILE] [--summary] [SOURCE...]\n";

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
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == text) return;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw lsgluegen::GlueError("cannot write " + path.string());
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

int usageError(const std::string& message) {
  std::cerr << "lsgluegen: " << message << "\n" << kUsage;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  lsgluegen::GlueRequest request;
  std::filesystem::path blockPath;
  std::filesystem::path outDir;
  std::filesystem::path placesPath;
  bool summary = false;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      const bool hasValue = i + 1 < argc;
      if (arg == "--block" && hasValue) {
        blockPath = argv[++i];
      } else if (arg == "--name" && hasValue) {
        request.blockName = argv[++i];
      } else if (arg == "--out-dir" && hasValue) {
        outDir = argv[++i];
      } else if (arg == "--include-root" && hasValue) {
        request.includeRoot = argv[++i];
      } else if (arg == "--sources-list" && hasValue) {
        for (auto& path : readList(argv[++i])) request.sources.push_back(std::move(path));
      } else if (arg == "--places" && hasValue) {
        placesPath = argv[++i];
      } else if (arg == "--summary") {
        summary = true;
      } else if (!arg.empty() && arg[0] == '-') {
        return usageError("unknown or incomplete option " + arg);
      } else {
        request.sources.emplace_back(arg);
      }
    }
    if (blockPath.empty() || request.blockName.empty() || outDir.empty()) {
      return usageError("--block, --name and --out-dir are required");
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
