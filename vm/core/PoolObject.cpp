/*
 * Holds the constants and definitions of one bytecode block and decodes the rest from the block's
 * bytes on request. Strings change from tagged offsets to interned pointers on first use, while
 * multinames are decoded from their offsets. Resolving a type decodes its multiname, tries its
 * namespaces through the lookup cache, the domain and the block's own tables, specialises Vector
 * where needed, and may keep the result by multiname index. Definitions go to the domain or to the
 * pool's own tables, and the first one registered stays. The collector reaches what the pool holds
 * through trace, which works in steps.
 */
#include "vm/core/PoolObject.h"

#include <algorithm>
#include <cmath>

#include "platform/gc/GC.h"
#include "vm/core/BlockByteReader.h"
#include "vm/core/BlockDomain.h"
#include "vm/core/BlockErrorReporter.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/CompiledBlockRecordPools.h"
#include "vm/core/Multiname.h"
#include "vm/core/NameTable.h"
#include "vm/core/Namespace.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/PoolGoneNotices.h"
#include "vm/core/StoredMultinameArray.h"
#include "vm/core/String.h"
#include "vm/core/TextBuilder.h"
#include "vm/core/Traits.h"
#include "vm/core/VectorSpecialisationName.h"
#include "vm/core/VmCore.h"
#include "vm/format/BlockFormat.h"

namespace vexcore {

namespace {

// String entries visited by one call of trace, which bounds the work of a single step for a block
// with many strings.
constexpr std::size_t kTraceStep = 250;

// The text of a name for error messages.
String* nameText(VmCore* core, const Multiname& name) {
    TextBuilder builder(core);
    name.format(builder, Multiname::Format::kNameOnly);
    return builder.toString();
}

}  // namespace

PoolObject* PoolObject::create(BlockLoader& loader, BlockBuffer* buffer, int32_t apiVersion) {
    return new (loader.core().gc()) PoolObject(loader, buffer, apiVersion);
}

PoolObject::PoolObject(BlockLoader& loader, BlockBuffer* buffer, int32_t apiVersion)
    : core_(&loader.core()),
      loader_(&loader),
      buffer_(buffer),
      ownClasses_(NameTable::create(loader.core().gc(), 8)),
      classCache_(NameTable::create(loader.core().gc(), 8)),
      ownScripts_(NameTable::create(loader.core().gc(), 8)),
      scriptCache_(NameTable::create(loader.core().gc(), 8)),
      apiVersion_(apiVersion) {}

PoolObject::~PoolObject() {
    // Both notices come before the early return below, so they are given even when the whole heap
    // is being destroyed.
    CompiledBlockRecordPools::instance().forgetPool(this);
    PoolGoneNotices::instance().poolGone(this, core_);
    // When the whole heap goes, the namespaces go with it: there is no count to give back.
    if (gc()->isDestroying()) return;
    // Gives back the count addNamespace took for an entry; a null entry took none.
    for (Namespace* ns : namespaces_) {
        if (ns != nullptr) pelgc::RCObject::decrementRef(ns);
    }
}

void PoolObject::addNamespace(Namespace* ns) {
    // The pool's count is taken here and released in the destructor. A null is stored as well,
    // uncounted, so that the entries after it keep their indices.
    if (ns != nullptr) ns->incrementRef();
    namespaces_.push_back(gc(), ns);
}

void PoolObject::setDomain(BlockDomain* domain) {
    // The two fields must change together: lookups go through domain_, while the collector sees
    // only domainObject_.
    domain_ = domain;
    domainObject_ = domain != nullptr ? domain->collectedObject() : nullptr;
}

// ---- Strings --------------------------------------------------------------------------------------------

String* PoolObject::decodeString(uint32_t index) {
    // An undecoded entry is odd: a length prefix at offset 100 is stored as 201, and 201 >> 1
    // gives 100 again. Calling this for a decoded entry would take a pointer for an offset, so
    // getString tests the low bit first.
    const StringEntry entry = strings_[index];
    // Decode on first use: the length prefix, then the UTF-8 text, interned and kept for the core's life.
    BlockByteReader reader(buffer_->data(), buffer_->length(), static_cast<uint32_t>(entry >> 1), nullptr);
    // Reading the length moves the reader past the prefix, so its position is then the first byte
    // of the text.
    const uint32_t length = reader.u30();
    const char* text = reinterpret_cast<const char*>(buffer_->data() + reader.position());
    String* string = core_->internStringUTF8(text, static_cast<int32_t>(length));
    // A counted reference takes the string out of the zero-count table before it becomes sticky, so
    // that reaping never frees a string the pool still names.
    string->incrementRef();
    string->stick();
    // The pointer replaces the offset in the same slot. Its low bit is clear, which is how
    // getString and trace recognise a decoded entry.
    strings_.set(gc(), index, reinterpret_cast<StringEntry>(string));
    return string;
}

// ---- Multinames -----------------------------------------------------------------------------------------

void PoolObject::parseMultiname(uint32_t offset, Multiname& out) {
    BlockByteReader reader(buffer_->data(), buffer_->length(), offset, nullptr);
    const auto kind = static_cast<ConstantKind>(reader.u8());
    // Index 0 stands for a missing name and gives null instead of string 0. Each call of this
    // helper or of the next one consumes a number from the reader, so the order of the calls must
    // follow the order of the fields in the entry.
    const auto name = [&]() -> String* {
        const uint32_t index = reader.u30();
        return index == 0 ? nullptr : getString(index);
    };
    const auto set = [&]() { return namespaceSets_[reader.u30()]; };
    const int32_t attribute = isAttributeName(kind) ? Multiname::kAttribute : 0;
    switch (kind) {
        case ConstantKind::QName:
        case ConstantKind::QNameAttribute: {
            // A qualified name stores its namespace index first and its name index second.
            Namespace* ns = getNamespace(reader.u30());
            out.setNamespace(ns);
            out.setName(name());
            out.setFlags(Multiname::kQualified | attribute);
            break;
        }
        // The namespace is supplied at run time, so the entry holds a name index only. The null
        // namespace together with the flag tells callers such as resolveMultiname that the name
        // cannot be looked up yet.
        case ConstantKind::RtQName:
        case ConstantKind::RtQNameAttribute:
            out.setNamespace(nullptr);
            out.setName(name());
            out.setFlags(Multiname::kQualified | Multiname::kRuntimeNamespace | attribute);
            break;
        case ConstantKind::RtQNameLate:
        case ConstantKind::RtQNameLateAttribute:
            out.setNamespace(nullptr);
            out.setName(nullptr);
            out.setFlags(Multiname::kQualified | Multiname::kRuntimeNamespace | Multiname::kRuntimeName | attribute);
            break;
        case ConstantKind::Multiname:
        case ConstantKind::MultinameAttribute: {
            // Here the name index comes before the set index, the reverse of the qualified form,
            // so the name has to be read first.
            String* local = name();
            out.setNamespaceSet(set());
            out.setName(local);
            out.setFlags(Multiname::kNamespaceSet | attribute);
            break;
        }
        // Only the set index is stored; the name arrives at run time.
        case ConstantKind::MultinameLate:
        case ConstantKind::MultinameLateAttribute:
            out.setNamespaceSet(set());
            out.setName(nullptr);
            out.setFlags(Multiname::kNamespaceSet | Multiname::kRuntimeName | attribute);
            break;
        case ConstantKind::TypeName: {
            // A type application holds the multiname index of its base, a parameter count that is
            // read only to step over it, and the multiname index of the parameter.
            const uint32_t base = reader.u30();
            (void)reader.u30();
            const uint32_t param = reader.u30();
            // The base is decoded into the same output, so for Vector.<int> the result carries the
            // name and namespaces of Vector, and the index of int as its next index. This must
            // come before the two calls below, which add to what the base left there.
            parseMultiname(multinameOffsets_[base], out);
            out.setNextIndex(static_cast<int32_t>(param));
            // Added to the base's flags, not stored over them: the name must still count as
            // qualified or as one with a namespace set.
            out.setFlags(out.flags() | Multiname::kTypeParameter);
            break;
        }
        default: BlockErrorReporter::stop("damaged multiname entry");
    }
}

StoredMultinameArray* PoolObject::storedMultinames() {
    if (storedMultinames_ != nullptr) return storedMultinames_;
    StoredMultinameArray* stored = StoredMultinameArray::create(gc(), multinameCount());
    // Stored before the loop so that the pool's trace can reach the array: decoding names may
    // intern strings, which can allocate.
    storedMultinames_ = stored;
    for (uint32_t i = 1; i < multinameCount(); ++i) {
        Multiname name;
        parseMultiname(name, i);
        stored->set(i, name);
    }
    return stored;
}

void PoolObject::setMethodDebugInfo(uint32_t methodIndex, MethodDebugInfo* info) {
    if (methodIndex >= methodCount()) return;
    // The list gets its full size with the first record. Until then it is empty, and
    // methodDebugInfo answers null for every index.
    if (debugInfos_.size() < methodCount()) debugInfos_.resize(gc(), methodCount(), nullptr);
    debugInfos_.set(gc(), methodIndex, info);
}

bool PoolObject::isDeclaredNameLegal(const Multiname& name) const {
    // A declared name must be complete in the block: attribute names and names with a part
    // supplied at run time are refused.
    if (name.isAttribute() || name.isRuntimeNamespace() || name.isRuntimeName() || name.name() == nullptr) return false;
    // A name with a namespace set is accepted only in a pool with native bindings. Elsewhere the
    // name must be qualified by a single namespace.
    if (name.hasNamespaceSet()) return name.namespaceSet() != nullptr && hasNativeBindings_;
    return name.isQualified() && name.singleNamespace() != nullptr;
}

void PoolObject::parseMultinameChecked(uint32_t index, Multiname& out, BlockErrorReporter* toplevel) {
    // The range is checked before the offset table is read, because neither that table nor
    // parseMultiname checks an index. Entry 0 is refused too, since it names nothing that could be
    // declared.
    if (index == 0 || index >= multinameCount()) {
        BlockErrorReporter::verifyError(toplevel, ErrorId::ConstantPoolIndexOutOfRange, core_->uintToString(index),
                                        core_->uintToString(multinameCount()));
    }
    parseMultiname(multinameOffsets_[index], out);
    if (!isDeclaredNameLegal(out)) {
        BlockErrorReporter::verifyError(toplevel, ErrorId::ConstantPoolEntryWrongType, core_->uintToString(index));
    }
}

// ---- Definitions and lookups ----------------------------------------------------------------------------

uint32_t PoolObject::instanceCount() const {
    // Before the classes section is done the parsed instances may be the longer list, and later
    // the classes may be, so the larger size covers both stages.
    return static_cast<uint32_t>(std::max(classes_.size(), parsedInstances_.size()));
}

Traits* PoolObject::getInstance(uint32_t index) const {
    // A class slot can exist and still be null while the parser is at work; the parsed instance
    // traits answer in that case.
    if (index < classes_.size() && classes_[index] != nullptr) return classes_[index]->instanceTraits();
    return index < parsedInstances_.size() ? parsedInstances_[index] : nullptr;
}

Traits* PoolObject::findOwnClass(const String* name, const Namespace* ns) const {
    // The table holds plain words, so pointers are cast on the way in and out; a pair it does not
    // hold has to read as null, which lookupClass relies on.
    return reinterpret_cast<Traits*>(ownClasses_->get(name, ns));
}

void PoolObject::addOwnClass(String* name, Namespace* ns, Traits* traits) {
    ownClasses_->add(name, ns, reinterpret_cast<uintptr_t>(traits));
}

MethodInfo* PoolObject::findOwnScript(const String* name, const Namespace* ns) const {
    return reinterpret_cast<MethodInfo*>(ownScripts_->get(name, ns));
}

void PoolObject::addOwnScript(String* name, Namespace* ns, MethodInfo* init) {
    ownScripts_->add(name, ns, reinterpret_cast<uintptr_t>(init));
}

Traits* PoolObject::lookupClass(String* name, Namespace* ns) {
    // The pool's cache, then the domain chain, then the block's own definitions.
    if (auto* cached = reinterpret_cast<Traits*>(classCache_->get(name, ns))) return cached;
    // The domain is asked before the block's own table, so a definition visible there wins over
    // one of the same name in this block.
    Traits* found = domain_ != nullptr ? domain_->findClass(name, ns) : nullptr;
    if (found == nullptr) found = findOwnClass(name, ns);
    // Only hits are remembered. A miss is looked up again next time, so a class defined later can
    // still be found.
    if (found != nullptr) classCache_->add(name, ns, reinterpret_cast<uintptr_t>(found));
    return found;
}

MethodInfo* PoolObject::lookupScript(String* name, Namespace* ns) {
    // The pool's cache, then the domain chain, then the block's own definitions.
    if (auto* cached = reinterpret_cast<MethodInfo*>(scriptCache_->get(name, ns))) return cached;
    MethodInfo* found = domain_ != nullptr ? domain_->findScript(name, ns) : nullptr;
    if (found == nullptr) found = findOwnScript(name, ns);
    // As with classes, a miss is not cached, because the script may be registered later.
    if (found != nullptr) scriptCache_->add(name, ns, reinterpret_cast<uintptr_t>(found));
    return found;
}

Traits* PoolObject::resolveMultiname(const Multiname& name) {
    if (name.isAttribute() || name.isRuntimeNamespace() || name.isRuntimeName() || name.name() == nullptr) {
        return nullptr;
    }
    Traits* result = nullptr;
    for (int32_t i = 0; i < name.namespaceCount(); ++i) {
        Namespace* ns = name.getNamespace(i);
        if (ns == nullptr) continue;
        Traits* found = lookupClass(name.name(), ns);
        if (found == nullptr) continue;
        // The same class reached through two namespaces is no conflict. If the first and third
        // namespaces both give T the answer is T; if the third gives U instead, the answer is the
        // ambiguity marker. That marker is not a real object and must be compared for, not
        // dereferenced.
        if (result != nullptr && result != found) return kAmbiguousTraits;
        result = found;
    }
    return result;
}

void PoolObject::addPoolClassDefinition(String* name, Namespace* ns, Traits* traits) {
    // The lookup covers the domain chain as well as this pool, so the block's own table receives
    // only classes that cannot be found otherwise.
    if (lookupClass(name, ns) == nullptr) addOwnClass(name, ns, traits);
}

void PoolObject::addClassDefinition(String* name, Namespace* ns, Traits* traits) {
    // Without a domain there is nowhere to share the class, so the pool keeps it for itself.
    if (domain_ == nullptr) {
        addPoolClassDefinition(name, ns, traits);
        return;
    }
    if (domain_->findClass(name, ns) == nullptr) domain_->addClass(name, ns, traits);
}

MethodInfo* PoolObject::addScriptDefinition(String* name, Namespace* ns, MethodInfo* scriptInit) {
    // Scripts whose namespace has a prefix go to the domain; the others, and all scripts of a pool
    // without a domain, stay in the pool's own table. A null result means scriptInit was
    // registered, while any other result is the earlier definition, which is left in place.
    if (ns->hasPrefix() && domain_ != nullptr) {
        if (MethodInfo* existing = domain_->findScript(name, ns)) return existing;
        domain_->addScript(name, ns, scriptInit);
        return nullptr;
    }
    if (MethodInfo* existing = findOwnScript(name, ns)) return existing;
    addOwnScript(name, ns, scriptInit);
    return nullptr;
}

// ---- Types -----------------------------------------------------------------------------------------------

Traits* PoolObject::resolveTypeNameFirst(uint32_t index, BlockErrorReporter* toplevel, bool allowVoid) {
    // 1. Any type, or an index out of range.
    if (index == 0) return nullptr;
    if (index >= multinameCount()) {
        BlockErrorReporter::verifyError(toplevel, ErrorId::ConstantPoolIndexOutOfRange, core_->uintToString(index),
                                        core_->uintToString(multinameCount()));
    }
    // 2.-3. Look the name up; two hits are ambiguous.
    Multiname name;
    parseMultiname(multinameOffsets_[index], name);
    Traits* traits = resolveMultiname(name);
    // Tested before the null check and the specialisation below, since the marker is neither null
    // nor usable as traits.
    if (traits == kAmbiguousTraits) {
        BlockErrorReporter::referenceError(toplevel, ErrorId::AmbiguousBinding, nameText(core_, name));
    }
    // A name of one namespace always finds the same class; one of a namespace set becomes
    // ambiguous once a class of that name is defined in another namespace of the set, so is
    // looked up again on every use, and so is a type application of such a name.
    bool keep = name.namespaceCount() == 1;
    // 4. A type application specialises its base.
    if (name.isTypeParameter() && traits != nullptr) {
        const auto parameterIndex = static_cast<uint32_t>(name.nextIndex());
        // Allowing void here keeps the parameter from raising the void error by itself. Parameter
        // index 0 gives null, the any type, which specializeVector accepts.
        Traits* parameter = resolveTypeName(parameterIndex, toplevel, true);
        traits = specializeVector(traits, parameter);
        // The call above has just stored the parameter's type if it may be kept, so an empty slot
        // means it may not. For Vector.<C> with C named through a namespace set, keep starts true
        // from the base, finds C's slot null and turns false. Index 0 is any and cannot change, so
        // it needs no slot.
        keep = keep && (parameterIndex == 0 || (parameterIndex < resolvedTypes_.size() && resolvedTypes_[parameterIndex] != nullptr));
    }
    // 5.-6. Missing types, and void where only return types may be void.
    if (traits == nullptr) BlockErrorReporter::verifyError(toplevel, ErrorId::ClassNotFound, nameText(core_, name));
    if (traits == loader_->voidTraits() && !allowVoid) {
        BlockErrorReporter::verifyError(toplevel, ErrorId::VoidUsedOutsideReturnType);
    }
    // void stays out: whether it is allowed depends on the use.
    if (keep && traits != loader_->voidTraits()) {
        // The list is sized when the first type is kept; until then resolveTypeName finds every
        // index beyond its end and comes here.
        if (resolvedTypes_.size() != multinameCount()) resolvedTypes_.assign(core_->gc(), multinameCount(), nullptr);
        resolvedTypes_.set(core_->gc(), index, traits);
    }
    return traits;
}

Traits* PoolObject::specializeVector(Traits* base, Traits* parameter) {
    // Only the generic Vector takes a parameter. The null for any other base is reported by
    // resolveTypeNameFirst as a class that was not found.
    if (base != loader_->builtinTraits(BuiltinType::kVector)) return nullptr;
    Traits* objectVector = loader_->builtinTraits(BuiltinType::kVectorObject);
    if (parameter == nullptr || parameter->builtinTypeCode() == 0) return objectVector;
    switch (parameter->builtinType()) {
        case BuiltinType::kInt: return loader_->builtinTraits(BuiltinType::kVectorInt);
        case BuiltinType::kUint: return loader_->builtinTraits(BuiltinType::kVectorUint);
        case BuiltinType::kNumber: return loader_->builtinTraits(BuiltinType::kVectorDouble);
        default: break;
    }
    if (objectVector == nullptr) return nullptr;
    // Vector.<C>: made once per class, in C's pool, and found there afterwards. It extends Vector.<*>,
    // whose layout, natives and prototype it shares.
    String* name = vectorSpecialisationName(core_, parameter);
    PoolObject* owner = parameter->pool();
    Namespace* ns = base->ns();
    // Looking in the parameter's pool, not in the calling one, gives all blocks that name the same
    // specialisation the same traits, so they can be compared by address.
    if (Traits* existing = owner->lookupClass(name, ns)) return existing;
    Traits* specialised = Traits::createParameterized(objectVector, name, ns, objectVector, parameter);
    owner->addClassDefinition(name, ns, specialised);
    // Registering the class does not fill the lookup cache, as the lookup above missed. With this
    // entry the next request is answered without walking the domain chain.
    owner->classCache_->add(name, ns, reinterpret_cast<uintptr_t>(specialised));
    return specialised;
}

Atom PoolObject::getDefaultValue(BlockErrorReporter* toplevel, uint32_t index, uint8_t kind, Traits* type) {
    Atom value = kUndefinedAtom;
    const auto checkRange = [&](uint32_t count) {
        if (index >= count) {
            BlockErrorReporter::verifyError(toplevel, ErrorId::ConstantPoolIndexOutOfRange, core_->uintToString(index),
                                            core_->uintToString(count));
        }
    };
    // Index 0 returns before the kind is looked at: a Number gets NaN, an int 0, a String the null
    // string, and an untyped slot undefined.
    if (index == 0) {
        // The declared type's natural default.
        if (type == nullptr) return kUndefinedAtom;
        switch (type->builtinType()) {
            case BuiltinType::kBoolean: return kFalseAtom;
            case BuiltinType::kInt:
            case BuiltinType::kUint: return VmCore::intToAtom(0);
            case BuiltinType::kNamespace: return kNullNamespaceAtom;
            case BuiltinType::kNumber: return core_->nanAtom();
            case BuiltinType::kString: return kNullStringAtom;
            default: return kNullObjectAtom;
        }
    }
    bool legalKind = true;
    switch (static_cast<ConstantKind>(kind)) {
        case ConstantKind::Utf8:
            checkRange(stringCount());
            value = stringAtom(getString(index));
            break;
        case ConstantKind::Int:
            checkRange(intCount());
            value = core_->int64ToAtom(getInt(index));
            break;
        case ConstantKind::Uint:
            checkRange(uintCount());
            // Widened to 64 bits, so 4294967295 stays positive instead of becoming -1.
            value = core_->int64ToAtom(getUint(index));
            break;
        case ConstantKind::Double:
            checkRange(doubleCount());
            value = getDouble(index);
            break;
        // False, True and Null need no pool entry: their index must only differ from 0 to get
        // here, and its value is not used.
        case ConstantKind::False: value = kFalseAtom; break;
        case ConstantKind::True: value = kTrueAtom; break;
        case ConstantKind::Null: value = kNullObjectAtom; break;
        default:
            // Every namespace kind reads the same namespace pool, so one range check serves them
            // all.
            if (isNamespaceKind(kind)) {
                checkRange(namespaceCount());
                value = namespaceAtom(getNamespace(index));
            } else {
                legalKind = false;
            }
    }
    const BuiltinType builtin = type == nullptr ? BuiltinType::kNone : type->builtinType();
    if (!legalKind || !isValueOfType(builtin, value)) {
        // With no declared type every value fits, so only an illegal kind leads here, and there is
        // no type name to put in the message.
        if (type == nullptr) BlockErrorReporter::verifyError(toplevel, ErrorId::CorruptBlock);
        BlockErrorReporter::verifyError(toplevel, ErrorId::IllegalDefaultValue, type->name());
    }
    return value;
}

bool PoolObject::isValueOfType(BuiltinType type, Atom value) {
    // Accepts an integer atom or a double with a whole value, if it lies within the bounds. For
    // kUint, 3.0 passes, 3.5 fails the truncation test and -1 fails the lower bound; NaN fails
    // because it is not equal to itself.
    const auto integral = [value](double low, double high) {
        if (isIntegerAtom(value)) {
            const auto v = static_cast<double>(atomIntegerValue(value));
            return v >= low && v <= high;
        }
        if (!isDoubleAtom(value)) return false;
        const double v = atomDouble(value);
        return v == std::trunc(v) && v >= low && v <= high;
    };
    switch (type) {
        case BuiltinType::kNone: return true;
        case BuiltinType::kBoolean: return isBooleanAtom(value);
        case BuiltinType::kInt: return integral(-2147483648.0, 2147483647.0);
        case BuiltinType::kUint: return integral(0.0, 4294967295.0);
        case BuiltinType::kNamespace: return isNamespaceAtom(value) || isNullAtom(value);
        case BuiltinType::kNumber: return isNumericAtom(value);
        case BuiltinType::kObject: return !isUndefinedAtom(value);
        case BuiltinType::kString: return isStringAtom(value) || isNullAtom(value);
        // Any other type has no constant form in the pool, so null is the only default it can
        // take.
        default: return isNullAtom(value);
    }
}

// ---- Metadata and names --------------------------------------------------------------------------------

bool PoolObject::hasMetadataNamed(uint32_t listOffset, const String* name) {
    BlockByteReader reader(buffer_->data(), buffer_->length(), listOffset, nullptr);
    const uint32_t count = reader.u30();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t index = reader.u30();
        // An index past the metadata table is skipped, not reported. With three entries, a list of
        // 5 and 1 compares only entry 1.
        if (index >= metadataCount()) continue;
        BlockByteReader entry(buffer_->data(), buffer_->length(), metadataOffsets_[index], nullptr);
        // A metadata entry starts with the string index of its name, which is all that is read
        // here. Fetching that string may decode and intern it, so this query can change the string
        // table.
        const uint32_t nameIndex = entry.u30();
        if (nameIndex < stringCount() && getString(nameIndex)->equals(name)) return true;
    }
    return false;
}

String* PoolObject::methodNameFromTable(int32_t methodIndex) {
    if (methodIndex < 0 || static_cast<uint32_t>(methodIndex) >= methodNames_.size()) return nullptr;
    const int32_t entry = methodNames_[static_cast<uint32_t>(methodIndex)];
    // An entry of 12 gives string 12, one of -7 builds the name from multiname 7 below, and 0
    // gives no name.
    if (entry > 0) return static_cast<uint32_t>(entry) < stringCount() ? getString(static_cast<uint32_t>(entry)) : nullptr;
    if (entry == 0) return nullptr;
    // The trait's name: the namespace only when it is not public and has a URI.
    Multiname name;
    parseMultiname(multinameOffsets_[static_cast<uint32_t>(-entry)], name);
    Namespace* ns = name.namespaceCount() > 0 ? name.getNamespace(0) : nullptr;
    TextBuilder text(core_);
    // A method run in a non-public namespace with the URI tools is shown as tools::run; in a
    // public one it is just run.
    if (ns != nullptr && !ns->isPublic() && ns->uri() != nullptr && !ns->uri()->isEmpty()) {
        text.writeString(ns->uri()).write("::");
    }
    text.writeString(name.name());
    return text.toString();
}

// ---- Tracing ---------------------------------------------------------------------------------------------

bool PoolObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // Step 0 reports everything except the strings, and its result says whether there are string
    // steps to follow.
    if (cursor == 0) {
        gc->traceObject(buffer_);
        domainObject_.trace(gc);
        namespaces_.trace(gc);
        methods_.trace(gc);
        debugInfos_.trace(gc);
        classes_.trace(gc);
        scripts_.trace(gc);
        parsedInstances_.trace(gc);
        resolvedTypes_.trace(gc);
        gc->traceObject(ownClasses_);
        gc->traceObject(classCache_);
        gc->traceObject(ownScripts_);
        gc->traceObject(scriptCache_);
        storedMultinames_.trace(gc);
        for (const Atom value : doubles_) gc->traceAtom(value);
        namespaceSets_.trace(gc);
        return !strings_.empty();
    }
    // The string table, 250 entries per step; entries still in the block hold no pointer.
    const std::size_t first = (cursor - 1) * kTraceStep;
    // With 600 strings, cursor 1 covers entries 0 to 249, cursor 2 covers 250 to 499, and cursor 3
    // covers 500 to 599 and returns false, which ends the tracing.
    const std::size_t last = std::min(first + kTraceStep, strings_.size());
    for (std::size_t i = first; i < last; ++i) {
        // An odd entry is a shifted offset and must not reach the collector as an address.
        if ((strings_[i] & 1) == 0) gc->traceObject(reinterpret_cast<const void*>(strings_[i]));
    }
    return last < strings_.size();
}

}  // namespace vexcore
