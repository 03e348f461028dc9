// Feeds arbitrary bytes to the command-line parser as NUL-separated words: every input must give
// options or an error message, never crash; accepted options keep their limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/host/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\0', start);
        if (end == std::string_view::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const auto result = host::parseCommandLine(words);
    if (!result.options) {
        if (result.error.empty()) std::abort();
        return 0;
    }
    if (result.options->pngEvery < 1 || (result.options->frames && *result.options->frames < 0)) std::abort();
    if (result.options->size && (result.options->size->width < 1 || result.options->size->height < 1)) std::abort();
    return 0;
}
