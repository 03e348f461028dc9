#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "tests/vm/aot/AotTestSupport.h"
#include "vm/core/ClassClosure.h"
#include "vm/runtime/Coercions.h"
#include "vm/runtime/Toplevel.h"
#include "vm/runtime/AotBridge.h"
#include "vm/runtime/AotValue.h"

namespace vexcore::testing {
namespace {

// The entry of a compiled method turns each argument into its native word with shortcuts for values
// already of the declared type; every (type, value) pair below must give what the general way
// gives: the value coerced to the type, then unboxed. Values sit at the edges of each type's range.
class AotCoercedWordTest : public AotTest {
protected:
    void SetUp() override {
        AotTest::SetUp();
        loadScript("package { public class Shape {}\npublic class Square extends Shape {} }\nresult = new Square();");
    }

    // The instance traits of the script's class Shape.
    [[nodiscard]] Traits* shapeTraits() {
        const Atom shapeClass = toplevel().getPublicProperty(global(), text("Shape"));
        return isObjectAtom(shapeClass) ? atomObject(shapeClass)->asClassClosure()->instanceTraits() : nullptr;
    }

    // The same value: numbers by their bits (NaN as NaN, -0 apart from 0), strings by their text
    // (a conversion makes a new string each time), anything else by identity.
    [[nodiscard]] bool sameValue(Atom a, Atom b) {
        if (a == b) return true;
        if (isNumericAtom(a) && isNumericAtom(b)) {
            const double x = numericAtomValue(a);
            const double y = numericAtomValue(b);
            return (std::isnan(x) && std::isnan(y)) || std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
        }
        return isStringAtom(a) && isStringAtom(b) && core().strictEquals(a, b) == kTrueAtom;
    }
    // The same native word of kind (as the values the words box to).
    [[nodiscard]] bool sameWord(AotValueKind kind, uint64_t a, uint64_t b) {
        if (kind != AotValueKind::kNumber && kind != AotValueKind::kString) return a == b;
        return sameValue(AotValue::box(core(), kind, a), AotValue::box(core(), kind, b));
    }
};

TEST_F(AotCoercedWordTest, ShortcutsAgreeWithCoercionThenUnboxing) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const Atom object = result();
    const Atom values[] = {
        integerAtom(0), integerAtom(-1), integerAtom(INT32_MAX), integerAtom(int64_t{INT32_MAX} + 1),
        integerAtom(INT32_MIN), integerAtom(int64_t{INT32_MIN} - 1), integerAtom(UINT32_MAX),
        integerAtom(int64_t{1} << 40), boxed(-0.0), boxed(0.5), boxed(-2.5), boxed(kNaN),
        boxed(std::numeric_limits<double>::infinity()), boxed(1e300), boxed(4294967296.5), string("12"), string(""),
        string("abc"), kNullObjectAtom, kUndefinedAtom, kTrueAtom, kFalseAtom, object,
    };
    Traits* shape = shapeTraits();
    ASSERT_NE(shape, nullptr);
    Traits* types[] = {
        nullptr,
        toplevel().builtinTraits(BuiltinType::kInt),
        toplevel().builtinTraits(BuiltinType::kUint),
        toplevel().builtinTraits(BuiltinType::kNumber),
        toplevel().builtinTraits(BuiltinType::kBoolean),
        toplevel().builtinTraits(BuiltinType::kString),
        toplevel().builtinTraits(BuiltinType::kObject),
        shape,
    };
    ASSERT_EQ(inFrame([&](CallFrame*) {
                  for (Traits* type : types) {
                      const AotValueKind kind = AotValue::kindOf(type);
                      for (const Atom value : values) {
                          // A string or a plain value can never be a Shape: that pair throws both ways.
                          if (type == shape && value != object && !isNullOrUndefinedAtom(value)) continue;
                          const Atom coerced = coerceArgument(&toplevel(), value, type);
                          const uint64_t expected = AotValue::unbox(core(), kind, coerced);
                          Atom given = value;
                          const uint64_t word = AotBridge::coercedWord(env(), type, given);
                          const std::string label = "type kind " + std::to_string(static_cast<int>(kind)) +
                                                    ", value " + textOf(value);
                          EXPECT_TRUE(sameWord(kind, word, expected)) << label;
                          // The coerced value stays behind for the argument vector.
                          EXPECT_TRUE(sameValue(given, coerced)) << label;
                      }
                  }
              }),
              0);
}

TEST_F(AotCoercedWordTest, ValueOfAnotherClassIsRefused) {
    Traits* shape = shapeTraits();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(inFrame([&](CallFrame*) {
                  Atom value = string("not a shape");
                  (void)AotBridge::coercedWord(env(), shape, value);
              }),
              1034);
}

}  // namespace
}  // namespace vexcore::testing
