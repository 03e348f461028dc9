#pragma once

#include <cstdint>

namespace lumio {

// The base of the peer-to-peer transport's shared objects: a count of holders that starts at 1 with
// the object's maker. retain adds a holder; release drops one and deletes the object when it was the
// last. The transport uses each object from one thread at a time, so the count is no atomic.
class PeerObject {
public:
    PeerObject() = default;
    PeerObject(const PeerObject&) = delete;
    PeerObject& operator=(const PeerObject&) = delete;

    void retain() { ++count_; }
    void release() {
        if (count_ == 1) {
            delete this;
            return;
        }
        --count_;
    }
    [[nodiscard]] int32_t count() const { return count_; }

protected:
    virtual ~PeerObject() = default;

private:
    int32_t count_ = 1;
};

}  // namespace lumio
