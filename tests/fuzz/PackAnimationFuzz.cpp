// Random bytes as a packed animation appended to a collection and indexed, through the game's compiled loader (PackReaderFuzz.h).
#include "tests/fuzz/PackReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return lumio::fuzz::readPack("animation", data, size);
}
