// Fuzz entry for the invocations a container sends to ExternalInterface callbacks: the input is the
// invocation text (the "<invoke>" XML form), handed to the class's call-in handler with a callback that
// answers its arguments as an array (an empty array's concat), which the handler writes back in the
// form the invocation asks for; once with errors marshalled and once without. Whatever
// the text, the handler answers or throws a script error; it never takes the engine down.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "tests/fuzz/FuzzCollector.h"
#include "tests/fuzz/FuzzPlayer.h"
#include "vm/core/Multiname.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/TryFrame.h"

namespace {

void runInvocation(const uint8_t* data, size_t size) {
    lumio::PlayerVmCore& core = *fuzzPlayer().core;
    lumio::PlayerToplevel& top = *core.engineToplevel();
    // The class and the arguments' gatherer are looked up for each input: cheap, and nothing collected
    // is kept outside the heap between inputs.
    const vexcore::Atom found = top.getDefinitionByNameIn(top.domainEnv(), core.newStringLatin1("lumio.external.ExternalInterface"));
    if (!vexcore::isObjectAtom(found)) std::abort();
    vexcore::ScriptObject* externalInterface = vexcore::atomObject(found);
    vexcore::ScriptObject* empty = top.newArray(nullptr, 0);
    const vexcore::Multiname concat(core.publicNamespaceSet(), core.internStringLatin1("concat"));
    const vexcore::Atom gather = top.getproperty(empty->toAtom(), &concat, empty->vtable());
    // Public names of the engine's classes carry its API versions: looked up in the set of them.
    const vexcore::Multiname callIn(core.publicNamespaceSet(), core.internStringLatin1("_callIn"));
    const vexcore::Multiname marshall(core.publicNamespaceSet(), core.internStringLatin1("marshallExceptions"));
    vexcore::String* request = core.newStringUTF8(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));

    for (const vexcore::Atom marshalled : {vexcore::kFalseAtom, vexcore::kTrueAtom}) {
        (void)vexcore::catchScriptException(
            core,
            [&] {
                top.setproperty(found, &marshall, marshalled, externalInterface->vtable());
                vexcore::Atom argv[] = {externalInterface->toAtom(), gather,
                                        request->toAtom(), vexcore::kNullObjectAtom};
                (void)top.callproperty(found, &callIn, 3, argv, externalInterface->vtable());
            },
            [](vexcore::ScriptException*) {});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelgc::GC& gc = fuzzCollector();
    const bool ran = pelgc::runInsideHeap([&] {
        pelgc::GCOwnerScope scope(&gc);
        runInvocation(data, size);
    });
    if (!ran) std::abort();
    return 0;
}
