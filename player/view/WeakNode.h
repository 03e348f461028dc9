#pragma once

namespace pelgc {
class GC;
class GCWeakRef;
}  // namespace pelgc

namespace lumio {

class SObject;

// A reference to a display node that does not keep it alive: it reads as null once the collector
// took the node. The owner reports it to the collector (trace) so the reference itself stays.
class WeakNode {
public:
    [[nodiscard]] SObject* get() const;
    void set(pelgc::GC& gc, SObject* node);
    void clear() { ref_ = nullptr; }
    void trace(pelgc::GC& gc) const;

private:
    pelgc::GCWeakRef* ref_ = nullptr;
};

}  // namespace lumio
