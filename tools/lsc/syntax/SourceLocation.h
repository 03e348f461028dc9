#pragma once

#include <cstdint>

namespace lsc {

// Where a token or syntax node starts: the file's id in SourceFiles, and a 1-based line and column.
// Columns count characters (UTF-8 code points), so a tab or a non-ASCII letter is one column.
struct SourceLocation {
    uint32_t file = 0;
    uint32_t line = 0;
    uint32_t column = 0;
};

}  // namespace lsc
