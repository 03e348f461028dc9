#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"
#include "vm/core/GCList.h"

namespace vexcore {

class XMLNode;

// A collected list of node pointers: an element's attributes or children, or the nodes a text
// conversion produced. Made with the exact capacity about to be used, and only when needed.
class XMLNodeList final : public pelgc::GCObject {
public:
    XMLNodeList(pelgc::GC* gc, uint32_t capacity) : list_(gc, capacity) {}

    [[nodiscard]] static XMLNodeList* create(pelgc::GC* gc, uint32_t capacity) {
        return new (gc) XMLNodeList(gc, capacity);
    }

    [[nodiscard]] GCList<XMLNode>& list() { return list_; }
    [[nodiscard]] const GCList<XMLNode>& list() const { return list_; }
    [[nodiscard]] uint32_t length() const { return list_.length(); }
    [[nodiscard]] XMLNode* get(uint32_t index) const { return list_.get(index); }

    bool trace(pelgc::GC* gc, std::size_t /*cursor*/) override {
        list_.gcTrace(gc);
        return false;
    }

private:
    GCList<XMLNode> list_;
};

}  // namespace vexcore
