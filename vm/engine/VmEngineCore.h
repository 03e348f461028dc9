#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "vm/core/VmCore.h"

namespace vexcore {

class ExecutionManager;

// The core as the engine starts it up: the layer that knows every part of the engine makes them and
// hands them to the core, which reaches them through its seams. It installs the object model (unless
// the host installed its own) and the execution manager, bootstraps Object and Class into the builtin
// toplevel, and prepares the blocks the host loads. Hosts derive their cores from it.
class VmEngineCore : public VmCore {
public:
    using VmCore::VmCore;

    // Makes the code context of a domain environment's code under a compatibility record. It refers to
    // the callable it is made from (a lambda, usually) without owning it, so it stays valid only for the
    // call it is passed to; that keeps <functional> out of this header.
    class CodeContextFactory {
    public:
        template <typename Make>
            requires(!std::is_same_v<std::remove_cvref_t<Make>, CodeContextFactory>)
        CodeContextFactory(Make&& make)
            : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(make)))),
              invoke_([](void* callable, DomainEnv* domainEnv,
                         const CompatibilityFlags* flags) -> std::unique_ptr<CodeContext> {
                  return (*static_cast<std::remove_reference_t<Make>*>(callable))(domainEnv, flags);
              }) {}

        std::unique_ptr<CodeContext> operator()(DomainEnv* domainEnv, const CompatibilityFlags* flags) const;

    private:
        void* callable_;
        std::unique_ptr<CodeContext> (*invoke_)(void*, DomainEnv*, const CompatibilityFlags*);
    };

    // Start-up: the host configures the core, then calls initBuiltinPool and initBuiltinClasses; after
    // that it prepares and runs its own blocks with prepareBlock.

    // Hook: the execution manager, which gives methods and environments their entries (made once, by
    // initBuiltinPool; the core owns it).
    [[nodiscard]] virtual ExecutionManager* createExecMgr();
    // Hook: the toplevel of a block environment (the base runtime's toplevel).
    [[nodiscard]] virtual Toplevel* createToplevel(BlockEnv* blockEnv);

    // Installs the object model and the execution manager, then parses the builtin block
    // (VmCore::parseBuiltinPool).
    void initBuiltinPool(const NativeBlockGlue& builtin);
    // Bootstraps Object and Class, makes the builtin toplevel with its global object and script
    // environments, and runs the builtin entry script. The factory makes the builtin code context,
    // which the core keeps.
    Toplevel* initBuiltinClasses(const CodeContextFactory& factory);
    // A further toplevel with builtin classes and prototypes of its own (its own global object and
    // script environments over the shared builtin block), for code that must not see the changes
    // other toplevels' code makes to them. Values pass between toplevels: their traits are the same,
    // so type tests and coercions hold across them, while instanceof follows each one's prototypes.
    // The toplevel's builtin code runs with the code context the factory makes, which goes to keep (the
    // caller's) before any of that code runs: a throw of the builtin initialisers leaves it there, as
    // the half-made toplevel's environments point at it until the toplevel is collected.
    [[nodiscard]] Toplevel* makeToplevel(const CodeContextFactory& factory, std::unique_ptr<CodeContext>& keep);

    // Parses a block (bytes null: the glue's own bytes) into domainEnv's domain (the toplevel's domain
    // environment when null), requires an entry point (VerifyError #1047 without a script) and makes
    // its script environments in a new block environment over codeContext. Answers the entry script's
    // environment; nothing has run yet (ScriptEnv::initGlobal runs the script).
    [[nodiscard]] ScriptEnv* prepareBlock(const uint8_t* bytes, std::size_t length, Toplevel* toplevel,
                                          DomainEnv* domainEnv, CodeContext* codeContext,
                                          const NativeBlockGlue* glue = nullptr);
    // One script environment per script of the block (the entry point, its last script, first),
    // registered with the domain environment; then tells the execution manager the block is prepared.
    // Answers the entry point's environment.
    ScriptEnv* createScriptEnvs(Toplevel* toplevel, BlockEnv* blockEnv);

    // Null before initBuiltinPool.
    [[nodiscard]] ExecutionManager* execMgr() const;

private:
    // Makes a toplevel over the builtin block and runs its builtin initialisers: the core's builtin
    // toplevel when keep is null, else a further one whose code context goes to keep.
    Toplevel* bootstrapToplevel(const CodeContextFactory& factory, std::unique_ptr<CodeContext>* keep);
};

}  // namespace vexcore
