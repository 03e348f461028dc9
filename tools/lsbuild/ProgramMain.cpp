// The main program of executables whose script blocks were compiled ahead of time.
//
//   PROGRAM [-Dnosampler]         runs the only linked program
//   PROGRAM [-Dnosampler] NAME    runs the linked program NAME (an executable that links several)
//
// -Dnosampler runs without the sampler the program's cores otherwise get.
// Exit status: 0, 1 after an uncaught error (its text on standard error), 2 for a bad command line.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/lsbuild/CompiledHost.h"
#include "tools/lsbuild/LinkedPrograms.h"

namespace {

constexpr int kUsageStatus = 2;

// The program the arguments after the switches name (none: the only linked one).
[[nodiscard]] const lumio::lsbuild::LinkedProgram* findProgram(int count, char** names) {
    using lumio::lsbuild::kLinkedProgramCount;
    using lumio::lsbuild::kLinkedPrograms;
    if (count == 0 && kLinkedProgramCount == 1) return &kLinkedPrograms[0];
    if (count != 1) return nullptr;
    for (std::size_t i = 0; i < kLinkedProgramCount; ++i) {
        if (std::strcmp(kLinkedPrograms[i].name, names[0]) == 0) return &kLinkedPrograms[i];
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool sampler = !(argc > 1 && std::string_view(argv[1]) == "-Dnosampler");
    if (!sampler) ++first;
    const lumio::lsbuild::LinkedProgram* program = findProgram(argc - first, argv + first);
    if (program == nullptr) {
        const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "program";
        std::fprintf(stderr, "usage: %s [-Dnosampler] [PROGRAM]; linked programs:", name.c_str());
        for (std::size_t i = 0; i < lumio::lsbuild::kLinkedProgramCount; ++i) {
            std::fprintf(stderr, " %s", lumio::lsbuild::kLinkedPrograms[i].name);
        }
        std::fprintf(stderr, "\n");
        return kUsageStatus;
    }
    std::vector<const vexcore::aot::CompiledBlock*> blocks;
    for (const auto& block : program->blocks) blocks.push_back(&block());
    return lumio::lsbuild::runCompiledProgram(blocks, sampler);
}
