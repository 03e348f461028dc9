// Random bytes as an expansion pack through the game's compiled index (PackReaderFuzz.h).
#include "tests/fuzz/PackReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return lumio::fuzz::readPack("expansion", data, size);
}
