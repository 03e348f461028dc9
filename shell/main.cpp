#include <string_view>
#include <vector>

#include "shell/Launcher.h"

// The player: plays a movie on the headless host (or in a window), answers --help and --version,
// and runs the heap self-check with --self-check. Without a movie it prints its usage.
int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return lumio::launch({lumio::programNameOf(argv[0], "lumio"), false}, arguments);
}
