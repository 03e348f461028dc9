#pragma once

namespace pelgc {

class GC;

// Told of the phases of its collector's work: around every sweep and every reap of the zero-count
// table, and of each object the reaper is about to destroy. Links itself into the collector's observer
// list for its lifetime; a collector destroyed first clears the observer's collector.
class GCObserver {
public:
    explicit GCObserver(GC* gc);
    virtual ~GCObserver();
    GCObserver(const GCObserver&) = delete;
    GCObserver& operator=(const GCObserver&) = delete;

    // At the start of every sweep (weak references read now keep their targets), and after it.
    virtual void presweep() {}
    virtual void postsweep() {}
    // Around every reap of the zero-count table.
    virtual void prereap() {}
    virtual void postreap() {}
    // For each object the reaper is about to destroy, before its destructor.
    virtual void prereapObject(void* /*object*/) {}

    [[nodiscard]] GC* gc() const { return gc_; }
    void detach() { gc_ = nullptr; }

private:
    friend class GC;

    GC* gc_;
    GCObserver* next_ = nullptr;
    GCObserver* prev_ = nullptr;
};

}  // namespace pelgc
