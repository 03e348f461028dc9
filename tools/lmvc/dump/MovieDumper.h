#pragma once

// `lmvc --dump`: the movie's header and one line per tag, "@OFFSET CODE NAME LENGTH", followed by
// the decoded fields of every tag lmvc writes (others in hex). The tags of a sprite follow its
// line, indented. Compressed movies are decompressed first. A damaged movie is a ComposeError
// naming the offset where reading failed; the lines before it are written.

#include <cstdint>
#include <ostream>
#include <span>

namespace lmvc {

void dumpMovie(std::span<const std::uint8_t> file, std::ostream& out);

}  // namespace lmvc
