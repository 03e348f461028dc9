#include "player/legacy/LegacyMemberLookup.h"

#include <cstring>
#include <optional>

#include "display/list/SObject.h"
#include "net/security/SecurityContext.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyBoundVariables.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyLevelNames.h"
#include "player/legacy/LegacyNodeObjects.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptAccessorRecord.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

namespace {

// The clip properties that read the pointer position, which an inaccessible clip does not answer.
constexpr int32_t kXMouseProperty = 20;
constexpr int32_t kYMouseProperty = 21;

// Whether a slot with these attribute bits is visible to code of version v. The exact lookup of newer
// content tests only the bits of versions 8 to 10.
bool visibleTo(uint16_t flags, int32_t v, bool newerBitsOnly) {
    if (!newerBitsOnly) {
        if ((flags & kFromVersion6) != 0 && v <= 5) return false;
        if ((flags & kSystemSet) != 0 && v > 5) return false;
        if ((flags & kFromVersion7) != 0 && v <= 6) return false;
    }
    if ((flags & kFromVersion8) != 0 && v <= 7) return false;
    if ((flags & kFromVersion9) != 0 && v <= 8) return false;
    if ((flags & kFromVersion10) != 0 && v <= 9) return false;
    return true;
}

// The value of a display node's legacy object (undefined when it has none).
ScriptAtom nodeValue(LegacyRuntime& runtime, SObject* node) {
    ScriptAtom value;
    value.makeObject(node != nullptr ? clipObjectOfNode(runtime, *node) : nullptr);
    return value;
}

// One member lookup: the walk from the start object up its prototypes, with the built-in names of
// clips on the way.
class MemberLookup {
public:
    MemberLookup(LegacyRuntime& runtime, ScriptAtom name, uint32_t flags, bool exact)
        : runtime_(runtime),
          name_(name),
          flags_(flags),
          exact_(exact),
          caseSensitive_(exact || runtime.namesCaseSensitive()),
          version_(lookupVersion(runtime)),
          version4_(runtime.isVersion4Code()) {}
    ~MemberLookup() { pelgc::systemFree(text_); }
    MemberLookup(const MemberLookup&) = delete;
    MemberLookup& operator=(const MemberLookup&) = delete;

    bool run(ScriptObject& object, RCScriptAtom& value, ScriptObject** foundObject);

private:
    enum class Outcome { kNotHere, kFound, kFailed };

    [[nodiscard]] bool nameIs(const char* literal) const {
        return equalsWithCase(text(), literal, caseSensitive_ ? 1 : 0);
    }
    // The name as UTF-8 text, made on first use (a lookup that ends in an own slot never needs it); null
    // for a name that is no text.
    [[nodiscard]] const char* text() const {
        if (!textMade_) {
            textMade_ = true;
            const auto tag = name_.unwrapped().tag();
            if (tag == ScriptAtom::kNameTag || tag == ScriptAtom::kStringTag) text_ = name_.toUTF8();
        }
        return text_;
    }
    [[nodiscard]] ScriptVariable* ownSlot(ScriptObject& object) const {
        return exact_ ? object.findSlotExact(name_) : object.findSlotWithCase(name_, runtime_.namesCaseSensitive());
    }
    // The names a clip answers besides its slots.
    Outcome clipName(ScriptObject& clipObject, bool accessible, RCScriptAtom& value);
    // "scroll" and "maxscroll" of an object bound to a text-field variable path.
    Outcome scrollName(ScriptObject& object, bool accessible, RCScriptAtom& value);
    // The value of a slot found in holder: a getter's answer, else the stored value.
    bool readSlot(ScriptObject& holder, ScriptVariable& slot, RCScriptAtom& value);
    // Calls function with self as this; its answer is the value when self is still there afterwards.
    bool callWithSelf(ScriptObject& function, const ScriptAtom* arguments, int count, RCScriptAtom& value);

    LegacyRuntime& runtime_;
    ScriptAtom name_;
    uint32_t flags_;
    bool exact_;
    bool caseSensitive_;
    int32_t version_;
    bool version4_;
    mutable char* text_ = nullptr;
    mutable bool textMade_ = false;
    // The object super references stand for: this of getters and "__resolve".
    ScriptObject* self_ = nullptr;
};

bool MemberLookup::run(ScriptObject& object, RCScriptAtom& value, ScriptObject** foundObject) {
    // A super reference: the search starts one prototype above this for each level, plus one.
    self_ = &object;
    int32_t superLevels = 0;
    while (ScriptObject* target = self_->getSuperTarget()) {
        if (++superLevels > kMaxPrototypeSteps) return false;
        self_ = target;
    }
    ScriptObject* current = self_;
    for (int32_t i = 0; superLevels > 0 && i <= superLevels; ++i) {
        current = current->getPrototype();
        if (current == nullptr) return false;
    }

    RCScriptAtom resolveFunction;
    ScriptObject* below = nullptr;
    for (int32_t steps = 0;;) {
        // The object's own slots, as far as the running code may see them.
        const bool accessible = canAccessScriptObject(runtime_, *current, false);
        if (accessible) {
            ScriptVariable* slot = ownSlot(*current);
            if (slot != nullptr && visibleTo(slot->getFlags(), version_, exact_)) {
                if (current != &object && foundObject != nullptr && (flags_ & kMemberReportFoundObject) != 0) {
                    *foundObject = runtime_.contentVersion() > 6 && below != nullptr ? below : current;
                }
                return readSlot(*current, *slot, value);
            }
        }
        if (!version4_ && (current->getClip() != nullptr || current->kind() == ScriptObjectKind::kButton)) {
            const Outcome outcome = clipName(*current, accessible, value);
            if (outcome != Outcome::kNotHere) return outcome == Outcome::kFound;
        }
        if (const Outcome outcome = scrollName(*current, accessible, value); outcome != Outcome::kNotHere)
            return outcome == Outcome::kFound;
        // Version-4 code has no prototype chain.
        if (version4_) return false;
        if (!accessible) {
            value.assign(ScriptAtom::undefined());
            return false;
        }
        if ((flags_ & kMemberUseResolve) != 0 && !resolveFunction.hasPayload() &&
            (current->flags() & ScriptObject::kHasResolveObject) != 0) {
            if (ScriptVariable* resolve = current->findResolveSlot()) {
                const ScriptAtom function = resolve->value.unwrapped();
                if (function.tag() == ScriptAtom::kObjectTag && function.hasPayload()) resolveFunction.assign(function);
            }
        }
        ScriptObject* prototype = exact_ ? current->prototypeLink() : current->getPrototype();
        if (prototype == nullptr && current->getClip() != nullptr) {
            // A clip object gets its class on first use.
            (void)runtime_.setClassByName(*current, "MovieClip", 0);
            if (exact_ && self_->isCleared()) return false;
            prototype = exact_ ? current->prototypeLink() : current->getPrototype();
        }
        if (prototype != nullptr && version_ > 5 && nameIs("__proto__")) {
            ScriptAtom found;
            found.makeObject(prototype);
            value.assign(found);
            return true;
        }
        if (prototype == nullptr) break;
        if (++steps > kMaxPrototypeSteps) {
            runtime_.prototypeChainTooLong();
            return false;
        }
        below = current;
        current = prototype;
    }
    // Not found: "__resolve" answers for the missing name.
    if (resolveFunction.hasPayload()) return callWithSelf(*resolveFunction.objectValue(), &name_, 1, value);
    return false;
}

MemberLookup::Outcome MemberLookup::clipName(ScriptObject& clipObject, bool accessible, RCScriptAtom& value) {
    // A button answers as a clip but for its children, which are its state's records.
    ScriptThread* timeline = clipObject.getClip();
    SObject* node = builtinPropertyNode(runtime_, clipObject);
    if (node == nullptr || text() == nullptr) return Outcome::kNotHere;
    if (text_[0] == '_') {
        if (nameIs("_global") && (exact_ || version_ > 5)) {
            ScriptAtom global;
            global.makeObject(runtime_.getGlobalObject(false));
            value.assign(global);
            return Outcome::kFound;
        }
        if (nameIs("_parent")) {
            value.assign(ScriptAtom::undefined());
            if (!accessible) return Outcome::kFailed;
            value.assign(nodeValue(runtime_, parentClipOf(runtime_, *node, nullptr)));
            return Outcome::kFound;
        }
        if (nameIs("_root")) {
            value.assign(nodeValue(runtime_, rootClipOf(runtime_, *node, nullptr)));
            return Outcome::kFound;
        }
        if (const std::optional<int32_t> level = levelNumber(text_, true, runtime_)) {
            SObject* movie = levelMovieNode(runtime_, *level);
            if (movie == nullptr) return Outcome::kNotHere;
            value.assign(nodeValue(runtime_, movie));
            return Outcome::kFound;
        }
    }
    if (accessible && timeline != nullptr) {
        if (SObject* child = childClipNamed(runtime_, *node, text_)) {
            ScriptObject* childObject = clipObjectOfNode(runtime_, *child);
            if (childObject == nullptr) return exact_ ? Outcome::kFailed : Outcome::kNotHere;
            if (exact_ && !hasOwnNodeObject(*child) && childObject->prototypeLink() == nullptr &&
                nodeMovieVersion(*child) >= 8)
                (void)runtime_.setClassByName(*childObject, "MovieClip", 0);
            if (childObject->isCleared()) return Outcome::kFailed;
            value.assign(nodeValue(runtime_, child));
            return Outcome::kFound;
        }
    }
    const int32_t property = runtime_.player().legacyPropertyIndex(text_) - 1;
    if (property < 0) return Outcome::kNotHere;
    if (exact_ && !accessible && (property == kXMouseProperty || property == kYMouseProperty)) return Outcome::kFailed;
    if (timeline != nullptr) return runtime_.getClipProperty(*timeline, property, &value) ? Outcome::kFound : Outcome::kNotHere;
    ScriptAtom read;
    if (!runtime_.getClipProperty(*node, property, &read)) return Outcome::kNotHere;
    value.assign(read);
    return Outcome::kFound;
}

MemberLookup::Outcome MemberLookup::scrollName(ScriptObject& object, bool accessible, RCScriptAtom& value) {
    const ScriptAtom path = object.auxiliaryData().bindingName.unwrapped();
    if (!path.isName() || !(nameIs("scroll") || nameIs("maxscroll"))) return Outcome::kNotHere;
    if (!accessible) {
        value.assign(ScriptAtom::undefined());
        return Outcome::kFailed;
    }
    char* pathText = path.toUTF8();
    VariableBoundField* field = runtime_.player().editTextTable().firstField(pathText);
    if (field != nullptr) variableChanged(runtime_, path);
    pelgc::systemFree(pathText);
    if (field == nullptr) return Outcome::kNotHere;
    ScriptAtom position;
    position.makeInt(runtime_.boundFieldScroll(*field, nameIs("maxscroll")) + 1, runtime_);
    value.assign(position);
    return Outcome::kFound;
}

bool MemberLookup::readSlot(ScriptObject& holder, ScriptVariable& slot, RCScriptAtom& value) {
    refreshBoundVariable(runtime_, holder, slot);
    if ((slot.getFlags() & kHasAccessorRecord) != 0 && !runtime_.gettersSuppressed()) {
        ScriptAccessorRecord* record = holder.findAccessorRecord(name_);
        const ScriptAtom getter = record != nullptr ? record->getter.unwrapped() : ScriptAtom::undefined();
        if (getter.tag() == ScriptAtom::kObjectTag && getter.hasPayload() && record->canEnter()) {
            // Newer code may nest a getter up to the record's depth; older code not at all. The exact
            // lookup always counts the depth.
            const int32_t entryVersion = exact_ ? LegacyRuntime::kNewestActionVersion : version_;
            RCScriptAtom function;
            function.assign(getter);
            const AccessorRecordCall call(*record, entryVersion);
            return callWithSelf(*function.objectValue(), nullptr, 0, value);
        }
    }
    value.assign(slot.value.unwrapped());
    return true;
}

bool MemberLookup::callWithSelf(ScriptObject& function, const ScriptAtom* arguments, int count, RCScriptAtom& value) {
    RCScriptAtom result;
    (void)runtime_.callMethod(*self_, function, arguments, count, &result);
    value.assign(result);
    return !self_->isCleared();
}

}  // namespace

int32_t lookupVersion(const LegacyRuntime& runtime) {
    return runtime.runningActionVersion().value_or(LegacyRuntime::kNewestActionVersion);
}

bool canAccessScriptObject(LegacyRuntime& runtime, const ScriptObject& object, bool report) {
    const SecurityContext* current = runtime.currentSecurityContext();
    if (current != nullptr && object.getSecurityContext() == current) return true;
    return runtime.canAccessScriptObject(object, report);
}

bool getMember(LegacyRuntime& runtime, ScriptObject& object, ScriptAtom name, RCScriptAtom& value, uint32_t flags,
               ScriptObject** foundObject) {
    MemberLookup lookup(runtime, name, flags, false);
    return lookup.run(object, value, foundObject);
}

bool getMemberCaseSensitive(LegacyRuntime& runtime, ScriptObject& object, ScriptAtom name, RCScriptAtom& value,
                            uint32_t flags, ScriptObject** foundObject) {
    MemberLookup lookup(runtime, name, flags, true);
    return lookup.run(object, value, foundObject);
}

bool getMemberByMovieCase(LegacyRuntime& runtime, ScriptObject& object, ScriptAtom name, RCScriptAtom& value,
                          uint32_t flags, ScriptObject** foundObject) {
    return runtime.namesCaseSensitive() ? getMemberCaseSensitive(runtime, object, name, value, flags, foundObject)
                                        : getMember(runtime, object, name, value, flags, foundObject);
}

}  // namespace lumio
