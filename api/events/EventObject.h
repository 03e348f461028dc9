#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/AtomMember.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class ClassClosure;
class String;

// The native object behind lumio.events::Event and every event class: the type and the state that
// dispatch reads and writes. Event classes with native data of their own extend it.
//
// Once target is set the event counts as dispatched: the native dispatch never runs it again, and none
// of the three flags is cleared by the event model once set. The one exception is a plain event that
// nothing kept once its dispatch ended: its dispatcher makes it new again (reinitialise) for its next
// plain dispatch (PlainEventLease).
//
// While a lease holds the event, its target may be the lender (the leasing dispatcher's dispatch
// target) without a count of its own: the dispatch running on the lender keeps it alive, and when the
// lease ends the target is counted (the event was kept) or dropped (it waits as a spare).
class EventObject : public ScriptObject {
public:
    enum class Phase : uint32_t { kCapturing = 1, kAtTarget = 2, kBubbling = 3 };

    EventObject(DispatchTable* vtable, ScriptObject* delegate);
    ~EventObject() override;

    // The creation procedure of Event and of every event class without a native half of its own.
    static ScriptObject* createInstance(ClassClosure* classObject);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The constructor's values: type must be interned already.
    void initialise(String* type, bool bubbles, bool cancelable);
    // An event that served a dispatch made new again: the constructor's values, no target, the target
    // phase and every flag clear.
    void reinitialise(String* type, bool bubbles, bool cancelable) {
        if (type_.get() != stringAtom(type)) type_.set(gc(), stringAtom(type));
        bubbles_ = bubbles;
        cancelable_ = cancelable;
        clearTargets();
        phase_ = Phase::kAtTarget;
        stopPropagation_ = false;
        stopImmediate_ = false;
        defaultPrevented_ = false;
    }

    // The type as a String (null when none was stored).
    [[nodiscard]] String* getType() const {
        return isStringAtom(type_.get()) ? atomString(type_.get()) : nullptr;
    }
    [[nodiscard]] bool bubbles() const { return bubbles_; }
    [[nodiscard]] bool cancelable() const { return cancelable_; }
    [[nodiscard]] Phase phase() const { return phase_; }
    void setPhase(Phase phase) { phase_ = phase; }

    [[nodiscard]] ScriptObject* target() const { return targetIsLender_ ? lender_ : target_.get(); }
    [[nodiscard]] ScriptObject* currentTarget() const { return currentIsTarget_ ? target() : currentTarget_.get(); }
    void setTarget(ScriptObject* object) {
        // The lender as the first target of a lease: nothing to count.
        if (object != nullptr && object == lender_ && !currentIsTarget_ && target_ == nullptr) {
            targetIsLender_ = true;
            return;
        }
        changeTarget(object);
    }
    // A lease begins: lender may become the target without a count. The event has no target now.
    void beginLease(ScriptObject* lender) { lender_ = lender; }
    // The lease ends: a kept event counts its target from now on; one that waits as a spare drops it.
    void endLease(bool kept) {
        if (!kept) {
            clearTargets();
        } else if (targetIsLender_) {
            target_ = lender_;
            targetIsLender_ = false;
        }
        lender_ = nullptr;
    }
    // Sets the event up for the target phase at object: its target and current target.
    void enterTargetPhase(ScriptObject* object) {
        setTarget(object);
        phase_ = Phase::kAtTarget;
        setCurrentTarget(object);
    }
    // The target phase's current target is the target itself: held through target_, not counted twice.
    void setCurrentTarget(ScriptObject* object) {
        if (object != nullptr && object == target()) {
            if (currentTarget_ != nullptr) currentTarget_ = nullptr;
            currentIsTarget_ = true;
            return;
        }
        currentIsTarget_ = false;
        currentTarget_ = object;
    }
    // No target and no current target.
    void clearTargets() {
        targetIsLender_ = false;
        if (target_ != nullptr) target_ = nullptr;
        if (currentTarget_ != nullptr) currentTarget_ = nullptr;
        currentIsTarget_ = false;
    }

    // stopPropagation ends the walk after the current object; stopImmediatePropagation after the
    // current listener.
    void stopPropagation() { stopPropagation_ = true; }
    void stopImmediatePropagation() { stopImmediate_ = true; }
    [[nodiscard]] bool propagationStopped() const { return stopPropagation_ || stopImmediate_; }
    [[nodiscard]] bool immediatePropagationStopped() const { return stopImmediate_; }
    // Only a cancelable event can have its default prevented.
    void preventDefault() {
        if (cancelable_) defaultPrevented_ = true;
    }
    [[nodiscard]] bool isDefaultPrevented() const { return defaultPrevented_; }

private:
    // setTarget's general case: the current target keeps its own reference when it was the target.
    void changeTarget(ScriptObject* object);

    AtomMember type_;
    // Null while targetIsLender_ is set.
    pelgc::GCMember<ScriptObject> target_;
    // The dispatch target of the dispatcher leasing the event, held alive by that dispatch (uncounted).
    ScriptObject* lender_ = nullptr;
    // Null while currentIsTarget_ is set.
    pelgc::GCMember<ScriptObject> currentTarget_;
    Phase phase_ = Phase::kAtTarget;
    bool currentIsTarget_ = false;
    bool targetIsLender_ = false;
    bool bubbles_ = false;
    bool cancelable_ = false;
    bool stopPropagation_ = false;
    bool stopImmediate_ = false;
    bool defaultPrevented_ = false;
};

}  // namespace vexcore
