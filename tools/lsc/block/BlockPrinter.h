/*
 * Binds one block to one output stream and prints the whole block through a single public call.
 * The private section printers share the text helpers and the lookups, which are built once in the
 * constructor.
 */
#pragma once

// The work behind disassemble(): one printer per call, holding the name lookups.

#include <ostream>
#include <string>
#include <vector>

#include "tools/lsc/block/Block.h"
#include "tools/lsc/block/InstructionFormatter.h"
#include "tools/lsc/block/MethodDisplayNames.h"
#include "tools/lsc/block/NameFormatter.h"

namespace lsc::block {

class BlockPrinter {
 public:
  BlockPrinter(const Block& block, std::ostream& out)
      : block_(block), out_(out), names_(block.pools), methods_(block), instructions_(block) {}

  void print();

 private:
  void printPools();
  void printMethods();
  void printMetadata();
  void printClasses();
  void printScripts();
  void printBodies();
  // Used for all four kinds of trait owner; title heads the list and indent is put before each
  // line.
  void printTraits(const std::vector<Trait>& traits, const char* title, const char* indent);
  void printCode(const std::vector<std::uint8_t>& code);

  [[nodiscard]] std::string typeText(std::uint32_t multiname) const;
  [[nodiscard]] std::string valueText(const ConstantValue& value) const;
  [[nodiscard]] std::string methodText(std::uint32_t method) const;

  // Block and stream are held by reference, so both must outlive the printer, and the block should
  // not change while its lookups are in use.
  const Block& block_;
  std::ostream& out_;
  NameFormatter names_;
  MethodDisplayNames methods_;
  InstructionFormatter instructions_;
};

}  // namespace lsc::block
