#pragma once

// The movie blocks linked into a movie program (lumio_movie_program in cmake/LumioMovieProgram.cmake):
// each entry answers one compiled block. The build generates the definition.

#include <cstddef>

namespace vexcore::aot {
struct CompiledBlock;
}

namespace lumio {

using CompiledBlockGetter = const vexcore::aot::CompiledBlock& (*)();

struct LinkedMovieProgram {
    const CompiledBlockGetter* blocks;
    std::size_t count;
};

extern const LinkedMovieProgram kLinkedMovieProgram;

}  // namespace lumio
