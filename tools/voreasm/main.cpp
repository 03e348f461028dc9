// voreasm: assembles VORE assembly text into bytecode and back.
//   voreasm asm vertex|fragment VERSION IN.txt OUT.vore [--ignore-limits]
//   voreasm dis IN.vore
// A wrong command line prints the usage and exits with status 2; the output is written whole or not
// at all (tools/cli/OutputFile.h).
#include "tools/cli/OutputFile.h"
#include "tools/cli/ToolCommandLine.h"
#include "tools/voreasm/VoreAssembler.h"
#include "tools/voreasm/VoreDisassembler.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: voreasm asm vertex|fragment VERSION IN.txt OUT.vore [--ignore-limits]\n"
    "       voreasm dis IN.vore\n"
    "       voreasm --help | --version\n";

// Binary mode keeps bytecode free of newline translation. False means the file could not be
// opened; an empty file succeeds with empty contents, which the disassembler then rejects as
// having no header.
bool readFile(const char* path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    lumio::tools::ToolCommandLine commandLine("voreasm", kUsage, {});
    if (std::optional<int> status = commandLine.read(argc, argv)) return *status;
    const std::vector<std::string>& args = commandLine.words();
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Index 5 is the word after OUT.vore, the one place where the flag is accepted. Any other
        // word starting with a dash is refused here, so a file name cannot begin with one.
        if (args[i].starts_with("-") && !(args[i] == "--ignore-limits" && i == 5)) return commandLine.refuse("unknown option " + args[i]);
    }
    if ((args.size() == 5 || args.size() == 6) && args[0] == "asm") {
        std::string source;
        if (!readFile(args[3].c_str(), source)) {
            std::cerr << "voreasm: cannot read " << args[3] << "\n";
            return 1;
        }
        const bool ignoreLimits = args.size() > 5;
        const auto result = lumio::voreasm::assembleVore(args[1], source, static_cast<uint32_t>(std::strtoul(args[2].c_str(), nullptr, 10)), ignoreLimits);
        // Warnings are printed before the error check, so they appear for failed programs too;
        // they do not affect the exit status.
        for (const std::string& warning : result.warnings) std::cerr << warning << "\n";
        // Returning here, ahead of the write, leaves an existing output file untouched when
        // assembly fails.
        if (!result.ok()) {
            std::cerr << result.error << "\n";
            return 1;
        }
        // The view borrows the bytes held by `result` and carries their length, so zero bytes in
        // the program do not cut it short.
        const std::string_view bytes(reinterpret_cast<const char*>(result.bytes.data()), result.bytes.size());
        if (auto failure = lumio::tools::writeOutputFile(args[4], bytes)) return commandLine.fail(args[4] + ": " + *failure);
        return 0;
    }
    if (args.size() == 2 && args[0] == "dis") {
        std::string bytes;
        if (!readFile(args[1].c_str(), bytes)) {
            std::cerr << "voreasm: cannot read " << args[1] << "\n";
            return 1;
        }
        const auto result = lumio::voreasm::disassembleVore(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // The text goes out even after an error: the lines before the failing token reach standard
        // output, the reason goes to standard error, and the status is 1.
        std::cout << result.text;
        if (!result.ok()) {
            std::cerr << "voreasm: " << result.error << "\n";
            return 1;
        }
        return 0;
    }
    // Reached with no words, an unknown command or the wrong number of words for a known one.
    return commandLine.refuse("wrong arguments");
}
