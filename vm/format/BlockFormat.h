#pragma once

// The block format's enumerations (constant kinds, trait kinds and attributes, method and instance
// flags), all expanded from BlockFormat.def, and the questions the block readers and writers ask of
// them. Header-only, so that the compiler's block code shares it without linking the VM.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace vexcore {

// ---- Constant kinds ------------------------------------------------------------------------------------

enum class ConstantKind : std::uint8_t {
#define LUMIO_CONSTANT_KIND(code, identifier, name, role, attribute, runtimeNamespace, runtimeName) identifier = code,
#include "vm/format/BlockFormat.def"
};

// What an entry of a kind is; Undefined for bytes that name no kind.
enum class ConstantRole : std::uint8_t { Undefined, Reserved, Value, Namespace, Multiname, NamespaceSet };

struct ConstantKindInfo {
    std::string_view name;
    ConstantRole role = ConstantRole::Undefined;
    bool attribute = false;
    bool runtimeNamespace = false;
    bool runtimeName = false;
};

// One past the highest kind byte.
inline constexpr std::size_t kConstantKindLimit = 1 + std::max({
#define LUMIO_CONSTANT_KIND(code, identifier, name, role, attribute, runtimeNamespace, runtimeName) code,
#include "vm/format/BlockFormat.def"
});

// Indexed by the kind byte; rows of bytes that name no kind are Undefined with an empty name.
inline constexpr std::array<ConstantKindInfo, kConstantKindLimit> kConstantKinds = [] {
    std::array<ConstantKindInfo, kConstantKindLimit> table{};
#define LUMIO_CONSTANT_KIND(code, identifier, name, role, attribute, runtimeNamespace, runtimeName) \
    table[code] = {name, ConstantRole::role, attribute != 0, runtimeNamespace != 0, runtimeName != 0};
#include "vm/format/BlockFormat.def"
    return table;
}();

[[nodiscard]] constexpr ConstantKindInfo constantKindInfo(std::uint8_t kind) {
    return kind < kConstantKinds.size() ? kConstantKinds[kind] : ConstantKindInfo{};
}
[[nodiscard]] constexpr ConstantKindInfo constantKindInfo(ConstantKind kind) {
    return constantKindInfo(static_cast<std::uint8_t>(kind));
}

// The name of a kind in traces and dumps; bytes that name no kind give an empty text.
[[nodiscard]] constexpr std::string_view constantKindName(std::uint8_t kind) { return constantKindInfo(kind).name; }

[[nodiscard]] constexpr bool isNamespaceKind(std::uint8_t kind) {
    return constantKindInfo(kind).role == ConstantRole::Namespace;
}
[[nodiscard]] constexpr bool isMultinameKind(std::uint8_t kind) {
    return constantKindInfo(kind).role == ConstantRole::Multiname;
}
// Kinds a default value (of an optional parameter, slot or constant) may have: the value kinds and
// the namespace kinds.
[[nodiscard]] constexpr bool isValueKind(std::uint8_t kind) {
    const ConstantRole role = constantKindInfo(kind).role;
    return role == ConstantRole::Value || role == ConstantRole::Namespace;
}

// Run-time parts of a multiname kind: values the instruction takes from the operand stack.
[[nodiscard]] constexpr bool hasRuntimeNamespace(ConstantKind kind) { return constantKindInfo(kind).runtimeNamespace; }
[[nodiscard]] constexpr bool hasRuntimeName(ConstantKind kind) { return constantKindInfo(kind).runtimeName; }
[[nodiscard]] constexpr bool isAttributeName(ConstantKind kind) { return constantKindInfo(kind).attribute; }

// ---- Traits ----------------------------------------------------------------------------------------------

enum class TraitKind : std::uint8_t {
#define LUMIO_TRAIT_KIND(code, identifier, name) identifier = code,
#include "vm/format/BlockFormat.def"
};

// The high bits of a trait's kind byte, and the mask of its kind.
namespace trait_attributes {
#define LUMIO_TRAIT_ATTRIBUTE(bit, identifier) inline constexpr std::uint8_t k##identifier = bit;
#include "vm/format/BlockFormat.def"
inline constexpr std::uint8_t kKindMask = 0x0F;
}  // namespace trait_attributes

[[nodiscard]] constexpr bool isTraitKind(std::uint8_t kind) {
    switch (kind) {
#define LUMIO_TRAIT_KIND(code, identifier, name) case code:
#include "vm/format/BlockFormat.def"
        return true;
        default: return false;
    }
}

// The name of a trait kind in traces and dumps; an empty text for bytes that name no kind.
[[nodiscard]] constexpr std::string_view traitKindName(std::uint8_t kind) {
    switch (kind) {
#define LUMIO_TRAIT_KIND(code, identifier, name) \
    case code: return name;
#include "vm/format/BlockFormat.def"
        default: return {};
    }
}
[[nodiscard]] constexpr std::string_view traitKindName(TraitKind kind) {
    return traitKindName(static_cast<std::uint8_t>(kind));
}

// ---- Method and instance descriptions ------------------------------------------------------------------

// The flags byte of a method description.
namespace method_flags {
#define LUMIO_METHOD_FLAG(bit, identifier) inline constexpr std::uint8_t k##identifier = bit;
#include "vm/format/BlockFormat.def"
}  // namespace method_flags

// The flags byte of an instance description.
namespace instance_flags {
#define LUMIO_INSTANCE_FLAG(bit, identifier) inline constexpr std::uint8_t k##identifier = bit;
#include "vm/format/BlockFormat.def"
}  // namespace instance_flags

// ---- Checks of the table ---------------------------------------------------------------------------------

namespace block_format_checks {

// The kinds that name something take distinct bytes below the limit, and only multinames have
// run-time parts or an attribute form.
constexpr bool constantKindsAreConsistent() {
    int rows = 0;
    int defined = 0;
#define LUMIO_CONSTANT_KIND(code, identifier, name, role, attribute, runtimeNamespace, runtimeName) \
    ++rows;                                                                                           \
    if (ConstantRole::role != ConstantRole::Multiname && (attribute || runtimeNamespace || runtimeName)) return false;
#include "vm/format/BlockFormat.def"
    for (const ConstantKindInfo& info : kConstantKinds) defined += info.role == ConstantRole::Undefined ? 0 : 1;
    return rows == defined;
}

constexpr bool flagsAreSingleBits(std::initializer_list<std::uint8_t> bits) {
    std::uint8_t seen = 0;
    for (std::uint8_t bit : bits) {
        if (bit == 0 || (bit & (bit - 1)) != 0 || (seen & bit) != 0) return false;
        seen |= bit;
    }
    return true;
}

}  // namespace block_format_checks

static_assert(block_format_checks::constantKindsAreConsistent());
static_assert(kConstantKindLimit == 30);
static_assert(block_format_checks::flagsAreSingleBits({
#define LUMIO_METHOD_FLAG(bit, identifier) bit,
#include "vm/format/BlockFormat.def"
}));
static_assert(block_format_checks::flagsAreSingleBits({
#define LUMIO_INSTANCE_FLAG(bit, identifier) bit,
#include "vm/format/BlockFormat.def"
}));
static_assert(block_format_checks::flagsAreSingleBits({
#define LUMIO_TRAIT_ATTRIBUTE(bit, identifier) bit,
#include "vm/format/BlockFormat.def"
}));
static_assert(((trait_attributes::kFinal | trait_attributes::kOverride | trait_attributes::kMetadata) &
               trait_attributes::kKindMask) == 0);

}  // namespace vexcore
