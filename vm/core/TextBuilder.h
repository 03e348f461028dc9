#pragma once

#include <cstddef>
#include <string_view>

#include "vm/core/OutputStream.h"
#include "vm/core/TextWriter.h"

namespace pelgc {
class GC;
}

namespace vexcore {

// A growable byte buffer on the core's collected heap (a block without pointers). Writing appends;
// the buffer is freed when the stream is destroyed.
class StringOutputStream final : public OutputStream {
public:
    explicit StringOutputStream(pelgc::GC* gc) : gc_(gc) {}
    ~StringOutputStream() override;
    StringOutputStream(const StringOutputStream&) = delete;
    StringOutputStream& operator=(const StringOutputStream&) = delete;

    void write(const char* text) override;
    void writeBytes(const char* bytes, std::size_t count) override;

    [[nodiscard]] std::string_view text() const { return {buffer_, length_}; }

private:
    pelgc::GC* gc_;
    char* buffer_ = nullptr;
    std::size_t length_ = 0;
    std::size_t capacity_ = 0;
};

// A TextWriter that writes into its own buffer, from which a String is made.
class TextBuilder : public TextWriter {
public:
    explicit TextBuilder(VmCore* core);
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    // The UTF-8 text written so far.
    [[nodiscard]] std::string_view text() const { return stream_.text(); }
    // The text as a new String of the core.
    [[nodiscard]] String* toString() const;

private:
    StringOutputStream stream_;
};

}  // namespace vexcore
