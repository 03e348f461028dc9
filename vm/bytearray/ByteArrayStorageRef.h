#pragma once

#include <cstdint>
#include <utility>

#include "vm/bytearray/ByteArrayCookies.h"
#include "vm/bytearray/ByteArrayStorage.h"

namespace vexcore {

// A ByteArray's owning reference to its storage. The pointer is kept XORed with the process's
// 64-bit cookie and decoded at each use, so that an overwritten field points nowhere useful;
// holding a storage adds a reference, letting go releases one. The state without storage is the
// cookie itself.
class ByteArrayStorageRef {
public:
    ByteArrayStorageRef() = default;
    explicit ByteArrayStorageRef(ByteArrayStorage* storage) { assign(storage); }
    ~ByteArrayStorageRef() { assign(nullptr); }
    ByteArrayStorageRef(const ByteArrayStorageRef&) = delete;
    ByteArrayStorageRef& operator=(const ByteArrayStorageRef&) = delete;

    void assign(ByteArrayStorage* storage) {
        if (storage != nullptr) storage->addRef();
        ByteArrayStorage* previous = get();
        encoded_ = encode(storage);
        if (previous != nullptr) previous->release();
    }

    [[nodiscard]] ByteArrayStorage* get() const {
        return reinterpret_cast<ByteArrayStorage*>(encoded_ ^ byteArrayCookie64());
    }
    ByteArrayStorage* operator->() const { return get(); }

private:
    [[nodiscard]] static uint64_t encode(ByteArrayStorage* storage) {
        return reinterpret_cast<uint64_t>(storage) ^ byteArrayCookie64();
    }

    uint64_t encoded_ = encode(nullptr);
};

}  // namespace vexcore
