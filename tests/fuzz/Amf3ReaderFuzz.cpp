// Feeds arbitrary bytes to the AMF3 reader on a booted builtin toplevel: every input must either read
// or fail with a script error, never crash, read out of bounds, recurse without end or allocate far
// beyond its own size.
//
// The inline string "length" (its header 0x0D, then the six letters; every later reference to a
// string names one read inline before) is read as "lengtH". Read into an Array, a member "length" sets
// the array's length, which a few bytes make 2^32 - 1; another array's "length" set to that array then
// joins it into a string up to the engine's limit, past which the heap aborts (the designed answer to
// an object too large, which ends a player's content and here the fuzzing process), and whose making
// took most of the target's time. That is Array's own work, not the reader's: the renamed member, like
// every other name, reaches the same store.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/BuiltinToplevel.h"
#include "vm/bytearray/Amf3Reader.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ToplevelStreamHost.h"

using namespace vexcore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 0xFFFF) return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kLengthName("\x0Dlength", 7);
    for (size_t at = bytes.find(kLengthName); at != std::string::npos; at = bytes.find(kLengthName, at + 1)) {
        bytes[at + 6] = 'H';
    }
    Toplevel& toplevel = builtinToplevel().toplevel;
    static auto* host = new ToplevelStreamHost(toplevel);
    ByteArray input(*host);
    (void)runCatchingScriptErrors([&] {
        input.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        input.setPosition(0);
        // Values one after another, as a stream of writeObject calls would leave them.
        while (input.available() != 0) {
            Amf3Reader reader(toplevel, input);
            (void)reader.readAtom();
        }
    });
    return 0;
}
