// The composer rules the script justifiers build: the spacings of a space justifier in 1/2048 of a
// space (rounded, saturating), letter spacing, the line justification, the East Asian settings, and
// rules built once and kept whatever the justifier's later settings.

#include <gtest/gtest.h>

#include <cstdint>

#include "player/core/ApiClassTable.h"
#include "player/vm/PlayerToplevel.h"
#include "api/text/engine/EastAsianJustifierObject.h"
#include "api/text/engine/SpaceJustifierObject.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "text/engine/JustifierRules.h"
#include "vm/core/ClassClosure.h"

namespace lumio::testing {
namespace {

// Builds justifiers through their script constructors, writes their settings as native fields,
// then asks each for its engine rules and checks what arrived there. The order matters:
// engineJustifier builds the rules on its first call and hands the same object back afterwards, so
// a setting has to be written before that call to count. Both tests therefore make a fresh
// justifier for each row of their case table and run inside withCore, which supplies the core that
// the script objects need.
class JustifierObjectsTest : public PlayerVmFixture {
protected:
    // A new justifier of the class, made by its script constructor with the two texts.
    template <class Object>
    static Object* made(PlayerVmCore& core, ApiClass type, const char* locale, const char* lineJustification) {
        vexcore::ClassClosure* closure = core.apiClasses().get(type);
        // Slot 0 carries the class itself as the receiver, so the count passed to construct is 2
        // although the array holds three atoms.
        vexcore::Atom arguments[3] = {closure->toAtom(), vexcore::stringAtom(core.newStringLatin1(locale)),
                                      vexcore::stringAtom(core.newStringLatin1(lineJustification))};
        // An object of another class comes out of the cast as null, which the callers assert on
        // before they touch a field.
        return dynamic_cast<Object*>(vexcore::atomObject(closure->construct(2, arguments)));
    }
};

TEST_F(JustifierObjectsTest, SpaceSpacingsReachTheRulesInFixedPointOnce) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  const struct {
                      double minimum, optimum, maximum;
                      bool letterSpacing;
                      // Each spacing times 2048, rounded: 0.1 gives 204.8 and so 205, 0.00024
                      // gives about 0.49 and so 0, and 10000000 passes the int32_t range and stops
                      // at INT32_MAX. The second row also has its minimum above its optimum, and
                      // the rules keep both as given.
                      int32_t units[3];
                      int32_t letterMaximum;
                  } cases[] = {
                      {0.5, 1.0, 1.5, false, {1024, 2048, 3072}, 0},
                      {0.1, 0.00024, 10000000.0, true, {205, 0, INT32_MAX}, 2048},
                  };
                  for (const auto& c : cases) {
                      auto* justifier = made<vexcore::SpaceJustifierObject>(core, ApiClass::SpaceJustifier, "en",
                                                                            "allButMandatoryBreak");
                      // A failed ASSERT returns from the lambda only, so the remaining cases are
                      // skipped.
                      ASSERT_NE(justifier, nullptr);
                      justifier->minimumSpacing = c.minimum;
                      justifier->optimumSpacing = c.optimum;
                      justifier->maximumSpacing = c.maximum;
                      justifier->letterSpacing = c.letterSpacing;
                      text::JustifierRules* rules = justifier->engineJustifier(*core.engineToplevel());
                      ASSERT_NE(rules, nullptr);
                      EXPECT_EQ(rules->kind(), text::JustifierKind::Space);
                      EXPECT_EQ(rules->ordinarySpace().minimum, c.units[0]);
                      EXPECT_EQ(rules->ordinarySpace().optimum, c.units[1]);
                      EXPECT_EQ(rules->ordinarySpace().maximum, c.units[2]);
                      EXPECT_EQ(rules->letterSpacing().maximum, c.letterMaximum);
                      // The number the rules hold for "allButMandatoryBreak".
                      EXPECT_EQ(rules->lineJustification(), 3);
                      // Later settings do not reach rules already built.
                      justifier->maximumSpacing = 2.0;
                      // Both new values differ from what the rules hold (2.0 would be 4096, and 0
                      // is not 3), so a rebuild or a live read would show in the checks below.
                      justifier->lineJustification = 0;
                      EXPECT_EQ(justifier->engineJustifier(*core.engineToplevel()), rules);
                      EXPECT_EQ(rules->ordinarySpace().maximum, c.units[2]);
                      EXPECT_EQ(rules->lineJustification(), 3);
                  }
              }),
              "");
}

TEST_F(JustifierObjectsTest, EastAsianRulesTakeStyleAndTrailingSpaces) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  const struct {
                      int32_t style;
                      bool compose;
                  } cases[] = {{0, false}, {2, true}};
                  for (const auto& c : cases) {
                      auto* justifier = made<vexcore::EastAsianJustifierObject>(core, ApiClass::EastAsianJustifier,
                                                                                "ja_JP", "allIncludingLast");
                      ASSERT_NE(justifier, nullptr);
                      justifier->justificationStyle = c.style;
                      justifier->composeTrailingIdeographicSpaces = c.compose;
                      text::JustifierRules* rules = justifier->engineJustifier(*core.engineToplevel());
                      ASSERT_NE(rules, nullptr);
                      EXPECT_EQ(rules->kind(), text::JustifierKind::EastAsian);
                      EXPECT_EQ(rules->justificationStyle(), c.style);
                      // The rules hold the opposite sense of the script setting: composing the
                      // trailing spaces (true) means they do not hang (false).
                      EXPECT_EQ(rules->trailingIdeographicSpacesHang(), !c.compose);
                      // "allIncludingLast" arrives as 2.
                      EXPECT_EQ(rules->lineJustification(), 2);
                  }
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
