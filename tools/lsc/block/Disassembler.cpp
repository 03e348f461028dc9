#include "tools/lsc/block/Disassembler.h"

#include "tools/lsc/block/BlockPrinter.h"

namespace lsc::block {

void disassemble(const Block& block, std::ostream& out) { BlockPrinter(block, out).print(); }

}  // namespace lsc::block
