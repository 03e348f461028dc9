/*
 * Holds the bytes behind byte arrays, keeping each field paired with a check word that the getters
 * verify before answering. Changes go through install, which writes the pointer, capacity and
 * ownership flag and then publishes the length through setLength. A separate list of subscribers,
 * guarded by its own spin lock, is told of a new base and length when tellSubscribers is called.
 */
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

uint8_t* ByteArrayStorage::data() const {
    if (pointerCheck(data_) != dataCheck_) fatalCorruptionStop();
    return data_;
}

uint32_t ByteArrayStorage::capacity() const {
    if ((capacity_ ^ byteArrayCookie32()) != capacityCheck_) fatalCorruptionStop();
    return capacity_;
}

uint32_t ByteArrayStorage::length() const { return checkedLength(byteArrayCookie32()); }

bool ByteArrayStorage::isCopyOnWrite() const {
    if ((static_cast<uint32_t>(copyOnWrite_) ^ byteArrayCookie32()) != copyOnWriteCheck_) fatalCorruptionStop();
    return copyOnWrite_ != 0;
}

void ByteArrayStorage::markMayBeShared() {
    mayBeShared_ = true;
    // Length 0 with a valid check, as 0 ^ cookie is the cookie itself: the word passes
    // verification, yet a read of one or more bytes finds no room in it.
    ownerLengthWord_ = uint64_t{byteArrayCookie32()} << 32;
}

void ByteArrayStorage::setLength(uint32_t length) {
    // With cookie 0xF0 and length 0x10 the check is 0xE0, so the word is 0x000000E000000010.
    const uint64_t word = uint64_t{length ^ byteArrayCookie32()} << 32 | length;
    lengthWord_.store(word, std::memory_order_release);
    // Once other workers may read the storage, only the atomic word is theirs to read.
    if (!mayBeShared_) ownerLengthWord_ = word;
}

void ByteArrayStorage::install(const Bytes& bytes) {
    data_ = bytes.data;
    dataCheck_ = pointerCheck(bytes.data);
    capacity_ = bytes.capacity;
    capacityCheck_ = bytes.capacity ^ byteArrayCookie32();
    copyOnWrite_ = bytes.copyOnWrite ? -1 : 0;
    copyOnWriteCheck_ = static_cast<uint32_t>(copyOnWrite_) ^ byteArrayCookie32();
    // Must stay last: its release store makes the fields written above visible to a reader that
    // acquires this length.
    setLength(bytes.length);
}

void ByteArrayStorage::addSubscriber(DomainMemorySubscriber& subscriber) {
    std::lock_guard<platform::SpinLock> guard(subscribersLock_);
    subscribers_.push_back(&subscriber);
}

void ByteArrayStorage::removeSubscriber(DomainMemorySubscriber& subscriber) {
    std::lock_guard<platform::SpinLock> guard(subscribersLock_);
    // Removes every entry for this subscriber, even if it was added more than once. The list holds
    // plain pointers, so a subscriber must be removed before it dies.
    std::erase(subscribers_, &subscriber);
}

bool ByteArrayStorage::hasSubscribers() const {
    std::lock_guard<platform::SpinLock> guard(subscribersLock_);
    return !subscribers_.empty();
}

void ByteArrayStorage::tellSubscribers(uint8_t* base, uint32_t length) const noexcept {
    std::lock_guard<platform::SpinLock> guard(subscribersLock_);
    // Runs with the lock held, so domainMemoryChanged must not add or remove subscribers here.
    for (DomainMemorySubscriber* subscriber : subscribers_) subscriber->domainMemoryChanged(base, length);
}

}  // namespace vexcore
