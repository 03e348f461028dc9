// The pack reader fuzz targets' one step: the input through a method of PackReadersEntry.ls, the
// game's compiled loader reading it as the bytes of a file of its kind. A damaged file stops its
// reader with an error; a crash, a hang, or a record indexed outside what was read (the entry throws)
// fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tests/fuzz/CompiledScriptHost.h"
#include "vm/core/Atom.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_scenegraph();
const CompiledBlock& compiledBlock_tween();
const CompiledBlock& compiledBlock_pondwick_game();
const CompiledBlock& compiledBlock_pack_readers_entry();
}  // namespace vexcore::aot

namespace lumio::fuzz {

inline int readPack(std::string_view method, const uint8_t* data, std::size_t size) {
    if (size > 0x4000) return 0;
    const bool called = callCompiledEntry(
        {&vexcore::aot::compiledBlock_scenegraph(), &vexcore::aot::compiledBlock_tween(),
         &vexcore::aot::compiledBlock_pondwick_game(), &vexcore::aot::compiledBlock_pack_readers_entry()},
        "fuzzentry.PackReadersEntry", method, data, size, [](vexcore::Toplevel&, vexcore::Atom result) {
            if (!vexcore::isObjectAtom(result)) std::abort();
        });
    if (!called) std::abort();
    return 0;
}

}  // namespace lumio::fuzz
