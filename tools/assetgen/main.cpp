// assetgen: writes the game's placeholder packs from JSON manifests into a bundle folder.
//   assetgen --out DIR [--list FILE] MANIFEST.json...
// Every file is written whole or not at all (tools/cli/OutputFile.h) and kept untouched when it
// already holds the same bytes; --list writes the paths made, one a line, for the build to depend on.
// A bad manifest prints "assetgen: FILE: JSON.PATH: MESSAGE" and exits with status 1.
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetgen/pack/PackManifest.h"
#include "tools/cli/OutputFile.h"
#include "tools/cli/ToolCommandLine.h"

namespace {

constexpr const char* kUsage =
    "usage: assetgen --out DIR [--list FILE] MANIFEST.json...\n"
    "       assetgen --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
    lumio::tools::ToolCommandLine commandLine("assetgen", kUsage, {"--out", "--list"});
    if (std::optional<int> status = commandLine.read(argc, argv)) return *status;
    std::filesystem::path outDir;
    std::optional<std::filesystem::path> listFile;
    std::vector<std::filesystem::path> manifests;
    const std::vector<std::string>& words = commandLine.words();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--out" || words[i] == "--list") {
            if (i + 1 == words.size()) return commandLine.refuse(words[i] + " needs a value");
            const std::string& value = words[i + 1];
            if (words[i] == "--out") outDir = value; else listFile = value;
            ++i;
        } else if (words[i].starts_with("-")) {
            return commandLine.refuse("unknown option " + words[i]);
        } else {
            manifests.emplace_back(words[i]);
        }
    }
    if (outDir.empty()) return commandLine.refuse("no --out folder");
    if (manifests.empty()) return commandLine.refuse("no manifest");
    // Every manifest is made before anything is written, so a bad one leaves no files.
    std::vector<assetgen::PackFile> files;
    for (const std::filesystem::path& manifest : manifests) {
        std::ifstream in(manifest, std::ios::binary);
        if (!in) return commandLine.fail(manifest.string() + ": cannot be read");
        std::stringstream text;
        text << in.rdbuf();
        try {
            for (assetgen::PackFile& file : assetgen::makePacks(text.str(), manifest.parent_path())) files.push_back(std::move(file));
        } catch (const assetgen::ManifestError& error) {
            return commandLine.fail(manifest.string() + ": " + error.where() + ": " + error.what());
        } catch (const std::exception& error) {
            return commandLine.fail(manifest.string() + ": " + error.what());
        }
    }
    // The list's folder is not made: a list that cannot be written stops the run before the packs.
    if (listFile) {
        const std::filesystem::path folder = listFile->parent_path().empty() ? "." : listFile->parent_path();
        if (!std::filesystem::is_directory(folder)) {
            return commandLine.fail(listFile->string() + ": cannot create a file in " + folder.string());
        }
    }
    std::string made;
    for (const assetgen::PackFile& file : files) {
        const std::filesystem::path path = outDir / file.path;
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        if (auto failure = lumio::tools::writeOutputFileIfChanged(path, file.bytes)) {
            return commandLine.fail(path.string() + ": " + *failure);
        }
        made += file.path + "\n";
    }
    if (listFile) {
        if (auto failure = lumio::tools::writeOutputFileIfChanged(*listFile, made)) {
            return commandLine.fail(listFile->string() + ": " + *failure);
        }
    }
    return 0;
}
