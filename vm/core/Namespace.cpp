#include "vm/core/Namespace.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCObjectObserver.h"
#include "platform/gc/GCPageHeader.h"
#include "vm/core/SampledTypeCodes.h"
#include "vm/core/String.h"
#include "vm/core/TextWriter.h"
#include "vm/core/AtomMember.h"
#include "vm/core/VmCore.h"

namespace vexcore {

Namespace::Namespace(Atom prefix, String* uri, Kind kind, int32_t apiVersion)
    : prefix_(prefix),
      uriWord_(reinterpret_cast<uintptr_t>(uri) | (static_cast<uintptr_t>(kind) & kKindMask)),
      apiVersion_(apiVersion) {
    // Both fields are set while only the thread stack reaches the namespace, so they need no barrier (the
    // final mark rescans what slices found there); they gain their counted references here.
    AtomMember::retain(prefix_);
    if (uri != nullptr) uri->incrementRef();
    // A profiler following objects learns that a namespace was made.
    if (pelgc::GCObjectObserver* observer = gc()->objectObserver()) [[unlikely]] {
        observer->onNewObject(this, kSampledNamespaceType);
    }
}

namespace {

// Gives back a reference, except to an object that the running sweep is freeing as well (its count
// word may already be gone).
void releaseUnlessSwept(pelgc::GC* gc, pelgc::RCObject* object) {
    if (object == nullptr) return;
    if (gc->isSweeping() && (pelgc::GC::objectBits(object) & pelgc::ObjectBits::kMarked) == 0) return;
    pelgc::RCObject::decrementRef(object);
}

}  // namespace

// The collector takes a dying namespace out of its zero-count table itself.
Namespace::~Namespace() {
    pelgc::GC* collector = gc();
    releaseUnlessSwept(collector, uri());
    if (isCountedAtom(prefix_)) releaseUnlessSwept(collector, static_cast<pelgc::RCObject*>(atomPointer(prefix_)));
}

bool Namespace::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    gc->traceAtom(prefix_);
    gc->traceObject(uri());
    return false;
}

bool Namespace::isPublic() const {
    const String* text = uri();
    return kind() == kPublic && text != nullptr && text->isEmpty();
}

bool Namespace::hasPrefix() const {
    return isStringAtom(prefix_) && !atomString(prefix_)->isEmpty() && atomString(prefix_)->isInterned();
}

bool Namespace::equals(const Namespace* a, const Namespace* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    if (isNullAtom(a->prefix_) || isNullAtom(b->prefix_)) return false;
    return a->uriWord_ == b->uriWord_ && a->apiVersion_ == b->apiVersion_;
}

std::size_t Namespace::bytesUsed() const {
    std::size_t bytes = kOwnSize;
    if (isStringAtom(prefix_)) bytes += atomString(prefix_)->bytesUsed();
    if (const String* text = uri(); text != nullptr) bytes += text->bytesUsed();
    return bytes;
}

TextWriter& Namespace::writeTo(TextWriter& writer, const Namespace* ns) {
    if (ns == nullptr) return writer.writeCString("null");
    return writer.writeString(ns->uri());
}

int32_t Namespace::nextNameIndex(int32_t index) {
    // 0 -> 1 ("uri"), 1 -> 2 ("prefix"), then the end.
    return index >= 0 && index < 2 ? index + 1 : 0;
}

Atom Namespace::nameAt(VmCore* core, int32_t index) {
    switch (index) {
        case 1: return stringAtom(core->constant(CoreString::kUri));
        case 2: return stringAtom(core->constant(CoreString::kPrefix));
        default: return kNullStringAtom;
    }
}

Atom Namespace::valueAt(int32_t index) const {
    switch (index) {
        case 1: return uri() != nullptr ? stringAtom(uri()) : kNullStringAtom;
        case 2: return prefix_;
        default: return kUndefinedAtom;
    }
}

}  // namespace vexcore
