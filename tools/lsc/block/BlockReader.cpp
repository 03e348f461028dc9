/*
 * Turns bytes or a file into a block, running the pool reader and then the section reader over one
 * shared byte reader. Failures thrown deep in either come back as an error result.
 */
#include "tools/lsc/block/BlockReader.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/lsc/block/BlockFormatError.h"
#include "tools/lsc/block/BlockSectionReader.h"
#include "tools/lsc/block/ByteReader.h"
#include "tools/lsc/block/ConstantPoolReader.h"

namespace lsc::block {

namespace {

// The numbers are accepted only as pairs: 46.12 is refused although both halves occur.
bool isAcceptedVersion(std::uint16_t major, std::uint16_t minor) {
  return (major == 46 && minor == 16) || (major == 47 && minor == 12);
}

}  // namespace

// Only BlockFormatError becomes a result; other exceptions, such as a failed allocation, pass
// through to the caller.
BlockResult<Block> BlockReader::read(std::span<const std::uint8_t> bytes) {
  try {
    ByteReader reader(bytes);
    Block block;
    // Version word: minor then major.
    block.minorVersion = reader.u16();
    block.majorVersion = reader.u16();
    if (!isAcceptedVersion(block.majorVersion, block.minorVersion)) {
      reader.fail(BlockErrorReason::UnsupportedVersion, 0,
                  "version " + std::to_string(block.majorVersion) + "." + std::to_string(block.minorVersion));
    }
    // The pools must be complete first, as the section reader checks indices against their sizes.
    block.pools = ConstantPoolReader(reader).read();
    BlockSectionReader(reader, block).read();
    return block;
  } catch (const BlockFormatError& failure) {
    return failure.error();
  }
}

BlockResult<Block> BlockReader::readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return BlockError{BlockErrorReason::Unreadable, 0, "cannot open " + path.string()};
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return BlockError{BlockErrorReason::Unreadable, 0, "cannot read " + path.string()};
  return read(bytes);
}

}  // namespace lsc::block
