// Feeds arbitrary bytes to the AMF0 reader on a booted builtin toplevel: every input must either read
// or fail with a script error, never crash, read out of bounds, recurse without end or allocate far
// beyond its own size.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/BuiltinToplevel.h"
#include "vm/bytearray/Amf0ScriptReader.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ToplevelStreamHost.h"

using namespace vexcore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 0xFFFF) return 0;
    Toplevel& toplevel = builtinToplevel().toplevel;
    static auto* host = new ToplevelStreamHost(toplevel);
    ByteArray input(*host);
    (void)runCatchingScriptErrors([&] {
        input.write(data, static_cast<uint32_t>(size));
        input.setPosition(0);
        // Values one after another, as a stream of writeObject calls would leave them.
        while (input.available() != 0) {
            Amf0ScriptReader reader(toplevel, input);
            (void)reader.readAtom();
        }
    });
    return 0;
}
