/*
 * Out-of-line slow paths that compiled method bodies call, each reaching the VM core, toplevel or
 * constant pool through the MethodEnv, frame or pool it is given. The catch path ties several
 * together: the traits made from catch records fill the types array that the handler search tests
 * thrown values against, and the chosen index tells the body where to resume. Definition lookup
 * fills a cache that the inline lookup in the header reads first, so a cached name does not come
 * here again.
 */
#include "vm/aot/AotFrames.h"

#include <span>

#include "vm/core/BlockEnv.h"
#include "vm/core/BlockEnvDefinitionCache.h"
#include "vm/core/CompiledBlockRecordPools.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ExceptionHandlerSearch.h"
#include "vm/core/Multiname.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptException.h"
#include "vm/core/Traits.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

void aotSetDefaultXmlNamespace(CallFrame* frame, String* uri) {
    aotFrameEnv(frame)->core()->callStack().setDefaultXmlNamespace(*frame, uri);
}

void aotSetDefaultXmlNamespaceLate(CallFrame* frame, Atom uri) {
    aotFrameEnv(frame)->core()->callStack().setDefaultXmlNamespaceLate(*frame, uri);
}

void aotReportLine(MethodEnv* env, int32_t line) {
    if (ExecutionObserver* observer = env->core()->executionObserver()) observer->onLineChange(line);
}

void aotReportFile(MethodEnv* env, uint32_t fileIndex) {
    if (ExecutionObserver* observer = env->core()->executionObserver()) {
        // The pool string is fetched only inside this test, so an unobserved run pays for no
        // lookup.
        observer->onFileChange(env->method()->pool()->getString(fileIndex));
    }
}

void aotThrow(CallFrame* frame, Atom value) { aotFrameEnv(frame)->core()->throwAtom(value); }

void aotThrowNullPointerError(MethodEnv* env) { env->toplevel()->throwTypeError(ErrorId::ConvertNullToObject); }

void aotThrowNullOrUndefinedError(MethodEnv* env, Atom value) { env->throwNullReceiverError(value); }

Atom aotNewNullReferenceError(CallFrame* frame, Atom value) {
    MethodEnv* env = aotFrameEnv(frame);
    // Only undefined gets its own error; null and every other value share the null one.
    const ErrorId id = isUndefinedAtom(value) ? ErrorId::ConvertUndefinedToObject : ErrorId::ConvertNullToObject;
    String* message = env->core()->formatErrorMessage(static_cast<int32_t>(id));
    // The id goes in twice: once formatted into the message, and here as the error object's own
    // number.
    return env->toplevel()->typeErrorClass().constructError(message, static_cast<int32_t>(id));
}

int32_t aotFindCatchHandler(MethodEnv* env, TryFrame* tryFrame, int32_t offset, int32_t handlerCount,
                            const AotHandler* handlers, Traits* const* types, Atom* out) {
    VmCore& core = *env->core();
    // 1. Take the exception before anything can replace it, then put back what the try frame saved.
    ScriptException* exception = core.scriptThrower().takeException();
    tryFrame->beginCatch();
    // 2. The first handler whose range holds the offset and whose type takes the value.
    const std::span<const AotHandler> table(handlers, static_cast<std::size_t>(handlerCount));
    // Table order decides between overlapping ranges. With entry 0 covering [0, 20) for type A and
    // entry 1 covering [0, 40) with a null type, a throw at offset 12 of a value that is not an A
    // gives 1; an A gives 0.
    const int32_t index = findExceptionHandlerIndex(table, offset, *exception, [&](const AotHandler& handler, Atom value) {
        // The entry's distance from the table start is its index into the parallel types array, so
        // the handler must be taken by reference: a copy would have an unrelated address.
        const Traits* type = types[&handler - handlers];
        return type == nullptr || core.istype(value, type);
    });
    // 3. None: on to the next try frame out.
    if (index < 0) core.throwException(exception);
    // 4. The handler's body runs under the same try frame again.
    tryFrame->beginTry(core);
    *out = exception->value();
    return index;
}

Traits* aotResolveType(MethodEnv* env, const AotCatchTypeRecord* record) {
    Toplevel* toplevel = env->toplevel();
    if (record->nameIndex == 0) return toplevel->builtinTraits(BuiltinType::kObject);
    PoolObject* pool = env->method()->pool();
    Multiname name;
    pool->parseMultiname(name, record->nameIndex);
    return Traits::createCatchTraits(toplevel, pool, record->typePos, name.name(), name.singleNamespace());
}

String* aotPoolString(PoolObject* pool, uint32_t index) {
    if (index == 0) return pool->core()->constant(CoreString::kEmpty);
    return pool->getString(index);
}

PoolObject* aotPoolForBlock(PoolObject* callerPool, const CompiledBlockRecord* record) {
    return CompiledBlockRecordPools::instance().find(record, callerPool->core());
}

ScriptObject* aotResolveDefinitionCache(MethodEnv* env, uint32_t multinameIndex) {
    // 1. The name, looked up through the domain environments (running its script when needed).
    Multiname name;
    env->method()->pool()->parseMultiname(name, multinameIndex);
    ScriptObject* definition = env->finddef(&name);
    // 2. Kept for the next use, when the cache is indexed by this pool's names.
    BlockEnv* blockEnv = env->blockEnv();
    BlockEnvDefinitionCache* cache = blockEnv->definitionCache();
    // Slots are numbered by the block's own pool, so an index from another pool would land on some
    // other name's slot.
    if (blockEnv->pool() == env->method()->pool()) {
#ifndef __OPTIMIZE__
        assert(multinameIndex - 1 < cache->count() && "a name of the block's own pool");
#endif
        // Name 0 has no slot, hence the shift: multiname 7 is kept in slot 6, where
        // aotCachedDefinition looks for it.
        cache->set(multinameIndex - 1, definition);
    }
    return definition;
}

}  // namespace vexcore
