#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace vexcore {

class PoolObject;
class VmCore;

// Hears that a pool of its core is being destroyed (its block was collected), so that records kept by
// the pool's address go before the address can name another pool. It is told while the sweep holds the
// core's heap (on the core's thread, or on another one while the core's thread is outside the heap,
// and so outside its script code); it must not allocate collected memory nor touch other collected
// objects, which may die in the same sweep.
class PoolGoneListener {
public:
    virtual void onPoolGone(const PoolObject* pool) = 0;

protected:
    PoolGoneListener() = default;
    ~PoolGoneListener() = default;
    PoolGoneListener(const PoolGoneListener&) = default;
    PoolGoneListener& operator=(const PoolGoneListener&) = default;
};

// The listeners of every core of the process, under a lock (worker cores run on threads of their
// own). A pool tells the listeners of its core only, comparing the core's address without reading
// it: a pool may be swept after its core went, whose listeners left this list before.
class PoolGoneNotices {
public:
    [[nodiscard]] static PoolGoneNotices& instance();

    void listen(const VmCore* core, PoolGoneListener* listener);
    void stopListening(const PoolGoneListener* listener);
    // The pool's destructor: its core's listeners hear of it.
    void poolGone(const PoolObject* pool, const VmCore* core);

private:
    std::mutex lock_;
    std::vector<std::pair<const VmCore*, PoolGoneListener*>> listeners_;
};

}  // namespace vexcore
