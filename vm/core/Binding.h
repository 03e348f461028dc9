#pragma once

#include <cstdint>

namespace vexcore {

// A binding word: what a name declared by a type stands for. The low three bits are the kind, the rest
// the index of the slot or of the method (an accessor pair owns method indexes i and i + 1: the getter
// at i, the setter at i + 1).
using Binding = uint32_t;

enum class BindingKind : uint32_t {
    kNone = 0,
    kMethod = 1,
    kVar = 2,     // writable slot
    kConst = 3,   // read-only slot
    kInert = 4,   // never produced by the binding generator
    kGetter = 5,  // getter only
    kSetter = 6,  // setter only
    kGetterSetter = 7,
};

inline constexpr Binding kNoBinding = 0;
// What a namespace-set lookup answers when the set matches different bindings.
inline constexpr Binding kAmbiguousBinding = 0xFFFFFFFFu;

[[nodiscard]] constexpr Binding makeBinding(BindingKind kind, uint32_t index) {
    return (index << 3) | static_cast<uint32_t>(kind);
}
[[nodiscard]] constexpr BindingKind bindingKind(Binding binding) { return static_cast<BindingKind>(binding & 7); }
[[nodiscard]] constexpr uint32_t bindingIndex(Binding binding) { return binding >> 3; }
[[nodiscard]] constexpr bool isSlotBinding(Binding binding) {
    return bindingKind(binding) == BindingKind::kVar || bindingKind(binding) == BindingKind::kConst;
}
[[nodiscard]] constexpr bool isAccessorBinding(Binding binding) { return (binding & 4) != 0 && (binding & 3) != 0; }
[[nodiscard]] constexpr bool hasGetter(Binding binding) {
    return bindingKind(binding) == BindingKind::kGetter || bindingKind(binding) == BindingKind::kGetterSetter;
}
[[nodiscard]] constexpr bool hasSetter(Binding binding) {
    return bindingKind(binding) == BindingKind::kSetter || bindingKind(binding) == BindingKind::kGetterSetter;
}
// The method index of the getter or the setter of an accessor binding.
[[nodiscard]] constexpr uint32_t getterIndex(Binding binding) { return bindingIndex(binding); }
[[nodiscard]] constexpr uint32_t setterIndex(Binding binding) { return bindingIndex(binding) + 1; }

// How a declared slot stores its value, chosen by the slot's type. Codes 0-3 hold counted references.
enum class SlotStorage : uint32_t {
    kAtom = 0,       // boxed value, 8 bytes: `*`, Object, void
    kString = 1,     // String reference, 8 bytes
    kNamespace = 2,  // Namespace reference, 8 bytes
    kObject = 3,     // object reference, 8 bytes
    kInt = 4,        // signed 32-bit integer
    kUint = 5,       // unsigned 32-bit integer
    kBoolean = 6,    // 32-bit boolean
    kNumber = 7,     // 64-bit double
};

[[nodiscard]] constexpr bool isReferenceStorage(SlotStorage storage) { return static_cast<uint32_t>(storage) <= 3; }

// A slot descriptor: byte offset × 4 plus the storage code in the low three bits (offsets are multiples
// of 4, so the low four bits are free); 15 or less marks a slot that is not placed yet.
[[nodiscard]] constexpr uint32_t makeSlotDescriptor(uint32_t offset, SlotStorage storage) {
    return offset * 4 + static_cast<uint32_t>(storage);
}
[[nodiscard]] constexpr uint32_t slotDescriptorOffset(uint32_t descriptor) { return (descriptor & ~15u) >> 2; }
[[nodiscard]] constexpr SlotStorage slotDescriptorStorage(uint32_t descriptor) {
    return static_cast<SlotStorage>(descriptor & 7);
}
[[nodiscard]] constexpr bool isSlotPlaced(uint32_t descriptor) { return descriptor > 15; }

}  // namespace vexcore
