#pragma once

namespace pelgc {

class GC;

// Told of the phases of its collector's work: around every sweep and every reap of the zero-count
// table, of a mark that stalls, and, when made to watch them, of each object the reaper is about to
// destroy (a reap frees objects by the thousand, so it asks its observers about each only while one of
// them watches). Links itself into the collector's observer list for its lifetime; a collector
// destroyed first clears the observer's collector.
class GCObserver {
public:
    enum class ReapedObjects : bool { kUnwatched, kWatched };

    explicit GCObserver(GC* gc, ReapedObjects reapedObjects = ReapedObjects::kUnwatched);
    virtual ~GCObserver();
    GCObserver(const GCObserver&) = delete;
    GCObserver& operator=(const GCObserver&) = delete;

    // At the start of every sweep (weak references read now keep their targets), and after it.
    virtual void presweep() {}
    virtual void postsweep() {}
    // Around every reap of the zero-count table.
    virtual void prereap() {}
    virtual void postreap() {}
    // For each object the reaper is about to destroy, before its destructor, when the observer watches them.
    virtual void prereapObject(void* /*object*/) {}
    // A started mark stalls: the mutator stores into marked objects without allocating, so no
    // allocation brings its next slice. The observer that runs the mutator calls GC::stalledMarkWork
    // at its next safe point.
    virtual void markStalled() {}

    [[nodiscard]] GC* gc() const { return gc_; }
    [[nodiscard]] bool watchesReapedObjects() const { return reapedObjects_ == ReapedObjects::kWatched; }
    void detach() { gc_ = nullptr; }

private:
    friend class GC;

    GC* gc_;
    const ReapedObjects reapedObjects_;
    GCObserver* next_ = nullptr;
    GCObserver* prev_ = nullptr;
};

}  // namespace pelgc
