#include "vm/core/StringUtf8Buffer.h"

#include <cstring>

#include "platform/gc/GC.h"
#include "vm/core/String.h"
#include "vm/core/UnicodeUtils.h"

namespace vexcore {

namespace {

char emptyText[1] = {0};

}  // namespace

StringUtf8Buffer::StringUtf8Buffer(const String* string) : data_(emptyText) {
    if (string == nullptr || string->isEmpty()) return;
    pelgc::GC* gc = string->gc();

    // 16-bit text: measure, then transcode.
    if (string->is16Bit()) {
        length_ = utf16ToUtf8(string->text16(), string->length(), nullptr, 0);
        data_ = static_cast<char*>(gc->alloc(static_cast<std::size_t>(length_) + 1, 0));
        (void)utf16ToUtf8(string->text16(), string->length(), data_, length_);
        data_[length_] = 0;
        return;
    }

    // 8-bit text: every byte of 128 or more becomes two bytes.
    const uint8_t* text = string->text8();
    const int32_t units = string->length();
    int32_t highBytes = 0;
    if (!string->isKnown7Bit()) {
        for (int32_t i = 0; i < units; ++i) highBytes += text[i] >= 0x80 ? 1 : 0;
        if (highBytes == 0) string->markKnown7Bit();
    }
    length_ = units + highBytes;
    data_ = static_cast<char*>(gc->alloc(static_cast<std::size_t>(length_) + 1, 0));
    // Read the text again after the allocation: using the string here keeps it on the stack (and so
    // alive) while the allocation may collect or reap.
    text = string->text8();
    if (highBytes == 0) {
        std::memcpy(data_, text, static_cast<std::size_t>(units));
    } else {
        (void)latin1ToUtf8(text, units, data_);
    }
    data_[length_] = 0;
}

StringUtf8Buffer::~StringUtf8Buffer() {
    if (data_ != emptyText) pelgc::GC::headerOf(data_)->gc->free(data_);
}

}  // namespace vexcore
