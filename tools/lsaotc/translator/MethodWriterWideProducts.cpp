// Exact integers of products past int64_t's bound (MethodWriter::wideProduct).

#include "tools/lsaotc/translator/MethodWriter.h"

namespace lsaotc {

MethodWriter::ExactInteger MethodWriter::wideProduct(const ExactInteger& a, const ExactInteger& b, char place,
                                                     int index) {
  ExactInteger made;
  made.value = vars_.exactValue(place, index);
  made.low = vars_.exactLow(place, index);
  made.exact = vars_.exactFlag(place, index);
  // Where the flag holds the value is the double's own (|value| <= 2^53), and 0 elsewhere: later sums
  // and products of it stay inside the bound without overflow.
  made.bound = 0x1p53;
  made.mayBeNegativeZero = true;
  std::string exact = "vexcore::aot::typed::isExactProduct(" + a.value + ", " + b.value + ")";
  for (const std::string* flag : {&a.exact, &b.exact}) {
    if (!flag->empty()) exact = *flag + " && " + exact;
  }
  line(made.exact + " = " + exact + ";");
  line(made.value + " = " + made.exact + " ? " + a.value + " * " + b.value + " : 0;");
  // The low 32 bits, read only where the flag holds: the 64-bit product's own, without a second
  // multiply.
  line(made.low + " = static_cast<uint32_t>(" + made.value + ");");
  return made;
}

}  // namespace lsaotc
