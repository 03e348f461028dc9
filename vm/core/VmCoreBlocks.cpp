#include <utility>
#include <vector>

#include "platform/gc/GC.h"
#include "vm/core/BlockBindings.h"
#include "vm/core/BlockErrorReporter.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/CodeContext.h"
#include "vm/core/Domain.h"
#include "vm/core/ExecutionHooks.h"
#include "vm/core/ExecutionObserver.h"
#include "vm/core/MethodEnvFrameInfo.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/core/VmCoreNativeClassEntries.h"

namespace vexcore {

namespace {

// The API version index the builtin block is parsed under (the newest).
constexpr int32_t kBuiltinApiVersion = 78;
// The level of the default compatibility record.
constexpr int32_t kDefaultCompatibilityLevel = 35;

// The core's block loader: tells the execution hooks about every method the parser makes.
class CoreBlockLoader final : public BlockLoader {
public:
    explicit CoreBlockLoader(VmCore& core) : BlockLoader(core) {}

    void newMethod(MethodInfo* method, const NativeMethodEntry* nativeInfo) override {
        if (ExecutionHooks* hooks = core().executionHooks()) hooks->init(method, nativeInfo);
    }
    void signatureResolved(MethodInfo* method) override {
        if (ExecutionHooks* hooks = core().executionHooks()) hooks->notifySignatureResolved(method);
    }
};

}  // namespace

// ---- Hooks ----------------------------------------------------------------------------------------------

const char* VmCore::identifyDomain(const PoolObject* pool) const {
    return pool != nullptr && pool == builtinPool_ ? "builtin" : nullptr;
}

BlockLoader& VmCore::blockLoader() {
    if (!blockLoader_) blockLoader_ = std::make_unique<CoreBlockLoader>(*this);
    return *blockLoader_;
}

const NativeClassEntry* VmCore::nativeClassEntry(const Traits* classTraits) const {
    if (classTraits == nullptr) return nullptr;
    const auto found = nativeClassEntries_->byPool.find(classTraits->pool());
    if (found == nativeClassEntries_->byPool.end()) return nullptr;
    const std::vector<const NativeClassEntry*>& entries = found->second;
    PoolObject* pool = classTraits->pool();
    for (uint32_t i = 0; i < entries.size() && i < pool->classCount(); ++i) {
        if (pool->getClass(i) == classTraits) return entries[i];
    }
    return nullptr;
}

// ---- Parsing --------------------------------------------------------------------------------------------

PoolObject* VmCore::parseBlock(const uint8_t* bytes, std::size_t length, BlockErrorReporter* toplevel,
                               Domain* domain, const NativeBlockGlue* glue, int32_t apiVersion) {
    // 1. The bindings of the block to its glue (none for a block without natives).
    BlockBindings bindings(blockLoader(), glue != nullptr ? glue->versionedUris : nullptr,
                           glue != nullptr ? glue->record : nullptr, glue != nullptr ? glue->methodCount : 0,
                           glue != nullptr ? glue->classCount : 0);
    if (glue != nullptr) {
        if (glue->methods != nullptr) bindings.fillInMethods(glue->methods);
        if (glue->classes != nullptr) bindings.fillInClasses(glue->classes);
    }
    // 2. The pool, into the domain.
    BlockDomain* target = domain != nullptr ? static_cast<BlockDomain*>(domain) : builtinDomain_;
    PoolObject* pool = blockLoader().decode(bytes, length, toplevel, target, &bindings, apiVersion);
    // 3. The native class entries by class index, for the class objects made later (a pool made
    //    where a dead one was must not see that one's entries).
    nativeClassEntries_->byPool.erase(pool);
    if (glue != nullptr && glue->classes != nullptr) {
        std::vector<const NativeClassEntry*> entries(pool->classCount());
        for (uint32_t i = 0; i < entries.size(); ++i) entries[i] = bindings.nativeClass(i);
        nativeClassEntries_->byPool[pool] = std::move(entries);
    }
    // 4. The observer learns of the block before its code runs (a profiler may start watching).
    if (executionObserver_ != nullptr) executionObserver_->onBlockParsed(*pool);
    return pool;
}

void VmCore::parseBuiltinPool(const NativeBlockGlue& builtin) {
    if (builtinPool_ != nullptr) BlockErrorReporter::stop("the builtin block is loaded once per core");
    if (builtin.record == nullptr || builtin.record->blockBytes == nullptr) {
        BlockErrorReporter::stop("the builtin block's glue carries no block");
    }
    // 1. The frame queries of the method environments, the default compatibility record.
    callStack_.setMethodFrameInfo(&MethodEnvFrameInfo::instance());
    if (callStack_.defaultCompatibilityFlags() == nullptr) {
        callStack_.setDefaultCompatibilityFlags(createCompatibilityFlags(kDefaultCompatibilityLevel));
    }
    // 2. The builtin domain, and the block parsed into it (no toplevel yet: a failure stops).
    builtinDomain_ = Domain::create(*this, nullptr);
    builtinPool_ = parseBlock(builtin.record->blockBytes, static_cast<std::size_t>(builtin.record->blockLength),
                              nullptr, builtinDomain_, &builtin, kBuiltinApiVersion);
    // 3. Every method of the builtin block, and every initialiser, is builtin.
    for (uint32_t i = 0; i < builtinPool_->methodCount(); ++i) {
        if (MethodInfo* method = builtinPool_->getMethod(i)) method->setFlag(MethodInfo::kBuiltinBlock);
    }
    for (uint32_t i = 0; i < builtinPool_->classCount(); ++i) {
        Traits* classTraits = builtinPool_->getClass(i);
        if (classTraits->init() != nullptr) classTraits->init()->setFlag(MethodInfo::kBuiltinBlock);
        Traits* instanceTraits = classTraits->instanceTraits();
        if (instanceTraits != nullptr && instanceTraits->init() != nullptr) {
            instanceTraits->init()->setFlag(MethodInfo::kBuiltinBlock);
        }
    }
    for (uint32_t i = 0; i < builtinPool_->scriptCount(); ++i) {
        if (MethodInfo* init = builtinPool_->getScript(i)->init()) init->setFlag(MethodInfo::kBuiltinBlock);
    }
}

// ---- The engine's parts -------------------------------------------------------------------------------

void VmCore::setExecutionHooks(std::unique_ptr<ExecutionHooks> hooks) {
    executionHooks_ = std::move(hooks);
}

void VmCore::setBuiltinToplevel(Toplevel* toplevel, std::unique_ptr<CodeContext> codeContext) {
    builtinToplevel_ = toplevel;
    builtinCodeContext_ = std::move(codeContext);
}

}  // namespace vexcore
