#pragma once

#include <cstdint>
#include <vector>

#include "vm/core/BlockByteReader.h"
#include "vm/core/BlockParseTrace.h"

namespace vexcore {

class BlockBindings;
class BlockBuffer;
class BlockDomain;
class BlockErrorReporter;
class BlockLoader;
class MethodInfo;
class Multiname;
class Namespace;
class PoolObject;
class String;
class Traits;
class VmCore;
struct CompiledBlockRecord;
enum class TraitsKind : uint8_t;

// Reads one bytecode block into a new PoolObject: checks every count, index and offset against the
// block's bounds, makes a MethodInfo per method bound to its native or compiled code, creates the
// traits of every class, instance, script and activation, and registers the block's definitions with
// its domain. Every failure throws through the toplevel; the pool is only published (to the core and
// to the compiled-block record's list) once the whole block has parsed.
class BlockParser {
public:
    // Block versions accepted besides the stub word 0: 46.16 and 47.12.
    static constexpr uint32_t kVersion46_16 = (46u << 16) | 16u;
    static constexpr uint32_t kVersion47_12 = (47u << 16) | 12u;
    static constexpr uint64_t kStubSize = 24;

    [[nodiscard]] static PoolObject* decode(BlockLoader& loader, BlockBuffer* buffer, BlockErrorReporter* toplevel,
                                            BlockDomain* domain, BlockBindings* bindings, int32_t apiVersion);
    // Gives the methods of a pool parsed while no debugger was attached the debugger records the
    // parser makes when one is: a body's from its header, a compiled method's from its block's debug
    // table. A pool that has its records keeps them.
    static void attachMissingDebugRecords(PoolObject* pool);

private:
    BlockParser(BlockLoader& loader, BlockBuffer* buffer, BlockErrorReporter* toplevel, BlockDomain* domain,
                BlockBindings* bindings, int32_t apiVersion, uint32_t versionWord);

    [[nodiscard]] static PoolObject* decodeStub(BlockLoader& loader, BlockBuffer* buffer,
                                                BlockErrorReporter* toplevel, BlockDomain* domain,
                                                int32_t apiVersion);
    PoolObject* parse();
    // Gives a compiled block's methods the debugger records its debug table describes.
    static void attachDebugTables(PoolObject* pool, const CompiledBlockRecord* record);
    // The debugger record of a method body from its header's local count and scope range.
    static void attachBodyDebugRecord(PoolObject* pool, uint32_t methodIndex, int32_t localCount,
                                      uint32_t codeLength, int32_t scopeRange);
    [[nodiscard]] static bool debuggerAttached(VmCore& core);

    void parseInts();
    void parseUints();
    void parseDoubles();
    void parseStrings();
    void parseNamespaces();
    void parseNamespaceSets();
    void parseMultinames();
    void checkTypeNames();
    void parseMethods();
    void parseMetadata();
    void parseInstances();
    void parseClasses();
    void parseScripts();
    void parseBodies();
    Traits* parseTraits(uint16_t instanceSize, uint16_t slotsOffset, Traits* base, Namespace* ns, String* name,
                        MethodInfo* scriptInit, uint32_t start, TraitsKind kind, Namespace* protectedNs,
                        bool isFinal);
    void registerScriptDefinition(const Multiname& name, MethodInfo* scriptInit, Traits* classInstance);
    void applyExecPolicy(uint32_t metadataIndex, MethodInfo* method);

    // Index readers.
    [[nodiscard]] String* readStringIndex(bool zeroIsNull);
    [[nodiscard]] Namespace* readNamespaceIndex();
    [[nodiscard]] uint32_t readTypeNameIndex();
    [[nodiscard]] uint32_t readDeclaredName(Multiname& out);
    [[nodiscard]] MethodInfo* readMethod(uint32_t& index);
    [[nodiscard]] Namespace* namespaceOfName(const Multiname& name) const;

    [[noreturn]] void fail(ErrorId id, const String* a1 = nullptr, const String* a2 = nullptr) const;
    [[nodiscard]] String* number(int64_t value) const;
    [[nodiscard]] String* methodName(MethodInfo* method) const;
    [[nodiscard]] String* traitsName(Traits* traits) const;

    BlockLoader& loader_;
    VmCore& core_;
    BlockBuffer* buffer_;
    BlockErrorReporter* toplevel_;
    BlockDomain* domain_;
    BlockBindings* bindings_;
    int32_t apiVersion_;
    uint32_t versionWord_;
    BlockByteReader reader_;
    BlockParseTrace trace_;
    PoolObject* pool_ = nullptr;
    std::vector<String*> metadataNames_;
    uint32_t classCount_ = 0;
    // The last "OSR" value text and its number.
    String* lastPolicyText_ = nullptr;
    int32_t lastPolicyValue_ = 0;
};

}  // namespace vexcore
