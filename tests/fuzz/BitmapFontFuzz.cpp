// Random bitmap-font descriptions through the text library's compiled font parser and layout
// (BitmapFontEntry.ls), on font textures of any scale: any XML, bad sizes, unknown characters and
// missing attributes included, must give a font whose codes have glyphs and whose layouts place only
// its glyphs; the entry's checks throw otherwise, and a thrown error or a crash is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/CompiledScriptHost.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_scenegraph();
const CompiledBlock& compiledBlock_bitmap_font_entry();
}  // namespace vexcore::aot

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Descriptions of a few dozen glyphs at most: the parse, glyph table and layouts grow with the glyph
    // count, and take no other path for more.
    if (size > 0x1000) return 0;
    const bool called = lumio::fuzz::callCompiledEntry(
        {&vexcore::aot::compiledBlock_scenegraph(), &vexcore::aot::compiledBlock_bitmap_font_entry()},
        "fuzzentry.BitmapFontEntry", "run", data, size, [](vexcore::Toplevel&, vexcore::Atom) {});
    if (!called) std::abort();
    return 0;
}
