#include "base/text/LumioString.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "base/numeric/NumericHelpers.h"
#include "base/text/CText.h"
#include "base/text/CTextNumbers.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/StringUtf8Buffer.h"

#include <cstring>

namespace lumio {

char emptyStringBuffer[1] = {'\0'};

namespace {

// Strings below this capacity grow by a fixed spare; from it on by half their capacity.
constexpr int32_t kSmallCapacity = 1024;
constexpr int32_t kSmallSpare = 257;

char* allocateZeroed(int32_t capacity) {
    return static_cast<char*>(pelgc::systemAlloc(static_cast<size_t>(capacity), pelgc::kSystemAllocZero));
}

void freeBlock(char* data) {
    if (data != emptyStringBuffer) pelgc::systemFree(data);
}

}  // namespace

LumioString::LumioString(const char* text) { set(text, -1); }

LumioString::LumioString(int32_t capacity) {
    if (capacity < 0) pelgc::GCHeap::abortObjectTooLarge();
    if (capacity == 0) return;
    data_ = allocateZeroed(capacity);
    capacity_ = capacity;
}

LumioString::LumioString(const vexcore::String* string) { assignFromString(string); }

LumioString::LumioString(const LumioString& other) { copyFrom(other); }

LumioString& LumioString::operator=(const LumioString& other) {
    if (this != &other) copyFrom(other);
    return *this;
}

void LumioString::set(const char* data, int32_t n) {
    // The bytes before the first NUL, at most n of them (any negative n: the whole C text).
    size_t count = 0;
    if (data != nullptr && n != 0) count = n < 0 ? std::strlen(data) : strnlen(data, static_cast<size_t>(n));
    if (count >= static_cast<size_t>(INT32_MAX)) pelgc::GCHeap::abortObjectTooLarge();
    const auto length = static_cast<int32_t>(count);
    if (length == 0) {
        freeBlock(data_);
        data_ = emptyStringBuffer;
        length_ = 0;
        capacity_ = 1;
        return;
    }
    if (length < capacity_ && data_ != emptyStringBuffer) {
        // The text may lie inside this very block.
        std::memmove(data_, data, count);
    } else {
        // Copied before the old block goes, which the text may lie in.
        auto* block = static_cast<char*>(pelgc::systemAlloc(count + 1));
        std::memcpy(block, data, count);
        freeBlock(data_);
        data_ = block;
        capacity_ = length + 1;
    }
    length_ = length;
    data_[length_] = '\0';
}

void LumioString::assignFromString(const vexcore::String* string) {
    if (string == nullptr) {
        set("", -1);
        return;
    }
    vexcore::StringUtf8Buffer utf8(string);
    set(utf8.data(), -1);
}

void LumioString::copyFrom(const LumioString& other) {
    if (other.data_ == nullptr) {
        clear();
        return;
    }
    set(other.data_, -1);
}

void LumioString::clear() {
    freeBlock(data_);
    data_ = nullptr;
    length_ = 0;
    capacity_ = 0;
}

void LumioString::reserveForAppend(int32_t k, bool singleChar) {
    const int64_t need = int64_t{length_} + k;
    if (need < capacity_) return;
    // Small strings get a fixed spare, larger ones half their capacity again; a single character counts
    // from the current length, a run of bytes from the length it needs.
    const int64_t base = singleChar ? length_ : need;
    const int64_t grown = base + (capacity_ < kSmallCapacity ? kSmallSpare : 1 + (capacity_ >> 1));
    if (grown > INT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
    // Nothing past the terminating NUL is ever read, so the new block needs no zeroing.
    auto* block = static_cast<char*>(pelgc::systemAlloc(static_cast<size_t>(grown)));
    block[0] = '\0';
    if (data_ != nullptr) std::memcpy(block, data_, static_cast<size_t>(length_) + 1);
    freeBlock(data_);
    data_ = block;
    capacity_ = static_cast<int32_t>(grown);
}

void LumioString::appendCharGrowing(char c) {
    reserveForAppend(1, true);
    data_[length_++] = c;
    data_[length_] = '\0';
}

void LumioString::appendN(const char* text, int32_t n) {
    if (text == nullptr || n <= 0) return;
    const auto k = static_cast<int32_t>(strnlen(text, static_cast<size_t>(n)));
    if (k == 0) return;
    // The text may lie inside this string's own block, which growing replaces.
    const auto address = reinterpret_cast<uintptr_t>(text);
    const auto block = reinterpret_cast<uintptr_t>(data_);
    const bool ownBytes = data_ != nullptr && address >= block && address < block + static_cast<uint32_t>(capacity_);
    const uintptr_t offset = ownBytes ? address - block : 0;
    reserveForAppend(k, false);
    if (ownBytes) text = data_ + offset;
    std::memmove(data_ + length_, text, static_cast<size_t>(k));
    length_ += k;
    data_[length_] = '\0';
}

void LumioString::append(const char* text) {
    if (text == nullptr) return;
    const size_t length = std::strlen(text);
    if (length >= static_cast<size_t>(INT32_MAX)) pelgc::GCHeap::abortObjectTooLarge();
    appendN(text, static_cast<int32_t>(length));
}

void LumioString::appendThreeChars(const char* text) {
    for (int i = 0; i < 3; ++i) appendChar(text[i]);
}

void LumioString::appendInt(int64_t value, int32_t radix) {
    char buffer[vexcore::NumericUtil::IntegerText::capacity + 1];
    const auto text = vexcore::NumericUtil::intToText(value, buffer, radix, radix != 10);
    if (text) appendN(text->data(), static_cast<int32_t>(text->size()));
}

void LumioString::appendZeroPadded(int32_t value, int32_t width) {
    LumioString digits;
    digits.appendInt(value, 10);
    for (int32_t i = digits.length(); i < width; ++i) appendChar('0');
    append(digits.c_str());
}

void LumioString::appendHexByte(uint8_t byte) {
    appendChar(hexDigitUpper(byte >> 4));
    appendChar(hexDigitUpper(byte));
}

void LumioString::appendNumber(double value) {
    const auto text = vexcore::NumericUtil::doubleToText(vexcore::DoubleToTextMode::shortest, 15, value);
    appendN(text.view().data(), static_cast<int32_t>(text.view().size()));
}

void LumioString::truncate(uint32_t n) {
    if (n >= static_cast<uint32_t>(length_)) return;
    data_[n] = '\0';
    length_ = static_cast<int32_t>(n);
}

void LumioString::toLowerCase() {
    if (data_ == nullptr) return;
    for (char* p = data_; *p != '\0'; ++p) *p = foldLower(*p);
}

void LumioString::toUpperCase() {
    if (data_ == nullptr) return;
    for (char* p = data_; *p != '\0'; ++p) *p = foldUpper(*p);
}

LumioString LumioString::substring(int32_t start, int32_t end) const {
    if (end == -1) end = length_ - 1;
    LumioString result;
    if (start < 0 || start >= length_ || end < start || end >= length_) return result;
    result.set(data_ + start, end - start + 1);
    return result;
}

double LumioString::charCodeAt(int32_t index) const {
    if (index < 0 || index >= length_) return makeNaN();
    return static_cast<int8_t>(data_[index]);
}

bool LumioString::operator==(const LumioString& other) const {
    if (this == &other) return true;
    if (data_ != nullptr && other.data_ != nullptr) return std::strcmp(data_, other.data_) == 0;
    return data_ == other.data_;
}

bool LumioString::equals(const char* text) const {
    if (text == data_) return true;
    return text != nullptr && data_ != nullptr && std::strcmp(data_, text) == 0;
}

bool LumioString::lessThan(const LumioString& other) const {
    if (this == &other) return false;
    if (data_ != nullptr && other.data_ != nullptr) return std::strcmp(data_, other.data_) < 0;
    if (other.data_ == nullptr) return false;
    return other.length_ != 0;
}

}  // namespace lumio
