#pragma once

#include <cstdint>

namespace vexcore {

// The six kinds of E4X node. Each kind is one bit, so that sets of kinds are tested with masks.
enum class XMLNodeKind : int32_t {
    kAttribute = 2,
    kText = 4,
    kCData = 8,
    kComment = 16,
    kProcessingInstruction = 32,
    kElement = 64,
};

// The sets of kinds the E4X algorithms test.
struct XMLKindMask {
    static constexpr int32_t kTextLike = 12;               // text or CDATA
    static constexpr int32_t kNonElement = 62;             // every kind but element
    static constexpr int32_t kChildKinds = 124;            // every kind that may be a child
    static constexpr int32_t kCommentOrInstruction = 48;
    static constexpr int32_t kAttributeOrText = 6;
};

[[nodiscard]] constexpr bool kindIn(XMLNodeKind kind, int32_t mask) { return (static_cast<int32_t>(kind) & mask) != 0; }

}  // namespace vexcore
