// Random bytes as a level's image collection through the level's compiled asset loader for 60 frames:
// its record reading, decoding queue, atlases, image table, failure path, context restore and end
// (LevelCollectionEntry.ls). A damaged collection ends the load with its "ERROR" line; a script error
// the loader lets out or a crash fails.
#include "tests/fuzz/CompiledScriptHost.h"

#include <cstdlib>

namespace vexcore::aot {
const CompiledBlock& compiledBlock_scenegraph();
const CompiledBlock& compiledBlock_tween();
const CompiledBlock& compiledBlock_pondwick_game();
const CompiledBlock& compiledBlock_level_collection_entry();
}  // namespace vexcore::aot

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 0x4000) return 0;
    const bool called = lumio::fuzz::callCompiledEntry(
        {&vexcore::aot::compiledBlock_scenegraph(), &vexcore::aot::compiledBlock_tween(),
         &vexcore::aot::compiledBlock_pondwick_game(), &vexcore::aot::compiledBlock_level_collection_entry()},
        "fuzzentry.LevelCollectionEntry", "run", data, size, [](vexcore::Toplevel&, vexcore::Atom result) {
            if (!vexcore::isObjectAtom(result)) std::abort();
        });
    if (!called) std::abort();
    return 0;
}
