/*
 * Turns a bitmap's change notice into a Dirty mark on one weakly held node, the one setNode stored
 * last.
 */
#include "player/movie/display/BitmapNodeUser.h"

#include "display/list/SObject.h"
#include "display/list/SObjectFlags.h"

namespace lumio {

BitmapNodeUser::BitmapNodeUser(pelgc::GC& gc) : GCRoot(&gc, this, sizeof(*this), true), node_(&gc) {}

void BitmapNodeUser::setNode(SObject* node) { node_.set(gc(), node); }

bool BitmapNodeUser::trace(pelgc::GC* gc, std::size_t) {
    node_.trace(gc);
    return false;
}

void BitmapNodeUser::bitmapChanged(const SRECT&) {
    // The whole node is marked, whatever rectangle changed.
    if (SObject* shownBy = node_.get()) shownBy->invalidate(bits(SObjectFlag::Dirty));
}

}  // namespace lumio
