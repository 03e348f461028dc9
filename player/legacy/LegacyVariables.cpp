#include "player/legacy/LegacyVariables.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "display/list/SObject.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyBoundVariables.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyLevelNames.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyNodeObjects.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptAccessorRecord.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/legacy/ScriptScopeNode.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// An assignment looks for an inherited setter along at most this many prototypes.
constexpr int32_t kMaxSetterPrototypes = 256;

// Owned text of a C allocation, freed at the end of its scope.
class OwnedText {
public:
    explicit OwnedText(char* text) : text_(text) {}
    ~OwnedText() { pelgc::systemFree(text_); }
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;
    [[nodiscard]] const char* get() const { return text_; }

private:
    char* text_;
};

// A variable name split at its separator: the path before it (empty when none) and the name after.
struct SplitName {
    bool valid = true;
    std::string path;
    ScriptAtom name;
};

SplitName splitVariableName(LegacyRuntime& runtime, const char* text, ScriptAtom name) {
    SplitName split;
    split.name = name;
    const char* separator = findVariableSeparator(runtime, text);
    if (separator == nullptr) return split;
    // A separator at the very start names nothing.
    if (separator == text) {
        split.valid = false;
        return split;
    }
    split.path.assign(text, separator);
    split.name = runtime.internName(separator + 1);
    return split;
}

// The object a scope entry gives for the split name: the entry itself, or what the path names from it.
ScriptObject* entryTarget(LegacyRuntime& runtime, ScriptObject& entry, const SplitName& split) {
    if (split.path.empty()) return &entry;
    return resolveTargetPath(runtime, entry, split.path.c_str(), 0, nullptr);
}

bool nameTextIs(const LegacyRuntime& runtime, const char* text, const char* literal) {
    return equalsWithCase(text, literal, runtime.namesCaseSensitive() ? 1 : 0);
}

// "scroll" assigned to an object bound to a text-field variable path moves that field; false when the
// object has no bound field.
bool assignBoundScroll(LegacyRuntime& runtime, ScriptObject& object, const char* nameText, ScriptAtom value) {
    const ScriptAtom path = object.auxiliaryData().bindingName.unwrapped();
    if (!path.isName() || !nameTextIs(runtime, nameText, "scroll")) return false;
    OwnedText pathText(path.toUTF8());
    VariableBoundField* field = runtime.player().editTextTable().firstField(pathText.get());
    if (field == nullptr) return false;
    variableChanged(runtime, path);
    // Lines count from 1 in scripts and from 0 in fields; the lowest integer stays as it is.
    const int32_t line = atomToInt(runtime, value);
    runtime.setBoundFieldScroll(*field, line > INT32_MIN ? line - 1 : line);
    return true;
}

// Whether a prototype of object has an accessor of the name with a getter. Past the limit the scripts
// are aborted and the answer is no.
bool inheritsAccessor(LegacyRuntime& runtime, ScriptObject& object, ScriptAtom name) {
    int32_t examined = 0;
    for (ScriptObject* prototype = object.getPrototype(); prototype != nullptr; prototype = prototype->getPrototype()) {
        if ((prototype->flags() & ScriptObject::kHasAccessorProperties) != 0 &&
            prototype->findSlotWithCase(name, runtime.namesCaseSensitive()) != nullptr) {
            const ScriptAccessorRecord* record = prototype->findAccessorRecord(name);
            if (record != nullptr && record->hasGetter()) return true;
        }
        if (++examined >= kMaxSetterPrototypes) {
            runtime.prototypeChainTooLong();
            return false;
        }
    }
    return false;
}

ScriptThread* rootMovie(LegacyRuntime& runtime) {
    SObject* root = levelMovieNode(runtime, 0);
    return root != nullptr ? nodeTimeline(*root) : nullptr;
}

}  // namespace

ScriptThread* buildScopeList(LegacyRuntime& runtime, ScriptThread* clip, LegacyScopeList& list) {
    ScriptThread* target = clip != nullptr ? clip : rootMovie(runtime);
    ScriptObject* targetObject = target != nullptr ? runtime.legacyObjectOf(*target) : nullptr;
    list.count = 0;
    const ScriptScopeNode* chain = runtime.currentScopeChain();
    if (runtime.isVersion4Code() || chain == nullptr) {
        list.entries[list.count++] = targetObject;
        if (!runtime.isVersion4Code()) {
            if (ScriptObject* global = runtime.getGlobalObject(false)) list.entries[list.count++] = global;
        }
        return target;
    }
    for (; chain != nullptr && list.count < static_cast<int32_t>(ScriptScopeNode::kMaxChain); chain = chain->next())
        list.entries[list.count++] = chain->handle() != nullptr ? chain->handle()->resolve(0) : nullptr;
    // The entry before the global object stands for the clip the code now targets.
    if (list.count > 2 && target != nullptr && !runtime.isGlobalPseudoMovie(*target)) {
        ScriptObject*& entry = list.entries[list.count - 2];
        if (entry == nullptr || entry->getClip() != target) entry = targetObject;
    }
    return target;
}

bool findVariable(LegacyRuntime& runtime, ScriptThread* target, ScriptAtom name, RCScriptAtom& value,
                  RCScriptAtom* thisOut, uint32_t flags) {
    OwnedText text(atomToString(runtime, name));
    LegacyScopeList list;
    target = buildScopeList(runtime, target, list);
    ScriptObject* targetObject = target != nullptr ? runtime.legacyObjectOf(*target) : nullptr;

    // A slash path names a clip.
    if (!runtime.isVersion4Code() && std::strchr(text.get(), '/') != nullptr &&
        std::strpbrk(text.get(), ".:") == nullptr && targetObject != nullptr) {
        ScriptObject* clip = resolveTargetPath(runtime, *targetObject, text.get(), 0, nullptr);
        if (clip != nullptr && clip->getClip() != nullptr) {
            ScriptAtom found;
            found.makeObject(clip);
            value.assign(found);
            if (thisOut != nullptr) thisOut->assign(ScriptAtom::undefined());
            return true;
        }
    }

    const SplitName split = splitVariableName(runtime, text.get(), name);
    if (!split.valid) return false;
    for (int32_t i = 0; i < list.count; ++i) {
        if (list.entries[i] == nullptr) continue;
        ScriptObject* holder = entryTarget(runtime, *list.entries[i], split);
        if (targetObject != nullptr && targetObject->isCleared()) return false;
        if (holder == nullptr || !getMemberByMovieCase(runtime, *holder, split.name, value, flags, nullptr)) continue;
        if (targetObject != nullptr && targetObject->isCleared()) return false;
        if (thisOut != nullptr) {
            ScriptAtom self;
            self.makeObject(holder);
            thisOut->assign(self);
        }
        return true;
    }
    return false;
}

void setVariable(LegacyRuntime& runtime, ScriptThread* target, ScriptAtom name, ScriptAtom value) {
    OwnedText text(atomToString(runtime, name));
    LegacyScopeList list;
    buildScopeList(runtime, target, list);
    const SplitName split = splitVariableName(runtime, text.get(), name);
    if (!split.valid) return;
    OwnedText variableText(atomToString(runtime, split.name));
    const int32_t property = runtime.player().legacyPropertyIndex(variableText.get()) - 1;
    for (int32_t i = 0; i < list.count; ++i) {
        if (list.entries[i] == nullptr) continue;
        ScriptObject* holder = entryTarget(runtime, *list.entries[i], split);
        if (holder == nullptr || !canAccessScriptObject(runtime, *holder, false)) continue;
        if (assignBoundScroll(runtime, *holder, variableText.get(), value)) return;
        if (!runtime.isVersion4Code() && holder->getClip() != nullptr && property >= 0) {
            (void)runtime.setClipProperty(*holder->getClip(), property, value);
            return;
        }
        // A button's own object takes its built-in properties as a clip does.
        if (!runtime.isVersion4Code() && property >= 0 && holder->kind() == ScriptObjectKind::kButton &&
            builtinPropertyNode(runtime, *holder) != nullptr) {
            runtime.setClipProperty(*holder, property, value);
            return;
        }
        // A new variable lands on the entry before the last (the target clip), never on the global
        // object unless it is the only entry.
        const bool lastTwo = i >= list.count - 2;
        if (lastTwo || holder->findSlotWithCase(split.name, runtime.namesCaseSensitive()) != nullptr ||
            inheritsAccessor(runtime, *holder, split.name)) {
            (void)holder->setVariable(split.name, value, 0);
            return;
        }
    }
}

void setVariableText(LegacyRuntime& runtime, ScriptThread* target, const char* name, const char* value) {
    ScriptThread* clip = target != nullptr ? target : rootMovie(runtime);
    RCScriptAtom text;
    text.setCString(runtime, value, clip != nullptr ? clip->lmvVersion() : runtime.contentVersion());
    setVariable(runtime, target, runtime.internName(name), text);
}

char* getVariableText(LegacyRuntime& runtime, ScriptThread* target, ScriptAtom name) {
    RCScriptAtom value;
    if (!findVariable(runtime, target, name, value, nullptr, 0)) return nullptr;
    return atomToString(runtime, value);
}

char* getVariableTextByName(LegacyRuntime& runtime, ScriptThread* target, const char* name) {
    return getVariableText(runtime, target, runtime.internName(name));
}

char* getVariableTextStrict(LegacyRuntime& runtime, ScriptThread* target, ScriptAtom name) {
    RCScriptAtom value;
    if (!findVariable(runtime, target, name, value, nullptr, 0)) return nullptr;
    return toStringArg(runtime, value);
}

bool isLmv8OrLater(LegacyRuntime& runtime) {
    constexpr int32_t kVersion8 = 8;
    if (const std::optional<int32_t> running = runtime.runningActionVersion()) return *running >= kVersion8;
    for (const SObject* node = levelMovieNode(runtime, 0); node != nullptr; node = node->parent()) {
        if (nodeMovieVersion(*node) >= kVersion8) return true;
    }
    return false;
}

}  // namespace lumio
