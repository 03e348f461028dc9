#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lsc/syntax/SourceLocation.h"
#include "tools/lsc/syntax/Token.h"

namespace lsc {

enum class NodeKind : uint8_t {
#define LSC_NODE(name, quoted) name,
#include "tools/lsc/syntax/NodeKinds.def"
#undef LSC_NODE
};

[[nodiscard]] std::string_view nodeKindName(NodeKind kind);
[[nodiscard]] bool nodeTextIsQuoted(NodeKind kind);

// Bit positions of the flags; NodeFlag holds the masks.
enum class NodeFlagBit : uint32_t {
#define LSC_FLAG(name, word) name,
#include "tools/lsc/syntax/NodeFlags.def"
#undef LSC_FLAG
    Count
};

// One bit per flag of NodeFlags.def.
namespace NodeFlag {
#define LSC_FLAG(name, word) inline constexpr uint32_t name = 1u << static_cast<uint32_t>(NodeFlagBit::name);
#include "tools/lsc/syntax/NodeFlags.def"
#undef LSC_FLAG
inline constexpr uint32_t Access = Public | Private | Protected | Internal;
inline constexpr uint32_t Modifiers = Access | Static | Final | Dynamic | Override | Native;
}  // namespace NodeFlag

static_assert(static_cast<uint32_t>(NodeFlagBit::Count) <= 32, "node flags must fit in 32 bits");

// The word of a single flag bit ("static"), or "" for a bit that is no flag.
[[nodiscard]] std::string_view nodeFlagWord(uint32_t bit);

// A syntax tree node: plain data. Which fields and child slots a kind uses is listed in
// NodeKinds.def. Optional child slots hold null. Nodes are owned by their SyntaxTree.
struct Node {
    NodeKind kind = NodeKind::Empty;
    // The operator of Unary, Postfix, Binary and Assign; EndOfFile elsewhere.
    TokenKind op = TokenKind::EndOfFile;
    uint32_t flags = 0;
    SourceLocation location;
    double number = 0;
    std::string text;
    std::string detail;
    std::vector<Node*> children;

    // Child `index`, or null when the slot is empty or past the end.
    [[nodiscard]] Node* child(size_t index) const { return index < children.size() ? children[index] : nullptr; }
    [[nodiscard]] bool has(uint32_t flag) const { return (flags & flag) != 0; }
};

}  // namespace lsc
