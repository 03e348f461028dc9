// Feeds arbitrary text to the date reader, as 8-bit text and widened to 16-bit units: both forms
// must read the same time value (or both none), never crash or read out of bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vm/builtins/DateParser.h"

using namespace vexcore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string_view narrow(reinterpret_cast<const char*>(data), size);
    std::u16string wide;
    for (const char unit : narrow) wide += static_cast<char16_t>(static_cast<uint8_t>(unit));
    const double fromNarrow = DateParser::parse(narrow);
    const double fromWide = DateParser::parse(std::u16string_view(wide));
    if (!(fromNarrow == fromWide || (std::isnan(fromNarrow) && std::isnan(fromWide)))) std::abort();
    return 0;
}
