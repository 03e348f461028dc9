/*
 * Holds a node's name, namespace and notification function together and traces all three, so the
 * collector can reach them through the record.
 */
#include "vm/xml/XMLNodeAux.h"

#include "platform/gc/GC.h"

namespace vexcore {

XMLNodeAux::XMLNodeAux(String* name, Namespace* ns, Atom notification)
    : name_(name), ns_(ns), notification_(notification) {}

void XMLNodeAux::setNotification(Atom function) { notification_.set(gc(), function); }

bool XMLNodeAux::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    name_.trace(gc);
    ns_.trace(gc);
    notification_.trace(gc);
    return false;
}

}  // namespace vexcore
