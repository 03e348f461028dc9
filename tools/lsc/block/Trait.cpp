/*
 * Gives each trait kind its lower-case word; a value that matches no enumerator falls past the
 * switch and yields an empty view.
 */
#include "tools/lsc/block/Trait.h"

namespace lsc::block {

std::string_view traitKindName(TraitKind kind) {
  switch (kind) {
    case TraitKind::Slot:
      return "slot";
    case TraitKind::Method:
      return "method";
    case TraitKind::Getter:
      return "getter";
    case TraitKind::Setter:
      return "setter";
    case TraitKind::Class:
      return "class";
    case TraitKind::Const:
      return "const";
  }
  return "";
}

}  // namespace lsc::block
