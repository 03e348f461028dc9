/*
 * Holds one core's block-loading state and hands decoding on to BlockParser, passing itself along
 * so that the parser can reach that state. Raw bytes first become a BlockBuffer, after which both
 * decode overloads take the same path. initBuiltinTraits has the builtin type codes assigned and
 * then adds the void and null types. Parsed pools are listed through weak references, and trace
 * names the collected objects this root holds.
 */
#include "vm/core/BlockLoader.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "vm/core/BlockBuffer.h"
#include "vm/core/BlockParser.h"
#include "vm/core/BuiltinTraitsTable.h"
#include "vm/core/CompiledBlockRecordPools.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

BlockLoader::BlockLoader(VmCore& core) : GCRoot(core.gc(), this, sizeof(*this), true), core_(core) {
    // Made once every member is initialised: the allocation may collect, which traces this root.
    emptySecondaryList_ = static_cast<Traits**>(core.gc()->alloc(sizeof(Traits*), pelgc::GC::kZero));
}

// The shared record-pool instance is told to forget this core, identified by its address, before
// the loader's own members go.
BlockLoader::~BlockLoader() { CompiledBlockRecordPools::instance().forgetCore(&core_); }

PoolObject* BlockLoader::decode(const uint8_t* bytes, std::size_t length, BlockErrorReporter* toplevel,
                                BlockDomain* domain, BlockBindings* bindings, int32_t apiVersion) {
    return decode(BlockBuffer::copyOf(core_.gc(), bytes, length), toplevel, domain, bindings, apiVersion);
}

PoolObject* BlockLoader::decode(BlockBuffer* buffer, BlockErrorReporter* toplevel, BlockDomain* domain,
                                BlockBindings* bindings, int32_t apiVersion) {
    return BlockParser::decode(*this, buffer, toplevel, domain, bindings, apiVersion);
}

void BlockLoader::initBuiltinTraits(PoolObject* pool) {
    // Set before the work below, so hasBuiltinTraits already answers true while the type codes are
    // assigned and the two singletons are made.
    builtinsLoaded_ = true;
    // The builtin classes of the block get their type codes, as the core's builtin table gives them.
    BuiltinTraitsTable::assignTypeCodes(core_, pool, builtins_);
    // The two singleton types.
    Traits* voidType = Traits::create(pool, nullptr, 0, 0, 0, TraitsKind::kSingleton);
    voidType->setName(core_.publicNamespace(), core_.internStringLatin1("void"));
    voidType->setBuiltinType(BuiltinType::kVoid);
    voidType->setFinal();
    setBuiltinTraits(BuiltinType::kVoid, voidType);
    Traits* nullType = Traits::create(pool, nullptr, 0, 0, 0, TraitsKind::kSingleton);
    nullType->setName(core_.publicNamespace(), core_.internStringLatin1("null"));
    nullType->setBuiltinType(BuiltinType::kNull);
    nullType->setFinal();
    setBuiltinTraits(BuiltinType::kNull, nullType);
    // "void" is a type name of every block.
    pool->addClassDefinition(voidType->name(), core_.publicNamespaceForVersion(0), voidType);
}

void BlockLoader::completeBuiltinTraits(PoolObject*) {}

void BlockLoader::addLivePool(PoolObject* pool) {
    // The references of collected pools leave the list as new pools join it.
    std::erase_if(livePools_, [](const pelgc::GCWeakRef* reference) { return reference->get() == nullptr; });
    // Nothing here looks for duplicates: a pool added twice is listed twice.
    livePools_.push_back(core_.gc()->getWeakRef(pool));
}

std::vector<PoolObject*> BlockLoader::livePools() const {
    std::vector<PoolObject*> pools;
    for (const pelgc::GCWeakRef* reference : livePools_) {
        // Pruning happens only in addLivePool, so the list can still hold references whose pool
        // has been collected; those are skipped.
        if (auto* pool = reference->get<PoolObject>()) pools.push_back(pool);
    }
    return pools;
}

bool BlockLoader::trace(pelgc::GC* gc, std::size_t) {
    for (const Traits* traits : builtins_) gc->traceObject(traits);
    gc->traceObject(emptySecondaryList_);
    // This keeps the reference objects themselves alive, since the vector lies outside the
    // collected heap; their pools stay weakly held.
    for (const pelgc::GCWeakRef* reference : livePools_) gc->traceObject(reference);
    bindingsCache_.trace(gc);
    metadataCache_.trace(gc);
    signatureCache_.trace(gc);
    return false;
}

}  // namespace vexcore
