#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// How the content is drawn; --render overrides the descriptor's renderMode with it.
enum class RenderChoice { Cpu, Direct, Gpu };

struct ScreenSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// What the command asks for besides a run: --help, --version or --self-check (the heap self-check).
enum class LaunchRequest { Run, Help, Version, SelfCheck };

// What `lumio` was asked to do:
//   lumio [--headless] [--interpret] [--sampler] [--frames N] [--size WxH] [--render cpu|direct|gpu] [--input FILE]
//         [--png DIR [--png-every K | --png-at F[,F...]]] [--wav FILE] MOVIE.lmv [-- ARGS]
//   lumio --help | --version | --self-check
// An option's value follows it as the next word or after "=" (--frames 3, --frames=3).
struct LaunchOptions {
    LaunchRequest request = LaunchRequest::Run;
    bool headless = false;
    bool interpret = false;
    // The main core gets a sampler, so that lumio.sampler's samples work (as they do on lsrun).
    bool sampler = false;
    std::optional<int64_t> frames;  // absent: run until the content quits
    std::optional<ScreenSize> size;
    std::optional<RenderChoice> render;
    std::optional<std::filesystem::path> inputScript;
    std::optional<std::filesystem::path> pngDirectory;
    int64_t pngEvery = 1;
    std::vector<uint64_t> pngAt;  // when given, only these frames are written (in place of every K-th)
    std::optional<std::filesystem::path> wavFile;
    std::filesystem::path movie;
    std::vector<std::string> arguments;  // after "--": they reach the launch invoke
};

struct CommandLineResult {
    std::optional<LaunchOptions> options;
    std::string error;  // set when options is absent: one line saying what is wrong
};

// Reads the arguments after the program name.
[[nodiscard]] CommandLineResult parseCommandLine(std::span<const std::string_view> arguments);

// The usage of the program named `program`, a line each way to call it; with `ownMovie` (a movie
// program, which plays its own movie by default) the movie is optional.
[[nodiscard]] std::string commandLineUsage(std::string_view program, bool ownMovie = false);

// The text after --render, or absent.
[[nodiscard]] std::optional<RenderChoice> renderChoiceNamed(std::string_view name);
[[nodiscard]] std::string_view renderChoiceName(RenderChoice choice);

}  // namespace host
