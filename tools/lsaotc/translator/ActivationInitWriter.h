#pragma once

// The per-method pair table of a block's CompiledBlockRecord (methodExtras): for each method whose
// activation object has slots that start with a value other than the zero fill of a new object, the
// compiled slot initialiser of that activation (a function that stores those values by slot index)
// and the method id it runs under (the method's own index).
//
// A method is left out of the table when its activation needs no initial values (the VM then gives
// the activation no initialiser: a new activation is zero-filled) or when its slots are not laid out
// by their declared ids or have declared values (the VM then makes the initialiser from the
// activation's traits, as for bytecode it has no compiled code for).

#include <string>

#include "tools/lsc/block/Block.h"

namespace lsaotc {

struct ActivationInitText {
  // C++ definitions of the initialisers and the table (empty when no activation gets one).
  std::string definitions;
  // What the record's pair-table field holds: the table's name, or "nullptr".
  std::string reference;
};

[[nodiscard]] ActivationInitText writeActivationInitializers(const lsc::block::Block& block);

}  // namespace lsaotc
