// Random bytes as ZUD data through the texture library's compiled header reader (ZudHeaderEntry.ls):
// it may refuse them only with its own errors, never crash; and where the engine's ZUD reader also
// accepts the header, both must agree on the format's kind, the size and the cube flag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "render/stage3d/zud/ZudReader.h"
#include "tests/fuzz/CompiledScriptHost.h"
#include "vm/core/Atom.h"
#include "vm/core/StringUtf8Buffer.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_scenegraph();
const CompiledBlock& compiledBlock_zud_header_entry();
}  // namespace vexcore::aot

namespace {

// The texture library's format name of a format code, empty for the codes it refuses.
std::string formatName(int32_t code) {
    if (code == 0 || code == 1) return "bgra";
    if (code == 2 || code == 3 || code == 12) return "compressed";
    if (code == 4 || code == 5 || code == 13) return "compressedAlpha";
    return "";
}

// The header as the entry prints it, from the engine reader's fields (the library keeps a side of
// 2^n in an int, so a side of 2^31 or more wraps).
std::string engineHeaderPrefix(const lumio::ZudReader& reader) {
    auto side = [](int32_t log2) { return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(uint64_t{1} << (log2 & 63)))); };
    return formatName(reader.formatCode()) + " " + (reader.log2Width() < 64 ? side(reader.log2Width()) : "0") + " " +
           (reader.log2Height() < 64 ? side(reader.log2Height()) : "0") + " ";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 0x1000) return 0;
    lumio::ZudReader reader({}, data, size, true);
    const bool engineAccepts = reader.readHeaderFor(static_cast<lumio::ZudTarget>(0));
    // The entry lets out any error but its own refusals: that is a fault.
    const bool called = lumio::fuzz::callCompiledEntry(
        {&vexcore::aot::compiledBlock_scenegraph(), &vexcore::aot::compiledBlock_zud_header_entry()},
        "fuzzentry.ZudHeaderEntry", "run", data, size, [&](vexcore::Toplevel&, vexcore::Atom result) {
            if (!vexcore::isStringAtom(result) || !engineAccepts) return;
            const vexcore::StringUtf8Buffer text(vexcore::atomString(result));
            const std::string header(text.data(), static_cast<std::size_t>(text.length()));
            const std::string expected = engineHeaderPrefix(reader);
            const std::string cube = reader.isCubeMap() ? " true" : " false";
            if (header.rfind(expected, 0) != 0 || header.size() < cube.size() ||
                header.compare(header.size() - cube.size(), cube.size(), cube) != 0) {
                std::abort();
            }
        });
    if (!called) std::abort();
    return 0;
}
