#include "vm/runtime/TypeDescriber.h"

#include <cstring>

#include "vm/core/MethodInfo.h"
#include "vm/core/NameTable.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/TraitsMetadata.h"
#include "vm/core/VmCore.h"
#include "vm/format/VarInt.h"

namespace vexcore {

namespace {

using Key = DescriptionKey;

constexpr int32_t kCollectedNamesCapacity = 8;
constexpr std::size_t kMetadataItemsCapacity = 128;

[[nodiscard]] std::string textOf(const String* string) {
    if (string == nullptr) return {};
    StringUtf8Buffer utf8(string);
    return std::string(utf8.data(), static_cast<std::size_t>(utf8.length()));
}

[[nodiscard]] TypeDescription nameText(Traits* traits) { return TypeDescription::text(TypeDescriber::typeName(traits)); }

// Reads a variable-length unsigned value of up to 32 bits; false past the end of the block.
[[nodiscard]] bool readU30(const PoolObject* pool, uint64_t& position, uint32_t& out) {
    const uint64_t length = pool->blockLength();
    if (position >= length) return false;
    const uint8_t* bytes = pool->blockBytes();
    const VarIntRead read = readVarInt(bytes + position, bytes + length);
    if (read.status == VarIntStatus::kTruncated) return false;
    position += read.length;
    out = read.u32();
    return true;
}

// A pool string, or the empty text for an index outside the pool.
[[nodiscard]] std::string poolText(PoolObject* pool, uint32_t index) {
    if (index == 0 || index >= pool->stringCount()) return {};
    return textOf(pool->getString(index));
}

// Metadata the engine's own blocks carry for the VM, never shown to scripts.
[[nodiscard]] bool isEngineMetadata(const std::string& name) {
    return name == "Version" || name == "native" || name == "API";
}

// The chain from the root class down to traits.
[[nodiscard]] std::vector<Traits*> chainFromRoot(Traits* traits) {
    std::vector<Traits*> chain;
    for (Traits* t = traits; t != nullptr; t = t->base()) chain.insert(chain.begin(), t);
    return chain;
}

template <typename Visit>
void forEachEntry(NameTable* names, Visit&& visit) {
    for (int32_t i = names->nextIndex(0); i != 0; i = names->nextIndex(i)) visit(names->entryAt(i));
}

template <typename Visit>
void forEachInterface(Traits* traits, Visit&& visit) {
    Traits* const* list = traits->secondaryList();
    if (list == nullptr) return;
    for (; *list != nullptr; ++list) {
        if ((*list)->isInterface()) visit(*list);
    }
}

}  // namespace

std::string TypeDescriber::typeName(Traits* traits) {
    return traits == nullptr ? std::string(descriptionKeyText(Key::kAny)) : textOf(traits->formatClassName());
}

Traits* TypeDescriber::traitsOf(Atom value) {
    if (isUndefinedAtom(value)) return host_.builtinTraits(BuiltinType::kVoid);
    if (isNullAtom(value)) return host_.builtinTraits(BuiltinType::kNull);
    if (isIntegerAtom(value)) {
        const auto word = static_cast<int64_t>(value);
        if (word >= INT32_MIN && word <= INT32_MAX) return host_.builtinTraits(BuiltinType::kInt);
    }
    return host_.toTraits(value);
}

TypeDescription TypeDescriber::describeTypeJSON(Atom value, uint32_t flags) {
    Traits* traits = traitsOf(value);
    if (traits != nullptr && (flags & kUseInstanceTraits) != 0) traits = traits->instanceTraits();
    if (traits == nullptr) return {};
    return describeTraits(traits, flags);
}

TypeDescription TypeDescriber::describeTraits(Traits* traits, uint32_t flags) {
    TypeDescription description = TypeDescription::record();
    description.set(Key::kName, nameText(traits));
    description.set(Key::kIsDynamic, TypeDescription::boolean(traits->isDynamic()));
    description.set(Key::kIsFinal, TypeDescription::boolean(traits->isFinal()));
    description.set(Key::kIsStatic, TypeDescription::boolean(traits->instanceTraits() != nullptr));
    description.set(Key::kTraits, (flags & kIncludeTraits) != 0 ? traitsRecord(traits, flags) : TypeDescription());
    return description;
}

std::optional<std::string> TypeDescriber::getQualifiedClassName(Atom value) {
    Traits* traits = traitsOf(value);
    if (traits == nullptr) return std::nullopt;
    return typeName(traits);
}

std::optional<std::string> TypeDescriber::getQualifiedSuperclassName(Atom value) {
    Traits* traits = traitsOf(value);
    if (traits == nullptr) return std::nullopt;
    Traits* type = traits->instanceTraits() != nullptr ? traits->instanceTraits() : traits;
    Traits* base = type->base();
    if (base == nullptr || base->isBuiltin(BuiltinType::kClass)) return std::nullopt;
    return typeName(base);
}

TypeDescription TypeDescriber::traitsRecord(Traits* traits, uint32_t flags) {
    // Every key is present from the start so that the order stays fixed; unrequested parts stay null.
    TypeDescription record = TypeDescription::record();
    for (Key key : {Key::kBases, Key::kInterfaces, Key::kMetadata, Key::kAccessors, Key::kMethods, Key::kVariables,
                    Key::kConstructor}) {
        record.set(key, TypeDescription());
    }

    if ((flags & kIncludeMetadata) != 0) {
        TypeDescription metadata = TypeDescription::list();
        TraitsMetadata* traitsMetadata = traits->getTraitsMetadata();
        if (traitsMetadata != nullptr && traitsMetadata->classMetadataPos() != 0) {
            appendMetadataList(metadata, traits->pool(), traitsMetadata->classMetadataPos());
        }
        record.set(Key::kMetadata, std::move(metadata));
    }
    if ((flags & kIncludeBases) != 0) {
        TypeDescription bases = TypeDescription::list();
        for (Traits* base = traits->base(); base != nullptr; base = base->base()) bases.append(nameText(base));
        record.set(Key::kBases, std::move(bases));
    }
    if ((flags & kIncludeInterfaces) != 0) {
        TypeDescription interfaces = TypeDescription::list();
        forEachInterface(traits, [&](Traits* iface) { interfaces.append(nameText(iface)); });
        record.set(Key::kInterfaces, std::move(interfaces));
    }
    if ((flags & kIncludeConstructor) != 0 && traits->init() != nullptr) {
        ResolvedSignature* signature = signatureOf(traits->init());
        if (signature != nullptr && signature->paramCount() > 0) record.set(Key::kConstructor, parameterList(signature));
    }
    if ((flags & (kIncludeVariables | kIncludeAccessors | kIncludeMethods)) != 0) addMembers(traits, flags, record);
    return record;
}

NameTable* TypeDescriber::collectBindings(Traits* traits, uint32_t flags) {
    NameTable* names = NameTable::create(core_->gc(), kCollectedNamesCapacity);
    const int32_t apiVersion = core_->currentApiVersion();
    const std::vector<Traits*> chain = chainFromRoot(traits);
    for (Traits* type : chain) {
        if (type == chain.front() && (flags & kHideObject) != 0 && !type->isInterface()) continue;
        forEachEntry(type->getTraitsBindings()->names(), [&](const NameTable::Entry& entry) {
            if (entry.apiVersion() <= apiVersion) names->add(entry.name, entry.ns, entry.value);
        });
    }
    // A class lists an interface method once, under its own name, not again under the interface's.
    // A name the interface declares in the public namespace is the class's own public member, the
    // same entry, and stays.
    forEachInterface(traits, [&](Traits* iface) {
        forEachEntry(iface->getTraitsBindings()->names(), [&](const NameTable::Entry& entry) {
            if (!entry.ns->isPublic()) names->add(entry.name, entry.ns, kNoBinding);
        });
    });
    return names;
}

void TypeDescriber::addMembers(Traits* traits, uint32_t flags, TypeDescription& record) {
    NameTable* names = collectBindings(traits, flags);

    // Namespaces with a URI that the bases use, when members in them are to be hidden.
    std::vector<uintptr_t> baseUris;
    if ((flags & kHideNsUriMethods) != 0) {
        for (Traits* base = traits->base(); base != nullptr; base = base->base()) {
            forEachEntry(base->getTraitsBindings()->names(), [&](const NameTable::Entry& entry) {
                if (entry.ns->uri() != nullptr && !entry.ns->uri()->isEmpty()) baseUris.push_back(entry.ns->uriWord());
            });
        }
    }

    TraitsBindings* bindings = traits->getTraitsBindings();
    forEachEntry(names, [&](const NameTable::Entry& entry) {
        const auto binding = static_cast<Binding>(entry.value);
        if (binding == kNoBinding || entry.ns->kind() != Namespace::kPublic) return;
        for (uintptr_t uri : baseUris) {
            if (uri == entry.ns->uriWord()) return;
        }
        Key listKey;
        switch (bindingKind(binding)) {
            case BindingKind::kGetter:
            case BindingKind::kSetter:
            case BindingKind::kGetterSetter:
                if ((flags & kIncludeAccessors) == 0) return;
                listKey = Key::kAccessors;
                break;
            case BindingKind::kMethod:
                if ((flags & kIncludeMethods) == 0) return;
                listKey = Key::kMethods;
                break;
            case BindingKind::kVar:
            case BindingKind::kConst:
                if ((flags & kIncludeVariables) == 0) return;
                listKey = Key::kVariables;
                break;
            default:
                return;
        }
        TypeDescription member = memberRecord(traits, bindings, binding, entry.name, entry.ns->uri(), flags);
        TypeDescription list = record[listKey];
        if (list.isNull()) list = TypeDescription::list();
        list.append(std::move(member));
        record.set(listKey, std::move(list));
    });
}

TypeDescription TypeDescriber::memberRecord(Traits* traits, TraitsBindings* bindings, Binding binding,
                                            const String* name, const String* uri, uint32_t flags) {
    TypeDescription member = TypeDescription::record();
    const uint32_t index = bindingIndex(binding);
    const bool withTypes = bindings->hasTypes();
    if (isSlotBinding(binding)) {
        const bool isConst = bindingKind(binding) == BindingKind::kConst;
        member.set(Key::kAccess, TypeDescription::text(descriptionKeyText(isConst ? Key::kReadonly : Key::kReadwrite)));
        member.set(Key::kType, nameText(withTypes ? bindings->slotType(index) : nullptr));
    } else if (isAccessorBinding(binding)) {
        MethodInfo* getter = hasGetter(binding) && withTypes ? bindings->method(getterIndex(binding)) : nullptr;
        MethodInfo* setter = hasSetter(binding) && withTypes ? bindings->method(setterIndex(binding)) : nullptr;
        const Key access = !hasSetter(binding) ? Key::kReadonly : !hasGetter(binding) ? Key::kWriteonly : Key::kReadwrite;
        Traits* type = nullptr;
        if (ResolvedSignature* signature = getter != nullptr ? signatureOf(getter) : nullptr) {
            type = signature->returnType();
        } else if (ResolvedSignature* setterSignature = setter != nullptr ? signatureOf(setter) : nullptr) {
            type = setterSignature->paramCount() >= 1 ? setterSignature->paramType(1) : nullptr;
        }
        member.set(Key::kDeclaredBy, TypeDescription::text(declarerName(getter != nullptr ? getter : setter, traits)));
        member.set(Key::kAccess, TypeDescription::text(descriptionKeyText(access)));
        member.set(Key::kType, nameText(type));
    } else {
        MethodInfo* method = withTypes ? bindings->method(index) : nullptr;
        ResolvedSignature* signature = method != nullptr ? signatureOf(method) : nullptr;
        member.set(Key::kDeclaredBy, TypeDescription::text(declarerName(method, traits)));
        member.set(Key::kReturnType, nameText(signature != nullptr ? signature->returnType() : nullptr));
        member.set(Key::kParameters, signature != nullptr ? parameterList(signature) : TypeDescription::list());
    }
    member.set(Key::kName, TypeDescription::text(textOf(name)));
    member.set(Key::kUri, uri == nullptr || uri->isEmpty() ? TypeDescription() : TypeDescription::text(textOf(uri)));
    member.set(Key::kMetadata, memberMetadata(traits, binding, flags));
    return member;
}

TypeDescription TypeDescriber::memberMetadata(Traits* traits, Binding binding, uint32_t flags) {
    if ((flags & kIncludeMetadata) == 0) return {};
    TraitsMetadata* metadata = traits->getTraitsMetadata();
    if (metadata == nullptr) return {};
    // The getter's (or method's, or slot's) list, then the setter's.
    struct Position {
        uint32_t offset;
        PoolObject* pool;
    };
    std::vector<Position> positions;
    const uint32_t index = bindingIndex(binding);
    auto addPosition = [&](bool slot, uint32_t at) {
        PoolObject* pool = nullptr;
        const uint32_t offset = slot ? metadata->slotMetadataPos(at, pool) : metadata->methodMetadataPos(at, pool);
        if (offset != 0 && pool != nullptr) positions.push_back({offset, pool});
    };
    if (isSlotBinding(binding)) {
        addPosition(true, index);
    } else if (isAccessorBinding(binding)) {
        if (hasGetter(binding)) addPosition(false, getterIndex(binding));
        if (hasSetter(binding)) addPosition(false, setterIndex(binding));
    } else {
        addPosition(false, index);
    }
    if (positions.empty()) return {};
    TypeDescription list = TypeDescription::list();
    for (const Position& position : positions) appendMetadataList(list, position.pool, position.offset);
    return list;
}

ResolvedSignature* TypeDescriber::signatureOf(MethodInfo* method) {
    method->resolveSignature(host_.reporter());
    return method->getSignature();
}

TypeDescription TypeDescriber::parameterList(ResolvedSignature* signature) {
    TypeDescription parameters = TypeDescription::list();
    const int32_t firstOptional = signature->requiredCount() + 1;
    for (int32_t i = 1; i <= signature->paramCount(); ++i) {
        TypeDescription parameter = TypeDescription::record();
        parameter.set(Key::kType, nameText(signature->paramType(i)));
        parameter.set(Key::kOptional, TypeDescription::boolean(i >= firstOptional));
        parameters.append(std::move(parameter));
    }
    return parameters;
}

void TypeDescriber::appendMetadataList(TypeDescription& list, PoolObject* pool, uint32_t position) {
    uint64_t cursor = position;
    uint32_t count = 0;
    if (!readU30(pool, cursor, count)) return;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        if (!readU30(pool, cursor, index)) return;
        if (std::optional<TypeDescription> record = metadataRecord(pool, index)) list.append(std::move(*record));
    }
}

std::optional<TypeDescription> TypeDescriber::metadataRecord(PoolObject* pool, uint32_t index) {
    // A record: name index, item count, then the items as (key index, value index) pairs, as the
    // block format lays them out and the block parser reads them.
    if (index >= pool->metadataCount()) return std::nullopt;
    uint64_t cursor = pool->metadataOffset(index);
    uint32_t nameIndex = 0;
    uint32_t itemCount = 0;
    if (!readU30(pool, cursor, nameIndex) || !readU30(pool, cursor, itemCount)) return std::nullopt;
    std::string name = poolText(pool, nameIndex);
    if (pool->hasNativeBindings() && isEngineMetadata(name)) return std::nullopt;
    // Every index takes at least one byte, so a count beyond the block is malformed.
    if (itemCount > (pool->blockLength() - cursor) / 2) return std::nullopt;
    std::vector<uint32_t> keys;
    std::vector<uint32_t> values;
    keys.reserve(std::min<std::size_t>(itemCount, kMetadataItemsCapacity));
    values.reserve(std::min<std::size_t>(itemCount, kMetadataItemsCapacity));
    for (uint32_t i = 0; i < itemCount; ++i) {
        uint32_t key = 0;
        uint32_t value = 0;
        if (!readU30(pool, cursor, key) || !readU30(pool, cursor, value)) return std::nullopt;
        keys.push_back(key);
        values.push_back(value);
    }
    TypeDescription items = TypeDescription::list();
    for (uint32_t i = 0; i < itemCount; ++i) {
        TypeDescription item = TypeDescription::record();
        item.set(Key::kKey, TypeDescription::text(poolText(pool, keys[i])));
        item.set(Key::kValue, TypeDescription::text(poolText(pool, values[i])));
        items.append(std::move(item));
    }
    TypeDescription record = TypeDescription::record();
    record.set(Key::kName, TypeDescription::text(std::move(name)));
    record.set(Key::kValue, std::move(items));
    return record;
}

std::string TypeDescriber::declarerName(MethodInfo* method, Traits* fallback) {
    Traits* declarer = method != nullptr ? method->declaringTraits() : nullptr;
    return typeName(declarer != nullptr ? declarer : fallback);
}

}  // namespace vexcore
