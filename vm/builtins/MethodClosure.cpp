/*
 * Binds a method environment to a receiver and runs the method on it, in a strong or a weak form.
 * Code that needs the pair goes through savedReceiver and callEnvironment, which hide the form. In
 * the weak form either target can disappear between uses, so the environment is tested for null
 * before it is used.
 */
#include "vm/builtins/MethodClosure.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ScriptObjectToplevel.h"
#include "vm/core/TextWriter.h"
#include "vm/core/VmCore.h"

namespace vexcore {

MethodClosure::MethodClosure(DispatchTable* vtable, MethodEnv* env, Atom receiver)
    : FunctionObject(vtable, env), receiver_(receiver) {}

// The base gets a null environment, and receiver_ is left unset, so that this form holds neither
// target strongly. strong must be a strong form with an object receiver, which weaken checks.
// Prototype and delegate are copied from it.
MethodClosure::MethodClosure(MethodClosure& strong) : FunctionObject(strong.vtable(), nullptr) {
    pelgc::GC* collector = gc();
    weakEnv_ = collector->getWeakRef(strong.callEnv());
    weakReceiver_ = collector->getWeakRef(atomObject(strong.receiver_));
    setPrototypePtr(strong.prototypePtr());
    setDelegate(strong.delegate());
}

MethodClosure::~MethodClosure() {
    weakEnv_ = nullptr;
    weakReceiver_ = nullptr;
}

bool MethodClosure::equals(MethodClosure* a, MethodClosure* b) {
    return a != nullptr && b != nullptr && a->callEnvironment() == b->callEnvironment() &&
           a->savedReceiver() == b->savedReceiver();
}

// Built from the same two values equals compares, so a strong closure and its live weak form hash
// alike. Receiver 0x1008 and environment 0x2000 give 0x201 | 0x200000 = 0x200201.
uint64_t MethodClosure::hashCode(MethodClosure* closure) {
    return (closure->savedReceiver() >> 3) | (reinterpret_cast<uint64_t>(closure->callEnvironment()) << 8);
}

Atom MethodClosure::savedReceiver() const {
    if (!isWeak()) return receiver_;
    void* receiver = weakReceiver_->get();
    // The weak reference yields a bare pointer, so the object tag is put back to match the strong
    // form's atom.
    return receiver != nullptr ? pointerAtom(receiver, kObjectTag) : kNullObjectAtom;
}

bool MethodClosure::isReceiverAlive() const { return !isWeak() || weakReceiver_->get() != nullptr; }

// Each call on a strong closure with an object receiver allocates a new weak form, so compare
// results with equals, not by address.
MethodClosure* MethodClosure::weaken() {
    if (isWeak() || !isObjectAtom(receiver_)) return this;
    return new (gc(), traits()) MethodClosure(*this);
}

Atom MethodClosure::coercedReceiver(Atom /*thisArg*/) { return savedReceiver(); }

MethodEnv* MethodClosure::callEnvironment() { return isWeak() ? weakEnv_->get<MethodEnv>() : callEnv(); }

bool MethodClosure::trace(pelgc::GC* gc, std::size_t cursor) {
    // The own fields are traced only at cursor 0; later cursors go straight to the base.
    if (cursor == 0) {
        receiver_.trace(gc);
        gc->traceObject(weakEnv_);
        gc->traceObject(weakReceiver_);
    }
    return FunctionObject::trace(gc, cursor);
}

Atom MethodClosure::call(int32_t argc, Atom* argv) {
    // The bound receiver, whatever the caller gives; a weak closure whose method went does nothing.
    argv[0] = savedReceiver();
    // The receiver may be gone while the environment lives: the method then runs on the null
    // object.
    MethodEnv* env = callEnvironment();
    return env != nullptr ? env->invoke(argc, argv) : kUndefinedAtom;
}

Atom MethodClosure::construct(int32_t /*argc*/, Atom* /*argv*/) {
    MethodEnv* env = callEnvironment();
    // The error still needs a name once the environment is gone, so the empty constant stands in.
    String* name = env != nullptr ? env->method()->getMethodName() : core()->constant(CoreString::kEmpty);
    toplevel().typeErrorClass().throwError(ErrorId::CannotCallMethodAsConstructor, name);
}

void MethodClosure::format(TextWriter& writer) {
    writer.writeCString("MC{").writeAtom(savedReceiver()).writeChar(' ');
    if (MethodEnv* env = callEnvironment()) writer.writeString(env->method()->getMethodName());
    writer.writeCString("}@").writeHex(toAtom());
}

}  // namespace vexcore
