// Feeds arbitrary bytes to the readers of byte streams on a booted builtin toplevel: the first byte
// picks a decompression to run first (none, zlib, deflate, LZMA) and what to read from the result
// (serialised objects, length-prefixed UTF-8 strings, or text in one of several character sets); the
// rest is the stream. Every input must read or fail with a script error, never crash, read out of
// bounds or allocate far beyond its own size.
#include <array>
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/BuiltinToplevel.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayCompression.h"
#include "vm/bytearray/MultiByteText.h"
#include "vm/bytearray/ObjectSerialization.h"
#include "vm/bytearray/ToplevelStreamHost.h"
#include "vm/core/VmCore.h"

using namespace vexcore;

namespace {

constexpr std::array kCharacterSets = {"utf-8", "iso-8859-1", "windows-1252", "shift_jis", "gb2312", "big5",
                                       "euc-kr", "unicode", "us-ascii", "no-such-set"};

void readAll(Toplevel& toplevel, ByteArray& input, uint8_t reading) {
    VmCore& core = builtinToplevel().core;
    const String* characterSet = core.newStringLatin1(kCharacterSets[(reading >> 2) % kCharacterSets.size()]);
    while (input.available() != 0) {
        switch (reading & 3) {
            case 0:
            case 1:
                (void)ObjectSerialization::readObject(toplevel, input);
                break;
            case 2:
                (void)input.readUTF();
                break;
            case 3:
                (void)MultiByteText::read(toplevel, input, (input.available() + 1) / 2, characterSet);
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0 || size > 0xFFFF) return 0;
    Toplevel& toplevel = builtinToplevel().toplevel;
    static auto* host = new ToplevelStreamHost(toplevel);
    const uint8_t switches = data[0];
    ByteArray input(*host);
    (void)runCatchingScriptErrors([&] {
        input.write(data + 1, static_cast<uint32_t>(size - 1));
        input.setPosition(0);
        if ((switches & 3) != 0) {
            ByteArrayCompression::uncompress(input, static_cast<CompressionAlgorithm>((switches & 3) - 1));
        }
        readAll(toplevel, input, static_cast<uint8_t>(switches >> 2));
    });
    return 0;
}
