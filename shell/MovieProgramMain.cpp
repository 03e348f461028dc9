// The main program of a movie program: the player with its movie's blocks compiled in.
//
//   PROGRAM [player options] [MOVIE.lmv] [-- ARGS]
//
// Without a movie it plays PROGRAM.lmv beside itself. The options, exit statuses and output are
// lumio's; the usage and messages name the program by its own name.

#include <string>
#include <string_view>
#include <vector>

#include "player/vm/LinkedMovieCode.h"
#include "shell/Launcher.h"
#include "shell/LinkedMovieProgram.h"

namespace {

// Whether the words name a movie: a word that is not an option or an option's value, before "--".
bool namesMovie(const std::vector<std::string_view>& words) {
    for (std::string_view word : words) {
        if (word == "--") return false;
        if (word.ends_with(".lmv")) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const vexcore::aot::CompiledBlock*> blocks;
    for (std::size_t i = 0; i < lumio::kLinkedMovieProgram.count; ++i) blocks.push_back(&lumio::kLinkedMovieProgram.blocks[i]());
    lumio::setLinkedMovieBlocks(blocks);
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const std::string ownMovie = std::string(argv[0]) + ".lmv";
    if (!namesMovie(arguments)) {
        // The program's own movie goes before the arguments for the content.
        auto separator = arguments.begin();
        while (separator != arguments.end() && *separator != "--") ++separator;
        arguments.insert(separator, ownMovie);
    }
    return lumio::launch({lumio::programNameOf(argv[0], "movie program"), true}, arguments);
}
