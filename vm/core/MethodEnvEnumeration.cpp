// for-in stepping: an index is opaque and means something only to the object that produced it; 0 is
// before the first property and after the last.
#include "vm/core/MethodEnv.h"

#include "vm/core/ClassClosure.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/Namespace.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

// Gives the index after the given one, or 0 when nothing is left. A negative index or a null
// receiver also gives 0, so a loop over null ends without an error. A primitive is stepped through
// the object toPrototype returns; delegates are not followed here, unlike in hasnext2.
int32_t MethodEnv::hasnext(Atom object, int32_t index) {
    if (index < 0 || isNullOrUndefinedAtom(object)) return 0;
    if (isNamespaceAtom(object)) return Namespace::nextNameIndex(index);
    if (isObjectAtom(object)) return atomObject(object)->nextNameIndex(index);
    ScriptObject* prototype = interpreterToplevel()->toPrototype(object);
    return prototype != nullptr ? prototype->nextNameIndex(index) : 0;
}

Atom MethodEnv::nextname(Atom object, int32_t index) {
    // Tested before the receiver, so index 0 on null returns the null string instead of throwing.
    if (index < 1) return kNullStringAtom;
    if (isNullOrUndefinedAtom(object)) throwNullReceiverError(object);
    if (isNamespaceAtom(object)) return Namespace::nameAt(core(), index);
    if (isObjectAtom(object)) return atomObject(object)->nextName(index);
    ScriptObject* prototype = interpreterToplevel()->toPrototype(object);
    return prototype != nullptr ? prototype->nextName(index) : kUndefinedAtom;
}

Atom MethodEnv::nextvalue(Atom object, int32_t index) {
    if (index < 1) return kUndefinedAtom;
    if (isNullOrUndefinedAtom(object)) throwNullReceiverError(object);
    // Indices and names come from static Namespace functions, but a value has to be read from the
    // particular namespace.
    if (isNamespaceAtom(object)) return atomNamespace(object)->valueAt(index);
    if (isObjectAtom(object)) return atomObject(object)->nextValue(index);
    ScriptObject* prototype = interpreterToplevel()->toPrototype(object);
    return prototype != nullptr ? prototype->nextValue(index) : kUndefinedAtom;
}

// Both parameters are in and out: on success they hold the object that owns the next property and
// its index, and the pair must be passed on together. A negative index returns false and leaves
// both untouched.
bool MethodEnv::hasnext2(Atom* object, int32_t* index) {
    int32_t next = *index;
    if (next < 0) return false;
    Atom current = *object;
    if (isNullOrUndefinedAtom(current)) {
        *index = 0;
        *object = kNullObjectAtom;
        return false;
    }
    // The next index in the value itself, and the object to continue with after it.
    ScriptObject* following = nullptr;
    if (isNamespaceAtom(current)) {
        next = Namespace::nextNameIndex(next);
        ClassClosure* namespaceClass = interpreterToplevel()->namespaceClass();
        // A namespace atom is not a ScriptObject and has no delegate to ask, so the walk goes on
        // at its class's prototype.
        following = namespaceClass != nullptr ? namespaceClass->prototypePtr() : nullptr;
    } else if (isObjectAtom(current)) {
        ScriptObject* target = atomObject(current);
        next = target->nextNameIndex(next);
        following = target->delegate();
    } else {
        ScriptObject* prototype = interpreterToplevel()->toPrototype(current);
        next = prototype != nullptr ? prototype->nextNameIndex(next) : 0;
        following = prototype != nullptr ? prototype->delegate() : nullptr;
    }
    // Exhausted: on along the delegate chain.
    while (next == 0 && following != nullptr) {
        current = following->toAtom();
        // Starts again from 0 because the old index belonged to the previous object. If the
        // receiver answers 0 and its delegate answers 3, the caller gets the delegate and 3.
        next = following->nextNameIndex(0);
        following = following->delegate();
    }
    // The null stored at the end sends a repeated call into the null branch above, which returns
    // false again.
    if (next == 0) current = kNullObjectAtom;
    *object = current;
    *index = next;
    return next != 0;
}

}  // namespace vexcore
