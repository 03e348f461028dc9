/*
 * Holds the clauses and text of an input method composition, both allocated on first use, and on
 * commit hands the text to whatever has keyboard focus.
 */
#include "player/view/ImeComposition.h"

#include "display/list/SObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/view/KeyInputHost.h"
#include "player/view/StageFocus.h"

namespace lumio {

std::vector<ImeClause>& ImeComposition::clauses() {
    if (!clauses_) {
        clauses_ = std::make_unique<std::vector<ImeClause>>();
        clauses_->reserve(kClauseCapacity);
    }
    return *clauses_;
}

std::u16string& ImeComposition::text() {
    if (!text_) text_ = std::make_unique<std::u16string>();
    return *text_;
}

void ImeComposition::commit(KeyInputHost& host, int32_t value) {
    host.runEntry(".player.ime.commit", [&] {
        // A private copy, empty when nothing was composed, so content run by the delivery cannot
        // change it.
        const std::u16string composed = text_ ? *text_ : std::u16string();
        SObject* focus = host.stageFocus().keyboardFocus();
        // An editable text field takes the text directly, even if it has a script object.
        if (focus != nullptr && focus->kind() == static_cast<int32_t>(CharacterKind::EditText)) {
            host.insertComposedText(*focus, composed);
            host.invalidateTextField(*focus);
        } else if (focus != nullptr && focus->scriptObject() != nullptr) {
            host.deliverComposedText(*focus, composed, value);
        }
    });
    // Dropped even when nothing had focus.
    clauses_.reset();
    text_.reset();
}

}  // namespace lumio
