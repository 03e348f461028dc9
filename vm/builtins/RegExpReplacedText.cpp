/*
 * Collects the result text in one of two buffers, with wide_ telling which one is in use. The
 * change from bytes to 16-bit units happens at most once and is never undone.
 */
#include "vm/builtins/RegExpReplacedText.h"

#include "vm/core/String.h"

namespace vexcore {

void RegExpReplacedText::append(const String* text, int32_t start, int32_t end) {
    if (text->is8Bit()) {
        const uint8_t* units = text->text8();
        if (wide_) {
            units_.append(units + start, units + end);
        } else {
            bytes_.append(reinterpret_cast<const char*>(units) + start, static_cast<std::size_t>(end - start));
        }
        return;
    }
    // The storage width of text decides here, not its units: a 16-bit string widens the buffer
    // even if the range would fit in bytes.
    if (!wide_) widen();
    units_.append(text->text16() + start, text->text16() + end);
}

void RegExpReplacedText::append(char16_t unit) {
    if (!wide_ && unit > 0xFF) widen();
    if (wide_) {
        units_.push_back(unit);
    } else {
        bytes_.push_back(static_cast<char>(unit));
    }
}

String* RegExpReplacedText::toString(StringContext* core) const {
    if (wide_) return String::createUTF16(core, units_.data(), static_cast<int32_t>(units_.size()));
    return String::createLatin1(core, bytes_.data(), static_cast<int32_t>(bytes_.size()));
}

void RegExpReplacedText::widen() {
    units_.reserve(bytes_.size() * 2);
    // The step through uint8_t prevents sign extension: where char is signed, 0xE9 would otherwise
    // become 0xFFE9.
    for (const char byte : bytes_) units_.push_back(static_cast<char16_t>(static_cast<uint8_t>(byte)));
    bytes_.clear();
    wide_ = true;
}

}  // namespace vexcore
