/*
 * Converts a double to text by taking the shortest scientific digits and placing the decimal point
 * again by its own rules. Special values are dealt with first, so the digit code sees only finite
 * positive numbers.
 */
#include "tools/lsc/block/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace lsc::block {

std::string numberText(double value) {
  if (std::isnan(value)) return "NaN";
  // -0 compares equal to 0, so it is caught before the sign test.
  if (value == 0) return "0";
  if (value < 0) return "-" + numberText(-value);
  if (std::isinf(value)) return "Infinity";

  // Shortest round-trip digits d1.d2d3...e±x; the value is 0.d1d2d3... × 10^n with n = x + 1.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t exponentAt = text.find('e');
  std::string digits;
  for (char c : text.substr(0, exponentAt)) {
    if (c != '.') digits += c;
  }
  // For 1234.5 the text is 1.2345e+03, giving digits "12345", k = 5 and n = 4.
  const int n = std::atoi(std::string(text.substr(exponentAt + 1)).c_str()) + 1;
  const int k = static_cast<int>(digits.size());

  // 1e20 has n = 21 and is written out with 20 zeros; 1e21 has n = 22 and becomes "1e+21".
  if (k <= n && n <= 21) return digits + std::string(static_cast<std::size_t>(n - k), '0');
  if (0 < n && n <= 21) return digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
  // 0.00015 has n = -3, so three zeros precede "15". 1e-7 has n = -6 and takes the exponent form.
  if (-6 < n && n <= 0) return "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  const int exponent = n - 1;
  const std::string sign = exponent < 0 ? "-" : "+";
  const std::string mantissa = k == 1 ? digits : digits.substr(0, 1) + "." + digits.substr(1);
  return mantissa + "e" + sign + std::to_string(std::abs(exponent));
}

}  // namespace lsc::block
