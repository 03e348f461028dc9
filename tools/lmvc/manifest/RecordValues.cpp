#include "tools/lmvc/manifest/RecordValues.h"

#include <cmath>

#include "tools/lmvc/compose/HeaderValues.h"
#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {
namespace {

// A factor as 16.16 fixed point within the 31-bit fields of a matrix.
std::int32_t fixed16(const JsonValue& value) {
  const double field = std::round(value.number() * 65536.0);
  if (!(field >= -1073741824.0 && field <= 1073741823.0)) value.fail("the factor does not fit a 16.16 field");
  return static_cast<std::int32_t>(field);
}

std::int32_t twips(const JsonValue& value) {
  try {
    return pixelsToTwips(value.number());
  } catch (const ComposeError& error) {
    value.fail(error.what());
  }
}

}  // namespace

Matrix matrixOf(const JsonValue& value) {
  value.allowKeys({"x", "y", "scaleX", "scaleY", "skew0", "skew1"});
  Matrix m;
  if (const auto v = value.optional("scaleX")) m.scaleX = fixed16(*v);
  if (const auto v = value.optional("scaleY")) m.scaleY = fixed16(*v);
  if (const auto v = value.optional("skew0")) m.rotateSkew0 = fixed16(*v);
  if (const auto v = value.optional("skew1")) m.rotateSkew1 = fixed16(*v);
  if (const auto v = value.optional("x")) m.translateX = twips(*v);
  if (const auto v = value.optional("y")) m.translateY = twips(*v);
  return m;
}

ColorTransform colorTransformOf(const JsonValue& value) {
  value.allowKeys({"multiply", "add"});
  ColorTransform t;
  if (const auto multiply = value.optional("multiply")) {
    const auto terms = multiply->items();
    if (terms.size() != 4) multiply->fail("expected four factors (red, green, blue, alpha)");
    t.hasMultiply = true;
    for (int i = 0; i < 4; ++i) {
      const double field = std::round(terms[i].number() * 256.0);
      if (!(field >= -16384 && field <= 16383)) terms[i].fail("the factor does not fit a colour transform field");
      t.multiply[i] = static_cast<std::int32_t>(field);
    }
  }
  if (const auto add = value.optional("add")) {
    const auto terms = add->items();
    if (terms.size() != 4) add->fail("expected four additions (red, green, blue, alpha)");
    t.hasAdd = true;
    for (int i = 0; i < 4; ++i) t.add[i] = static_cast<std::int32_t>(terms[i].integer(-16384, 16383));
  }
  return t;
}

std::uint32_t colorOf(const JsonValue& value) {
  try {
    return parseColor(value.string());
  } catch (const ComposeError& error) {
    if (error.located()) throw;
    value.fail(error.what());
  }
}

Rect rectOf(const JsonValue& value) {
  const auto items = value.items();
  if (items.size() != 4) value.fail("expected [xmin, xmax, ymin, ymax]");
  return {twips(items[0]), twips(items[1]), twips(items[2]), twips(items[3])};
}

}  // namespace lmvc
