// Random assembly text through the scene graph's compiled VORE assembler (VoreAssemblyEntry.ls) and
// through voreasm's: neither may crash, and where both accept the text their bytes must be equal
// (voreasm knows more opcodes and caps huge register indices, so a text only one accepts is no
// fault). Bytes are kept to ASCII, which both read alike, and voreasm's text ends at the first NUL,
// where the entry's `readUTFBytes` ends it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/fuzz/CompiledScriptHost.h"
#include "tools/voreasm/VoreAssembler.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/Atom.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_scenegraph();
const CompiledBlock& compiledBlock_vore_assembly_entry();
}  // namespace vexcore::aot

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0 || size > 0x4000) return 0;
    std::string input(reinterpret_cast<const char*>(data), size);
    for (char& c : input) c = static_cast<char>(c & 0x7f);
    const bool fragment = (input[0] & 1) != 0;
    std::string_view text = std::string_view(input).substr(1);
    text = text.substr(0, text.find('\0'));
    const lumio::voreasm::AssembleResult expected =
        lumio::voreasm::assembleVore(fragment ? "fragment" : "vertex", text);
    // The entry catches the assembler's errors: anything else is the host's fault.
    const bool called = lumio::fuzz::callCompiledEntry(
        {&vexcore::aot::compiledBlock_scenegraph(), &vexcore::aot::compiledBlock_vore_assembly_entry()},
        "fuzzentry.VoreAssemblyEntry", "run", reinterpret_cast<const uint8_t*>(input.data()), input.size(),
        [&](vexcore::Toplevel&, vexcore::Atom result) {
            if (!vexcore::isObjectAtom(result) || !expected.ok()) return;
            const vexcore::ByteArray& bytes = static_cast<vexcore::ByteArrayObject*>(vexcore::atomObject(result))->array();
            const std::string got(reinterpret_cast<const char*>(bytes.data()), bytes.length());
            if (got != std::string(expected.bytes.begin(), expected.bytes.end())) std::abort();
        });
    if (!called) std::abort();
    return 0;
}
