// voreasm: assembles VORE assembly text into bytecode and back.
//   voreasm asm vertex|fragment VERSION IN.txt OUT.vore [--ignore-limits]
//   voreasm dis IN.vore
#include "tools/voreasm/VoreAssembler.h"
#include "tools/voreasm/VoreDisassembler.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage: voreasm asm vertex|fragment VERSION IN.txt OUT.vore [--ignore-limits]\n"
                 "       voreasm dis IN.vore\n";
    return 2;
}

bool readFile(const char* path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 5 && args[0] == "asm") {
        std::string source;
        if (!readFile(args[3].c_str(), source)) {
            std::cerr << "voreasm: cannot read " << args[3] << "\n";
            return 1;
        }
        const bool ignoreLimits = args.size() > 5 && args[5] == "--ignore-limits";
        const auto result = lumio::voreasm::assembleVore(args[1], source, static_cast<uint32_t>(std::strtoul(args[2].c_str(), nullptr, 10)), ignoreLimits);
        for (const std::string& warning : result.warnings) std::cerr << warning << "\n";
        if (!result.ok()) {
            std::cerr << result.error << "\n";
            return 1;
        }
        std::ofstream out(args[4], std::ios::binary);
        out.write(reinterpret_cast<const char*>(result.bytes.data()), static_cast<std::streamsize>(result.bytes.size()));
        return out ? 0 : 1;
    }
    if (args.size() == 2 && args[0] == "dis") {
        std::string bytes;
        if (!readFile(args[1].c_str(), bytes)) {
            std::cerr << "voreasm: cannot read " << args[1] << "\n";
            return 1;
        }
        const auto result = lumio::voreasm::disassembleVore(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        std::cout << result.text;
        if (!result.ok()) {
            std::cerr << "voreasm: " << result.error << "\n";
            return 1;
        }
        return 0;
    }
    return usage();
}
