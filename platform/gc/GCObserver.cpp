/*
 * Keeps an observer registered with its collector for its lifetime; after detach the destructor
 * unregisters nothing.
 */
#include "platform/gc/GCObserver.h"

#include "platform/gc/GC.h"

namespace pelgc {

GCObserver::GCObserver(GC* gc, ReapedObjects reapedObjects) : gc_(gc), reapedObjects_(reapedObjects) {
    if (gc_ != nullptr) gc_->addObserver(this);
}

GCObserver::~GCObserver() {
    if (gc_ != nullptr) gc_->removeObserver(this);
}

}  // namespace pelgc
