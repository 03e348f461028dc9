// Keys pressed and compositions committed on a real player's stage while a legacy movie's bound input
// field has the focus: the field's own engine takes them and its variable takes the new text.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "player/core/LumioKey.h"
#include "player/legacy/ScriptObject.h"
#include "player/view/PlayerStage.h"
#include "player/view/View.h"
#include "tests/player/legacy/LegacyBoundFieldMovie.h"
#include "tests/player/legacy/LegacyClipFixture.h"
#include "text/classic/RichEdit.h"

namespace lumio::testing {
namespace {

class LegacyFieldTypingTest : public LegacyClipFixture {
protected:
    // A version-8 movie placing "field", bound to score and showing "100", at depth 2, on a stage
    // that gives it the focus with the caret at its end.
    void focusField() {
        loadMovie(8, [](MovieBuilder& movie) {
            movie.tag(kDefineEditText, boundFieldTag("score", "100")).place(kFieldId, 2, "field");
        });
        SObject* field = clipNode()->nextSibling();
        ASSERT_NE(field, nullptr);
        stage_ = std::make_unique<PlayerStage>(*player_, *content_, nullptr);
        player_->setStages(stage_.get());
        runtime().textFieldEngine(*field)->setSelection(3, 3);
        stage_->setScriptFocus(field);
    }
    [[nodiscard]] std::string score() {
        ScriptVariable* slot = runtime().legacyObjectOf(rootTimeline())->findVariable("score");
        return slot != nullptr ? shown(slot->value.unwrapped()) : "<none>";
    }
    void TearDown() override {
        if (player_ != nullptr) player_->setStages(&stages_);
        stage_.reset();
        LegacyClipFixture::TearDown();
    }

    std::unique_ptr<PlayerStage> stage_;
};

// A typed character and a special key (backspace) each reach the variable at once.
TEST_F(LegacyFieldTypingTest, TypedKeysWriteTheBoundVariable) {
    constexpr int32_t kBackspace = 8;
    const struct {
        const char* name;
        LumioKey key;
        const char* expected;
    } rows[] = {{"character", LumioKey('7'), "'1007'"},
                {"backspace", LumioKey::shellSpecial(kBackspace), "'10'"}};
    for (const auto& row : rows) {
        focusField();
        LumioKey key = row.key;
        int32_t handled = 0;
        EXPECT_TRUE(stage_->view().handleKeyPress(key, false, handled)) << row.name;
        EXPECT_EQ(score(), row.expected) << row.name;
    }
}

// A committed composition goes into the focused field as typed text and reaches the variable.
TEST_F(LegacyFieldTypingTest, ACommittedCompositionWritesTheBoundVariable) {
    focusField();
    stage_->view().imeText() = u"xy";
    stage_->view().commitComposition(0);
    EXPECT_EQ(score(), "'100xy'");
}

}  // namespace
}  // namespace lumio::testing
