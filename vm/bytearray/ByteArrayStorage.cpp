#include "vm/bytearray/ByteArrayStorage.h"

#include <algorithm>
#include <mutex>

#include "vm/bytearray/ByteArrayCookies.h"
#include "vm/bytearray/ByteBufferAllocator.h"

namespace vexcore {

ByteArrayStorage::~ByteArrayStorage() {
    if (!isCopyOnWrite()) ByteBufferAllocator::release(data());
}

uint32_t ByteArrayStorage::pointerCheck(const uint8_t* data) { return pointerCheck(data, byteArrayCookie32()); }

uint32_t ByteArrayStorage::pointerCheck(const uint8_t* data, uint32_t cookie) {
    const auto address = reinterpret_cast<uint64_t>(data);
    return static_cast<uint32_t>(address >> 32) ^ static_cast<uint32_t>(address) ^ cookie;
}

uint8_t* ByteArrayStorage::data() const {
    if (pointerCheck(data_) != dataCheck_) fatalCorruptionStop();
    return data_;
}

uint32_t ByteArrayStorage::capacity() const {
    if ((capacity_ ^ byteArrayCookie32()) != capacityCheck_) fatalCorruptionStop();
    return capacity_;
}

uint32_t ByteArrayStorage::checkedLength(uint32_t cookie) const {
    const uint64_t word = lengthWord_.load(std::memory_order_acquire);
    const auto length = static_cast<uint32_t>(word);
    if ((length ^ cookie) != static_cast<uint32_t>(word >> 32)) fatalCorruptionStop();
    return length;
}

uint32_t ByteArrayStorage::length() const { return checkedLength(byteArrayCookie32()); }

bool ByteArrayStorage::isCopyOnWrite() const {
    if ((static_cast<uint32_t>(copyOnWrite_) ^ byteArrayCookie32()) != copyOnWriteCheck_) fatalCorruptionStop();
    return copyOnWrite_ != 0;
}

uint8_t* ByteArrayStorage::wordAt(uint32_t at, bool forWrite) const {
    const uint32_t cookie = byteArrayCookie32();
    const uint32_t length = checkedLength(cookie);
    if (length < 4 || at > length - 4) return nullptr;
    if (forWrite) {
        if ((static_cast<uint32_t>(copyOnWrite_) ^ cookie) != copyOnWriteCheck_) fatalCorruptionStop();
        if (copyOnWrite_ != 0) return nullptr;
    }
    if (pointerCheck(data_, cookie) != dataCheck_) fatalCorruptionStop();
    return data_ + at;
}

void ByteArrayStorage::setLength(uint32_t length) {
    lengthWord_.store(uint64_t{length ^ byteArrayCookie32()} << 32 | length, std::memory_order_release);
}

void ByteArrayStorage::install(const Bytes& bytes) {
    data_ = bytes.data;
    dataCheck_ = pointerCheck(bytes.data);
    capacity_ = bytes.capacity;
    capacityCheck_ = bytes.capacity ^ byteArrayCookie32();
    copyOnWrite_ = bytes.copyOnWrite ? -1 : 0;
    copyOnWriteCheck_ = static_cast<uint32_t>(copyOnWrite_) ^ byteArrayCookie32();
    setLength(bytes.length);
}

void ByteArrayStorage::addSubscriber(DomainMemorySubscriber& subscriber) {
    std::lock_guard<platform::SpinLock> guard(subscribersLock_);
    subscribers_.push_back(&subscriber);
}

void ByteArrayStorage::removeSubscriber(DomainMemorySubscriber& subscriber) {
    std::lock_guard<platform::SpinLock> guard(subscribersLock_);
    std::erase(subscribers_, &subscriber);
}

bool ByteArrayStorage::hasSubscribers() const {
    std::lock_guard<platform::SpinLock> guard(subscribersLock_);
    return !subscribers_.empty();
}

void ByteArrayStorage::tellSubscribers(uint8_t* base, uint32_t length) const noexcept {
    std::lock_guard<platform::SpinLock> guard(subscribersLock_);
    for (DomainMemorySubscriber* subscriber : subscribers_) subscriber->domainMemoryChanged(base, length);
}

}  // namespace vexcore
