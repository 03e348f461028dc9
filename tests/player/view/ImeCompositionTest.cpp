/*
 * Checks when an ImeComposition holds storage and where its text goes when it is committed. The
 * accessors create the storage, commit hands the text to whatever has the keyboard focus in a
 * KeyFocusTestHost, and the composition is empty again afterwards.
 */
#include "player/view/ImeComposition.h"

#include <gtest/gtest.h>

#include "tests/player/view/KeyFocusTestHost.h"

namespace lumio::testing {
namespace {

using Names = std::vector<std::string>;

class ImeCompositionTest : public ::testing::Test {
protected:
    ImeComposition ime;
};

TEST_F(ImeCompositionTest, PartsAreMadeOnFirstUseWithTheirCapacity) {
    // This has to be asked first, because reading clauses() or text() is itself what makes the
    // composition exist.
    EXPECT_FALSE(ime.exists());
    EXPECT_GE(ime.clauses().capacity(), ImeComposition::kClauseCapacity);
    EXPECT_TRUE(ime.exists());
    EXPECT_TRUE(ime.text().empty());
}

TEST_F(ImeCompositionTest, TheCommitGoesToTheFocusedFieldElseTheFocusedObject) {
    struct Case {
        const char* what;
        CharacterKind focusKind;  // Shape: nothing focused
        Names expected;
    };
    const Case cases[] = {
        {"a focused field takes the text", CharacterKind::EditText, {"insert:focus:3"}},
        {"a focused object gets it with the value", CharacterKind::Sprite, {"compose:focus:3:7"}},
        {"with nothing focused the composition is only freed", CharacterKind::Shape, {}},
    };
    for (const Case& c : cases) {
        KeyFocusTestHost h;
        ImeComposition composition;
        composition.text() = u"abc";
        composition.clauses().push_back(ImeClause{0, 3, true});
        if (c.focusKind != CharacterKind::Shape) {
            h.focus->setFocus(h.child(h.stageRoot(), "focus", c.focusKind, SRECT{0, 5, 0, 5}), false,
                              FocusReason::Script);
        }
        // Setting the focus logs a focusIn entry of its own, so the log is emptied to leave just
        // what commit raises.
        h.log.clear();
        composition.commit(h, 7);
        EXPECT_EQ(h.log, c.expected) << c.what;
        EXPECT_FALSE(composition.exists()) << c.what;
        // The entry is run even with nothing focused, so the span alone doesn't show that text was
        // delivered.
        EXPECT_EQ(h.spans, (Names{".player.ime.commit"})) << c.what;
    }
}

}  // namespace
}  // namespace lumio::testing
