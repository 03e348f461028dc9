#pragma once

#include <cstddef>
#include <string_view>

#include "platform/gc/GCMember.h"
#include "vm/core/OutputStream.h"

namespace vexcore {

// A growable byte buffer on the core's collected heap (a block without pointers), always
// zero-terminated after its text. Writing appends; the buffer is freed when the stream is destroyed.
// The stream may itself live inside a collected object: the buffer pointer is a member field, whose
// stores run the barrier of the object that holds the stream (none when it lives elsewhere).
class StringOutputStream final : public OutputStream {
public:
    explicit StringOutputStream(pelgc::GC* gc) : gc_(gc) {}
    ~StringOutputStream() override;
    StringOutputStream(const StringOutputStream&) = delete;
    StringOutputStream& operator=(const StringOutputStream&) = delete;

    void write(const char* text) override;
    void writeBytes(const char* bytes, std::size_t count) override;
    // Room for a text of total bytes and its terminating zero. A buffer too small is replaced by one of
    // 2 * total + 2 bytes holding the old text; the old one is freed at once.
    void ensureCapacity(std::size_t total);

    [[nodiscard]] std::string_view text() const { return {buffer_ != nullptr ? buffer_.get() : "", length_}; }
    // The zero-terminated text ("" before the first write).
    [[nodiscard]] const char* c_str() const { return buffer_ != nullptr ? buffer_.get() : ""; }
    [[nodiscard]] std::size_t length() const { return length_; }
    [[nodiscard]] std::size_t capacity() const { return capacity_; }

private:
    pelgc::GC* gc_;
    pelgc::GCMember<char> buffer_;
    std::size_t length_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace vexcore
