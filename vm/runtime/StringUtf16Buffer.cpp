/*
 * Copies a string's units into a block from the string's own collector, which the destructor hands
 * back to that collector.
 */
#include "vm/runtime/StringUtf16Buffer.h"

#include "platform/gc/GC.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

char16_t emptyUnits[1] = {0};

}  // namespace

StringUtf16Buffer::StringUtf16Buffer(const String* string) : data_(emptyUnits) {
    if (string == nullptr || string->isEmpty()) return;
    length_ = string->length();
    // One unit more than the text, for the closing zero: 3 units take 8 bytes.
    data_ = static_cast<char16_t*>(string->gc()->alloc((static_cast<std::size_t>(length_) + 1) * 2, 0));
    const void* text = string->is8Bit() ? static_cast<const void*>(string->text8()) : string->text16();
    (void)String::copyUnits(text, data_, length_, string->width(), 1);
    data_[length_] = 0;
}

StringUtf16Buffer::~StringUtf16Buffer() {
    // The shared empty text is static and came from no collector, so it must not be freed.
    if (data_ != emptyUnits) pelgc::GC::headerOf(data_)->gc->free(data_);
}

}  // namespace vexcore
