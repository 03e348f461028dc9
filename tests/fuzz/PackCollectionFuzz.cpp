// Random bytes as an image collection (zipped, then stored) through the game's compiled walk
// (PackReaderFuzz.h).
#include "tests/fuzz/PackReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return lumio::fuzz::readPack("collection", data, size);
}
