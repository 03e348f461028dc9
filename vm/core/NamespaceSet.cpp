/*
 * Builds and walks a set of namespaces held in one collected block, the header followed directly
 * by its members. create sizes the block for a fixed count, setAt fills the slots one at a time,
 * and contains and writeTo visit them in index order. A slot may still be null when it is read.
 */
#include "vm/core/NamespaceSet.h"

#include <memory>
#include <new>

#include "platform/gc/GC.h"
#include "vm/core/Namespace.h"
#include "vm/core/TextWriter.h"

namespace vexcore {

NamespaceSet* NamespaceSet::create(pelgc::GC* gc, int32_t count) {
    if (count < 0) count = 0;
    void* block = gc->allocExtra(sizeof(NamespaceSet), static_cast<std::size_t>(count) * sizeof(Member),
                                 pelgc::GC::kZero | pelgc::GC::kContainsPointers);
    return new (block) NamespaceSet(count);
}

NamespaceSet::NamespaceSet(int32_t count) : countWord_(static_cast<uint64_t>(count) << 1) {
    std::uninitialized_default_construct_n(members(), count);
}

NamespaceSet* NamespaceSet::single(pelgc::GC* gc, Namespace* ns) {
    NamespaceSet* set = create(gc, 1);
    set->setAt(0, ns);
    return set;
}

void NamespaceSet::setAt(int32_t i, Namespace* ns) {
    members()[i] = ns;
    // Bit 0 lies below the count, so setting it leaves count() alone: with three members the word
    // goes from 6 to 7, and 7 >> 1 is still 3.
    if (ns != nullptr && ns->isPublic()) countWord_ |= 1;
}

bool NamespaceSet::contains(const Namespace* ns) const {
    for (int32_t i = 0; i < count(); ++i) {
        if (members()[i] == ns) return true;
    }
    return false;
}

TextWriter& NamespaceSet::writeTo(TextWriter& writer, const NamespaceSet* set) {
    if (set == nullptr) return writer.writeCString("null");
    writer.writeChar('{');
    for (int32_t i = 0; i < set->count(); ++i) {
        if (i > 0) writer.writeChar(',');
        const Namespace* ns = set->at(i);
        if (ns != nullptr && ns->isPublic()) {
            writer.writeCString("public");
        } else {
            writer.writeNamespace(ns);
        }
    }
    return writer.writeChar('}');
}

}  // namespace vexcore
