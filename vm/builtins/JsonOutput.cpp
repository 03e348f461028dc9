/*
 * Does the work behind the inline append: it adds chunks, spreads text over them, joins them into
 * a String and frees them. New bytes go to the last chunk, so walking from first_ gives the text
 * in written order. total_ must equal the sum of the chunks' used counts, because toString sizes
 * its buffers by it.
 */
#include "vm/builtins/JsonOutput.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/gc/FixedMalloc.h"
#include "platform/gc/GCHeap.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

static_assert(JsonOutput::kChunkSize <= pelgc::FixedMalloc::kLargestSmallSize);

void JsonOutput::addChunk() {
    // The test is for an empty chain, so own_ serves again after a release.
    auto* chunk = first_ == nullptr ? &own_ : static_cast<Chunk*>(pelgc::FixedMalloc::instance()->alloc(sizeof(Chunk)));
    chunk->next = nullptr;
    chunk->used = 0;
    if (last_ != nullptr) {
        last_->next = chunk;
    } else {
        first_ = chunk;
    }
    last_ = chunk;
}

void JsonOutput::appendAcrossChunks(std::string_view text) {
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    // Added in 64 bits so that the sum cannot wrap before it is compared: 2147483000 + 700 gives
    // 2147483700, which is over the limit and aborts.
    if (static_cast<int64_t>(text.size()) >= kLimit || total_ + static_cast<int64_t>(text.size()) >= kLimit) {
        pelgc::GCHeap::abortObjectTooLarge();
    }
    total_ += static_cast<int32_t>(text.size());
    while (!text.empty()) {
        // A full chunk gets its successor at once.
        if (last_ == nullptr || last_->used == static_cast<int32_t>(sizeof last_->text)) addChunk();
        const size_t room = sizeof last_->text - static_cast<size_t>(last_->used);
        // Fills the last chunk before another is taken. With 1990 of its 2000 bytes used, a text
        // of 25 puts 10 here and 15 in the next, so a multi-byte character may be cut in two.
        const size_t count = text.size() < room ? text.size() : room;
        std::memcpy(last_->text + last_->used, text.data(), count);
        last_->used += static_cast<int32_t>(count);
        text.remove_prefix(count);
    }
}

String* JsonOutput::toString(VmCore& core) const {
    // ASCII text: the chunks go straight into the string's buffer.
    if (ascii_ && total_ > 1) {
        String* text = String::createDynamic(core.gc(), nullptr, total_, 0, true, 0);
        // Written in place; the used counts add up to total_, so the copies fill the buffer
        // exactly.
        auto* at = static_cast<char*>(const_cast<void*>(text->textAddress()));
        for (const Chunk* chunk = first_; chunk != nullptr; chunk = chunk->next) {
            at = std::copy_n(chunk->text, chunk->used, at);
        }
        return text;
    }
    // Text with non-ASCII bytes, or of at most one byte, is joined first: decoding chunk by chunk
    // would break a character that lies across two.
    std::unique_ptr<char[]> whole(new char[static_cast<size_t>(total_) + 1]);
    size_t at = 0;
    for (const Chunk* chunk = first_; chunk != nullptr; chunk = chunk->next) {
        std::memcpy(whole.get() + at, chunk->text, static_cast<size_t>(chunk->used));
        at += static_cast<size_t>(chunk->used);
    }
    return core.newStringUTF8(whole.get(), total_);
}

void JsonOutput::release() {
    while (first_ != nullptr) {
        // Read before the chunk is freed. own_ is part of this object and must not reach the
        // allocator.
        Chunk* next = first_->next;
        if (first_ != &own_) pelgc::FixedMalloc::instance()->free(first_);
        first_ = next;
    }
    last_ = nullptr;
    total_ = 0;
    ascii_ = true;
}

}  // namespace vexcore
