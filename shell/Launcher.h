#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lumio {

// The program that launches: its name in the usage and messages (argv[0]'s file name), and whether
// it plays its own movie when none is named (a movie program).
struct LaunchProgram {
    std::string name = "lumio";
    bool ownMovie = false;
};

// The program's name in usage and messages: the file name of `argv0`, or `fallback` when it has none.
[[nodiscard]] std::string programNameOf(const char* argv0, std::string_view fallback);

// Runs the player with its command line (the words after the program name) and answers the exit
// status: 0 when the run ends (or after --help, --version, a passed --self-check), 2 for a bad command
// line, bundle, movie, input script or device override.
[[nodiscard]] int launch(const LaunchProgram& program, std::span<const std::string_view> arguments);

}  // namespace lumio
