#include "vm/core/TextBuilder.h"

#include <algorithm>
#include <cstring>

#include "platform/gc/GC.h"
#include "vm/builtins/StringLimits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

StringOutputStream::~StringOutputStream() {
    if (buffer_ != nullptr) gc_->free(buffer_);
}

void StringOutputStream::write(const char* text) { writeBytes(text, std::strlen(text)); }

void StringOutputStream::writeBytes(const char* bytes, std::size_t count) {
    if (count == 0) return;
    const std::size_t needed = length_ + count;
    if (needed > capacity_) {
        // Grow to twice the need (at least 64 bytes); the old block is freed at once.
        const std::size_t capacity = std::max<std::size_t>(64, needed * 2);
        auto* grown = static_cast<char*>(gc_->alloc(capacity, 0));
        if (length_ != 0) std::memcpy(grown, buffer_, length_);
        if (buffer_ != nullptr) gc_->free(buffer_);
        buffer_ = grown;
        capacity_ = capacity;
    }
    std::memcpy(buffer_ + length_, bytes, count);
    length_ = needed;
}

TextBuilder::TextBuilder(VmCore* core) : TextWriter(core, &stream_), stream_(core->gc()) {}

String* TextBuilder::toString() const {
    const std::string_view written = text();
    return core()->newStringUTF8(written.data(), checkedLength(written.size()));
}

}  // namespace vexcore
