#include "vm/bytearray/ByteArrayCookies.h"

#include <cstring>

#include "platform/os/SystemQueries.h"
#include "vm/core/ProcessStop.h"

namespace vexcore {

namespace {

struct Cookies {
    uint32_t narrow;
    uint64_t wide;
};

Cookies drawCookies() {
    unsigned char bytes[sizeof(uint32_t) + sizeof(uint64_t)];
    if (!platform::randomBytes(bytes, sizeof bytes)) stopProcess("Cannot read the system random source for the byte-array cookies\n");
    Cookies cookies{};
    std::memcpy(&cookies.narrow, bytes, sizeof cookies.narrow);
    std::memcpy(&cookies.wide, bytes + sizeof cookies.narrow, sizeof cookies.wide);
    return cookies;
}

const Cookies& cookies() {
    static const Cookies drawn = drawCookies();
    return drawn;
}

}  // namespace

uint32_t byteArrayCookie32() { return cookies().narrow; }

uint64_t byteArrayCookie64() { return cookies().wide; }

void fatalCorruptionStop() { stopProcess("Byte-array storage guard mismatch: the storage was overwritten\n"); }

}  // namespace vexcore
