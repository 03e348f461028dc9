// The main program of a fuzz target built without libFuzzer: runs the target's entry point once on
// each input named on the command line (a folder stands for its files, in name order), so that the
// targets build and run in every build and a seed corpus checks them under CTest.
//
//   TARGET PATH...    exit status 0 after every input ran; 1 when no input was given or one could not
//                     be read. A fault in the code under test ends the program as it would end the
//                     fuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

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

}  // namespace

int main(int argc, char** argv) {
    int ran = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : inputsOf(argv[i])) {
            const std::optional<std::vector<uint8_t>> bytes = readFile(file);
            if (!bytes) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            (void)LLVMFuzzerTestOneInput(bytes->data(), bytes->size());
            ++ran;
        }
    }
    if (ran == 0) {
        std::fprintf(stderr, "usage: %s PATH... (input files, or folders of them)\n", argv[0]);
        return 1;
    }
    std::printf("%d inputs ran\n", ran);
    return 0;
}
