#pragma once

// One trait of a class, instance, script or activation. Function traits (kind 5) are not
// part of the format we write or accept, so they have no kind here.

#include <cstdint>
#include <vector>

#include "tools/lsc/block/ConstantValue.h"
#include "vm/format/BlockFormat.h"

namespace lsc::block {

using vexcore::TraitKind;
using vexcore::traitKindName;
namespace trait_attributes = vexcore::trait_attributes;

struct Trait {
  std::uint32_t name = 0;  // multiname index of a qualified name
  TraitKind kind = TraitKind::Slot;
  bool isFinal = false;
  bool isOverride = false;
  // Slot and Const: the slot id (0 = next free), the type and the initial value.
  // Class: the slot id and the class index. Method, Getter, Setter: the dispatch id and
  // the method index.
  std::uint32_t slotId = 0;
  std::uint32_t typeName = 0;
  ConstantValue value;
  std::uint32_t dispatchId = 0;
  std::uint32_t method = 0;
  std::uint32_t classIndex = 0;
  std::vector<std::uint32_t> metadata;  // metadata indices

  [[nodiscard]] bool isSlotLike() const { return kind == TraitKind::Slot || kind == TraitKind::Const; }
  [[nodiscard]] bool isMethodLike() const {
    return kind == TraitKind::Method || kind == TraitKind::Getter || kind == TraitKind::Setter;
  }

  [[nodiscard]] static Trait slot(std::uint32_t name, std::uint32_t typeName, std::uint32_t slotId = 0,
                                  ConstantValue value = {}) {
    Trait trait;
    trait.name = name;
    trait.typeName = typeName;
    trait.slotId = slotId;
    trait.value = value;
    return trait;
  }
  [[nodiscard]] static Trait constant(std::uint32_t name, std::uint32_t typeName, std::uint32_t slotId = 0,
                                      ConstantValue value = {}) {
    Trait trait = slot(name, typeName, slotId, value);
    trait.kind = TraitKind::Const;
    return trait;
  }
  // kind is Method, Getter or Setter.
  [[nodiscard]] static Trait methodOf(TraitKind kind, std::uint32_t name, std::uint32_t method) {
    Trait trait;
    trait.kind = kind;
    trait.name = name;
    trait.method = method;
    return trait;
  }
  [[nodiscard]] static Trait classOf(std::uint32_t name, std::uint32_t classIndex, std::uint32_t slotId = 0) {
    Trait trait;
    trait.kind = TraitKind::Class;
    trait.name = name;
    trait.classIndex = classIndex;
    trait.slotId = slotId;
    return trait;
  }

  bool operator==(const Trait&) const = default;
};

}  // namespace lsc::block
