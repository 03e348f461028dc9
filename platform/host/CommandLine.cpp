/*
 * Turns the program's arguments into launch options or one error message. A single pass sorts each
 * argument into the movie's own arguments, a request, a flag, an option with a value, or the movie
 * path, and small helpers check the values. Rules that tie options together are checked after the
 * pass, so the order of options does not matter. The first error ends the parsing and no partial
 * options are returned.
 */
#include "platform/host/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace host {

namespace {

// Both directions of the name lookup read this table, so a choice missing here can be neither
// parsed nor named.
constexpr std::array kRenderNames{std::pair{RenderChoice::Cpu, std::string_view{"cpu"}},
                                  std::pair{RenderChoice::Direct, std::string_view{"direct"}},
                                  std::pair{RenderChoice::Gpu, std::string_view{"gpu"}}};

// A whole decimal number of at least `least`, or absent.
std::optional<int64_t> wholeNumber(std::string_view text, int64_t least) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "12a"; from_chars itself reports empty text, a
    // leading space or plus sign, and a number too large for 64 bits.
    if (error != std::errc{} || end != text.data() + text.size() || value < least) return std::nullopt;
    return value;
}

// "F,F,..." as whole numbers of at least 0, sorted, each once; empty when any piece is not one.
std::vector<uint64_t> frameList(std::string_view text) {
    std::vector<uint64_t> frames;
    // The bound includes text.size() so that an empty last piece is still read and refused, as in
    // "1,". For "5,3,5" the pieces start at 0, 2 and 4, then start becomes 6 and the loop ends;
    // the result is 3, 5.
    for (size_t start = 0; start <= text.size();) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const auto frame = wholeNumber(text.substr(start, comma - start), 0);
        // Empty can stand for failure because valid text yields at least one frame.
        if (!frame) return {};
        frames.push_back(static_cast<uint64_t>(*frame));
        start = comma + 1;
    }
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

std::optional<ScreenSize> screenSize(std::string_view text) {
    // Split at the first x, so "640x480x2" fails on its second part, "480x2".
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    auto width = wholeNumber(text.substr(0, cross), 1);
    auto height = wholeNumber(text.substr(cross + 1), 1);
    constexpr int64_t kLargestSide = 16384;
    // Compared while still 64 bits wide, which makes the narrowing to int32_t below lossless.
    if (!width || !height || *width > kLargestSide || *height > kLargestSide) return std::nullopt;
    return ScreenSize{static_cast<int32_t>(*width), static_cast<int32_t>(*height)};
}

CommandLineResult failure(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

std::string commandLineUsage(std::string_view program, bool ownMovie) {
    const std::string name(program);
    const std::string indent(name.size() + 7, ' ');
    return "usage: " + name + " [--headless] [--interpret] [--sampler] [--frames N] [--size WxH] [--render cpu|direct|gpu]\n" +
           indent + "[--input FILE] [--png DIR [--png-every K | --png-at F[,F...]]] [--wav FILE] " + (ownMovie ? "[MOVIE.lmv]" : "MOVIE.lmv") +
           " [-- ARGS]\n       " + name + " --help | --version | --self-check\n";
}

std::optional<RenderChoice> renderChoiceNamed(std::string_view name) {
    for (auto [choice, text] : kRenderNames) {
        // The match is exact, so "CPU" is not a choice.
        if (text == name) return choice;
    }
    return std::nullopt;
}

std::string_view renderChoiceName(RenderChoice choice) {
    for (auto [known, text] : kRenderNames) {
        if (known == choice) return text;
    }
    return {};
}

CommandLineResult parseCommandLine(std::span<const std::string_view> arguments) {
    LaunchOptions options;
    bool haveMovie = false;
    bool pngEveryGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        // Tested ahead of the options, which would otherwise refuse it as unknown. Everything
        // after it goes to the movie unread, dashes included; when it comes last the list is
        // empty.
        if (argument == "--") {
            options.arguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
            break;
        }
        // A request ends the reading: what follows it is not looked at.
        static constexpr std::array kRequests{std::pair{std::string_view{"--help"}, LaunchRequest::Help},
                                              std::pair{std::string_view{"-h"}, LaunchRequest::Help},
                                              std::pair{std::string_view{"--version"}, LaunchRequest::Version},
                                              std::pair{std::string_view{"--self-check"}, LaunchRequest::SelfCheck}};
        for (auto [name, request] : kRequests) {
            if (argument == name) {
                // A fresh object drops the options read so far, and returning here skips the check
                // for a movie. An error in an earlier argument is still reported first.
                LaunchOptions asked;
                asked.request = request;
                return {std::move(asked), {}};
            }
        }
        if (argument == "--headless") {
            options.headless = true;
            continue;
        }
        if (argument == "--interpret") {
            options.interpret = true;
            continue;
        }
        if (argument == "--sampler") {
            options.sampler = true;
            continue;
        }
        // A lone "-" is not an option and falls through to be taken as the movie path.
        if (argument.starts_with("-") && argument.size() > 1) {
            // Every other option takes a value.
            static constexpr std::array kValued{"--frames", "--size", "--render", "--input", "--png", "--png-every", "--png-at",
                                                "--wav"};
            // "--name=value" or "--name value".
            const size_t equals = argument.starts_with("--") ? argument.find('=') : std::string_view::npos;
            // With no equals sign the count is npos and the name is the whole argument.
            // "--frames=10" gives the name "--frames" and the value "10".
            const std::string_view name = argument.substr(0, equals);
            bool known = false;
            for (std::string_view valued : kValued) known = known || valued == name;
            if (!known) return failure("unknown option " + std::string(argument));
            // Must come before the value is fetched, which would otherwise read past the last
            // argument.
            if (equals == std::string_view::npos && i + 1 == arguments.size()) {
                return failure(std::string(argument) + " needs a value");
            }
            // The increment also makes the loop skip the value, so it is never read as an option
            // itself: "--frames -3" fails as a bad number, not as an unknown option.
            const std::string_view value = equals != std::string_view::npos ? argument.substr(equals + 1) : arguments[++i];
            argument = name;
            if (argument == "--frames") {
                // An option given twice keeps its last value, as each one is simply assigned
                // again.
                options.frames = wholeNumber(value, 0);
                if (!options.frames) return failure("--frames needs a whole number, not \"" + std::string(value) + "\"");
            } else if (argument == "--size") {
                options.size = screenSize(value);
                if (!options.size) return failure("--size needs WIDTHxHEIGHT (1 to 16384 each), not \"" + std::string(value) + "\"");
            } else if (argument == "--render") {
                options.render = renderChoiceNamed(value);
                if (!options.render) return failure("--render needs cpu, direct or gpu, not \"" + std::string(value) + "\"");
            } else if (argument == "--input") {
                options.inputScript = std::filesystem::path(value);
            } else if (argument == "--png") {
                options.pngDirectory = std::filesystem::path(value);
            } else if (argument == "--png-every") {
                auto every = wholeNumber(value, 1);
                if (!every) return failure("--png-every needs a whole number of at least 1, not \"" + std::string(value) + "\"");
                options.pngEvery = *every;
                pngEveryGiven = true;
            } else if (argument == "--png-at") {
                options.pngAt = frameList(value);
                if (options.pngAt.empty()) {
                    return failure("--png-at needs frame numbers separated by commas, not \"" + std::string(value) + "\"");
                }
            } else {
                // What remains is --wav. A name added to kValued needs a branch of its own above,
                // or its value would land here.
                options.wavFile = std::filesystem::path(value);
            }
            continue;
        }
        if (haveMovie) return failure("one movie only: \"" + std::string(argument) + "\" follows the movie");
        options.movie = std::filesystem::path(argument);
        haveMovie = true;
    }
    // A movie is required even when arguments after "--" were given, as those are not searched for
    // one.
    if (!haveMovie) return failure("no movie given");
    if (pngEveryGiven && !options.pngDirectory) return failure("--png-every needs --png");
    if (!options.pngAt.empty() && !options.pngDirectory) return failure("--png-at needs --png");
    // Reached only with --png present, so leaving it out is reported before this conflict is.
    if (!options.pngAt.empty() && pngEveryGiven) return failure("--png-at and --png-every exclude each other");
    return {std::move(options), {}};
}

}  // namespace host
