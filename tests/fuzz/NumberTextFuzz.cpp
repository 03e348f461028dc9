// Feeds arbitrary text to the number readers: ToNumber, the strict and loose decimal reads and the
// integer read in any radix scripts may pass. The first byte is the radix (0 means 10, or 16 after a
// "0x" prefix), the second picks the conversion switches; the rest is the text. Each read runs on the 8-bit text and on the same text widened to 16-bit units, which
// must agree; what the number writer makes of a decimal value must read back as a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/FuzzChecks.h"
#include "vm/core/NumericUtil.h"

using namespace vexcore;

namespace {

bool sameNumber(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

bool sameNumber(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || sameNumber(*a, *b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2 || size > 4096) return 0;
    const int32_t radix = data[0];
    const uint8_t switches = data[1];
    const std::string_view narrow(reinterpret_cast<const char*>(data + 2), size - 2);
    std::u16string wide;
    for (const char unit : narrow) wide += static_cast<char16_t>(static_cast<uint8_t>(unit));
    const NumberConversionSwitches conversion{(switches & 1) != 0};
    const bool strict = (switches & 4) != 0;

    require(sameNumber(NumericUtil::stringToNumber(narrow), NumericUtil::stringToNumber(wide)));
    const std::optional<double> decimal = NumericUtil::stringToDouble(narrow, strict, conversion);
    require(sameNumber(decimal, NumericUtil::stringToDouble(wide, strict, conversion)));
    require(sameNumber(NumericUtil::parseIntegerText(narrow, radix, strict),
                       NumericUtil::parseIntegerText(wide, radix, strict)));

    if (decimal && std::isfinite(*decimal)) {
        const auto written = NumericUtil::doubleToText(DoubleToTextMode::shortest, 15, *decimal);
        // The shortest text reads back as the same number (-0 as 0: its text is "0").
        const std::optional<double> readBack = NumericUtil::stringToDouble(written.view(), true);
        require(readBack.has_value() && *readBack == *decimal);
    }
    return 0;
}
