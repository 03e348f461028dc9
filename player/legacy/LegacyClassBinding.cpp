// The classes of placed display objects and the registry the legacy class registration fills.
#include <memory>

#include "display/list/SObject.h"
#include "player/legacy/HeldScriptObject.h"
#include "player/legacy/LegacyClassRegistry.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// The global class a placed object of the character kind gets by name; null for kinds that get theirs
// otherwise (movie clips) or none.
const char* globalClassNameOf(CharacterKind kind) {
    switch (kind) {
        case CharacterKind::Button: return "Button";
        case CharacterKind::EditText: return "TextField";
        case CharacterKind::Video: return "Video";
        default: return nullptr;
    }
}

bool isMovieClipKind(CharacterKind kind) {
    return kind == CharacterKind::Sprite || kind == CharacterKind::LoadedMovieRoot;
}

// The object a global variable of the name holds; null when it holds no object.
ScriptObject* globalClassNamed(LegacyRuntime& runtime, const char* name) {
    ScriptObject* global = runtime.getGlobalObject(false);
    if (global == nullptr) return nullptr;
    const ScriptAtom value = runtime.readMember(*global, runtime.internName(name));
    return value.kind() == ScriptAtom::Kind::kObject && value.hasPayload() ? value.objectValue() : nullptr;
}

// Runs the class as the constructor of the clip's object, without arguments; the call's result is
// dropped. The call itself runs the clip's construct event and applies its init object.
void constructClipObject(LegacyRuntime& runtime, ScriptThread& clip, ScriptObject& object, ScriptObject& classFunction) {
    LumioScriptStack* stack = runtime.actionStack();
    if (stack == nullptr) return;
    const uint32_t base = stack->top();
    const LegacyCallOutcome outcome = callLegacyFunction(runtime, &object, &clip, ScriptAtom::undefined(), 0, true,
                                                         &classFunction, 0, LegacyCallKind::kClipConstruct);
    if (outcome == LegacyCallOutcome::kQueued) runtime.handleScriptAbort(true);
    stack->truncate(base);
}

}  // namespace

LegacyClassRegistry& LegacyRuntime::classRegistry() {
    if (classRegistry_ == nullptr) classRegistry_ = std::make_unique<LegacyClassRegistry>(gc_);
    return *classRegistry_;
}

bool LegacyRuntime::registerClass(const char* name, ScriptObject* classFunction) {
    SecurityContext* context = currentSecurityContext();
    if (context == nullptr || name == nullptr) return false;
    LegacyClassRegistry& registry = classRegistry();
    registry.remove(context, name, namesCaseSensitive());
    if (classFunction != nullptr) registry.add(context, name, *classFunction);
    return true;
}

ScriptAtom LegacyRuntime::registeredClassName(ScriptObject& function) {
    const char* name = classRegistry_ != nullptr ? classRegistry_->nameOf(currentSecurityContext(), function) : nullptr;
    return name != nullptr ? internName(name) : ScriptAtom::undefined();
}

ScriptObject* LegacyRuntime::findRegisteredClass(const char* name) {
    if (classRegistry_ == nullptr || name == nullptr) return nullptr;
    return classRegistry_->find(currentSecurityContext(), name, namesCaseSensitive());
}

void LegacyRuntime::bindPlacedObjectClass(ScriptThread& clip) {
    SObject* node = clipNode(clip);
    const CharacterRecord* character = node != nullptr ? node->character() : nullptr;
    ScriptObject* placed = node != nullptr ? legacyObjectOf(clip) : nullptr;
    if (character == nullptr || placed == nullptr) return;
    // Counted and rooted for the duration: the constructor may remove the clip, which lets its object go.
    const HeldScriptObject held(gc(), *placed);
    const SecurityContextScope inside(*this, placed->getSecurityContext());
    ScriptObject* classFunction = nullptr;
    if (const char* className = globalClassNameOf(character->kind)) {
        classFunction = globalClassNamed(*this, className);
    } else if (isMovieClipKind(character->kind)) {
        classFunction = findRegisteredClass(character->exportName.c_str());
        if (classFunction == nullptr) {
            (void)setClassByName(*placed, "MovieClip", 0);
            return;
        }
    }
    if (classFunction != nullptr) {
        constructClipObject(*this, clip, *placed, *classFunction);
        return;
    }
    if (clipRemoved(clip) || legacyObjectOf(clip) != placed) return;
    runConstructEvent(clip);
    if (!clipRemoved(clip)) applyInitObject(clip);
}

}  // namespace lumio
