// zudpack: writes ZUD texture files out of independently encoded parts, for fixtures and fuzz seeds.
//   zudpack OUT.zud CODE LOG2W LOG2H LEVELS [cube] [first-layout] [version=N] [absent=SET:LEVELMASK]...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/zudpack/pack/ZudPackWriter.h"

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: zudpack OUT.zud CODE LOG2W LOG2H LEVELS [cube] [first-layout] [version=N] "
                     "[absent=SET:LEVELMASK]...\n");
        return 2;
    }
    zudpack::PackSpec spec;
    spec.code = std::atoi(argv[2]);
    spec.log2Width = std::atoi(argv[3]);
    spec.log2Height = std::atoi(argv[4]);
    spec.levels = std::atoi(argv[5]);
    for (int i = 6; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "cube") {
            spec.cubeMap = true;
        } else if (option == "first-layout") {
            spec.secondLayout = false;
        } else if (option.rfind("version=", 0) == 0) {
            spec.version = static_cast<uint8_t>(std::atoi(option.c_str() + 8));
        } else if (option.rfind("absent=", 0) == 0) {
            const int set = std::atoi(option.c_str() + 7);
            const char* mask = std::strchr(option.c_str(), ':');
            if (set < 0 || set > 3 || mask == nullptr) return 2;
            spec.absentLevels[static_cast<size_t>(set)] = static_cast<uint32_t>(std::strtoul(mask + 1, nullptr, 0));
        } else {
            std::fprintf(stderr, "zudpack: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (spec.code < 0 || spec.code > 13 || spec.levels < 1) return 2;
    zudpack::PackedFile file;
    if (!zudpack::writeZud(spec, file)) {
        std::fprintf(stderr, "zudpack: an encoder failed\n");
        return 1;
    }
    FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(file.bytes.data(), 1, file.bytes.size(), out) != file.bytes.size()) return 1;
    return std::fclose(out) == 0 ? 0 : 1;
}
