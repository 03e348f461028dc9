// Random atlas XML through the texture library's compiled atlas parser (TextureAtlasEntry.ls), on
// atlas textures of any scale: any XML, malformed numbers, missing attributes and odd names
// included, must give an atlas whose names, regions and prefix queries agree; the entry's checks
// throw otherwise, and a thrown error or a crash is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/CompiledScriptHost.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_scenegraph();
const CompiledBlock& compiledBlock_texture_atlas_entry();
}  // namespace vexcore::aot

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 0x4000) return 0;
    const bool called = lumio::fuzz::callCompiledEntry(
        {&vexcore::aot::compiledBlock_scenegraph(), &vexcore::aot::compiledBlock_texture_atlas_entry()},
        "fuzzentry.TextureAtlasEntry", "run", data, size, [](vexcore::Toplevel&, vexcore::Atom) {});
    if (!called) std::abort();
    return 0;
}
