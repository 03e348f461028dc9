// Random bytes as the menu pack through the menu's compiled handler, without a GPU context: each input
// read into the sheets of one menu laid out and ticked once for the process (MenuPackEntry.ls).
#include "tests/fuzz/CompiledScriptHost.h"

#include <cstdlib>

namespace vexcore::aot {
const CompiledBlock& compiledBlock_scenegraph();
const CompiledBlock& compiledBlock_tween();
const CompiledBlock& compiledBlock_pondwick_game();
const CompiledBlock& compiledBlock_menu_pack_entry();
}  // namespace vexcore::aot

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 0x4000) return 0;
    const bool called = lumio::fuzz::callCompiledEntry(
        {&vexcore::aot::compiledBlock_scenegraph(), &vexcore::aot::compiledBlock_tween(),
         &vexcore::aot::compiledBlock_pondwick_game(), &vexcore::aot::compiledBlock_menu_pack_entry()},
        "fuzzentry.MenuPackEntry", "run", data, size, [](vexcore::Toplevel&, vexcore::Atom result) {
            if (!vexcore::isObjectAtom(result)) std::abort();
        });
    if (!called) std::abort();
    return 0;
}
