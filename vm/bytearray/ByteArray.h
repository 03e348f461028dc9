#pragma once

#include <bit>
#include <cstdint>
#include <optional>

#include "vm/bytearray/ByteArrayStorage.h"
#include "vm/bytearray/ByteArrayStorageRef.h"
#include "vm/bytearray/ByteArrayTransfer.h"
#include "vm/bytearray/ByteOrder.h"
#include "vm/bytearray/DataInput.h"
#include "vm/bytearray/DataOutput.h"
#include "vm/bytearray/StreamErrorKind.h"
#include "vm/core/DomainMemory.h"
#include "vm/core/DomainMemorySubscriber.h"
#include "vm/core/ErrorId.h"
#include "vm/core/UnmanagedPointerList.h"

namespace pelgc {
class GC;
}

namespace vexcore {

class ByteBuffer;
class StreamHost;

// The native byte buffer behind the script ByteArray class: a growable run of bytes with a
// read/write position, readable and writable as a byte stream. The bytes live in a
// reference-counted ByteArrayStorage outside the collected heap; they may be attached
// copy-on-write (embedded data owned by someone else: copied before the first write), shared with
// other workers (shareable arrays), and used as a script domain's directly addressed memory
// (subscribers, told whenever the bytes move or resize).
//
// Growth doubles the capacity with a 4096-byte floor; a script that sets the length of an empty
// array gets exactly that capacity, and arrays of 24 MiB or more that a script resizes directly
// move in 24 MiB steps. Capacity is counted as external memory of the collector.
//
// Errors (MemoryError 1000 for lengths of 0xFFFFE000 or more and failed allocations, RangeError
// 1506 for shrinking or clearing domain memory, EOFError 2030 for short reads) leave the bytes,
// length and position as they were.
class ByteArray final : public DataInput, public DataOutput, public DomainMemory {
public:
    // A new empty array.
    explicit ByteArray(StreamHost& toplevel);
    // Receipt from another worker: the same storage when other is shareable, else a copy.
    ByteArray(StreamHost& toplevel, const ByteArray& other);
    // Adoption of a transferred storage.
    ByteArray(StreamHost& toplevel, const ByteArrayTransfer& transfer);
    ~ByteArray() override;

    [[nodiscard]] StreamHost& toplevel() const override { return toplevel_; }

    // ---- Stream primitives -------------------------------------------------------------------------

    // max(length, position) - position.
    [[nodiscard]] uint32_t available() const override;
    // EOFError 2030 (nothing moves) when fewer than count bytes are available.
    void read(void* buffer, uint32_t count) override;
    // Writes at the position, growing as needed; the length follows a position beyond it (the gap
    // reads as zeros). The source may lie inside this array's own bytes.
    void write(const void* buffer, uint32_t count) override;

    // ---- Contents ----------------------------------------------------------------------------------

    [[nodiscard]] uint32_t length() const { return storage_->length(); }
    [[nodiscard]] uint32_t capacity() const { return storage_->capacity(); }
    // The bytes for reading (null when there are none); copy-on-write bytes are not to be written.
    [[nodiscard]] const uint8_t* data() const { return storage_->data(); }
    // The bytes for writing: copy-on-write bytes are first copied into private storage.
    [[nodiscard]] uint8_t* dataForWrite();
    [[nodiscard]] bool isCopyOnWrite() const { return storage_->isCopyOnWrite(); }

    [[nodiscard]] uint32_t position() const { return position_; }
    // May lie beyond the length.
    void setPosition(uint32_t position) { position_ = position; }

    // ---- Typed reads ---------------------------------------------------------------------------------

    // The stream's typed reads, inline for the natives and the compiled code: the value's bytes are
    // read in place, with the length and the data pointer checked once for them. Bytes not within the
    // length are the end of the stream, as the stream's checked read finds it: EOFError 2030 and
    // nothing moves.
    [[nodiscard]] bool readBoolean() { return readU8() != 0; }
    [[nodiscard]] uint8_t readU8() { return *claimInPlace(1); }
    [[nodiscard]] uint16_t readU16() { return byteorder::loadU16(claimInPlace(2), isLittleEndian()); }
    [[nodiscard]] uint32_t readU32() { return byteorder::loadU32(claimInPlace(4), isLittleEndian()); }
    [[nodiscard]] float readFloat() { return std::bit_cast<float>(readU32()); }
    [[nodiscard]] double readDouble() {
        return std::bit_cast<double>(byteorder::loadU64(claimInPlace(8), isLittleEndian()));
    }
    // A 4-byte word at the position in the stream's byte order, moving the position past it.
    [[nodiscard]] uint32_t readWord() { return readU32(); }
    // Writes a 4-byte word at the position: in place when it lies within the length in private bytes,
    // else through the stream's checked write (growth, the copy of copy-on-write bytes).
    void writeWord(uint32_t value) {
        if (uint8_t* word = nullptr; storage_->findBytes(position_, 4, true, &word)) [[likely]] {
            byteorder::storeU32(word, value, isLittleEndian());
            position_ += 4;
            return;
        }
        writeU32(value);
    }

    // The length set by engine code; new bytes read as zero, a position beyond it moves back.
    void setLength(uint32_t length) { changeLength(length, false); }
    // The length set by a script (exact capacity for an empty array, 24 MiB steps for big ones).
    void setLengthFromScript(uint32_t length) { changeLength(length, true); }
    // Capacity for at least minimum bytes (the length does not change).
    void ensureCapacity(uint32_t minimum);
    // Releases the bytes (the position stays; the script method resets it).
    void clear();
    // Attaches bytes that owner keeps alive, copy-on-write, in place of the current ones.
    void setCopyOnWriteData(const void* owner, const uint8_t* bytes, uint32_t count);
    // The object that keeps copy-on-write bytes alive (the script object traces it), or null.
    [[nodiscard]] const void* copyOnWriteOwner() const { return copyOnWriteOwner_; }

    // Element access: the byte at index, or nothing at or beyond the length.
    [[nodiscard]] std::optional<uint8_t> byteAt(uint32_t index) const;
    // Stores at index, first extending the length to index + 1 when needed.
    void setByteAt(uint32_t index, uint8_t value);

    // Replaces the bytes with private ones (compression results) and sets the position.
    void adoptBytes(ByteBuffer&& bytes, uint32_t position);

    // ---- Sharing between workers -------------------------------------------------------------------

    [[nodiscard]] bool isShareable() const { return shareable_; }
    void setShareable(bool shareable) {
        shareable_ = shareable;
        if (shareable) storage_->markMayBeShared();
    }
    // Set while another subsystem's native code works on the bytes and must not see them shared.
    [[nodiscard]] bool isInNativeUse() const { return inNativeUse_; }
    void setInNativeUse(bool inUse) { inNativeUse_ = inUse; }
    // Shareable and referenced by more than this array.
    [[nodiscard]] bool isStorageShared() const { return shareable_ && storage_->refCount() > 1; }
    [[nodiscard]] ByteArrayStorage* storage() const { return storage_.get(); }
    // The hand-over record for a worker message: the storage itself (copy-on-write bytes made
    // private first) when shareable, else a storage with a copy of the bytes.
    [[nodiscard]] ByteArrayTransfer toTransfer();

    // ---- Domain memory -----------------------------------------------------------------------------

    // Whether a domain uses the bytes, through this array or another over the same storage.
    [[nodiscard]] bool hasSubscribers() const { return storage_->hasSubscribers(); }
    // Refused (false) below 1024 bytes; otherwise the subscriber is told the base and length at
    // once and after every change, made through any array over the storage. Copy-on-write bytes
    // are made private first, since the subscriber writes to them directly.
    [[nodiscard]] bool addSubscriber(DomainMemorySubscriber& subscriber) override;
    // Whether it was subscribed.
    bool removeSubscriber(DomainMemorySubscriber& subscriber) override;

    // Raises the numbered error of a kind through the toplevel.
    [[noreturn]] void throwError(StreamErrorKind kind, ErrorId id);

private:
    class ResizeScope;

    // The count bytes at the position, the position moved past them; EOFError 2030 (nothing moves)
    // when they do not lie within the length. The throw does not return, so a reading loop keeps its
    // values in registers across it.
    [[nodiscard]] const uint8_t* claimInPlace(uint32_t count) {
        uint8_t* bytes = nullptr;
        if (!storage_->findBytes(position_, count, false, &bytes)) [[unlikely]] throwEOFError();
        position_ += count;
        return bytes;
    }

    [[nodiscard]] pelgc::GC& gc() const;
    void changeLength(uint32_t length, bool fromScript);
    // The length change itself (inside the safepoint when shared).
    void resize(uint32_t length, bool fromScript);
    // The growth rule for a requested length.
    void growTo(uint32_t requested, bool fromScript);
    // New private bytes of capacity n, the 4096 floor and the requested length applied.
    void reallocate(uint64_t capacity, uint32_t requested, bool fromScript);
    // New private bytes of exactly capacity, holding the current bytes that fit.
    void replaceWithCopy(uint64_t capacity);
    // Copies count bytes in at the position (room has been made).
    void copyIn(const void* buffer, uint32_t count);
    // The storage's length, zero-filling bytes that become part of it.
    void setStorageLength(uint32_t length);
    // Runs work inside a safepoint task when the storage is shared and the thread takes part.
    template <typename Work>
    void runExclusive(Work&& work);
    // After a resize: tells the storage's subscribers and the observer, frees replaced private bytes.
    void commitResize(const ByteArrayStorage::Bytes& before) noexcept;
    // Private bytes into a new storage of the same capacity and length.
    [[nodiscard]] ByteArrayStorage* copyStorage() const;

    StreamHost& toplevel_;
    // The heap the bytes are counted in, kept apart from the core: an array the heap finalizes when it
    // goes (after the core) still uncounts its bytes.
    pelgc::GC& gc_;
    // The subscribers that came through this array (released with it).
    UnmanagedPointerList<DomainMemorySubscriber*> subscribers_;
    const void* copyOnWriteOwner_ = nullptr;
    uint32_t position_ = 0;
    ByteArrayStorageRef storage_;
    bool shareable_ = false;
    bool inNativeUse_ = false;
};

}  // namespace vexcore
