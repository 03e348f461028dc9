#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace vexcore {

class String;
class VmCore;

// The text JSON.stringify writes, kept outside the collected heap in a chain of chunks so that
// long output makes no intermediate strings; turned into one String at the end. The first chunk is
// the output's own (a short text takes no allocation), later ones come from the fixed allocator.
// Output that would reach 2^31 bytes stops the process with the too-large-object abort.
class JsonOutput {
public:
    // The largest block the fixed allocator serves from its size classes: a larger one would take
    // whole pages, which cost far more to take and give back than a short text takes to write.
    static constexpr uint32_t kChunkSize = 2016;

    JsonOutput() = default;
    ~JsonOutput() { release(); }
    JsonOutput(const JsonOutput&) = delete;
    JsonOutput& operator=(const JsonOutput&) = delete;

    // UTF-8 text: ASCII unless noteNonAscii says otherwise. Text that fits the last chunk is copied
    // inline while the total is more than a chunk below the limit (so that it cannot reach it); the
    // rest goes through the checked path. Always inline: the serializer's writers call it for every
    // piece, and the compiler's unit-wide budget would otherwise leave a call there.
    [[gnu::always_inline]] void append(std::string_view text) {
        if (char* at = claimInline(text.size())) {
            std::memcpy(at, text.data(), text.size());
            return;
        }
        appendAcrossChunks(text);
    }
    void append(char c) { append(std::string_view(&c, 1)); }
    // text between two quotes, in one copy when all three fit the last chunk.
    [[gnu::always_inline]] void appendQuoted(std::string_view text) {
        if (char* at = claimInline(text.size() + 2)) {
            at[0] = '"';
            std::memcpy(at + 1, text.data(), text.size());
            at[text.size() + 1] = '"';
            return;
        }
        append('"');
        append(text);
        append('"');
    }
    // Some text appended since the last release has bytes of 128 or more.
    void noteNonAscii() { ascii_ = false; }
    [[nodiscard]] int32_t total() const { return total_; }

    // The whole text as one String (decoded as UTF-8).
    [[nodiscard]] String* toString(VmCore& core) const;
    // Frees every chunk.
    void release();

private:
    struct Chunk {
        Chunk* next;
        int32_t used;
        char text[kChunkSize - 16];
    };
    static_assert(sizeof(Chunk) == kChunkSize);

    void addChunk();
    // The place for n bytes in the last chunk, counted as written, when they fit and the total is
    // more than a chunk below the limit; else null, and nothing counted.
    [[gnu::always_inline]] char* claimInline(std::size_t n) {
        if (last_ == nullptr || n > sizeof last_->text - static_cast<std::size_t>(last_->used) ||
            total_ >= kInlineTotalLimit) {
            return nullptr;
        }
        char* at = last_->text + last_->used;
        last_->used += static_cast<int32_t>(n);
        total_ += static_cast<int32_t>(n);
        return at;
    }
    // append for text that does not fit the last chunk, with the length limit checked.
    void appendAcrossChunks(std::string_view text);

    // Below this total, adding at most a chunk's worth stays below 2^31 bytes.
    static constexpr int32_t kInlineTotalLimit = std::numeric_limits<int32_t>::max() - static_cast<int32_t>(kChunkSize);

    Chunk own_;
    Chunk* first_ = nullptr;
    Chunk* last_ = nullptr;
    int32_t total_ = 0;
    // No noteNonAscii since the last release: the text is its own 8-bit string.
    bool ascii_ = true;
};

}  // namespace vexcore
