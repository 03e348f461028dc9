#pragma once

#include <cstddef>
#include <cstdint>

#include "vm/core/ClassClosure.h"

namespace vexcore {

class MethodEnv;

// A callable script value that is not a class: a function closure (made by newfunction) or, through
// the MethodClosure subclass, a method bound to its receiver. It is shaped like a class object: it
// has a prototype (made lazily for `new`), and `new f()` makes a plain Object delegating to it, runs
// the function on that object and answers the object unless the function returned an object or null.
//
// Its dispatch table is the Function instance table, whose instance table is Object's.
class FunctionObject : public ClassClosure {
public:
    // A function of callEnv over the Function instance table vtable.
    FunctionObject(DispatchTable* vtable, MethodEnv* callEnv);
    ~FunctionObject() override;

    // The environment a call runs (null for a weak method closure; see callEnvironment).
    [[nodiscard]] MethodEnv* callEnv() const { return callEnv_; }

    // ---- Function operations -----------------------------------------------------------------------

    // The receiver a call with thisArg runs on: the global object of the function's scope for null
    // and undefined, then, for a method of a class, converted to the class's type.
    [[nodiscard]] virtual Atom coercedReceiver(Atom thisArg);
    // The environment a call runs.
    [[nodiscard]] virtual MethodEnv* callEnvironment() { return callEnv_; }
    // Whether a call with thisArg always runs what callEnvironment() and coercedReceiver(thisArg)
    // answer now, so that a caller making many calls may look both up once and invoke the
    // environment itself.
    [[nodiscard]] virtual bool callsAreFixed() const { return true; }
    // Function.call: the method on coercedReceiver(thisArg) with argc arguments.
    Atom callWithReceiver(Atom thisArg, int32_t argc, const Atom* args);
    // Function.apply: argArray null or undefined calls with no arguments; anything but an Array
    // throws TypeError #1116.
    Atom applyWithReceiver(Atom thisArg, Atom argArray);
    // The number of declared parameters, optional ones included.
    [[nodiscard]] int32_t length();

    // ---- The object protocol -----------------------------------------------------------------------

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    // argv[0] = coercedReceiver(argv[0]), then the method.
    Atom call(int32_t argc, Atom* argv) override;
    // A new Object delegating to the prototype (made first when missing) as receiver; the result of
    // the call when it is an object or null, else the new object.
    Atom construct(int32_t argc, Atom* argv) override;
    // "[object Function-" method index "]".
    [[nodiscard]] String* toObjectString() override;
    [[nodiscard]] CodeContext* functionContext() override;
    [[nodiscard]] MethodEnv* functionCallEnv() override { return callEnvironment(); }
    [[nodiscard]] FunctionObject* asFunction() override { return this; }

private:
    // The creation procedure behind `new`: a plain Object over the function's prototype.
    static ScriptObject* createFunctionInstance(ClassClosure* function);
    FunctionObject(DispatchTable* vtable, MethodEnv* callEnv, CreateInstanceProc previousInstanceProc);

    MethodEnv* callEnv_;
};

}  // namespace vexcore
