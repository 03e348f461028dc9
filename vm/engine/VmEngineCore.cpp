#include "vm/engine/VmEngineCore.h"

#include <utility>
#include <vector>

#include "platform/gc/GC.h"
#include "vm/builtins/BuiltinObjects.h"
#include "vm/builtins/ObjectClass.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/BlockErrorReporter.h"
#include "vm/core/ClassClass.h"
#include "vm/core/CodeContext.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/DomainManager.h"
#include "vm/core/MethodEnvLinker.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/Traits.h"
#include "vm/engine/ObjectModel.h"
#include "vm/runtime/ExecutionManager.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The type list of a script: no outer scopes; the script's global object is its own scope.
ScopeTypeList* scriptScopeTypes(pelgc::GC* gc, Traits* scriptTraits) {
    return ScopeTypeList::create(gc, scriptTraits, nullptr, nullptr, 0, nullptr, scriptTraits);
}

// A script's dispatch table, scope chain and environment, linked.
ScriptEnv* makeScriptEnv(Toplevel* toplevel, BlockEnv* blockEnv, Traits* scriptTraits) {
    pelgc::GC* gc = toplevel->gc();
    DispatchTable* base = toplevel->objectClass()->instanceTable();
    DispatchTable* table = DispatchTable::create(gc, toplevel, scriptTraits, base, nullptr);
    ScopeChain* chain = ScriptEnv::newScopeChain(scriptScopeTypes(gc, scriptTraits), table, blockEnv);
    ScriptEnv* env = ScriptEnv::create(scriptTraits->init(), chain);
    table->setInit(env);
    MethodEnvLinker linker(toplevel);
    table->link(chain, linker);
    // The activations of the script's methods see the script's scopes.
    scriptTraits->resolveActivations();
    return env;
}

// Makes the environments of a block's scripts (the entry point, its last script, first; entryEnv
// when it exists already) and enters them into the block's domain. A root covers the list while it
// fills: the list lives outside the collected heap, and nothing else reaches its environments yet.
ScriptEnv* makeScriptEnvs(Toplevel* toplevel, BlockEnv* blockEnv, ScriptEnv* entryEnv) {
    PoolObject* pool = blockEnv->pool();
    const uint32_t count = pool->scriptCount();
    std::vector<std::pair<MethodInfo*, ScriptEnv*>> scripts(count, {nullptr, nullptr});
    const pelgc::GCRoot keepAlive(toplevel->gc(), scripts.data(), scripts.size() * sizeof(scripts[0]));
    Traits* entryTraits = pool->getScript(count - 1);
    if (entryEnv == nullptr) entryEnv = makeScriptEnv(toplevel, blockEnv, entryTraits);
    scripts[0] = {entryTraits->init(), entryEnv};
    for (uint32_t i = 0; i + 1 < count; ++i) {
        Traits* scriptTraits = pool->getScript(i);
        scripts[i + 1] = {scriptTraits->init(), makeScriptEnv(toplevel, blockEnv, scriptTraits)};
    }
    DomainManager::addScripts(blockEnv, scripts);
    return entryEnv;
}

}  // namespace

// ---- Hooks ----------------------------------------------------------------------------------------------

ExecutionManager* VmEngineCore::createExecMgr() { return new ExecutionManager(*this); }

Toplevel* VmEngineCore::createToplevel(BlockEnv* blockEnv) { return Toplevel::create(blockEnv); }

ExecutionManager* VmEngineCore::execMgr() const {
    return executionHooks() != nullptr ? &ExecutionManager::of(*this) : nullptr;
}

// ---- The builtin block ----------------------------------------------------------------------------------

void VmEngineCore::initBuiltinPool(const NativeBlockGlue& builtin) {
    // The object model (unless the host installed its own) and the execution manager, which hears of
    // every method the parser makes.
    if (objectModel() == nullptr) setObjectModel(&ObjectModel::instance());
    setExecutionHooks(std::unique_ptr<ExecutionHooks>(createExecMgr()));
    parseBuiltinPool(builtin);
}

// ---- The builtin toplevel ----------------------------------------------------------------------------

std::unique_ptr<CodeContext> VmEngineCore::CodeContextFactory::operator()(DomainEnv* domainEnv,
                                                                    const CompatibilityFlags* flags) const {
    return invoke_(callable_, domainEnv, flags);
}

Toplevel* VmEngineCore::initBuiltinClasses(const CodeContextFactory& factory) {
    if (builtinToplevel() != nullptr) return builtinToplevel();
    return bootstrapToplevel(factory, nullptr);
}

Toplevel* VmEngineCore::makeToplevel(const CodeContextFactory& factory, std::unique_ptr<CodeContext>& keep) {
    if (builtinToplevel() == nullptr) BlockErrorReporter::stop("makeToplevel before initBuiltinClasses");
    return bootstrapToplevel(factory, &keep);
}

Toplevel* VmEngineCore::bootstrapToplevel(const CodeContextFactory& factory, std::unique_ptr<CodeContext>* keep) {
    PoolObject* builtinPool = this->builtinPool();
    if (builtinPool == nullptr) BlockErrorReporter::stop("initBuiltinClasses before initBuiltinPool");
    if (builtinPool->classCount() < 2 || builtinPool->scriptCount() == 0) {
        BlockErrorReporter::stop("the builtin block lacks Object, Class or its entry script");
    }
    pelgc::GC* collector = gc();

    // 1. A builtin domain environment of its own over the shared builtin domain, its code context,
    //    block environment and toplevel (which makes arrays and method closures through its own
    //    builtin classes). The first toplevel is the core's builtin toplevel, whose code context the
    //    core keeps; a later one's goes to keep, before any code runs.
    DomainEnv* domainEnv = DomainEnv::create(*this, builtinDomain(), nullptr);
    std::unique_ptr<CodeContext> codeContext = factory(domainEnv, defaultCompatibilityFlags());
    BlockEnv* blockEnv = BlockEnv::create(builtinPool, domainEnv, codeContext.get());
    Toplevel* toplevel = createToplevel(blockEnv);
    toplevel->setObjectFactory(&BuiltinObjects::instance());
    if (keep != nullptr) {
        *keep = std::move(codeContext);
    } else {
        setBuiltinToplevel(toplevel, std::move(codeContext));
    }
    domainEnv->setToplevel(toplevel);
    toplevel->initBuiltinClassTable(builtinPool);

    // 2. The four tables of Object and Class: Object's instances (no base), Class's instances
    //    (base Object's), and the two class tables over Class's instance table.
    Traits* objectClassTraits = builtinPool->getClass(builtinClassIndex(BuiltinClassId::Object));
    Traits* classClassTraits = builtinPool->getClass(builtinClassIndex(BuiltinClassId::Class));
    Traits* objectTraits = objectClassTraits->instanceTraits();
    Traits* classTraits = classClassTraits->instanceTraits();
    Traits* entryTraits = builtinPool->getScript(builtinPool->scriptCount() - 1);
    DispatchTable* objectInstances = DispatchTable::create(collector, toplevel, objectTraits, nullptr, nullptr);
    DispatchTable* classInstances = DispatchTable::create(collector, toplevel, classTraits, objectInstances, nullptr);
    DispatchTable* objectStatics =
        DispatchTable::create(collector, toplevel, objectClassTraits, classInstances, nullptr);
    objectStatics->setInstanceTable(objectInstances);
    DispatchTable* classStatics = DispatchTable::create(collector, toplevel, classClassTraits, classInstances, nullptr);
    classStatics->setInstanceTable(classInstances);

    // 3. Their scope chains: the global object, then Object's class object, then Class's; the types
    //    are the ones the verifier records for the entry script's newclass instructions.
    const ScopeTypeList::Entry globalScope[] = {{entryTraits, false}, {objectClassTraits, false}};
    Namespace* xmlNamespace = publicNamespaceForVersion(currentApiVersion());
    auto chainOf = [&](DispatchTable* table, Traits* owner, int32_t count, Traits* append) {
        ScopeTypeList* types = ScopeTypeList::create(collector, owner, nullptr, globalScope, count, append, owner);
        return ScopeChain::create(collector, table, blockEnv, types, nullptr, xmlNamespace);
    };
    ScopeChain* objectStaticsChain = chainOf(objectStatics, objectClassTraits, 1, nullptr);
    ScopeChain* objectInstancesChain = chainOf(objectInstances, objectTraits, 1, objectClassTraits);
    ScopeChain* classStaticsChain = chainOf(classStatics, classClassTraits, 2, nullptr);
    ScopeChain* classInstancesChain = chainOf(classInstances, classTraits, 2, classClassTraits);
    MethodEnvLinker linker(toplevel);
    objectInstances->link(objectInstancesChain, linker);
    classInstances->link(classInstancesChain, linker);
    objectStatics->link(objectStaticsChain, linker);
    classStatics->link(classStaticsChain, linker);
    for (Traits* linked : {objectTraits, classTraits, objectClassTraits, classClassTraits}) {
        linked->resolveActivations();
    }

    // 4. The class objects of Object and Class, their prototypes' "constructor", and the delegates:
    //    both class objects and Class.prototype lead to Object.prototype through Class.prototype.
    ClassClosure* objectClass = Object_createClass(objectStatics);
    ClassClosure* classClass = Class_createClass(classStatics);
    objectClass->initPrototypeConstructor();
    classClass->initPrototypeConstructor();
    objectClass->setDelegate(classClass->prototypePtr());
    classClass->setDelegate(classClass->prototypePtr());

    // 5. The entry script's environment and global object; the scope values.
    ScriptEnv* entryEnv = makeScriptEnv(toplevel, blockEnv, entryTraits);
    ScriptObject* global = entryEnv->globalObject();
    const Atom globalAtom = global->toAtom();
    objectStaticsChain->setScope(collector, 0, globalAtom);
    objectInstancesChain->setScope(collector, 0, globalAtom);
    objectInstancesChain->setScope(collector, 1, objectClass->toAtom());
    classStaticsChain->setScope(collector, 0, globalAtom);
    classStaticsChain->setScope(collector, 1, objectClass->toAtom());
    classInstancesChain->setScope(collector, 0, globalAtom);
    classInstancesChain->setScope(collector, 1, objectClass->toAtom());
    classInstancesChain->setScope(collector, 2, classClass->toAtom());

    // 6. The other scripts' environments, all registered with the domain environment.
    (void)makeScriptEnvs(toplevel, blockEnv, entryEnv);
    toplevel->setMainEntryPoint(entryEnv);

    // 7. Unless only verifying or deferring: the class initialisers of Object and Class, the entry
    //    script, then the Error class, so that it exists before the first error.
    const bool runsScripts = settings.verifyOnly == 0;
    const bool defers = settings.deferInitializers != 0;
    auto runBuiltinInitialisers = [&] {
        Atom receiver = objectClass->toAtom();
        objectStatics->init()->invoke(0, &receiver);
        receiver = classClass->toAtom();
        classStatics->init()->invoke(0, &receiver);
        receiver = globalAtom;
        entryEnv->invoke(0, &receiver);
        (void)toplevel->builtinClass(BuiltinClassId::Error);
    };
    if (runsScripts && !defers) runBuiltinInitialisers();

    // 8. The block is prepared; a deferring host has the initialisers run now.
    if (ExecutionHooks* hooks = executionHooks()) hooks->notifyBlockPrepared(toplevel, blockEnv);
    if (runsScripts && defers) runBuiltinInitialisers();
    return toplevel;
}

// ---- Other blocks -------------------------------------------------------------------------------------

ScriptEnv* VmEngineCore::prepareBlock(const uint8_t* bytes, std::size_t length, Toplevel* toplevel, DomainEnv* domainEnv,
                                CodeContext* codeContext, const NativeBlockGlue* glue) {
    if (domainEnv == nullptr) domainEnv = toplevel->domainEnv();
    if (bytes == nullptr && glue != nullptr && glue->record != nullptr) {
        bytes = glue->record->blockBytes;
        length = static_cast<std::size_t>(glue->record->blockLength);
    }
    if (bytes == nullptr) toplevel->throwVerifyError(ErrorId::CorruptBlock);
    // 1. The pool, in the domain environment's domain.
    const int32_t apiVersion = codeContext != nullptr ? codeContext->apiVersion() : defaultApiVersion();
    PoolObject* pool = parseBlock(bytes, length, toplevel, domainEnv->domain(), glue, apiVersion);
    // 2. A block runs through its entry point, its last script.
    if (pool->scriptCount() == 0) toplevel->throwVerifyError(ErrorId::MissingEntryPoint);
    // 3. Its environments.
    BlockEnv* blockEnv = BlockEnv::create(pool, domainEnv, codeContext);
    return createScriptEnvs(toplevel, blockEnv);
}

ScriptEnv* VmEngineCore::createScriptEnvs(Toplevel* toplevel, BlockEnv* blockEnv) {
    PoolObject* pool = blockEnv->pool();
    if (pool->scriptCount() == 0) toplevel->throwVerifyError(ErrorId::MissingEntryPoint);
    // 1. The entry point first, then the other scripts in order, entered into the domain.
    ScriptEnv* entryEnv = makeScriptEnvs(toplevel, blockEnv, nullptr);
    // 2. The execution manager is told.
    if (ExecutionHooks* hooks = executionHooks()) hooks->notifyBlockPrepared(toplevel, blockEnv);
    return entryEnv;
}

}  // namespace vexcore
