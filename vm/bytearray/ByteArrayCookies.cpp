#include "vm/bytearray/ByteArrayCookies.h"

#include <cstring>

#include "platform/os/SystemQueries.h"
#include "vm/core/ProcessStop.h"

namespace vexcore {

constinit ByteArrayCookies byteArrayCookieValues{};

namespace {

// The lowest priority number open to programs: this runs before every constructor of default
// priority, in every file linked into the program.
[[gnu::constructor(101)]] void drawByteArrayCookies() {
    unsigned char bytes[sizeof(uint32_t) + sizeof(uint64_t)];
    if (!platform::randomBytes(bytes, sizeof bytes)) stopProcess("Cannot read the system random source for the byte-array cookies\n");
    std::memcpy(&byteArrayCookieValues.narrow, bytes, sizeof byteArrayCookieValues.narrow);
    std::memcpy(&byteArrayCookieValues.wide, bytes + sizeof byteArrayCookieValues.narrow, sizeof byteArrayCookieValues.wide);
}

}  // namespace

void fatalCorruptionStop() { stopProcess("Byte-array storage guard mismatch: the storage was overwritten\n"); }

}  // namespace vexcore
