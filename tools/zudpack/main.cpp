// zudpack: writes ZUD texture files out of independently encoded parts, for fixtures and fuzz seeds.
//   zudpack OUT.zud CODE LOG2W LOG2H LEVELS [cube] [first-layout] [version=N] [absent=SET:LEVELMASK]...
// A wrong command line prints the usage and exits with status 2; an encoder or write failure, with
// status 1. The file is written whole or not at all (tools/cli/OutputFile.h).
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "tools/cli/OutputFile.h"
#include "tools/cli/ToolCommandLine.h"
#include "tools/zudpack/pack/ZudPackWriter.h"

namespace {

constexpr const char* kUsage =
    "usage: zudpack OUT.zud CODE LOG2W LOG2H LEVELS [cube] [first-layout] [version=N] [absent=SET:LEVELMASK]...\n"
    "       (CODE 0 to 13; SET 0 to 3; LEVELMASK the absent levels' bits, decimal or 0x hexadecimal)\n"
    "       zudpack --help | --version\n";

// A whole number within [least, most] (base 0: decimal, or hexadecimal after "0x"), or absent.
std::optional<long> number(std::string_view text, long least, long most, int base = 10) {
    // from_chars takes no "0x" prefix, so it is cut off here and turned into base 16: "0x1F" is
    // read as 1F and gives 31. A bare "0x" leaves an empty text, which is refused below.
    if (base == 0 && text.starts_with("0x")) {
        text.remove_prefix(2);
        base = 16;
    } else if (base == 0) {
        base = 10;
    }
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The end must reach the text's last character, so "5x" is refused rather than read as 5. A
    // minus sign does parse, but the callers' lower bounds are 0 or 1, so the range test turns
    // negatives away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least || value > most) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    lumio::tools::ToolCommandLine commandLine("zudpack", kUsage, {});
    if (std::optional<int> status = commandLine.read(argc, argv)) return *status;
    const std::vector<std::string>& words = commandLine.words();
    if (words.size() < 5) return commandLine.refuse("too few arguments");
    // The output name comes first, so a misplaced option would otherwise become a file name.
    if (words[0].starts_with("-")) return commandLine.refuse("unknown option " + words[0]);
    // writeZud relies on these ranges: it indexes the format table with the code and shifts the
    // level masks by up to levels - 1, which 32 levels keep at 31.
    const auto code = number(words[1], 0, 13);
    const auto log2Width = number(words[2], 0, 31);
    const auto log2Height = number(words[3], 0, 31);
    const auto levels = number(words[4], 1, 32);
    if (!code) return commandLine.refuse("CODE is a number from 0 to 13, not \"" + words[1] + "\"");
    if (!log2Width || !log2Height) return commandLine.refuse("LOG2W and LOG2H are numbers from 0 to 31");
    if (!levels) return commandLine.refuse("LEVELS is a number from 1 to 32, not \"" + words[4] + "\"");
    zudpack::PackRequest request;
    request.code = static_cast<int>(*code);
    request.log2Width = static_cast<int>(*log2Width);
    request.log2Height = static_cast<int>(*log2Height);
    request.levels = static_cast<int>(*levels);
    for (std::size_t i = 5; i < words.size(); ++i) {
        const std::string_view option = words[i];
        if (option == "cube") {
            request.cubeMap = true;
        } else if (option == "first-layout") {
            request.secondLayout = false;
        } else if (option.starts_with("version=")) {
            // With first-layout given as well, writeZud takes the version as 0 whatever N is, in
            // either order of the two words.
            const auto version = number(option.substr(8), 0, 255);
            if (!version) return commandLine.refuse("version=N takes a number from 0 to 255");
            request.version = static_cast<uint8_t>(*version);
        } else if (option.starts_with("absent=")) {
            const std::size_t colon = option.find(':');
            // Without a colon the set takes the rest of the word and the mask stays absent, so the
            // option is refused. In "absent=2:0x5" the colon is at 8, the set is the one character
            // "2", and mask 5 names levels 0 and 2.
            const auto set = number(option.substr(7, colon == std::string_view::npos ? colon : colon - 7), 0, 3);
            const auto mask = colon == std::string_view::npos ? std::nullopt : number(option.substr(colon + 1), 0, 0xFFFFFFFFL, 0);
            if (!set || !mask) return commandLine.refuse("absent= takes SET:LEVELMASK, not \"" + std::string(option) + "\"");
            // A second absent= for the same set replaces the first mask; the two are not merged.
            request.absentLevels[static_cast<size_t>(*set)] = static_cast<uint32_t>(*mask);
        } else {
            return commandLine.refuse("unknown option " + std::string(option));
        }
    }
    zudpack::PackedFile file;
    // Packing finishes in memory before the output path is touched, so a failed encoder leaves an
    // existing file there as it was.
    if (!zudpack::writeZud(request, file)) return commandLine.fail("an encoder failed");
    // The view borrows file.bytes, so file has to stay unchanged until the write returns.
    const std::string_view bytes(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    if (auto failure = lumio::tools::writeOutputFile(words[0], bytes)) return commandLine.fail(words[0] + ": " + *failure);
    return 0;
}
