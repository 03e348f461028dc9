// Random bytes as a packed tree animation (TreeAnimRecordEntry.ls): the compiled player plays on and
// asks for every frame, for one tick more than the animation has frames. Damaged frames end with a console line; nothing may crash, and no read
// may leave the collection in fast memory (such a read raises a range error out of the entry, which
// fails the call).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/CompiledScriptHost.h"
#include "vm/core/Atom.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_scenegraph();
const CompiledBlock& compiledBlock_tween();
const CompiledBlock& compiledBlock_pondwick_game();
const CompiledBlock& compiledBlock_treeanim_record_entry();
}  // namespace vexcore::aot

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 0x4000) return 0;
    const bool called = lumio::fuzz::callCompiledEntry(
        {&vexcore::aot::compiledBlock_scenegraph(), &vexcore::aot::compiledBlock_tween(),
         &vexcore::aot::compiledBlock_pondwick_game(), &vexcore::aot::compiledBlock_treeanim_record_entry()},
        "fuzzentry.TreeAnimRecordEntry", "run", data, size,
        [](vexcore::Toplevel&, vexcore::Atom result) {
            if (!vexcore::isObjectAtom(result)) std::abort();
        });
    if (!called) std::abort();
    return 0;
}
