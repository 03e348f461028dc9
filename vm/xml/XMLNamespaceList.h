/*
 * Wraps a list of counted references in a collected object, so that an element can reach its
 * declarations through one pointer; entries go in through list() and come out by index.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"
#include "vm/core/Namespace.h"
#include "vm/core/RCList.h"

namespace vexcore {

// The namespaces declared on one element, as counted references, in declaration order.
class XMLNamespaceList final : public pelgc::GCObject {
public:
    XMLNamespaceList(pelgc::GC* gc, uint32_t capacity) : list_(gc, capacity) {}

    // The capacity only reserves room: XMLNode::deepCopy still adds its entries one by one
    // afterwards.
    [[nodiscard]] static XMLNamespaceList* create(pelgc::GC* gc, uint32_t capacity) {
        return new (gc) XMLNamespaceList(gc, capacity);
    }

    [[nodiscard]] RCList<Namespace>& list() { return list_; }
    [[nodiscard]] const RCList<Namespace>& list() const { return list_; }
    [[nodiscard]] uint32_t length() const { return list_.length(); }
    [[nodiscard]] Namespace* get(uint32_t index) const { return list_.get(index); }

    bool trace(pelgc::GC* gc, std::size_t /*cursor*/) override {
        list_.gcTrace(gc);
        return false;
    }

private:
    RCList<Namespace> list_;
};

}  // namespace vexcore
