#include "tools/lsc/syntax/Node.h"

#include <array>

namespace lsc {
namespace {

struct NodeKindInfo {
    std::string_view name;
    bool quoted;
};

constexpr std::array kNodeKinds = {
#define LSC_NODE(name, quoted) NodeKindInfo{#name, quoted},
#include "tools/lsc/syntax/NodeKinds.def"
#undef LSC_NODE
};

constexpr std::array kFlagWords = {
#define LSC_FLAG(name, word) std::string_view(word),
#include "tools/lsc/syntax/NodeFlags.def"
#undef LSC_FLAG
};

}  // namespace

std::string_view nodeKindName(NodeKind kind) {
    size_t index = static_cast<size_t>(kind);
    return index < kNodeKinds.size() ? kNodeKinds[index].name : std::string_view("?");
}

bool nodeTextIsQuoted(NodeKind kind) {
    size_t index = static_cast<size_t>(kind);
    return index < kNodeKinds.size() && kNodeKinds[index].quoted;
}

std::string_view nodeFlagWord(uint32_t bit) {
    for (size_t i = 0; i < kFlagWords.size(); ++i) {
        if (bit == (1u << i)) return kFlagWords[i];
    }
    return {};
}

}  // namespace lsc
