/*
 * Builds the tags that carry a movie's code and the table tying character ids to class names.
 * libraryCodeTags reads each block file, records it in the caller's StubbedBlocks when stubs are
 * wanted, and wraps it through codeTag; placeLibraryCodeTags moves finished tags into the movie.
 */
#include "tools/lmvc/compose/CodeTags.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lsaotc/translator/BlockDigest.h"

namespace lmvc {

std::vector<std::uint8_t> blockStub(std::span<const std::uint8_t> block) {
  MovieWriter out;
  out.u32(0);
  out.bytes(lsaotc::blockDigest(block));
  return out.take();
}

void StubbedBlocks::add(std::span<const std::uint8_t> block) {
  for (const std::vector<std::uint8_t>& known : blocks_) {
    // Whole contents are compared, length included, so a block that is only a prefix of another
    // still counts as new.
    if (std::equal(known.begin(), known.end(), block.begin(), block.end())) return;
  }
  blocks_.emplace_back(block.begin(), block.end());
}

Tag codeTag(const CodeBlockTag& code) {
  MovieWriter out;
  out.u32(code.lazy ? kLazyInitializeFlag : 0);
  out.string(code.name);
  if (code.stub) {
    out.bytes(blockStub(code.block));
  } else {
    out.bytes(code.block);
  }
  return {static_cast<std::uint16_t>(TagCode::DoABC), out.take(), true};
}

std::vector<Tag> libraryCodeTags(const std::vector<std::filesystem::path>& libraries, bool stubs,
                                 StubbedBlocks* stubbed) {
  std::vector<Tag> tags;
  for (const std::filesystem::path& library : libraries) {
    std::ifstream in(library, std::ios::binary);
    if (!in) throw ComposeError(library.string(), "cannot read the library block");
    const std::vector<std::uint8_t> block{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (stubs && stubbed != nullptr) stubbed->add(block);
    // A library listed twice gets two tags, though StubbedBlocks keeps its block once. The name
    // drops the folder and the last extension: "libs/core.abc" gives "core".
    tags.push_back(codeTag({block, library.stem().string(), false, stubs}));
  }
  return tags;
}

void placeLibraryCodeTags(Movie& movie, std::vector<Tag> libraryTags) {
  auto at = movie.tags.begin();
  // In an empty movie, or one with another tag first, the insertion point stays at the front.
  if (at != movie.tags.end() && at->code == static_cast<std::uint16_t>(TagCode::FileAttributes)) ++at;
  movie.tags.insert(at, std::make_move_iterator(libraryTags.begin()), std::make_move_iterator(libraryTags.end()));
}

Tag symbolClassTag(const std::vector<std::pair<std::uint16_t, std::string>>& entries) {
  // The count field has 16 bits, so 65535 is the largest table it can state.
  if (entries.size() > 0xFFFF) throw ComposeError("more than 65535 symbol classes in one tag");
  MovieWriter out;
  out.u16(static_cast<std::uint32_t>(entries.size()));
  for (const auto& [id, name] : entries) {
    out.u16(id);
    out.string(name);
  }
  return {static_cast<std::uint16_t>(TagCode::SymbolClass), out.take(), false};
}

}  // namespace lmvc
