#include "player/legacy/LegacyTextFieldBinding.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "display/list/ActionList.h"
#include "display/list/SObject.h"
#include "display/list/TimelineRegistry.h"
#include "platform/gc/SystemAlloc.h"
#include "platform/os/AsciiCase.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "player/core/LegacyNames.h"
#include "player/core/PlayerVm.h"
#include "player/legacy/LegacyBoundVariables.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LegacyVariablePath.h"
#include "player/legacy/LegacyVariables.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/movie/ScriptThread.h"
#include "text/classic/RichEdit.h"

namespace lumio {

namespace {

// The timeline of the clip a field node sits in, or null. Null too in a button's hit-test state: it
// borrows the button's timeline off the display list and is never shown, so its copy of a field
// binds nothing (else reads of the variable could take the copy's text over what was typed).
ScriptThread* parentClipOf(SObject& node) {
    for (SObject* parent = node.parent(); parent != nullptr; parent = parent->parent()) {
        ScriptThread* clip = nodeTimeline(*parent);
        if (clip == nullptr) continue;
        const bool hitTestState = parent->parent() == nullptr && clip->rootObject() != parent;
        return hitTestState ? nullptr : clip;
    }
    return nullptr;
}

}  // namespace

LegacyTextFieldBinding::~LegacyTextFieldBinding() {
    *alive_ = false;
    unbind();
}

void LegacyTextFieldBinding::setVariableName(std::string name) {
    variableName_ = std::move(name);
    bind();
}

void LegacyTextFieldBinding::unbind() {
    if (boundPath_.empty()) return;
    runtime_.player().unbindTextFieldVariable(boundPath_.c_str(), this);
    boundPath_.clear();
}

SecurityContext* LegacyTextFieldBinding::movieContext() const {
    // Asked of the movie, not of the clip's object: making that object here would stamp it with
    // whatever context runs.
    ScriptThread* clip = parentClipOf(node_);
    PlayerVm* vm = runtime_.player().vm();
    return clip != nullptr && vm != nullptr ? vm->movieSecurityContext(clip->movie()) : nullptr;
}

void LegacyTextFieldBinding::bind() {
    unbind();
    ScriptThread* clip = parentClipOf(node_);
    classic::RichEdit* engine = runtime_.textFieldEngine(node_);
    if (variableName_.empty() || clip == nullptr || engine == nullptr) return;
    // Resolving the path and reading the value may run script code (getters, conversions) that removes
    // the field and frees this binding: what outlives it is copied first and checked after each step.
    const std::shared_ptr<bool> alive = alive_;
    LegacyRuntime& runtime = runtime_;
    // The variable is read and made in the field's movie, whoever asked for the binding.
    const SecurityContextScope inside(runtime, movieContext());
    char* targetPath = runtime_.targetPathOf(*clip);
    if (targetPath == nullptr) return;
    LegacyVariablePath::Rules rules;
    rules.caseSensitive = runtime_.namesCaseSensitive();
    const std::string path = LegacyVariablePath::normalize(LegacyVariablePath::baseOfTargetPath(targetPath), variableName_, rules);
    pelgc::systemFree(targetPath);

    // The variable's holder: the clip or plain object the path names ("abc.def" is def of the object
    // in the clip's abc), and the name after its last ':'.
    const size_t colon = path.rfind(':');
    ScriptObject* clipObject = colon != std::string::npos ? runtime_.legacyObjectOf(*clip) : nullptr;
    ScriptObject* holder = clipObject != nullptr
                               ? resolveTargetPath(runtime, *clipObject, path.substr(0, colon).c_str(), 0, nullptr)
                               : nullptr;
    // The field went, or script bound it again meanwhile.
    const auto interrupted = [&] { return !*alive || !boundPath_.empty(); };
    if (interrupted()) return;
    engine = runtime_.textFieldEngine(node_);
    const ScriptAtom leaf = holder != nullptr ? runtime_.internName(path.c_str() + colon + 1) : ScriptAtom();
    ScriptVariable* slot = holder != nullptr ? holder->findSlot(leaf) : nullptr;
    // The value is read before the field registers and the slot is bound: a read of a bound variable
    // takes the field's text.
    char* text = slot != nullptr ? atomToString(runtime, slot->value.unwrapped()) : nullptr;
    if (slot != nullptr) {
        if (interrupted()) {
            pelgc::systemFree(text);
            return;
        }
        engine = runtime_.textFieldEngine(node_);
        // The read may have run script code that changed the holder's slots.
        slot = holder->findSlot(leaf);
    }
    boundPath_ = path;
    runtime_.player().bindTextFieldVariable(boundPath_.c_str(), this);
    if (holder == nullptr) return;
    if (slot == nullptr && engine != nullptr) {
        // No such variable yet: the field's text makes it.
        RCScriptAtom value;
        value.setCString(runtime_, engine->sourceText().c_str(), clip->lmvVersion());
        slot = holder->setVariable(leaf, value, 0);
    }
    if (slot != nullptr) holder->bindSlot(*slot, runtime_.internName(boundPath_.c_str()));
    if (text != nullptr) (void)showText(text);
    pelgc::systemFree(text);
    restoreFocus();
}

void LegacyTextFieldBinding::keepFocus(const classic::RichEdit& engine) {
    FrameStages* stages = runtime_.player().stages();
    // The node is going (torn down already), so the stage's focus is compared with it.
    if (boundPath_.empty() || stages == nullptr || node_.parent() == nullptr || !stages->focusIsOn(node_)) return;
    LegacyFieldFocusRecord& record = runtime_.fieldFocusRecord();
    record = {.parent = node_.parent(),
              .depth = node_.depth,
              .variablePath = boundPath_,
              .selectionBegin = engine.selectionBegin(),
              .selectionEnd = engine.selectionEnd(),
              .scrollH = engine.scrollH(),
              .scrollV = engine.scrollV()};
}

void LegacyTextFieldBinding::restoreFocus() {
    LegacyFieldFocusRecord& record = runtime_.fieldFocusRecord();
    if (record.parent == nullptr) return;
    // The focus moved to another node, or the kept field's parent went: the record serves no field.
    SObject* focus = runtime_.focusedNode();
    if ((focus != nullptr && focus != &node_) || record.parent->finalized()) {
        record = {};
        return;
    }
    classic::RichEdit* engine = runtime_.textFieldEngine(node_);
    if (engine == nullptr || record.parent != node_.parent() || record.depth != node_.depth ||
        !platform::asciiEqualsNoCase(record.variablePath, boundPath_)) {
        return;
    }
    const LegacyFieldFocusRecord kept = record;
    record = {};
    engine->setSelection(kept.selectionBegin, kept.selectionEnd);
    engine->setScrollH(kept.scrollH);
    engine->setScrollV(std::min(kept.scrollV, engine->maxScrollV()));
    node_.invalidate(bits(SObjectFlag::Dirty));
    (void)runtime_.moveFocus(&node_);
}

void LegacyTextFieldBinding::refresh() {
    if (boundPath_.empty()) return;
    const SecurityContextScope inside(runtime_, movieContext());
    variableChanged(runtime_, runtime_.internName(boundPath_.c_str()));
}

void LegacyTextFieldBinding::writeVariable() {
    ScriptThread* clip = parentClipOf(node_);
    classic::RichEdit* engine = runtime_.textFieldEngine(node_);
    if (boundPath_.empty() || clip == nullptr || engine == nullptr) return;
    // Typed text and script sets alike write in the field's movie.
    const SecurityContextScope inside(runtime_, movieContext());
    setVariableText(runtime_, clip, variableName_.c_str(), engine->sourceText().c_str());
}

bool LegacyTextFieldBinding::showText(const char* text) {
    classic::RichEdit* engine = runtime_.textFieldEngine(node_);
    if (engine == nullptr || !engine->setText(text, engine->hasFlag(classic::RichEdit::kHtml))) return false;
    node_.invalidate(bits(SObjectFlag::Dirty));
    return true;
}

namespace {

void collectBindings(LegacyRuntime& runtime, SObject& node, std::vector<std::weak_ptr<const bool>>& lifetimes,
                     std::vector<LegacyTextFieldBinding*>& bindings) {
    if (LegacyTextFieldBinding* binding = runtime.textFieldBinding(node, false)) {
        lifetimes.push_back(binding->lifetime());
        bindings.push_back(binding);
    }
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling())
        collectBindings(runtime, *child, lifetimes, bindings);
}

}  // namespace

void unbindRemainingTextFields(LegacyRuntime& runtime) {
    // The fields are listed first: each unbind changes the table.
    std::vector<VariableBoundField*> fields;
    runtime.player().editTextTable().forEach(
        [](uintptr_t head, void* list) {
            auto* listed = static_cast<std::vector<VariableBoundField*>*>(list);
            for (auto* field = reinterpret_cast<VariableBoundField*>(head); field != nullptr;
                 field = field->nextBoundField)
                listed->push_back(field);
        },
        &fields);
    for (VariableBoundField* field : fields) {
        if (auto* binding = dynamic_cast<LegacyTextFieldBinding*>(field)) binding->unbind();
    }
}

void queueTextFieldChanged(LegacyRuntime& runtime, SObject& field) {
    static constexpr auto kChanged = std::ranges::find(kClipEventNames, "onChanged") - kClipEventNames.begin();
    ScriptThread* clip = parentClipOf(field);
    TimelineRegistry* registry = runtime.actionRegistry();
    if (clip == nullptr || registry == nullptr) return;
    QueuedAction action;
    action.timeline = clip;
    action.eventIndex = static_cast<int32_t>(kChanged);
    // The movie stands for the security context the handler runs under.
    action.context = &clip->movie();
    registry->actionList(TimelineRegistry::kFrameActions).queueActions(action);
}

void rebindTextFields(LegacyRuntime& runtime, SObject& node) {
    std::vector<std::weak_ptr<const bool>> lifetimes;
    std::vector<LegacyTextFieldBinding*> bindings;
    collectBindings(runtime, node, lifetimes, bindings);
    for (size_t i = 0; i < bindings.size(); ++i) {
        // A field that an earlier binding's script code removed is passed over.
        const std::shared_ptr<const bool> alive = lifetimes[i].lock();
        if (alive != nullptr && *alive && !bindings[i]->variableName().empty()) bindings[i]->bind();
    }
}

}  // namespace lumio
