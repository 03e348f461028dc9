/*
 * Connects a block's method and class numbers to native table entries and to the compiled code
 * listed in its record. The constructor sizes the lookup tables, the fill-in calls then store
 * entries by id, and loadBlock passes this object to the loader for decoding. The compiled-code
 * queries read the record, not those tables.
 */
#include "vm/core/BlockBindings.h"

#include "platform/gc/GCHeap.h"
#include "vm/core/BlockBuffer.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {
constexpr uint32_t kCountLimit = 1u << 29;
}

BlockBindings::BlockBindings(BlockLoader& loader, const char* const* versionedUris, const CompiledBlockRecord* record,
                             uint32_t methodCount, uint32_t classCount)
    : loader_(loader), record_(record), methodCount_(methodCount), classCount_(classCount) {
    // Checked before either table is allocated.
    if (methodCount >= kCountLimit || classCount >= kCountLimit) pelgc::GCHeap::abortObjectTooLarge();
    if (versionedUris != nullptr) loader.core().addVersionedURIs(versionedUris);
    methods_.assign(methodCount == 0 ? 1 : methodCount, nullptr);
    classes_.assign(classCount == 0 ? 1 : classCount, nullptr);
}

// The table must end with an entry whose id is -1. Ids beyond the lookup table are skipped, and a
// repeated id keeps its last entry. Only pointers are stored, so the native table must outlive
// their use.
void BlockBindings::fillInMethods(const NativeMethodEntry* table) {
    for (; table->methodId != -1; ++table) {
        if (static_cast<uint32_t>(table->methodId) < methods_.size()) methods_[static_cast<uint32_t>(table->methodId)] = table;
    }
}

void BlockBindings::fillInClasses(const NativeClassEntry* table) {
    for (; table->classId != -1; ++table) {
        if (static_cast<uint32_t>(table->classId) < classes_.size()) classes_[static_cast<uint32_t>(table->classId)] = table;
    }
}

bool BlockBindings::bindCompiled(CompiledCodeInfo& info, uintptr_t& codeAddress, PoolObject* pool,
                                 uint32_t returnTypeIndex, uint32_t methodIndex) const {
    // 1. Clear the info; only an index inside the record's table with an address has compiled code.
    info = {};
    // Cleared first, so a false return never leaves a stale address behind.
    codeAddress = 0;
    if (record_ == nullptr || methodIndex >= record_->methodCount || record_->methodTable[methodIndex] == 0) {
        return false;
    }
    // 2.-3. The floating-point invoker for methods that return Number.
    info.invoker = returnsNumber(pool, returnTypeIndex) ? doubleInvoker : generalInvoker;
    codeAddress = record_->methodTable[methodIndex];
    return true;
}

// Compares the parsed name, namespace kind and URI with those of the Number traits instead of
// resolving the type. Index 0, a namespace set, or a missing name or namespace answers false,
// which makes bindCompiled choose the general invoker.
bool BlockBindings::returnsNumber(PoolObject* pool, uint32_t returnTypeIndex) const {
    Traits* number = loader_.numberTraits();
    if (number == nullptr || returnTypeIndex == 0) return false;
    Multiname name;
    pool->parseMultiname(name, returnTypeIndex);
    if (name.hasNamespaceSet() || name.name() == nullptr || name.singleNamespace() == nullptr) return false;
    const Namespace* ns = name.singleNamespace();
    return name.name() == number->name() && number->ns() != nullptr && ns->kind() == number->ns()->kind() &&
           ns->uri() == number->ns()->uri();
}

// A missing record, missing marks or an index past the record's count all read as unmarked.
bool BlockBindings::hasRecordMark(uint32_t methodIndex) const {
    return record_ != nullptr && record_->methodMarks != nullptr && methodIndex < record_->methodCount &&
           record_->methodMarks[methodIndex] > 0;
}

// Needs a non-null record_, unlike the queries above, which accept its absence.
PoolObject* BlockBindings::loadBlock(BlockDomain* domain) {
    BlockBuffer* buffer = BlockBuffer::over(loader_.core().gc(), record_->blockBytes, record_->blockLength);
    return loader_.decode(buffer, nullptr, domain, this, 78);
}

// Empties both lookup tables, so later fill-in calls store nothing; record_ stays, and
// bindCompiled still works from it.
void BlockBindings::release() {
    methods_.clear();
    classes_.clear();
}

}  // namespace vexcore
