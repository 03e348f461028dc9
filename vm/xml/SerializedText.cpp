#include "vm/xml/SerializedText.h"

#include <algorithm>

#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

void SerializedText::appendAscii(std::string_view text) {
    if (isWide_) {
        wide_.append(text.begin(), text.end());
    } else {
        narrow_.append(text);
    }
}

void SerializedText::appendRepeated(char16_t unit, std::size_t count) {
    if (!isWide_ && unit > 0xFF) widen();
    if (unit > 0x7F) all7Bit_ = false;
    if (isWide_) {
        wide_.append(count, unit);
    } else {
        narrow_.append(count, static_cast<char>(unit));
    }
}

void SerializedText::appendLatin1(const uint8_t* units, std::size_t count, bool known7Bit) {
    if (!known7Bit) all7Bit_ = false;
    if (isWide_) {
        wide_.append(units, units + count);
    } else {
        narrow_.append(reinterpret_cast<const char*>(units), count);
    }
}

void SerializedText::appendUtf16(const char16_t* units, std::size_t count) {
    const char16_t highest = count == 0 ? u'\0' : *std::max_element(units, units + count);
    if (!isWide_ && highest > 0xFF) widen();
    if (highest > 0x7F) all7Bit_ = false;
    if (isWide_) {
        wide_.append(units, count);
    } else {
        narrow_.append(units, units + count);
    }
}

void SerializedText::widen() {
    wide_.resize(narrow_.size());
    for (std::size_t i = 0; i < narrow_.size(); ++i) wide_[i] = static_cast<uint8_t>(narrow_[i]);
    narrow_.clear();
    isWide_ = true;
}

String* SerializedText::finish(VmCore& core) const {
    if (isWide_) return String::createUTF16(&core, wide_.data(), static_cast<int32_t>(wide_.size()));
    const auto length = static_cast<int32_t>(narrow_.size());
    // The empty and one-unit texts take the shared strings as UTF-16 creation gives them.
    if (length < 2) {
        const char16_t units[1] = {length == 1 ? static_cast<char16_t>(static_cast<uint8_t>(narrow_[0])) : u'\0'};
        return String::createUTF16(&core, units, length);
    }
    // Units of copies not known to be 7-bit are looked at once here.
    const bool all7Bit =
        all7Bit_ || std::all_of(narrow_.begin(), narrow_.end(), [](char unit) { return (unit & 0x80) == 0; });
    return String::createDynamic(core.gc(), narrow_.data(), length, 0, all7Bit, 0);
}

}  // namespace vexcore
