/*
 * Calls the native binding helpers directly in a VM core and compares what they return, or the
 * text of the script error they raise, with a fixed string. outcome() folds both endings into one
 * string, so a table row can expect a value or an error in the same way. The worker test catches
 * the exception itself, because it also looks at the error's class. The bodies run inside
 * withCore(), whose own answer is expected to be empty, and they take the toplevel and their
 * strings from the core it hands them.
 */
#include "player/vm/NativeBinding.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerToplevel.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptObject.h"

namespace lumio::testing {
namespace {

using native::ConstantEnumEntry;
using native::EnumEntry;

// The row with a null name ends the table. Its value 0 is also the value of showAll, so the end
// can be told by the name alone: looking up 0 has to give "showAll", while 7 reaches the end and
// raises error 2008.
constexpr EnumEntry kScaleModes[] = {{"noBorder", 1}, {"exactFit", 2}, {"noScale", 3}, {"showAll", 0}, {nullptr, 0}};
// These rows carry the number of a constant string in place of its text, and the row of zeros
// closes the table.
constexpr ConstantEnumEntry kKinds[] = {{static_cast<int32_t>(ConstantString::Normal), 1},
                                        {static_cast<int32_t>(ConstantString::Full), 2},
                                        {0, 0}};

class NativeBindingTest : public PlayerVmFixture {
protected:
    // What a call answers (its value in decimal) or the text of the error it raises.
    static std::string outcome(PlayerVmCore& core, const std::function<std::string()>& call) {
        // One of the two lambdas fills this: a raise leaves call() before the assignment happens,
        // and the handler then writes the error's description instead.
        std::string out;
        (void)vexcore::catchScriptException(
            core, [&] { out = call(); }, [&](vexcore::ScriptException* e) { out = describe(core, e); });
        return out;
    }
};

TEST_F(NativeBindingTest, ChecksRaiseTheirNumberedErrorsNamingTheParameter) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  vexcore::Toplevel& top = *core.engineToplevel();
                  // Makes a new string at each use, so the lookups have to match by content and
                  // not by the address of a string they already hold.
                  auto str = [&](const char* s) { return core.newStringLatin1(s); };
                  // Rows hold callables, so building the table runs no check. Each one raises
                  // later, inside outcome(), where the error is caught.
                  const struct {
                      // Checks without a result return "passed" after the call, so that text
                      // appears only when the check came back without raising.
                      std::function<std::string()> call;
                      const char* expected;
                  } cases[] = {
                      {[&] { native::checkNull(top, nullptr, "listener"); return std::string("passed"); },
                       "TypeError: Error #2007: Parameter listener must be non-null."},
                      {[&] { native::checkNull(top, &top, "listener"); return std::string("passed"); }, "passed"},
                      {[&] { native::checkNonNegative(top, -1, "count"); return std::string("passed"); },
                       "RangeError: Error #2027: Parameter count must be a non-negative number; got -1."},
                      {[&] { native::checkNonNegative(top, 0, "count"); return std::string("passed"); }, "passed"},
                      {[&] { native::checkArgumentCount(top, 1, 2); return std::string("passed"); },
                       "ArgumentError: Error #2001: Too few arguments were specified; got 1, 2 expected."},
                      {[&] { return std::to_string(native::checkEnumValue(top, kScaleModes, "scaleMode", str("noScale"))); }, "3"},
                      // A null text is a null parameter, not an unaccepted one.
                      {[&] { return std::to_string(native::checkEnumValue(top, kScaleModes, "scaleMode", nullptr)); },
                       "TypeError: Error #2007: Parameter scaleMode must be non-null."},
                      {[&] { return std::to_string(native::checkEnumValue(top, kScaleModes, "scaleMode", str("SHOWALL"))); },
                       "ArgumentError: Error #2008: Parameter scaleMode must be one of the accepted values."},
                      {[&] { return text(native::enumNameForValue(top, kScaleModes, "scaleMode", 0)); }, "showAll"},
                      {[&] { return text(native::enumNameForValue(top, kScaleModes, "scaleMode", 7)); },
                       "ArgumentError: Error #2008: Parameter scaleMode must be one of the accepted values."},
                      // A string that is not interned yet matches its constant.
                      {[&] { return std::to_string(native::checkConstantEnumValue(top, kKinds, "kind", str("full"))); }, "2"},
                      {[&] { return std::to_string(native::checkConstantEnumValue(top, kKinds, "kind", str("Full"))); },
                       "ArgumentError: Error #2008: Parameter kind must be one of the accepted values."},
                      {[&] { return std::to_string(native::blendModeFromString(top, str("opaque"))); }, "0"},
                      {[&] { return std::to_string(native::blendModeFromString(top, str("shader"))); }, "15"},
                      {[&] { return std::to_string(native::blendModeFromString(top, str("NORMAL"))); },
                       "ArgumentError: Error #2008: Parameter blendMode must be one of the accepted values."},
                      // Outside any script frame no code runs, so there is no sandbox to answer.
                      {[&] { (void)native::securityContext(top); return std::string("passed"); },
                       "SecurityError: Error #2000: No active security context."},
                  };
                  for (const auto& c : cases) EXPECT_EQ(outcome(core, c.call), c.expected);
              }),
              "");
}

// The feature check passes for a main player's core that is not a worker's. Being a worker is
// enough for a refusal even when the owner is a main player, and so is an owner that is not one.
TEST_F(NativeBindingTest, MainPlayerFeaturesAreRefusedInAWorkersCore) {
    struct Case {
        bool mainPlayer;
        bool worker;
        bool refused;
    };
    for (const Case& c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
        // Set on every turn before the core is made, since the owner outlives the loop's cores and
        // would otherwise keep the value of the case before.
        owner.mainPlayer = c.mainPlayer;
        PlayerVmCore::Options options;
        options.worker = c.worker;
        EXPECT_EQ(withCore(
                      [&](PlayerVmCore& core) {
                          vexcore::ScriptException* refusal = nullptr;
                          (void)vexcore::catchScriptException(
                              core, [&] { native::checkMainPlayerOnly(*core.engineToplevel()); },
                              [&](vexcore::ScriptException* e) { refusal = e; });
                          // A failed ASSERT returns from this lambda only, so the remaining cases
                          // still run.
                          ASSERT_EQ(refusal != nullptr, c.refused) << c.mainPlayer << c.worker;
                          if (refusal == nullptr) return;
                          vexcore::ClassClosure* type = core.apiClasses().get(ApiClass::IllegalOperationError);
                          // The class is checked apart from the text, because the description
                          // begins with plain "Error:" and would not show that an
                          // IllegalOperationError was raised.
                          EXPECT_TRUE(core.istype(refusal->value(), type->instanceTraits()));
                          EXPECT_EQ(describe(core, refusal), "Error: Error #3731: This feature is not available within this context.");
                      },
                      options),
                  "");
    }
}

TEST_F(NativeBindingTest, GeometryObjectsAreBuiltByTheirConstructors) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  vexcore::Toplevel& top = *core.engineToplevel();
                  // Reads the new object back through its string conversion, so the expected texts
                  // show the values the script object really holds.
                  auto shown = [&](vexcore::ScriptObject* object) { return text(core.atomToString(object->toAtom())); };
                  // The arguments are edges, not a size: the width is 15 - 10 = 5 and the height
                  // 40 - 20 = 20.
                  EXPECT_EQ(outcome(core, [&] { return shown(native::newRectangleFromBounds(top, 10, 20, 15, 40)); }),
                            "(x=10, y=20, w=5, h=20)");
                  EXPECT_EQ(outcome(core, [&] { return shown(native::newPoint(top, 1.5, -2)); }), "(x=1.5, y=-2)");
                  // A value that is not an array gives null here instead of raising an error.
                  EXPECT_EQ(native::asArray(core.intToAtom(3)), nullptr);
                  // The translation is held in twips: 30 twips are 1.5 pixels.
                  MATRIX matrix;
                  // The translation comes first, then the scale and skew terms: -40 twips / 20
                  // give ty=-2, while 2 and 0.5 arrive unscaled as a and d.
                  matrix.setValues(30, -40, 2, 0, 0, 0.5);
                  EXPECT_EQ(outcome(core, [&] { return shown(native::newMatrix(top, matrix)); }),
                            "(a=2, b=0, c=0, d=0.5, tx=1.5, ty=-2)");
                  ColorTransform transform;
                  // Each channel is a multiplier in 256ths and an offset: 128 / 256 = 0.5 and 512
                  // / 256 = 2, while the offsets pass through as they are. Green and blue are left
                  // alone to show the defaults, multiplier 1 and offset 0.
                  transform.channels.red = {128, 10};
                  transform.channels.alpha = {512, -20};
                  EXPECT_EQ(outcome(core, [&] { return shown(native::newColorTransform(top, transform)); }),
                            "(redMultiplier=0.5, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=2, redOffset=10, "
                            "greenOffset=0, blueOffset=0, alphaOffset=-20)");
              }),
              "");
}

TEST_F(NativeBindingTest, AColourMatrixReadsCountNumbersPaddedWithZeros) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  vexcore::Toplevel& top = *core.engineToplevel();
                  // The values are read through ToNumber, so strings count too.
                  auto arrayOf = [&](int32_t count) {
                      std::vector<vexcore::Atom> values;
                      for (int32_t i = 0; i < count; ++i) {
                          // Element 1 is the string "2.5" and the others are the integers i + 1,
                          // so a count of 6 gives 1, "2.5", 3, 4, 5, 6.
                          values.push_back(i == 1 ? vexcore::stringAtom(core.newStringLatin1("2.5")) : core.intToAtom(i + 1));
                      }
                      return top.newArray(values.data(), count)->toAtom();
                  };
                  // Four numbers are asked for each time: an array of 2 is padded with two zeros,
                  // one of 6 is cut after its fourth element, and an empty one gives four zeros.
                  const struct {
                      int32_t length;
                      std::vector<float> expected;
                  } cases[] = {
                      {2, {1, 2.5f, 0, 0}},
                      {6, {1, 2.5f, 3, 4}},
                      {0, {0, 0, 0, 0}},
                  };
                  for (const auto& c : cases) {
                      // Starts at -1 so that a slot the call did not write shows up, instead of
                      // passing for a padding zero.
                      std::vector<float> out(4, -1);
                      EXPECT_EQ(outcome(core, [&] { native::readColorMatrix(top, arrayOf(c.length), out.data(), 4); return std::string("read"); }),
                                "read");
                      EXPECT_EQ(out, c.expected) << c.length;
                  }
                  // Only gives the call somewhere to point; its content is not looked at, as the
                  // number 3 is refused for not being an array.
                  float unused[1];
                  EXPECT_EQ(outcome(core, [&] { native::readColorMatrix(top, core.intToAtom(3), unused, 1); return std::string("read"); }),
                            "ArgumentError: Error #2005: Parameter 0 is of the incorrect type. Should be type Array.");
                  // Null is reported as a wrong type (2005) here, not as a null parameter (2007)
                  // as checkNull does.
                  EXPECT_EQ(outcome(core, [&] { (void)native::bitmapDataArgument(top, vexcore::kNullObjectAtom); return std::string("passed"); }),
                            "ArgumentError: Error #2005: Parameter 0 is of the incorrect type. Should be type BitmapData.");
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
