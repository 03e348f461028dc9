#pragma once

namespace vexcore {

class ClassClosure;
class DispatchTable;
class ScriptObject;
class VmCore;

// Each VM core's table from a shared object outside the heaps (a mutex or condition state, a worker
// record, a channel) to the one script object that stands for it in that core, so that a shared object
// received twice arrives as the same script object. Entries do not keep their objects alive: an object
// removes its entry when it dies, and a lookup never hands out an object the collector is freeing.
class WrapperTable {
public:
    // The live object registered for key in core, or null.
    [[nodiscard]] static ScriptObject* find(VmCore& core, const void* key);
    // Registers object for key in core, replacing an earlier entry.
    static void add(VmCore& core, const void* key, ScriptObject* object);
    // Removes the entry for key when it still names object (the core is only compared, so a dying object
    // may name the core whose collector frees it).
    static void remove(const VmCore* core, const void* key, const ScriptObject* object);
    // Forgets every entry of a core that is going away.
    static void forgetCore(const VmCore& core);

    // A class object with a plain prototype whose instances createInstance makes, registered in the
    // active core under classKey, so that the core can later make instances for shared states that
    // arrive from other workers (find(core, classKey) gives the class back).
    static ClassClosure* createRegisteredClass(DispatchTable* classTable, ScriptObject* (*createInstance)(ClassClosure*),
                                               const void* classKey);
};

}  // namespace vexcore
