#include <iostream>
#include <string_view>
#include <vector>

#include "shell/HeapSelfCheck.h"
#include "shell/Launcher.h"

// Without arguments the main job is still a self-check of the engine's memory foundation; with a movie
// it runs on the headless host.
int main(int argc, char** argv) {
    if (argc <= 1) return lumio::runHeapSelfCheck(std::cout) ? 0 : 1;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return lumio::launch(arguments);
}
