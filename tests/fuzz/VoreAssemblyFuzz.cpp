// Random assembly text through the scene graph's compiled VORE assembler (VoreAssemblyEntry.ls) and
// through voreasm's: neither may crash, and where both accept the text their bytes must be equal
// (voreasm caps huge register indices, so a text only one accepts is no fault). voreasm also knows
// one opcode more, tld, whose lines the scene graph's assembler skips as it skips any unknown opcode:
// a text voreasm assembled a tld from means another program to each, and its bytes are not compared.
// Bytes are kept to ASCII, which both read alike, and voreasm's text ends at the first NUL, where the
// entry's `readUTFBytes` ends it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "render/stage3d/VoreProgram.h"
#include "tests/fuzz/CompiledScriptHost.h"
#include "tools/voreasm/VoreAssembler.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/Atom.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_scenegraph();
const CompiledBlock& compiledBlock_vore_assembly_entry();
}  // namespace vexcore::aot

namespace {

// Whether voreasm's program holds a tld token.
bool hasTld(const std::vector<uint8_t>& program) {
    using namespace lumio::vore;
    for (std::size_t token = kHeaderSize; token + kTokenSize <= program.size(); token += kTokenSize) {
        if (readU32LE(program.data() + token) == static_cast<uint32_t>(lumio::VoreOpcode::Tld)) return true;
    }
    return false;
}

}  // namespace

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
            if (!vexcore::isObjectAtom(result) || !expected.ok() || hasTld(expected.bytes)) return;
            const vexcore::ByteArray& bytes = static_cast<vexcore::ByteArrayObject*>(vexcore::atomObject(result))->array();
            const std::string got(reinterpret_cast<const char*>(bytes.data()), bytes.length());
            if (got != std::string(expected.bytes.begin(), expected.bytes.end())) std::abort();
        });
    if (!called) std::abort();
    return 0;
}
