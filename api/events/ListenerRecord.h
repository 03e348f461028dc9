#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "vm/core/Atom.h"
#include "vm/runtime/OneArgumentEntry.h"

namespace pelgc {
class GCWeakRef;
}

namespace vexcore {
class ScriptObject;
}

namespace lumio {

class ScriptPlayer;
class SecurityContext;

// One registration of a listener: the function, held strongly (a plain function or a method closure),
// through its weak-receiver form (a method closure registered weakly) or through a weak reference (a
// plain function registered weakly), with the security context and the movie of the code that
// registered it.
//
// Listener identity: two method closures are one listener when they bind the same method to the same
// receiver; any other listener is its function object. A weakly held function whose target was
// collected matches nothing.
class ListenerRecord final : public pelgc::GCObject {
public:
    [[nodiscard]] static ListenerRecord* create(pelgc::GC* gc, vexcore::ScriptObject* listener, bool weak,
                                                SecurityContext* securityContext, ScriptPlayer* movie);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The function to call: null once a weakly held function or receiver is gone.
    [[nodiscard]] vexcore::ScriptObject* liveFunction() const {
        return weak_ ? weakLiveFunction() : function_.get();
    }
    // Calls function, the record's liveFunction(), with the event: directly when the listener is
    // compiled code that takes the event as it is, else through the generic call path. receiver is
    // the dispatcher's global object (a method closure runs on its own receiver).
    void call(vexcore::ScriptObject& function, vexcore::Atom receiver, vexcore::ScriptObject& event) const {
        if (directEntry_.exists() && !methodClosure_ && directEntry_.accepts(event)) {
            directEntry_.callTimed(receiver, event);
            return;
        }
        callOtherwise(function, receiver, event);
    }
    // Whether this record registers listener (see identity above).
    [[nodiscard]] bool matches(vexcore::ScriptObject* listener) const;
    // The hash of the record's listener identity, and of a listener about to be registered.
    [[nodiscard]] uint64_t identityHash() const;
    [[nodiscard]] static uint64_t identityHashOf(vexcore::ScriptObject* listener);

    [[nodiscard]] SecurityContext* securityContext() const { return securityContext_; }
    [[nodiscard]] ScriptPlayer* movie() const { return movie_; }

private:
    ListenerRecord(vexcore::ScriptObject* function, bool methodClosure, bool weak, pelgc::GCWeakRef* weakFunction,
                   vexcore::OneArgumentEntry directEntry, SecurityContext* securityContext, ScriptPlayer* movie);
    [[nodiscard]] vexcore::ScriptObject* weakLiveFunction() const;
    // call() for a method closure's direct entry, and through the generic call path.
    void callOtherwise(vexcore::ScriptObject& function, vexcore::Atom receiver, vexcore::ScriptObject& event) const;

    pelgc::GCMember<vexcore::ScriptObject> function_;
    // function_ is a method closure (whose receiver may be held weakly): known once, read per call.
    bool methodClosure_;
    // Registered weakly: held through weakFunction_ or a weak method closure.
    bool weak_;
    // The listener's direct entry, found at registration.
    vexcore::OneArgumentEntry directEntry_;
    pelgc::GCWeakRef* weakFunction_;
    SecurityContext* securityContext_;
    ScriptPlayer* movie_;
};

}  // namespace lumio
