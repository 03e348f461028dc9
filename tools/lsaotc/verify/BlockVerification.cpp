#include "tools/lsaotc/verify/BlockVerification.h"

#include "vm/core/FileOutputStream.h"

#include <algorithm>
#include <memory>

#include "api_glue.h"
#include "builtin_glue.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "tools/lsaotc/verify/LeadingSlotStores.h"
#include "tools/lsaotc/verify/OverriddenMethods.h"
#include "tools/lsaotc/verify/VerifiedTypesRecorder.h"
#include "tools/lsc/block/BlockReader.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/CodeContext.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptException.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/engine/VmEngineCore.h"
#include "vm/runtime/ExecutionManager.h"
#include "vm/runtime/Toplevel.h"

namespace lsaotc {

namespace {

using namespace vexcore;

// Every block at the newest API version, as the hosts of compiled programs load them.
class TranslatorCodeContext final : public CodeContext {
public:
    explicit TranslatorCodeContext(const CompatibilityFlags* flags) : CodeContext(flags) {}
    [[nodiscard]] int32_t apiVersion() const override { return ApiVersions::kHighestVersion; }
};

// A core that verifies every method of each block as the block is prepared, into the recorder,
// and runs no script code of loaded blocks (the builtin block's initialisers run, so that errors
// can be made).
class TranslatorCore final : public VmEngineCore {
public:
    TranslatorCore(pelgc::GC* gc, CodeWriter* writer) : VmEngineCore(gc, 0), writer_(writer) {}

    int32_t defaultApiVersion() override { return ApiVersions::kHighestVersion; }
    void interrupt(InterpreterToplevel* toplevel, int32_t /*reason*/) override { toplevel->throwError(ErrorId::ScriptTimeout); }
    void stackOverflow(InterpreterToplevel* toplevel) override { toplevel->throwError(ErrorId::StackOverflow); }
    ExecutionManager* createExecMgr() override {
        ExecutionManager* manager = VmEngineCore::createExecMgr();
        manager->settings.verifyAll = true;
        manager->settings.verifyOnly = true;
        manager->settings.verifierWriter = writer_;
        return manager;
    }

private:
    CodeWriter* writer_;
};

[[nodiscard]] bool holdsBlock(const NativeBlockGlue& glue, const std::vector<std::uint8_t>& bytes) {
    const CompiledBlockRecord* record = glue.record;
    return record != nullptr && record->blockLength == bytes.size() &&
           std::equal(bytes.begin(), bytes.end(), record->blockBytes);
}

[[nodiscard]] bool isBuiltinBlock(const std::vector<std::uint8_t>& bytes) { return holdsBlock(glue::builtinGlue(), bytes); }

// The glue of an engine block with native classes, null for any other block. Its native class table
// gives the sizes of the native objects, and with them the offsets of the script slots that follow:
// a block parsed without it lays out its native classes and their subclasses as plain objects, and
// the translator would read and write typed slots at the wrong places.
[[nodiscard]] const NativeBlockGlue* engineGlueOf(const std::vector<std::uint8_t>& bytes) {
    return holdsBlock(glue::apiGlue(), bytes) ? &glue::apiGlue() : nullptr;
}

// Whether the block declares a native method: the layout of its native classes is its glue's, which
// only the engine's API block's is known here.
[[nodiscard]] bool declaresNativeMethods(const lsc::block::Block& block) {
    return std::any_of(block.methods.begin(), block.methods.end(), [](const lsc::block::MethodSignature& method) {
        return (method.flags & method_flags::kNative) != 0;
    });
}

[[nodiscard]] std::vector<const std::vector<std::uint8_t>*> blocksToRead(
    const std::vector<std::uint8_t>& bytes, const std::vector<std::vector<std::uint8_t>>& dependencies) {
    std::vector<const std::vector<std::uint8_t>*> blocks{&bytes};
    for (const std::vector<std::uint8_t>& dependency : dependencies) blocks.push_back(&dependency);
    return blocks;
}

}  // namespace

bool isEngineApiBlock(const std::vector<std::uint8_t>& bytes) { return engineGlueOf(bytes) != nullptr; }

std::optional<VerifiedBlock> verifyBlockTypes(const std::vector<std::uint8_t>& bytes,
                                              const std::vector<std::vector<std::uint8_t>>& dependencies,
                                              std::string& failure, VerifiedDependencies* dependencyTypes) {
    static const bool heapReady = [] {
        pelgc::GCHeap::initInstanceLock();
        (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        return true;
    }();
    (void)heapReady;
    // The core's parser ends the process on a corrupt block in verify-only mode: every block is
    // read by the block reader first. The small bodies recorded are those of the engine's API block
    // and of blocks of script only (the libraries a program links compiled).
    std::vector<bool> recordsBodies;
    for (const std::vector<std::uint8_t>* candidate : blocksToRead(bytes, dependencies)) {
        const lsc::block::BlockResult<lsc::block::Block> read = lsc::block::BlockReader::read(*candidate);
        if (!read.ok()) {
            failure = read.error().toString();
            return std::nullopt;
        }
        recordsBodies.push_back(isEngineApiBlock(*candidate) || !declaresNativeMethods(read.value()));
    }
    VerifiedBlock block;
    MethodOverrides overridden;
    bool loaded = false;
    const bool entered = pelgc::runInsideHeap([&] {
        auto* gc = new pelgc::GC(*pelgc::GCHeap::instance(), pelgc::GCConfig{});
        {
            pelgc::GCOwnerScope owner(gc);
            VerifiedTypesRecorder recorder(block);
            if (dependencyTypes != nullptr) dependencyTypes->assign(dependencies.size(), VerifiedBlock{});
            recorder.setDependencyTypes(dependencyTypes);
            auto core = std::make_unique<TranslatorCore>(gc, &recorder);
            core->initDefaultCompatibilityFlags();
            // A verify error of the parse ends the process after its line: it goes to standard error.
            vexcore::FileOutputStream errors(stderr);
            core->setConsoleStream(&errors);
            TranslatorCodeContext context(core->defaultCompatibilityFlags());
            const bool builtin = isBuiltinBlock(bytes);
            loaded = catchScriptException(
                *core,
                [&] {
                    core->initBuiltinPool(glue::builtinGlue());
                    if (builtin) recorder.setPool(core->builtinPool());
                    Toplevel* toplevel = core->initBuiltinClasses([](DomainEnv*, const CompatibilityFlags* flags) {
                        return std::make_unique<TranslatorCodeContext>(flags);
                    });
                    if (builtin) return;
                    // A block is parsed in verify-only mode (its natives need no glue here, except for
                    // the layout of an engine block's native classes), then verified as its
                    // environments are made with that mode off, so that a VerifyError is thrown
                    // (verify-only mode ends the process on the first one).
                    DomainEnv* domainEnv = toplevel->domainEnv();
                    const auto prepare = [&](const std::vector<std::uint8_t>& block, bool recorded, bool bodies) {
                        core->settings.verifyOnly = 1;
                        PoolObject* pool = core->parseBlock(block.data(), block.size(), toplevel,
                                                            domainEnv->domain(), engineGlueOf(block),
                                                            context.apiVersion());
                        if (recorded) recorder.setPool(pool);
                        else recorder.addDependencyPool(pool, bodies);
                        core->settings.verifyOnly = 0;
                        if (pool->scriptCount() == 0) toplevel->throwVerifyError(ErrorId::MissingEntryPoint);
                        (void)core->createScriptEnvs(toplevel, BlockEnv::create(pool, domainEnv, &context));
                        if (recorded) overridden = overriddenMethods(*pool, toplevel);
                    };
                    for (std::size_t i = 0; i < dependencies.size(); ++i) prepare(dependencies[i], false, recordsBodies[i + 1]);
                    prepare(bytes, true, false);
                },
                [&](ScriptException* exception) {
                    const StringUtf8Buffer text(core->atomToString(exception->value()));
                    failure = text.c_str();
                });
            core.reset();
        }
        delete gc;
    });
    if (!entered) failure = "out of memory";
    if (!entered || !loaded) return std::nullopt;
    markConstructionsStoringDefaults(block);
    markOverriddenCallees(block, overridden);
    return block;
}

}  // namespace lsaotc
