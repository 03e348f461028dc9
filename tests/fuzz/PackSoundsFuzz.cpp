// Random bytes as a sound collection through the game's compiled reader (PackReaderFuzz.h).
#include "tests/fuzz/PackReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return lumio::fuzz::readPack("sounds", data, size);
}
