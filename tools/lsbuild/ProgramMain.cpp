// The main program of executables whose script blocks were compiled ahead of time.
//
//   PROGRAM              runs the only linked program
//   PROGRAM NAME         runs the linked program NAME (an executable that links several)
//
// Exit status: 0, 1 after an uncaught error (its text on standard error), 2 for a bad command line.

#include <cstdio>
#include <cstring>

#include "tools/lsbuild/CompiledHost.h"
#include "tools/lsbuild/LinkedPrograms.h"

namespace {

constexpr int kUsageStatus = 2;

[[nodiscard]] const lumio::lsbuild::LinkedProgram* findProgram(int argc, char** argv) {
    using lumio::lsbuild::kLinkedProgramCount;
    using lumio::lsbuild::kLinkedPrograms;
    if (argc == 1 && kLinkedProgramCount == 1) return &kLinkedPrograms[0];
    if (argc != 2) return nullptr;
    for (std::size_t i = 0; i < kLinkedProgramCount; ++i) {
        if (std::strcmp(kLinkedPrograms[i].name, argv[1]) == 0) return &kLinkedPrograms[i];
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const lumio::lsbuild::LinkedProgram* program = findProgram(argc, argv);
    if (program == nullptr) {
        std::fprintf(stderr, "usage: %s [PROGRAM]; linked programs:", argv[0]);
        for (std::size_t i = 0; i < lumio::lsbuild::kLinkedProgramCount; ++i) {
            std::fprintf(stderr, " %s", lumio::lsbuild::kLinkedPrograms[i].name);
        }
        std::fprintf(stderr, "\n");
        return kUsageStatus;
    }
    std::vector<const lumio::aotc::CompiledBlock*> blocks;
    for (const auto& block : program->blocks) blocks.push_back(&block());
    return lumio::lsbuild::runCompiledProgram(blocks);
}
