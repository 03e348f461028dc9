/*
 * Sorts a tool's command line into a flat word list and prints its messages. One pass runs from
 * left to right, so the first help or version word it tests ends it, while a word taken as an
 * option's value skips those tests. Unknown options are not refused here: they land in words()
 * like other words.
 */
#include "tools/cli/ToolCommandLine.h"

#include <algorithm>
#include <iostream>

#ifndef LUMIO_VERSION
#error "LUMIO_VERSION is set by the build (the project version of the top CMakeLists.txt)"
#endif

namespace lumio::tools {

std::string_view projectVersion() { return LUMIO_VERSION; }

ToolCommandLine::ToolCommandLine(std::string_view tool, std::string_view usage,
                                 std::initializer_list<std::string_view> valued)
    : tool_(tool), usage_(usage), valued_(valued.begin(), valued.end()) {
    if (!usage_.empty() && usage_.back() != '\n') usage_ += '\n';
}

bool ToolCommandLine::takesValue(std::string_view option) const {
    return std::find(valued_.begin(), valued_.end(), option) != valued_.end();
}

std::optional<int> ToolCommandLine::read(int argc, const char* const* argv) {
    // With argc 0 there is no program name to skip, and the range is empty.
    return read(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}

std::optional<int> ToolCommandLine::read(std::vector<std::string> arguments) {
    words_.clear();
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string& word = arguments[i];
        if (!options) {
            words_.push_back(std::move(word));
            continue;
        }
        if (word == "--") {
            options = false;
            // The marker stays in the list, so a caller can tell where plain words begin.
            words_.push_back(std::move(word));
            continue;
        }
        if (word == "--help" || word == "-h") {
            std::cout << usage_;
            return 0;
        }
        if (word == "--version") {
            std::cout << tool_ << ' ' << projectVersion() << '\n';
            return 0;
        }
        const std::size_t equals = word.find('=');
        // Only the first "=" splits: "--out=a=b" gives "--out" and "a=b", and "--out=" gives an
        // empty value. For an option that takes none the word stays whole.
        if (word.starts_with("--") && equals != std::string::npos && takesValue(std::string_view(word).substr(0, equals))) {
            words_.push_back(word.substr(0, equals));
            words_.push_back(word.substr(equals + 1));
            continue;
        }
        // Asked before the move below, which leaves the word's content unspecified.
        const bool valued = takesValue(word);
        words_.push_back(std::move(word));
        // A value is taken as it is, even when it looks like an option.
        if (valued && i + 1 < arguments.size()) words_.push_back(std::move(arguments[++i]));
    }
    return std::nullopt;
}

int ToolCommandLine::refuse(std::string_view message) const {
    std::cerr << tool_ << ": " << message << '\n' << usage_;
    return kUsageStatus;
}

int ToolCommandLine::fail(std::string_view message, int status) const {
    std::cerr << tool_ << ": " << message << '\n';
    return status;
}

}  // namespace lumio::tools
