/*
 * Collects serialised text in a byte buffer until a unit above 0xFF arrives, then moves everything
 * to a UTF-16 string and stays there. Each append settles the width first and then writes to the
 * buffer in use; finish makes a String from that buffer. all7Bit_ is kept along the way so that
 * finish can often skip scanning the bytes.
 */
#include "vm/xml/SerializedText.h"

#include <algorithm>

#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// The first 8-bit buffer's size.
constexpr std::size_t kFirstCapacity = 256;

}  // namespace

void SerializedText::appendRepeated(char16_t unit, std::size_t count) {
    if (!isWide_ && unit > 0xFF) widen();
    if (unit > 0x7F) all7Bit_ = false;
    if (isWide_) {
        wide_.append(count, unit);
    } else {
        std::memset(narrowRoom(count), static_cast<char>(unit), count);
    }
}

void SerializedText::appendUtf16(const char16_t* units, std::size_t count) {
    // On an empty range max_element returns the end, which must not be read, so an empty append
    // counts as unit 0.
    const char16_t highest = count == 0 ? u'\0' : *std::max_element(units, units + count);
    if (!isWide_ && highest > 0xFF) widen();
    if (highest > 0x7F) all7Bit_ = false;
    if (isWide_) {
        wide_.append(units, count);
    } else {
        std::transform(units, units + count, narrowRoom(count), [](char16_t unit) { return static_cast<char>(unit); });
    }
}

void SerializedText::growNarrow(std::size_t count) {
    // With 250 of 256 bytes used, 10 more give max(512, 260, 256) = 512, while 600 more give 850,
    // the exact need.
    const std::size_t capacity = std::max({narrowCapacity_ * 2, narrowLength_ + count, kFirstCapacity});
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (narrowLength_ != 0) std::memcpy(grown.get(), narrow_.get(), narrowLength_);
    narrow_ = std::move(grown);
    narrowCapacity_ = capacity;
}

void SerializedText::widen() {
    wide_.resize(narrowLength_);
    // The cast to uint8_t keeps byte 0xE9 as 0x00E9; a signed char would be sign-extended to
    // 0xFFE9.
    for (std::size_t i = 0; i < narrowLength_; ++i) wide_[i] = static_cast<uint8_t>(narrow_[i]);
    narrow_.reset();
    narrowLength_ = narrowCapacity_ = 0;
    isWide_ = true;
}

String* SerializedText::finish(VmCore& core) const {
    if (isWide_) return String::createUTF16(&core, wide_.data(), static_cast<int32_t>(wide_.size()));
    const auto length = static_cast<int32_t>(narrowLength_);
    // The empty and one-unit texts take the shared strings as UTF-16 creation gives them.
    if (length < 2) {
        const char16_t units[1] = {length == 1 ? static_cast<char16_t>(static_cast<uint8_t>(narrow_[0])) : u'\0'};
        return String::createUTF16(&core, units, length);
    }
    // Units of copies not known to be 7-bit are looked at once here.
    const bool all7Bit = all7Bit_ || std::all_of(narrow_.get(), narrow_.get() + narrowLength_,
                                                 [](char unit) { return (unit & 0x80) == 0; });
    return String::createDynamic(core.gc(), narrow_.get(), length, 0, all7Bit, 0);
}

}  // namespace vexcore
