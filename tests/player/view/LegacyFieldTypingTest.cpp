// Keys pressed and compositions committed on a real player's stage while a legacy movie's bound input
// field has the focus: the field's own engine takes them and its variable takes the new text.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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
    // A version-8 movie placing "field", bound to the variable and showing "100", at depth 2, on a
    // stage that gives it the focus with the caret at its end; later adds frames after the first.
    void focusField(const char* variable = "score", const std::function<void(MovieBuilder&)>& later = {}) {
        loadMovie(8, [&](MovieBuilder& movie) {
            movie.tag(kDefineEditText, boundFieldTag(variable, "100")).place(kFieldId, 2, "field");
            if (later) later(movie);
        });
        rootTimeline().stop();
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

// The focused field that the next frame removes and places again at its depth takes its selection and
// the focus back on the player's stage; the same field placed at that depth in another clip takes
// neither, though it binds the same variable.
TEST_F(LegacyFieldTypingTest, AFieldPlacedAgainTakesTheFocusBackInItsOwnClipOnly) {
    constexpr uint16_t kDefineSprite = 39;
    constexpr uint16_t kHolderId = 9;
    constexpr uint16_t kHolderDepth = 5;
    for (const bool inOtherClip : {false, true}) {
        focusField("_level0:score", [&](MovieBuilder& movie) {
            movie.showFrame().remove(2);
            if (!inOtherClip) {
                movie.place(kFieldId, 2, "field");
                return;
            }
            movie
                .tag(kDefineSprite, {MovieBuilder::lo(kHolderId), MovieBuilder::hi(kHolderId), 1, 0,  // one frame
                                     0x85, 0x06,               // PlaceObject2, 5 bytes
                                     0x02, 2, 0, kFieldId, 0,  // the field at depth 2
                                     0x40, 0x00,               // ShowFrame
                                     0x00, 0x00})              // End
                .place(kHolderId, kHolderDepth, "holder");
        });
        SObject* going = stage_->scriptFocus();
        ASSERT_NE(going, nullptr);
        runtime().textFieldEngine(*going)->setSelection(1, 2);
        rootTimeline().gotoFrame(1);

        SObject* again = nullptr;
        for (SObject* node = rootTimeline().rootObject()->firstChild(); node != nullptr; node = node->nextSibling())
            if (node->depth == (inOtherClip ? kHolderDepth : 2)) again = inOtherClip ? node->firstChild() : node;
        ASSERT_NE(again, nullptr) << "in other clip " << inOtherClip;
        ASSERT_NE(again, going);
        classic::RichEdit& engine = *runtime().textFieldEngine(*again);
        EXPECT_EQ(stage_->scriptFocus() == again, !inOtherClip) << "in other clip " << inOtherClip;
        EXPECT_EQ(engine.selectionBegin() == 1 && engine.selectionEnd() == 2, !inOtherClip)
            << "in other clip " << inOtherClip;
    }
}

}  // namespace
}  // namespace lumio::testing
