// The callback statics of Array: every, filter, forEach, map and some share one loop.
#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/ScriptObjectToplevel.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/PreparedInvocation.h"

#include <optional>

namespace vexcore {

Atom ArrayClass::iterate(Iteration mode, Atom o, ScriptObject* callback, Atom thisObject) {
    // 1. filter and map make their result first, so that they answer an array even for no receiver.
    ArrayObject* result = mode == Iteration::kFilter || mode == Iteration::kMap ? newArray() : nullptr;
    const Atom neutral = mode == Iteration::kEvery ? kTrueAtom
                         : mode == Iteration::kSome ? kFalseAtom
                         : result != nullptr        ? result->toAtom()
                                                    : kUndefinedAtom;
    if (callback == nullptr || !isObjectAtom(o)) return neutral;
    // 2. A method bound to its object cannot take another this (map allows it).
    if (mode != Iteration::kMap && callback->asMethodClosure() != nullptr && !isNullAtom(thisObject)) {
        toplevel().typeErrorClass().throwError(ErrorId::CallbackThisMustBeNull);
    }
    // 3. The length is read once; each call gets (element, index, o) with thisObject as this. A
    //    function whose calls always run one method is called through calls prepared at the first
    //    one, with the receiver its own call would coerce thisObject to (a wrong one throws there).
    ScriptObject* object = atomObject(o);
    const uint32_t length = object->getLength();
    FunctionObject* function = callback->asFunction();
    std::optional<PreparedInvocation> calls;
    Atom receiver = thisObject;
    for (uint32_t i = 0; i < length; ++i) {
        const Atom element = object->getUintProperty(i);
        if (!calls && function != nullptr && function->callsAreFixed()) {
            receiver = function->coercedReceiver(thisObject);
            calls.emplace(function->callEnvironment(), 3);
        }
        Atom argv[4] = {receiver, element, VmCore::uintToAtom(i), o};
        const Atom answer = calls ? calls->invoke(argv) : callback->call(3, argv);
        // Only the Boolean true itself counts as true.
        const bool isTrue = answer == kTrueAtom;
        switch (mode) {
            case Iteration::kEvery:
                if (!isTrue) return kFalseAtom;
                break;
            case Iteration::kSome:
                if (isTrue) return kTrueAtom;
                break;
            case Iteration::kFilter:
                if (isTrue) (void)result->push(&element, 1);
                break;
            case Iteration::kMap:
                (void)result->push(&answer, 1);
                break;
            case Iteration::kForEach:
                break;
        }
    }
    return neutral;
}

bool ArrayClass::every(Atom o, ScriptObject* callback, Atom thisObject) {
    return iterate(Iteration::kEvery, o, callback, thisObject) == kTrueAtom;
}

ArrayObject* ArrayClass::filter(Atom o, ScriptObject* callback, Atom thisObject) {
    return atomObject(iterate(Iteration::kFilter, o, callback, thisObject))->asArray();
}

void ArrayClass::forEach(Atom o, ScriptObject* callback, Atom thisObject) {
    (void)iterate(Iteration::kForEach, o, callback, thisObject);
}

ArrayObject* ArrayClass::map(Atom o, ScriptObject* callback, Atom thisObject) {
    return atomObject(iterate(Iteration::kMap, o, callback, thisObject))->asArray();
}

bool ArrayClass::some(Atom o, ScriptObject* callback, Atom thisObject) {
    return iterate(Iteration::kSome, o, callback, thisObject) == kTrueAtom;
}

}  // namespace vexcore
