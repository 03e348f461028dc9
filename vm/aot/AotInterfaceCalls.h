#pragma once

// The callee of an interface call in typed compiled code, remembered per call site: a site keeps, in
// a local of the caller, the last two dispatch tables of its receivers with the method each binds
// to the name, so that a site whose receivers alternate between two classes finds its callee on a
// compare (the block's name caches keep one receiver class per name, which two classes alternating at
// one site would replace on every call). A linked table's bindings never change; the local keeps the
// table alive. Any other receiver takes the lookup (aot::interfaceCallee), whose answer replaces the
// older of the two.

#include <cstdint>

#include "vm/aot/AotOps.h"
#include "vm/aot/AotTyped.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ScriptObject.h"

namespace vexcore::aot::typed {

// A site's cache, a local of the caller made on every entry of the method: only the tables and the
// callee of the code are set then (null, which no receiver's table and no callee equals); a callee
// is read only beside its table, the code only beside its callee.
struct InterfaceCallSite {
    InterfaceCallSite() {}
    const vexcore::DispatchTable* tables[2] = {};
    vexcore::MethodEnv* callees[2];
    uint8_t older = 0;  // the entry the next lookup replaces
    // The last callee the site called and its code (interfaceCode), so that a run of calls of one
    // callee reads neither its signature nor its entry again: a method's compiled code never changes.
    vexcore::MethodEnv* codeCallee = nullptr;
    uintptr_t code;
};

// The receiver's method of name index (null: the name is called by name), TypeError for a null or
// undefined receiver as the lookup gives it.
[[nodiscard]] inline vexcore::MethodEnv* interfaceCallee(MethodState& st, uint32_t index, Atom receiver,
                                                         InterfaceCallSite& site) {
    const bool object = vexcore::isObjectAtom(receiver) && !vexcore::isNullOrUndefinedAtom(receiver);
    const vexcore::DispatchTable* table = object ? vexcore::atomObject(receiver)->vtable() : nullptr;
    if (object) {
        if (table == site.tables[0]) [[likely]] return site.callees[0];
        if (table == site.tables[1]) return site.callees[1];
    }
    vexcore::MethodEnv* callee = vexcore::aot::interfaceCallee(st, index, receiver);
    if (callee != nullptr && object) {
        site.tables[site.older] = table;
        site.callees[site.older] = callee;
        site.older ^= 1;
    }
    return callee;
}

// The callee's compiled code for the site's call of paramCount parameters (AotTyped.h's
// interfaceCode), remembered for the callee the site called last.
[[nodiscard]] inline uintptr_t interfaceCode(vexcore::MethodEnv* callee, int32_t paramCount, InterfaceCallSite& site) {
    if (callee == site.codeCallee) [[likely]] return site.code;
    site.code = interfaceCode(callee, paramCount);
    site.codeCallee = callee;
    return site.code;
}

}  // namespace vexcore::aot::typed
