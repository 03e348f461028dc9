#pragma once

#include <cstddef>
#include <string>

#include "tools/lsc/syntax/Node.h"

namespace lsc {

struct TreePrintOptions {
    bool locations = false;  // print "@line:col" after each kind
    size_t lineWidth = 80;   // nodes that fit in this many columns are printed on one line
};

// Dumps a syntax tree as indented S-expressions, the golden form the tests compare against:
//   (Kind[@line:col] op text "quoted text" "detail" number {flags} children...)
// A node that fits in the line width stays on one line; otherwise each child gets its own line,
// indented two spaces. An empty child slot prints as "_".
// The printer recurses once per tree level; the parser's nesting limit bounds that depth.
class TreePrinter {
public:
    [[nodiscard]] static std::string print(const Node* root, TreePrintOptions options = {});
};

}  // namespace lsc
