#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// Maps a memory file passed between a decode child and its parent when its size is exactly bytes;
// null otherwise (a zero size included). Writable asks for a read-write mapping.
[[nodiscard]] uint8_t* mapDecodeMemoryExactly(int descriptor, size_t bytes, bool writable);

// The parent's memory for one request to a decode process, in a sealed memory file whose descriptor
// goes to the child with the request: either a copy of the input the child can only read, or room the
// child writes pixels into and the parent only reads. The seals keep the child from resizing it under
// the parent's reads.
class DecodeSharedMemory {
public:
    DecodeSharedMemory() = default;
    ~DecodeSharedMemory();
    DecodeSharedMemory(const DecodeSharedMemory&) = delete;
    DecodeSharedMemory& operator=(const DecodeSharedMemory&) = delete;

    // Holds a copy of bytes, sealed against writes and resizing. False on failure or an empty input.
    [[nodiscard]] bool holdCopyOf(const uint8_t* data, size_t bytes);
    // Holds bytes of zeroed room sealed against resizing; returns the parent's read-only view of it, or
    // null on failure.
    [[nodiscard]] const uint8_t* holdRoomForChild(size_t bytes);

    [[nodiscard]] int descriptor() const { return descriptor_; }
    [[nodiscard]] size_t size() const { return bytes_; }

private:
    [[nodiscard]] bool createSized(size_t bytes);
    void release();

    int descriptor_ = -1;
    size_t bytes_ = 0;
    uint8_t* view_ = nullptr;
};

// The child's mapping of a memory file the parent passed with a request; it owns the descriptor and
// closes it with the mapping. data() is null when the file is not exactly the size the request gave.
class DecodeSharedView {
public:
    DecodeSharedView(int descriptor, size_t bytes, bool writable);
    ~DecodeSharedView();
    DecodeSharedView(const DecodeSharedView&) = delete;
    DecodeSharedView& operator=(const DecodeSharedView&) = delete;

    [[nodiscard]] uint8_t* data() const { return data_; }

private:
    int descriptor_;
    size_t bytes_;
    uint8_t* data_;
};

// The child's mapping of room the parent sends with request after request, the same memory file each
// time: mapped when a file first comes and kept while the same one comes again, so that its pages stay
// in the child's page tables instead of faulting in anew for every request.
class DecodeKeptView {
public:
    DecodeKeptView() = default;
    ~DecodeKeptView();
    DecodeKeptView(const DecodeKeptView&) = delete;
    DecodeKeptView& operator=(const DecodeKeptView&) = delete;

    // The writable mapping of the file behind descriptor, which it closes; null when the file is not
    // exactly bytes long (the mapping kept until then is dropped).
    [[nodiscard]] uint8_t* map(int descriptor, size_t bytes);

private:
    void release();

    uint64_t device_ = 0;
    uint64_t inode_ = 0;
    size_t bytes_ = 0;
    uint8_t* data_ = nullptr;
};

}  // namespace lumio
