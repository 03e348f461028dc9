#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCVectorMember.h"
#include "platform/gc/GCObject.h"
#include "vm/core/Atom.h"
#include "vm/core/BlockBuffer.h"
#include "vm/core/BuiltinType.h"
#include "vm/core/Namespace.h"

namespace vexcore {

class BlockDomain;
class BlockErrorReporter;
class BlockLoader;
class MethodDebugInfo;
class MethodInfo;
class Multiname;
class NameTable;
class Namespace;
class NamespaceSet;
class StoredMultinameArray;
class String;
class Traits;
class VmCore;
struct CompiledBlockRecord;

// Everything the VM keeps of one loaded bytecode block: its constant pools, methods, classes and
// scripts, the offsets of what is parsed again on demand, and the names the block defines. One pool
// exists per block and core; the parser fills it and it is complete only when the parser returns.
// Positions are byte offsets from the start of the block, which the pool keeps alive.
class PoolObject final : public pelgc::GCObject {
public:
    // A new pool over the block's bytes (parser only).
    [[nodiscard]] static PoolObject* create(BlockLoader& loader, BlockBuffer* buffer, int32_t apiVersion);

    [[nodiscard]] VmCore* core() const { return core_; }
    [[nodiscard]] BlockLoader& loader() const { return *loader_; }
    [[nodiscard]] BlockDomain* domain() const { return domain_; }
    void setDomain(BlockDomain* domain);
    [[nodiscard]] const uint8_t* blockBytes() const { return buffer_->data(); }
    [[nodiscard]] uint64_t blockLength() const { return buffer_->length(); }
    [[nodiscard]] BlockBuffer* blockBuffer() const { return buffer_; }
    [[nodiscard]] int32_t apiVersion() const { return apiVersion_; }
    [[nodiscard]] uint32_t versionWord() const { return versionWord_; }
    [[nodiscard]] bool hasNativeBindings() const { return hasNativeBindings_; }
    void setHasNativeBindings() { hasNativeBindings_ = true; }
    [[nodiscard]] const CompiledBlockRecord* compiledRecord() const { return record_; }
    [[nodiscard]] uint32_t verboseFlags() const { return verboseFlags_; }
    // The core-wide id of method 0 of this pool; -1 until the parser stamps it.
    [[nodiscard]] int32_t firstMethodId() const { return firstMethodId_; }

    // ---- Constant pools ------------------------------------------------------------------------------

    [[nodiscard]] uint32_t intCount() const { return static_cast<uint32_t>(ints_.size()); }
    [[nodiscard]] uint32_t uintCount() const { return static_cast<uint32_t>(uints_.size()); }
    [[nodiscard]] uint32_t doubleCount() const { return static_cast<uint32_t>(doubles_.size()); }
    [[nodiscard]] uint32_t stringCount() const { return static_cast<uint32_t>(strings_.size()); }
    [[nodiscard]] uint32_t namespaceCount() const { return static_cast<uint32_t>(namespaces_.size()); }
    [[nodiscard]] uint32_t namespaceSetCount() const { return static_cast<uint32_t>(namespaceSets_.size()); }
    [[nodiscard]] uint32_t multinameCount() const { return static_cast<uint32_t>(multinameOffsets_.size()); }
    [[nodiscard]] uint32_t metadataCount() const { return static_cast<uint32_t>(metadataOffsets_.size()); }

    [[nodiscard]] int32_t getInt(uint32_t index) const { return ints_[index]; }
    [[nodiscard]] uint32_t getUint(uint32_t index) const { return uints_[index]; }
    // The boxed double atom of entry index (entry 0 is the core's NaN).
    [[nodiscard]] Atom getDouble(uint32_t index) const { return doubles_[index]; }
    // String index (not range-checked): decoded and interned on first use, then kept (sticky).
    [[nodiscard]] String* getString(uint32_t index) {
        const uintptr_t entry = strings_[index];
        return (entry & 1) == 0 ? reinterpret_cast<String*>(entry) : decodeString(index);
    }
    // Whether entry index is still undecoded (it points into the block).
    [[nodiscard]] bool isStringDecoded(uint32_t index) const { return (strings_[index] & 1) == 0; }
    [[nodiscard]] Namespace* getNamespace(uint32_t index) const { return namespaces_[index]; }
    [[nodiscard]] NamespaceSet* getNamespaceSet(uint32_t index) const { return namespaceSets_[index]; }
    [[nodiscard]] uint32_t multinameOffset(uint32_t index) const { return multinameOffsets_[index]; }
    [[nodiscard]] uint32_t metadataOffset(uint32_t index) const { return metadataOffsets_[index]; }

    // ---- Multinames and types ------------------------------------------------------------------------

    // Decodes the multiname entry at a block offset. No checks.
    void parseMultiname(uint32_t offset, Multiname& out);
    void parseMultiname(Multiname& out, uint32_t index) { parseMultiname(multinameOffsets_[index], out); }
    // Index 0 or out of range -> 1032; a name breaking the declared-name rule -> 1033.
    void parseMultinameChecked(uint32_t index, Multiname& out, BlockErrorReporter* toplevel);
    // Every multiname of the block decoded once, by index (entry 0 empty); made on first call.
    [[nodiscard]] StoredMultinameArray* storedMultinames();
    // Whether a decoded name may name a class or a trait.
    [[nodiscard]] bool isDeclaredNameLegal(const Multiname& name) const;
    // The type a multiname index names; null for index 0 (any). Errors: 1032, 1008 (ReferenceError),
    // 1014, 1022 (void without allowVoid). A name of one namespace that resolved to a type other
    // than void keeps it: compiled code asks for it on every type check.
    [[nodiscard]] Traits* resolveTypeName(uint32_t index, BlockErrorReporter* toplevel, bool allowVoid = false) {
        if (index < resolvedTypes_.size()) {
            if (Traits* known = resolvedTypes_[index]) return known;
        }
        return resolveTypeNameFirst(index, toplevel, allowVoid);
    }
    // The type a name already resolved to (null: not resolved yet, or not kept).
    [[nodiscard]] Traits* knownTypeName(uint32_t index) const {
        return index < resolvedTypes_.size() ? resolvedTypes_[index] : nullptr;
    }
    // The default value of an optional parameter or slot (index 0: the type's natural default);
    // errors 1032 and 1102.
    [[nodiscard]] Atom getDefaultValue(BlockErrorReporter* toplevel, uint32_t index, uint8_t kind, Traits* type);
    [[nodiscard]] static bool isValueOfType(BuiltinType type, Atom value);
    // Whether one of the metadata entries listed at a block offset (count, indices) has that name.
    [[nodiscard]] bool hasMetadataNamed(uint32_t listOffset, const String* name);
    // The display name the method-name table gives method index, or null.
    [[nodiscard]] String* methodNameFromTable(int32_t methodIndex);

    // ---- Definitions ----------------------------------------------------------------------------------

    [[nodiscard]] uint32_t methodCount() const { return static_cast<uint32_t>(methods_.size()); }
    [[nodiscard]] MethodInfo* getMethod(uint32_t index) const { return methods_[index]; }
    [[nodiscard]] uint32_t classCount() const { return static_cast<uint32_t>(classes_.size()); }
    // The class traits of class index; null until the classes section reached it.
    [[nodiscard]] Traits* getClass(uint32_t index) const { return classes_[index]; }
    // The instance traits by class index, also while the parser is between the instance and class
    // sections (when the class traits do not exist yet); null past the end.
    [[nodiscard]] uint32_t instanceCount() const;
    [[nodiscard]] Traits* getInstance(uint32_t index) const;
    [[nodiscard]] uint32_t scriptCount() const { return static_cast<uint32_t>(scripts_.size()); }
    [[nodiscard]] Traits* getScript(uint32_t index) const { return scripts_[index]; }
    // Classes this block defines that the domain does not see (same name defined earlier elsewhere).
    [[nodiscard]] Traits* findOwnClass(const String* name, const Namespace* ns) const;
    void addOwnClass(String* name, Namespace* ns, Traits* traits);
    [[nodiscard]] MethodInfo* findOwnScript(const String* name, const Namespace* ns) const;
    void addOwnScript(String* name, Namespace* ns, MethodInfo* init);
    // The class a (name, namespace) names as this block sees it: its lookup cache, the domain, its own
    // definitions; a hit is remembered.
    [[nodiscard]] Traits* lookupClass(String* name, Namespace* ns);
    // The Vector specialisation of base for a parameter type (made in the parameter's pool on first
    // use); null when base is not the generic Vector.
    [[nodiscard]] Traits* specializeVector(Traits* base, Traits* parameter);
    // The script initialiser that defines (name, namespace) as this block sees it, found as classes
    // are: its script cache, the domain, its own scripts; a hit is remembered.
    [[nodiscard]] MethodInfo* lookupScript(String* name, Namespace* ns);
    // The scripts this block defines that the domain does not hold (name, namespace -> initialiser).
    [[nodiscard]] const NameTable* namedScripts() const { return ownScripts_; }
    // The script hits remembered by lookupScript.
    [[nodiscard]] const NameTable* namedScriptsCache() const { return scriptCache_; }
    // The class a multiname names: null when none, kAmbiguousTraits when two namespaces give two.
    [[nodiscard]] Traits* resolveMultiname(const Multiname& name);
    static inline Traits* const kAmbiguousTraits = reinterpret_cast<Traits*>(~uintptr_t{0});
    // Registers a class definition of the block (its own tables unless the domain already has it).
    void addPoolClassDefinition(String* name, Namespace* ns, Traits* traits);
    // Registers a class defined by a script with the domain, unless the domain chain has it.
    void addClassDefinition(String* name, Namespace* ns, Traits* traits);
    // Registers a script definition; answers the existing definition when there is one.
    MethodInfo* addScriptDefinition(String* name, Namespace* ns, MethodInfo* scriptInit);

    // ---- Debugger records -----------------------------------------------------------------------------

    // The debugger's record of method index, or null (no debugger, no body, or out of range).
    [[nodiscard]] MethodDebugInfo* methodDebugInfo(uint32_t methodIndex) const {
        return methodIndex < debugInfos_.size() ? debugInfos_[methodIndex] : nullptr;
    }
    // Stores the record of method index (below the method count).
    void setMethodDebugInfo(uint32_t methodIndex, MethodDebugInfo* info);

    // ---- Method names --------------------------------------------------------------------------------

    // Positive: string index of the method's own name; negative: negated multiname index of the trait
    // that defines it; 0 none. Empty unless the core keeps method names.
    [[nodiscard]] int32_t methodNameEntry(uint32_t index) const {
        return index < methodNames_.size() ? methodNames_[index] : 0;
    }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    ~PoolObject() override;

private:
    // resolveTypeName's lookup of a name not resolved yet.
    [[nodiscard]] Traits* resolveTypeNameFirst(uint32_t index, BlockErrorReporter* toplevel, bool allowVoid);
    friend class BlockParser;
    friend class BlockPoolReader;
    PoolObject(BlockLoader& loader, BlockBuffer* buffer, int32_t apiVersion);

    // Entries of the string table: an interned String pointer, or (odd) the block offset of the
    // string's length prefix shifted left by one plus 1.
    using StringEntry = uintptr_t;
    // Decodes, interns and keeps an undecoded string entry.
    [[nodiscard]] String* decodeString(uint32_t index);
    void addNamespace(Namespace* ns);

    VmCore* core_;
    BlockLoader* loader_;
    BlockBuffer* buffer_;
    BlockDomain* domain_ = nullptr;
    // The domain's collected object: storing it runs the barrier, and the tracer reports it.
    pelgc::GCMember<const void> domainObject_;
    std::vector<int32_t> ints_;
    std::vector<uint32_t> uints_;
    pelgc::GCVectorMember<Atom> doubles_;
    pelgc::GCVectorMember<StringEntry> strings_;
    uint32_t stringAreaStart_ = 0;
    uint32_t stringAreaEnd_ = 0;
    // Each entry holds a counted reference (released by the destructor).
    pelgc::GCVectorMember<Namespace*> namespaces_;
    // Namespace-set blocks are scanned conservatively; the pool traces them.
    pelgc::GCVectorMember<NamespaceSet*> namespaceSets_;
    std::vector<uint32_t> multinameOffsets_;
    std::vector<uint32_t> metadataOffsets_;
    // The pool's lists are traced by the pool itself; their stores run the pool's barrier.
    pelgc::GCVectorMember<MethodInfo*> methods_;
    pelgc::GCVectorMember<Traits*> classes_;
    pelgc::GCVectorMember<Traits*> scripts_;
    // Instance traits by class index while the parser runs (kept alive here until the classes exist).
    pelgc::GCVectorMember<Traits*> parsedInstances_;
    // The types resolveTypeName found, by multiname index (null: not resolved yet, void, or a name
    // of a namespace set).
    pelgc::GCVectorMember<Traits*> resolvedTypes_;
    std::vector<int32_t> methodNames_;
    // One entry per method once a debugger is attached; empty otherwise.
    pelgc::GCVectorMember<MethodDebugInfo*> debugInfos_;
    NameTable* ownClasses_;
    NameTable* classCache_;
    NameTable* ownScripts_;
    NameTable* scriptCache_;
    pelgc::GCMember<StoredMultinameArray> storedMultinames_;
    const CompiledBlockRecord* record_ = nullptr;
    int32_t apiVersion_;
    int32_t firstMethodId_ = -1;
    uint32_t verboseFlags_ = 0;
    uint32_t versionWord_ = 0;
    bool hasNativeBindings_ = false;
};

}  // namespace vexcore
