#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumio::tools {

// The command-line conventions every tool keeps:
// - "--help" (or "-h") prints the usage on standard output, "--version" the tool's name and the
//   project version; both end the command with status 0;
// - an option that takes a value takes it as the next word or after "=": "--out X" or "--out=X";
// - a wrong command line prints "TOOL: what is wrong" and the usage on standard error, status 2.
class ToolCommandLine {
public:
    static constexpr int kUsageStatus = 2;

    // `valued` names the options that take a value; their "=" forms are split in two words.
    ToolCommandLine(std::string_view tool, std::string_view usage, std::initializer_list<std::string_view> valued);

    // Reads the words after the program name. Answers the exit status when the command ends here
    // (--help, --version), else absent; words() then holds the command line, each "--opt=value" of a
    // valued option split into "--opt" and "value". Words after "--" are taken as they are.
    [[nodiscard]] std::optional<int> read(std::vector<std::string> arguments);
    [[nodiscard]] std::optional<int> read(int argc, const char* const* argv);

    [[nodiscard]] const std::vector<std::string>& words() const { return words_; }
    [[nodiscard]] bool takesValue(std::string_view option) const;

    // Prints "TOOL: message" and the usage on standard error; answers kUsageStatus.
    int refuse(std::string_view message) const;
    // Prints "TOOL: message" on standard error; answers `status`.
    int fail(std::string_view message, int status = 1) const;

    [[nodiscard]] std::string_view tool() const { return tool_; }
    [[nodiscard]] std::string_view usage() const { return usage_; }

private:
    std::string tool_;
    std::string usage_;
    std::vector<std::string> valued_;
    std::vector<std::string> words_;
};

// The project version the build gives every tool.
[[nodiscard]] std::string_view projectVersion();

}  // namespace lumio::tools
