#pragma once

#include <cstdint>
#include <string_view>

#include "vm/core/NumericUtil.h"

namespace vexcore {

// The text-to-number readers, over 8-bit (Latin-1, as char) or 16-bit (UTF-16) code units. Every
// read checks the index against the text's length first.
template <typename Unit>
class NumberTextReader {
public:
    using Text = std::basic_string_view<Unit>;

    [[nodiscard]] static int32_t skipSpaces(Text text, int32_t start);
    // NaN when the text holds no number (no decimal text reads as NaN).
    [[nodiscard]] static double readDecimal(Text text, bool strict, NumberConversionSwitches switches);
    [[nodiscard]] static double readInteger(Text text, int32_t radix, bool strict);
    [[nodiscard]] static double toNumber(Text text);

private:
    // The decimal from index i on, past the spaces and the sign, by the scan of every unit; out of
    // line, so that the plain 8-bit decimals read in readDecimal pay for none of its frame.
    [[gnu::noinline]] static double readScannedDecimal(Text text, int32_t i, bool negative, bool strict,
                                                        NumberConversionSwitches switches);
};

// The number of 8-bit text that, trailing spaces aside, is one plain decimal without a sign, read as
// readDecimal reads it; false for any other text, whose number readDecimal's scan decides.
[[nodiscard]] bool readPlainDecimal(std::string_view latin1, double& value);

extern template class NumberTextReader<char>;
extern template class NumberTextReader<char16_t>;

}  // namespace vexcore
