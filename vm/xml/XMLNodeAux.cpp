#include "vm/xml/XMLNodeAux.h"

#include "vm/core/VmCore.h"

namespace vexcore {

XMLNodeAux::XMLNodeAux(String* name, Namespace* ns, Atom notification) : name_(name), ns_(ns) {
    VmCore::atomWriteBarrierInit(gc(), this, &notification_, notification);
}

XMLNodeAux::~XMLNodeAux() { VmCore::atomSlotRelease(&notification_); }

void XMLNodeAux::setNotification(Atom function) { VmCore::atomWriteBarrier(gc(), this, &notification_, function); }

bool XMLNodeAux::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    name_.trace(gc);
    ns_.trace(gc);
    gc->traceAtom(notification_);
    return false;
}

}  // namespace vexcore
