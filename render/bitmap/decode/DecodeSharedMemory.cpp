/*
 * Moves request bytes and pixels between the parent and a decode child through memory files
 * instead of copying them over a channel. The parent creates, sizes, fills and seals a file in
 * DecodeSharedMemory; the child maps the descriptor it received through DecodeSharedView or
 * DecodeKeptView. Both sides map through mapDecodeMemoryExactly, which checks the file's size
 * first.
 */
#include "render/bitmap/decode/DecodeSharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lumio {

uint8_t* mapDecodeMemoryExactly(int descriptor, size_t bytes, bool writable) {
    struct stat info {};
    // Touching a mapped page past the end of its file raises SIGBUS, so a file of another size is
    // refused before it is mapped.
    if (descriptor < 0 || bytes == 0 || fstat(descriptor, &info) != 0 || static_cast<size_t>(info.st_size) != bytes) {
        return nullptr;
    }
    // MAP_SHARED lets the parent's view see the pixels the child writes; a private mapping would
    // keep those writes to the child.
    void* mapped = mmap(nullptr, bytes, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, descriptor, 0);
    return mapped == MAP_FAILED ? nullptr : static_cast<uint8_t*>(mapped);
}

DecodeSharedMemory::~DecodeSharedMemory() { release(); }

bool DecodeSharedMemory::createSized(size_t bytes) {
    release();
    if (bytes == 0) return false;
    // Without MFD_ALLOW_SEALING the file starts out sealed against further seals, and both
    // callers' F_ADD_SEALS would fail.
    descriptor_ = memfd_create("lumio-decode-request", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (descriptor_ < 0 || ftruncate(descriptor_, static_cast<off_t>(bytes)) != 0) {
        release();
        return false;
    }
    bytes_ = bytes;
    return true;
}

bool DecodeSharedMemory::holdCopyOf(const uint8_t* data, size_t bytes) {
    if (data == nullptr || !createSized(bytes)) return false;
    size_t written = 0;
    while (written < bytes) {
        const ssize_t n = pwrite(descriptor_, data + written, bytes - written, static_cast<off_t>(written));
        // An interrupted write moved nothing and is tried again; a short one goes on from written.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            release();
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // The write seal is refused while a writable shared mapping exists, which filling the file
    // with pwrite avoids. F_SEAL_SEAL fixes the set of seals.
    if (fcntl(descriptor_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        release();
        return false;
    }
    return true;
}

const uint8_t* DecodeSharedMemory::holdRoomForChild(size_t bytes) {
    // No write seal here: the child has to write its pixels into this file.
    if (!createSized(bytes) || fcntl(descriptor_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        release();
        return nullptr;
    }
    view_ = mapDecodeMemoryExactly(descriptor_, bytes, false);
    if (view_ == nullptr) release();
    return view_;
}

void DecodeSharedMemory::release() {
    // bytes_ is still the mapped length here, so it is cleared only after the unmapping.
    if (view_ != nullptr) munmap(view_, bytes_);
    if (descriptor_ >= 0) close(descriptor_);
    view_ = nullptr;
    descriptor_ = -1;
    bytes_ = 0;
}

DecodeSharedView::DecodeSharedView(int descriptor, size_t bytes, bool writable)
    : descriptor_(descriptor), bytes_(bytes), data_(mapDecodeMemoryExactly(descriptor, bytes, writable)) {}

DecodeSharedView::~DecodeSharedView() {
    if (data_ != nullptr) munmap(data_, bytes_);
    if (descriptor_ >= 0) close(descriptor_);
}

DecodeKeptView::~DecodeKeptView() { release(); }

void DecodeKeptView::release() {
    if (data_ != nullptr) munmap(data_, bytes_);
    data_ = nullptr;
    bytes_ = 0;
}

uint8_t* DecodeKeptView::map(int descriptor, size_t bytes) {
    struct stat info {};
    const bool known = descriptor >= 0 && fstat(descriptor, &info) == 0;
    // The descriptor number may differ on each request, so the file is known by device and inode.
    // The kept mapping holds the file alive, so its inode number cannot pass to another file
    // meanwhile.
    const bool same = known && data_ != nullptr && static_cast<uint64_t>(info.st_dev) == device_ &&
                      static_cast<uint64_t>(info.st_ino) == inode_ && bytes == bytes_;
    if (!same) {
        release();
        data_ = known ? mapDecodeMemoryExactly(descriptor, bytes, true) : nullptr;
        if (data_ != nullptr) {
            device_ = static_cast<uint64_t>(info.st_dev);
            inode_ = static_cast<uint64_t>(info.st_ino);
            bytes_ = bytes;
        }
    }
    // A mapping outlives its descriptor, so this is closed on every path, also when the kept
    // mapping is reused.
    if (descriptor >= 0) close(descriptor);
    return data_;
}

}  // namespace lumio
