#include "tests/fuzz/CompiledScriptHost.h"

#include <mutex>
#include <string>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "player/vm/PlayerToplevel.h"
#include "tools/lsbuild/CompiledHost.h"
#include "tools/lsrun/LsrunCore.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::fuzz {

bool callCompiledEntry(const std::vector<const vexcore::aot::CompiledBlock*>& blocks, std::string_view className,
                       std::string_view method, const uint8_t* data, std::size_t size, const CompiledEntryResult& result) {
    static std::once_flag heapMade;
    std::call_once(heapMade, [] {
        pelgc::GCHeap::initInstanceLock();
        (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    });
    const lsbuild::CompiledBlockSource source(blocks);
    lsrun::LsrunOptions options;
    options.blocks = &source;
    options.sampler = false;
    const std::vector<std::vector<uint8_t>> program = lsbuild::blockBytes(blocks);
    bool called = false;
    const bool ran = lsrun::withLsrunCore(options, [&](lsrun::LsrunCore& core) {
        const auto call = [&](vexcore::Toplevel& toplevel, vexcore::ScriptEnv& last) {
            const std::string name(className);
            const vexcore::Atom found = PlayerToplevel::definitionByNameIn(
                toplevel, last.blockEnv()->domainEnv(), core.newStringLatin1(name.c_str()));
            vexcore::ByteArrayObject* bytes = vexcore::ByteArrayClass::newByteArray(toplevel);
            bytes->array().write(data, static_cast<uint32_t>(size));
            bytes->array().setPosition(0);
            const std::string methodName(method);
            const vexcore::Multiname entry(core.publicNamespaceSet(), core.internStringLatin1(methodName.c_str()));
            vexcore::ScriptObject* owner = vexcore::atomObject(found);
            vexcore::Atom argv[] = {found, bytes->toAtom()};
            result(toplevel, toplevel.callproperty(found, &entry, 1, argv, owner->vtable()));
            called = true;
        };
        (void)lsrun::runBlocks(core, program, [] {}, &source, call);
    });
    return ran && called;
}

}  // namespace lumio::fuzz
