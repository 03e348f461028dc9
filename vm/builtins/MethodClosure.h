#pragma once

#include <cstddef>
#include <cstdint>

#include "vm/core/AtomMember.h"
#include "vm/core/FunctionObject.h"

namespace pelgc {
class GCWeakRef;
}

namespace vexcore {

// A method bound to the object it was read from: every call runs the method on that receiver,
// whatever `this` the caller gives. The strong form holds environment and receiver; the weak form
// (made on request, e.g. for weakly held event listeners) holds both through weak references, so
// it keeps neither alive and calls with a null receiver once the receiver is gone.
class MethodClosure : public FunctionObject {
public:
    // The strong form; receiver gains a counted reference.
    MethodClosure(DispatchTable* vtable, MethodEnv* env, Atom receiver);
    // Drops the weak references (the receiver field releases its own).
    ~MethodClosure() override;

    // Same environment and same receiver (each read through its own form).
    [[nodiscard]] static bool equals(MethodClosure* a, MethodClosure* b);
    // (receiver >> 3) | (environment address << 8).
    [[nodiscard]] static uint64_t hashCode(MethodClosure* closure);

    // The bound receiver: the weak form's target (tagged as an object; the null object when gone).
    [[nodiscard]] Atom savedReceiver() const;
    // False only for a weak form whose receiver was collected.
    [[nodiscard]] bool isReceiverAlive() const;
    [[nodiscard]] bool isWeak() const { return weakEnv_ != nullptr; }
    // A weak form of this closure when its receiver is an object; this closure otherwise.
    [[nodiscard]] MethodClosure* weaken();

    // ---- Function operations -----------------------------------------------------------------------

    [[nodiscard]] Atom coercedReceiver(Atom thisArg) override;
    [[nodiscard]] MethodEnv* callEnvironment() override;
    // A weak form may lose its environment and receiver between two calls.
    [[nodiscard]] bool callsAreFixed() const override { return !isWeak(); }

    // ---- The object protocol -----------------------------------------------------------------------

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    // argv[0] = the bound receiver, then the method.
    Atom call(int32_t argc, Atom* argv) override;
    // TypeError #1064 naming the method.
    Atom construct(int32_t argc, Atom* argv) override;
    [[nodiscard]] MethodClosure* asMethodClosure() override { return this; }
    // "MC{" receiver " " method name "}@" address.
    void format(TextWriter& writer) override;

private:
    // The weak form of strong.
    explicit MethodClosure(MethodClosure& strong);

    AtomMember receiver_;
    pelgc::GCWeakRef* weakEnv_ = nullptr;
    pelgc::GCWeakRef* weakReceiver_ = nullptr;
};

}  // namespace vexcore
