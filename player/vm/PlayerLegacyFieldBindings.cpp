// The player's legacy runtime answers for text fields bound to variables: the fields are the
// bindings the legacy edit-text engines own.
#include <algorithm>
#include <string>

#include "display/list/SObject.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyBoundVariables.h"
#include "player/legacy/LegacyTextFieldBinding.h"
#include "player/legacy/LegacyVariablePath.h"
#include "player/legacy/ScriptAtom.h"
#include "player/movie/ScriptThread.h"
#include "player/vm/LegacyEditTextEngine.h"
#include "player/vm/PlayerLegacyRuntime.h"
#include "text/classic/RichEdit.h"

namespace lumio {

namespace {

// A null field, or a field of another class, gives null, so callers can pass a table lookup
// straight in and test only the result.
LegacyTextFieldBinding* bindingOf(VariableBoundField* field) { return dynamic_cast<LegacyTextFieldBinding*>(field); }

char* systemCopy(const std::string& text) {
    // One byte more than the text for the terminator: "abc" takes four bytes. The block comes from
    // the system allocator and nothing here keeps the pointer, so it passes to whoever receives
    // it.
    auto* copy = static_cast<char*>(pelgc::systemAlloc(text.size() + 1));
    text.copy(copy, text.size());
    copy[text.size()] = '\0';
    return copy;
}

}  // namespace

LegacyTextFieldBinding* PlayerLegacyRuntime::textFieldBinding(SObject& field, bool make) {
    auto* engine = dynamic_cast<LegacyEditTextEngine*>(field.textContent());
    // A finalized node gives no binding even if its engine is still there. The make flag goes on
    // to the engine, and readers such as textFieldVariablePath pass false so that a query does not
    // ask for a new binding.
    return engine != nullptr && !field.finalized() ? engine->binding(make) : nullptr;
}

bool PlayerLegacyRuntime::boundFieldHasOwner(VariableBoundField& field) {
    // A binding leaves the table when it goes, so every binding the table holds has its node.
    return bindingOf(&field) != nullptr;
}

bool PlayerLegacyRuntime::setBoundFieldText(VariableBoundField& field, const char* text) {
    LegacyTextFieldBinding* binding = bindingOf(&field);
    return binding != nullptr && binding->showText(text);
}

char* PlayerLegacyRuntime::boundFieldText(ScriptThread& clip, ScriptAtom name) {
    // Every read of a clip variable asks: without a bound field there is no path to build.
    if (player().editTextTable().entryCount() == 0) return nullptr;
    // The path is the key of the table, so it has to be built from the clip and the name before
    // any lookup. An empty path means there is nothing to look up and ends in null.
    const std::string path = clipVariablePath(*this, clip, name);
    LegacyTextFieldBinding* binding =
        path.empty() ? nullptr : bindingOf(player().editTextTable().firstField(path.c_str()));
    // Null tells the caller that no bound field answers, which differs from a bound field with
    // empty text: that one gives a copy holding just the terminator.
    classic::RichEdit* engine = binding != nullptr ? textFieldEngine(binding->node()) : nullptr;
    return engine != nullptr ? systemCopy(engine->sourceText()) : nullptr;
}

// Serves both the current scroll line and the largest one, chosen by the flag; a field without a
// binding or an engine reports 0.
int32_t PlayerLegacyRuntime::boundFieldScroll(VariableBoundField& field, bool maximum) {
    LegacyTextFieldBinding* binding = bindingOf(&field);
    classic::RichEdit* engine = binding != nullptr ? textFieldEngine(binding->node()) : nullptr;
    if (engine == nullptr) return 0;
    return maximum ? engine->maxScrollV() : engine->scrollV();
}

void PlayerLegacyRuntime::setBoundFieldScroll(VariableBoundField& field, int32_t line) {
    LegacyTextFieldBinding* binding = bindingOf(&field);
    classic::RichEdit* engine = binding != nullptr ? textFieldEngine(binding->node()) : nullptr;
    if (engine == nullptr) return;
    engine->setScrollV(line);
    // The engine is not the node, so after the scroll line is set the node itself is marked dirty.
    binding->node().invalidate(bits(SObjectFlag::Dirty));
}

char* PlayerLegacyRuntime::textFieldVariablePath(SObject& field) {
    LegacyTextFieldBinding* binding = textFieldBinding(field, false);
    // An unbound field and one bound to an empty path give the same answer, null.
    if (binding == nullptr || binding->boundPath().empty()) return nullptr;
    // "_level0/clip:name" in dot syntax.
    std::string path = binding->boundPath();
    // Works on a copy, so the binding keeps its slash and colon form. Both separators become dots:
    // "_level0/clip:name" is returned as "_level0.clip.name".
    std::replace(path.begin(), path.end(), '/', '.');
    std::replace(path.begin(), path.end(), ':', '.');
    return systemCopy(path);
}

SObject* PlayerLegacyRuntime::textFieldBoundTo(const char* variablePath) {
    if (variablePath == nullptr) return nullptr;
    LegacyVariablePath::Rules rules;
    rules.caseSensitive = namesCaseSensitive();
    // The path is normalized from an empty base, with the runtime's own case rule, before it is
    // compared with the table's keys. If several fields are bound to the same variable, the first
    // one the table gives is the answer.
    const std::string path = LegacyVariablePath::normalize({}, variablePath, rules);
    LegacyTextFieldBinding* binding = bindingOf(player().editTextTable().firstField(path.c_str()));
    return binding != nullptr ? &binding->node() : nullptr;
}

}  // namespace lumio
