// The main program of the fuzz targets built without libFuzzer: runs the named target's entry point
// once on each input named on the command line (a folder stands for its files, in name order), so
// that the targets build and run in every build and a seed corpus checks them under CTest. One
// program holds every target: a program each cost a link each.
//
//   TARGET PATH...    exit status 0 after every input ran; 1 when the target is unknown, no input was
//                     given or one could not be read. A fault in the code under test ends the program
//                     as it would end the fuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "tests/fuzz/FuzzEntry.h"

namespace {

namespace fs = std::filesystem;

// The files a command-line path names: itself, or a folder's regular files sorted by name.
std::vector<fs::path> inputsOf(const fs::path& path) {
    if (!fs::is_directory(path)) return {path};
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::vector<uint8_t>> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

const FuzzEntry* entryNamed(std::string_view name) {
    for (const FuzzEntry& entry : fuzzEntries()) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s TARGET PATH... (input files, or folders of them); targets:\n", program);
    for (const FuzzEntry& entry : fuzzEntries()) {
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(entry.name.size()), entry.name.data());
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const FuzzEntry* target = argc > 1 ? entryNamed(argv[1]) : nullptr;
    if (target == nullptr) {
        if (argc > 1) std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return usage(argv[0]);
    }
    int ran = 0;
    for (int i = 2; i < argc; ++i) {
        for (const fs::path& file : inputsOf(argv[i])) {
            const std::optional<std::vector<uint8_t>> bytes = readFile(file);
            if (!bytes) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            (void)target->run(bytes->data(), bytes->size());
            ++ran;
        }
    }
    if (ran == 0) {
        std::fprintf(stderr, "%s: no inputs in the paths given\n", argv[1]);
        return 1;
    }
    std::printf("%d inputs ran\n", ran);
    return 0;
}
