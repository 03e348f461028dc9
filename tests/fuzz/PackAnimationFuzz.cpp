// Random bytes as a packed animation file, appended to a collection and indexed by the game's
// compiled code (PackReaderFuzz.h).
#include "tests/fuzz/PackReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return lumio::fuzz::readPack("animation", data, size);
}
