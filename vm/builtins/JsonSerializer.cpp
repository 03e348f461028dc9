#include "vm/builtins/JsonSerializer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "vm/builtins/JsonScan.h"
#include "vm/core/AtomTable.h"
#include "vm/core/AtomTableHolder.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Multiname.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/StringTexts.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/Traits.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/runtime/TypeDescriber.h"
#include "vm/runtime/TypeDescription.h"

namespace vexcore {

namespace {

// describeTypeJSON's traits, bases, variables, accessors and metadata, without Object's own members.
constexpr uint32_t kDeclaredPropertyFlags = 1370;

std::string utf8Of(const String* text) {
    StringUtf8Buffer buffer(text);
    return std::string(buffer.data(), static_cast<size_t>(buffer.length()));
}

bool hasTransientMetadata(const TypeDescription& member) {
    for (const TypeDescription& entry : member[DescriptionKey::kMetadata].items()) {
        if (entry[DescriptionKey::kName].textValue() == "Transient") return true;
    }
    return false;
}

}  // namespace

JsonSerializer::JsonSerializer(Toplevel& toplevel, Namespace* builtinNamespace, ScriptObject* propertyList,
                               ScriptObject* replacer, String* gap)
    : toplevel_(toplevel),
      core_(*toplevel.core()),
      // The builtin namespace as script content names it: a content-side namespace of the same URI,
      // whose version reaches the names content declares in it (the block's own copy has version 0).
      builtinNamespace_(builtinNamespace != nullptr
                            ? core_.newNamespaceFromString(builtinNamespace->uri(), builtinNamespace->kind())
                            : nullptr),
      propertyList_(propertyList),
      replacer_(replacer),
      gap_(gap != nullptr ? utf8Of(gap) : std::string()),
      deepPath_(AtomTableHolder::create(core_.gc(), 2)),
      toJSONName_(core_.internStringLatin1("toJSON")),
      toJSONNames_{Multiname(builtinNamespace_, toJSONName_), toplevel_.publicName(toJSONName_)},
      toJSONNameIsPublic_{isPlainPublicName(&toJSONNames_[0]), isPlainPublicName(&toJSONNames_[1])},
      toJSONKey_(ScriptObject::keyForName(&core_, stringAtom(toJSONName_))),
      plainObjectTraits_(toplevel_.objectClass()->instanceTraits()) {}

String* JsonSerializer::stringify(Atom value) {
    // The indentation is written as it is.
    if (!std::all_of(gap_.begin(), gap_.end(), [](char c) { return (c & 0x80) == 0; })) output_.noteNonAscii();
    // The value is read back from a holder object under the empty name.
    ScriptObject* holder = toplevel_.newObject();
    const Atom emptyName = stringAtom(core_.constant(CoreString::kEmpty));
    holder->setAtomProperty(emptyName, value);
    const Outcome outcome = serialize(holder->getAtomProperty(emptyName), emptyName, holder->toAtom(), {}, false);
    String* text = outcome == Outcome::kWritten ? output_.toString(core_) : nullptr;
    output_.release();
    if (outcome == Outcome::kCycle) toplevel_.throwTypeError(ErrorId::JsonCyclicStructure);
    if (outcome == Outcome::kThrew) core_.throwException(pendingException_);
    return text;
}

template <typename Call>
bool JsonSerializer::guarded(Call&& call) {
    return catchScriptException(core_, call, [this](ScriptException* exception) { pendingException_ = exception; });
}

JsonSerializer::Outcome JsonSerializer::serialize(Atom value, Atom key, Atom holder, std::string_view prefix,
                                                  bool withKey) {
    // 1. Deep nesting ends in the stack-overflow error, thrown again at the end (the check is
    //    guarded only once the stack is past its limit).
    if (core_.isStackPastLimit() && !guarded([this] { core_.stackCheck(&toplevel_); })) return Outcome::kThrew;

    // 2. toJSON, with the key as its argument.
    if (!isNullOrUndefinedAtom(value)) {
        const Atom toJSON = findToJSON(value);
        if (isFunction(toJSON)) {
            Atom argv[2] = {value, stringAtom(keyText(key))};
            if (!guarded([&] { value = atomObject(toJSON)->call(1, argv); })) return Outcome::kThrew;
        }
    }
    // 3. The replacer function: this = the holder, the key and the value.
    if (replacer_ != nullptr) {
        Atom argv[3] = {holder, stringAtom(keyText(key)), value};
        if (!guarded([&] { value = replacer_->call(2, argv); })) return Outcome::kThrew;
    }

    // 4. Write by kind.
    if (isNullAtom(value)) {
        writeHead(prefix, withKey, key);
        output_.append("null");
        return Outcome::kWritten;
    }
    switch (atomTag(value)) {
        case kBooleanTag:
            writeHead(prefix, withKey, key);
            output_.append(atomBooleanValue(value) ? "true" : "false");
            return Outcome::kWritten;
        case kIntegerTag:
        case kDoubleTag:
            writeHead(prefix, withKey, key);
            writeNumber(value);
            return Outcome::kWritten;
        case kStringTag:
            writeHead(prefix, withKey, key);
            writeQuoted(atomString(value));
            return Outcome::kWritten;
        case kObjectTag: {
            if (isFunction(value)) return Outcome::kSkipped;
            ScriptObject* object = atomObject(value);
            writeHead(prefix, withKey, key);
            return isArrayLike(object) ? serializeArray(object, object->getLength()) : serializeObject(object);
        }
        default:
            // undefined and namespaces are left out.
            return Outcome::kSkipped;
    }
}

Atom JsonSerializer::findToJSON(Atom value) {
    DispatchTable* vtable = toplevel_.toVTable(value);
    Traits* traits = vtable->traits();
    // A value that is no object has its type's answer, remembered while no table gains a key.
    const bool primitive = !isObjectAtom(value);
    if (primitive && knownWithoutToJSON(primitiveTypesWithoutToJSON_, primitiveTypesWithoutToJSONCount_, traits)) {
        return kUndefinedAtom;
    }
    const ToJSONBindings& found = toJSONBindingsOf(traits);
    bool onlyPlainLinks = true;
    for (int i = 0; i < 2; ++i) {
        const Multiname& name = toJSONNames_[i];
        if (name.getNamespace(0) == nullptr) continue;
        if (hasToJSON(value, i, found.bindings[i], onlyPlainLinks)) return toplevel_.getproperty(value, &name, vtable);
    }
    // Without bindings, the walks above met every prototype; with only plain ones (or no walk, no name
    // being public) the answer changes only when a table gains a key.
    if (primitive && primitiveTypesWithoutToJSONCount_ < kTypesWithoutToJSON &&
        found.bindings[0] == kNoBinding && found.bindings[1] == kNoBinding && onlyPlainLinks) {
        primitiveTypesWithoutToJSON_[primitiveTypesWithoutToJSONCount_++] = traits;
    }
    return kUndefinedAtom;
}

bool JsonSerializer::knownWithoutToJSON(const void* const* known, std::size_t count, const void* entry) {
    if (AtomTable::keysAddedOnThisThread() != withoutToJSONCount_) {
        withoutToJSONCount_ = AtomTable::keysAddedOnThisThread();
        prototypesWithoutToJSONCount_ = 0;
        primitiveTypesWithoutToJSONCount_ = 0;
        return false;
    }
    return std::find(known, known + count, entry) != known + count;
}

bool JsonSerializer::hasToJSON(Atom value, int which, Binding binding, bool& onlyPlainLinks) {
    const Multiname& name = toJSONNames_[which];
    if (binding != kNoBinding) return toplevel_.hasPropertyWithBinding(value, &name, binding);
    // Only a public name can be a dynamic property.
    if (!toJSONNameIsPublic_[which]) return false;
    // The dynamic properties of the value and its prototypes are looked at every time: script code
    // run on the way (toJSON, the replacer, getters) may have added or removed one. A plain object's
    // table answers directly; other objects (proxies, XML, ...) answer as they do for any name.
    ScriptObject* own = isObjectAtom(value) ? atomObject(value) : nullptr;
    for (ScriptObject* link = own != nullptr ? own : toplevel_.toPrototype(value); link != nullptr;
         link = link->delegate()) {
        if (link->traits() == plainObjectTraits_) {
            if (plainObjectHasToJSON(link, link != own)) return true;
        } else {
            onlyPlainLinks = false;
            if (link->hasMultinameProperty(&name)) return true;
        }
    }
    return false;
}

bool JsonSerializer::plainObjectHasToJSON(const ScriptObject* object, bool isPrototype) {
    if (isPrototype && knownWithoutToJSON(prototypesWithoutToJSON_, prototypesWithoutToJSONCount_, object)) {
        return false;
    }
    const AtomTable* table = object->existingTable();
    if (table != nullptr && table->contains(toJSONKey_)) return true;
    if (isPrototype && prototypesWithoutToJSONCount_ < kTypesWithoutToJSON) {
        prototypesWithoutToJSON_[prototypesWithoutToJSONCount_++] = object;
    }
    return false;
}

const JsonSerializer::ToJSONBindings& JsonSerializer::toJSONBindingsOf(Traits* traits) {
    for (const ToJSONBindings& known : toJSONBindings_) {
        if (known.traits == traits) return known;
    }
    ToJSONBindings bindings{traits, {kNoBinding, kNoBinding}};
    for (int i = 0; i < 2; ++i) {
        if (toJSONNames_[i].getNamespace(0) != nullptr) bindings.bindings[i] = toplevel_.getBinding(traits, &toJSONNames_[i]);
    }
    toJSONBindings_.push_back(bindings);
    return toJSONBindings_.back();
}

bool JsonSerializer::isFunction(Atom value) const {
    return isObjectAtom(value) && core_.objectModel()->isFunction(atomObject(value));
}

bool JsonSerializer::isArrayLike(ScriptObject* object) {
    if (object->traits() == plainObjectTraits_) return false;
    if (object->asArray() != nullptr) return true;
    // Instances of the four vector classes of the builtin block and of classes derived from them
    // (every object specialisation derives from Vector.<*>).
    const Atom atom = object->toAtom();
    PoolObject* builtinPool = core_.builtinPool();
    for (BuiltinClassId id : {BuiltinClassId::VectorObject, BuiltinClassId::VectorInt, BuiltinClassId::VectorUint,
                              BuiltinClassId::VectorDouble}) {
        if (core_.istype(atom, builtinPool->getClass(static_cast<uint32_t>(builtinClassIndex(id)))->instanceTraits())) {
            return true;
        }
    }
    return false;
}

String* JsonSerializer::keyText(Atom key) { return core_.atomToString(key); }

void JsonSerializer::writeHead(std::string_view prefix, bool withKey, Atom key) {
    output_.append(prefix);
    if (!withKey) return;
    writeQuoted(keyText(key));
    output_.append(':');
    if (!gap_.empty()) output_.append(' ');
}

void JsonSerializer::writeNumber(Atom value) {
    // Integers directly; other numbers as ToString writes them, and no number for NaN and infinities.
    if (isIntegerAtom(value)) {
        char digits[24];
        const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), atomIntegerValue(value));
        output_.append(std::string_view(digits, static_cast<size_t>(end.ptr - digits)));
        return;
    }
    const double number = core_.atomToNumber(value);
    if (!std::isfinite(number)) {
        output_.append("null");
        return;
    }
    output_.append(NumericUtil::doubleToText(DoubleToTextMode::shortest, 15, number).view());
}

void JsonSerializer::writeQuoted(const String* text) {
    // ASCII text is written from its own units; other texts from a UTF-8 copy. (A string already
    // known to be ASCII, as names are after their first time, is not looked at again.)
    if (isAsciiText(text)) {
        writeQuotedBytes(text->latin1View());
        return;
    }
    const std::string copy = utf8Of(text);
    output_.noteNonAscii();
    writeQuotedBytes(copy);
}

void JsonSerializer::writeQuotedBytes(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Text with nothing to escape, the common case, goes out with its quotes in one piece.
    size_t i = plainJsonRunEnd(bytes.data(), 0, bytes.size());
    if (i == bytes.size()) {
        output_.appendQuoted(bytes);
        return;
    }
    output_.append('"');
    size_t runStart = 0;
    for (; i < bytes.size(); i = plainJsonRunEnd(bytes.data(), i + 1, bytes.size())) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        char escape = 0;
        switch (c) {
            case '\b': escape = 'b'; break;
            case '\t': escape = 't'; break;
            case '\n': escape = 'n'; break;
            case '\f': escape = 'f'; break;
            case '\r': escape = 'r'; break;
            case '"': escape = '"'; break;
            case '\\': escape = '\\'; break;
            default:
                if (c >= 0x20) continue;
        }
        output_.append(bytes.substr(runStart, i - runStart));
        runStart = i + 1;
        if (escape != 0) {
            const char pair[2] = {'\\', escape};
            output_.append(std::string_view(pair, 2));
        } else {
            const char unicode[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            output_.append(std::string_view(unicode, 6));
        }
    }
    output_.append(bytes.substr(runStart));
    output_.append('"');
}

JsonSerializer::Level JsonSerializer::openLevel() {
    Level level;
    const std::string oldIndent = indent_;
    indent_ += gap_;
    if (gap_.empty()) {
        level.next.push_back(',');
    } else {
        level.first.append(1, '\n').append(indent_);
        level.next.append(",\n").append(indent_);
        level.close.append(1, '\n').append(oldIndent);
    }
    return level;
}

void JsonSerializer::closeLevel() { indent_.resize(indent_.size() - gap_.size()); }

bool JsonSerializer::enterPath(Atom object) {
    if (std::find(shallowPath_.rbegin(), shallowPath_.rend(), object) != shallowPath_.rend()) return false;
    if (pathDepth_ >= kShallowPath) {
        if (deepPath_->contains(object)) return false;
        deepPath_->put(object, kTrueAtom);
    } else {
        shallowPath_.push_back(object);
    }
    ++pathDepth_;
    return true;
}

void JsonSerializer::leavePath(Atom object) {
    --pathDepth_;
    if (pathDepth_ >= kShallowPath) {
        (void)deepPath_->remove(object);
    } else {
        shallowPath_.pop_back();
    }
}

JsonSerializer::Outcome JsonSerializer::serializeArray(ScriptObject* object, uint32_t length) {
    const Atom atom = object->toAtom();
    if (!enterPath(atom)) return Outcome::kCycle;
    const Level level = openLevel();
    output_.append('[');
    for (uint32_t i = 0; i < length; ++i) {
        const std::string_view prefix = i == 0 ? level.first : level.next;
        const Atom key = core_.uintToAtom(i);
        const Outcome outcome = serialize(object->getUintProperty(i), key, atom, prefix, false);
        if (outcome == Outcome::kSkipped) {
            output_.append(prefix);
            output_.append("null");
        } else if (outcome != Outcome::kWritten) {
            return outcome;
        }
    }
    if (length != 0) output_.append(level.close);
    output_.append(']');
    leavePath(atom);
    closeLevel();
    return Outcome::kWritten;
}

JsonSerializer::Outcome JsonSerializer::serializeMember(ScriptObject* object, String* name, Atom value,
                                                        const Level& level, bool& wroteAny) {
    const Outcome outcome = serialize(value, stringAtom(name), object->toAtom(), wroteAny ? level.next : level.first, true);
    if (outcome == Outcome::kWritten) wroteAny = true;
    return outcome;
}

JsonSerializer::Outcome JsonSerializer::serializeObject(ScriptObject* object) {
    const Atom atom = object->toAtom();
    if (!enterPath(atom)) return Outcome::kCycle;
    const Level level = openLevel();
    output_.append('{');
    bool wroteAny = false;
    const Outcome outcome = propertyList_ != nullptr ? serializeListedMembers(object, level, wroteAny)
                                                     : serializeAllMembers(object, level, wroteAny);
    if (outcome != Outcome::kWritten) return outcome;
    if (wroteAny) output_.append(level.close);
    output_.append('}');
    leavePath(atom);
    closeLevel();
    return Outcome::kWritten;
}

JsonSerializer::Outcome JsonSerializer::serializeListedMembers(ScriptObject* object, const Level& level,
                                                               bool& wroteAny) {
    const Atom atom = object->toAtom();
    const uint32_t count = propertyList_->getLength();
    for (uint32_t i = 0; i < count; ++i) {
        const Atom entry = propertyList_->getUintProperty(i);
        String* name = core_.internString(core_.atomToString(entry));
        // A String name is a public property; any other name the object's own dynamic property.
        const Atom value = isStringAtom(entry) ? toplevel_.getPublicProperty(atom, name)
                                               : object->getAtomProperty(stringAtom(name));
        const Outcome outcome = serializeMember(object, name, value, level, wroteAny);
        if (outcome == Outcome::kCycle || outcome == Outcome::kThrew) return outcome;
    }
    return Outcome::kWritten;
}

const std::vector<std::string>& JsonSerializer::declaredNamesOf(ScriptObject* object) {
    // An instance of Object itself declares nothing beyond Object's own members, which are left
    // out: it needs no type description.
    static const std::vector<std::string> kNoNames;
    if (object->traits() == plainObjectTraits_) return kNoNames;
    const auto [entry, added] = declaredNames_.try_emplace(object->traits());
    if (!added) return entry->second;
    // Variables, then accessors, as the type description lists them: those that can be read and are
    // not transient.
    TypeDescriber describer(&core_, toplevel_);
    const TypeDescription description = describer.describeTypeJSON(object->toAtom(), kDeclaredPropertyFlags);
    const TypeDescription& traits = description[DescriptionKey::kTraits];
    for (DescriptionKey list : {DescriptionKey::kVariables, DescriptionKey::kAccessors}) {
        for (const TypeDescription& member : traits[list].items()) {
            if (!member[DescriptionKey::kAccess].textValue().starts_with('r') || hasTransientMetadata(member)) continue;
            entry->second.push_back(member[DescriptionKey::kName].textValue());
        }
    }
    return entry->second;
}

JsonSerializer::Outcome JsonSerializer::serializeAllMembers(ScriptObject* object, const Level& level, bool& wroteAny) {
    if (object->traits() == plainObjectTraits_) return serializePlainMembers(object, level, wroteAny);
    const Atom atom = object->toAtom();
    // 1. Declared properties.
    for (const std::string& text : declaredNamesOf(object)) {
        String* name = core_.internString(core_.newStringUTF8(text.data(), static_cast<int32_t>(text.size())));
        const Outcome outcome = serializeMember(object, name, toplevel_.getPublicProperty(atom, name), level, wroteAny);
        if (outcome == Outcome::kCycle || outcome == Outcome::kThrew) return outcome;
    }
    // 2. Dynamic properties in enumeration order: enumerable string names, and index names.
    for (int32_t index = object->nextNameIndex(0); index > 0; index = object->nextNameIndex(index)) {
        const Atom name = object->nextName(index);
        if (isStringAtom(name)) {
            if (!object->getAtomPropertyIsEnumerable(name)) continue;
        } else if (!isIntegerAtom(name)) {
            continue;
        }
        const Outcome outcome =
            serializeMember(object, core_.atomToString(name), object->nextValue(index), level, wroteAny);
        if (outcome == Outcome::kCycle || outcome == Outcome::kThrew) return outcome;
    }
    return Outcome::kWritten;
}

JsonSerializer::Outcome JsonSerializer::serializePlainMembers(ScriptObject* object, const Level& level,
                                                              bool& wroteAny) {
    // As serializeAllMembers walks any object, by the same enumeration steps (script code run for a
    // member may change the table), without the object protocol's calls: a plain object declares
    // nothing, and its table's enumeration already leaves out the names that are not enumerable.
    Atom name = kNoAtom;
    Atom value = kNoAtom;
    auto nextEntry = [object, &name, &value](int32_t index) {
        AtomTable* table = object->existingTable();
        return table != nullptr ? table->nextEntry(index, name, value) : 0;
    };
    for (int32_t index = nextEntry(0); index > 0; index = nextEntry(index)) {
        if (!isStringAtom(name) && !isIntegerAtom(name)) continue;
        const Outcome outcome = serializeMember(object, core_.atomToString(name), value, level, wroteAny);
        if (outcome == Outcome::kCycle || outcome == Outcome::kThrew) return outcome;
    }
    return Outcome::kWritten;
}

}  // namespace vexcore
