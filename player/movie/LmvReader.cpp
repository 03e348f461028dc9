#include "player/movie/LmvReader.h"

#include <cstring>

namespace lumio {

LmvReader::~LmvReader() {
    if (block_ != nullptr) block_->release();
}

void LmvReader::assignBlock(DataBlock* block) {
    if (block == block_) return;
    if (block != nullptr) block->retain();
    if (block_ != nullptr) block_->release();
    block_ = block;
}

void LmvReader::attach(const uint8_t* data, int32_t start, int32_t length) {
    DataBlock* fresh = DataBlock::create(data, length);
    assignBlock(fresh);
    fresh->release();
    position_ = start;
    end_ = length < 0 ? kOpenEnd : length;
    resetBits();
}

void LmvReader::attachShared(DataBlock* block, int32_t start, int32_t end) {
    assignBlock(block);
    position_ = start;
    end_ = end < 0 ? kOpenEnd : end;
    if (block == nullptr) end_ = 0;
    else if (block->length() != DataBlock::kUnbounded && block->length() < end_) end_ = block->length();
    resetBits();
}

int32_t LmvReader::take(int32_t n) {
    if (error_ || block_ == nullptr || position_ < 0 || int64_t{position_} + n > block_->length()) {
        error_ = true;
        return -1;
    }
    const int32_t at = position_;
    position_ += n;
    return at;
}

int32_t LmvReader::readBytes(uint8_t* destination, int32_t n) {
    if (n > end_ - position_) n = end_ - position_;
    if (n <= 0) return 0;
    const int32_t at = take(n);
    if (at < 0) return 0;
    std::memcpy(destination, data() + at, size_t(n));
    return n;
}

uint8_t LmvReader::readU8() {
    const int32_t at = take(1);
    return at < 0 ? 0 : data()[at];
}

uint16_t LmvReader::readU16() {
    const int32_t at = take(2);
    if (at < 0) return 0;
    const uint8_t* p = data() + at;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t LmvReader::readU32() {
    const int32_t at = take(4);
    if (at < 0) return 0;
    const uint8_t* p = data() + at;
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void LmvReader::skip(int32_t n, bool force) {
    if (error_ || block_ == nullptr || (position_ < 0 && !force) || int64_t{position_} + n > block_->length()) {
        error_ = true;
        return;
    }
    position_ += n;
}

const char* LmvReader::readString() {
    if (error_ || block_ == nullptr || position_ < 0) {
        error_ = true;
        return nullptr;
    }
    const int32_t length = block_->length();
    const uint8_t* start = data() + position_;
    const void* nul = length > position_ ? std::memchr(start, 0, size_t(length - position_)) : nullptr;
    if (nul == nullptr) {
        error_ = true;
        return nullptr;
    }
    position_ += static_cast<int32_t>(static_cast<const uint8_t*>(nul) - start) + 1;
    return reinterpret_cast<const char*>(start);
}

char* LmvReader::readStringCopy() {
    const char* text = readString();
    if (text == nullptr) return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

void LmvReader::skipString() { static_cast<void>(readString()); }

uint32_t LmvReader::readEncodedU32() {
    uint32_t value = 0;
    for (int group = 0; group < 5; ++group) {
        const int32_t at = take(1);
        if (at < 0) return 0;
        const uint8_t byte = data()[at];
        // The fifth byte is taken whole.
        value |= group == 4 ? uint32_t{byte} << 28 : uint32_t{byte & 0x7Fu} << (7 * group);
        if ((byte & 0x80) == 0) break;
    }
    return value;
}

void LmvReader::refillBits() {
    if (error_ || block_ == nullptr || position_ < 0 || position_ > block_->length()) {
        error_ = true;
        bitBuffer_ = 0;
        return;
    }
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        const int64_t at = int64_t{position_} + i;
        word = word << 8 | (at < block_->length() ? data()[at] : 0u);
    }
    bitBuffer_ = word;
    position_ += 4;
}

uint32_t LmvReader::getBits(int32_t n) {
    if (n <= 0) return 0;
    if (n > 32) n = 32;
    if (n <= bitCount_) {
        const uint32_t value = bitBuffer_ >> (32 - n);
        bitBuffer_ = n == 32 ? 0 : bitBuffer_ << n;
        bitCount_ -= n;
        return value;
    }
    // The bits still held form the high part; the rest come from the top of a fresh word.
    uint64_t value = bitCount_ > 0 ? bitBuffer_ >> (32 - bitCount_) : 0;
    const int32_t needed = n - bitCount_;
    refillBits();
    value = value << needed | bitBuffer_ >> (32 - needed);
    bitBuffer_ = needed == 32 ? 0 : bitBuffer_ << needed;
    bitCount_ = 32 - needed;
    return static_cast<uint32_t>(value);
}

int32_t LmvReader::getSignedBits(int32_t n) {
    const uint32_t value = getBits(n);
    if (n <= 0 || n >= 32) return static_cast<int32_t>(value);
    const uint32_t sign = 1u << (n - 1);
    return static_cast<int32_t>((value ^ sign) - sign);
}

void LmvReader::returnUnusedBits() {
    if (bitCount_ <= 7) return;
    position_ -= bitCount_ / 8;
    bitCount_ %= 8;
}

void LmvReader::readRect(SRECT& rect) {
    resetBits();
    const int32_t bits = static_cast<int32_t>(getBits(5));
    rect.xmin = getSignedBits(bits);
    rect.xmax = getSignedBits(bits);
    rect.ymin = getSignedBits(bits);
    rect.ymax = getSignedBits(bits);
    returnUnusedBits();
}

void LmvReader::readMatrix(MATRIX& matrix) {
    resetBits();
    matrix.fixed.a = matrix.fixed.d = 0x10000;
    matrix.fixed.b = matrix.fixed.c = 0;
    if (getBit() != 0) {
        const int32_t bits = static_cast<int32_t>(getBits(5));
        matrix.fixed.a = getSignedBits(bits);
        matrix.fixed.d = getSignedBits(bits);
    }
    if (getBit() != 0) {
        const int32_t bits = static_cast<int32_t>(getBits(5));
        matrix.fixed.b = getSignedBits(bits);
        matrix.fixed.c = getSignedBits(bits);
    }
    const int32_t bits = static_cast<int32_t>(getBits(5));
    matrix.tx = getSignedBits(bits);
    matrix.ty = getSignedBits(bits);
    matrix.form = MATRIX::kFixedForm;
    returnUnusedBits();
    if (position_ > blockLength()) error_ = true;
}

void LmvReader::readMatrixChecked(MATRIX& matrix) {
    if (position_ < 0 || position_ > blockLength()) {
        error_ = true;
        return;
    }
    readMatrix(matrix);
    if (position_ > end_) error_ = true;
}

void LmvReader::readColorTransform(ColorTransform& transform, bool withAlpha) {
    resetBits();
    const uint32_t flags = getBits(2);
    transform.flags = static_cast<int32_t>(flags);
    const int32_t bits = static_cast<int32_t>(getBits(4));
    auto& c = transform.channels;
    c.alpha.multiply = 256;
    c.alpha.add = 0;
    // Multiply terms come before add terms.
    if ((flags & ColorTransform::kMultiplierBit) != 0) {
        c.red.multiply = static_cast<int16_t>(getSignedBits(bits));
        c.green.multiply = static_cast<int16_t>(getSignedBits(bits));
        c.blue.multiply = static_cast<int16_t>(getSignedBits(bits));
        if (withAlpha) c.alpha.multiply = static_cast<int16_t>(getSignedBits(bits));
    } else {
        c.red.multiply = c.green.multiply = c.blue.multiply = 256;
    }
    if ((flags & ColorTransform::kOffsetBit) != 0) {
        c.red.add = static_cast<int16_t>(getSignedBits(bits));
        c.green.add = static_cast<int16_t>(getSignedBits(bits));
        c.blue.add = static_cast<int16_t>(getSignedBits(bits));
        if (withAlpha) c.alpha.add = static_cast<int16_t>(getSignedBits(bits));
    } else {
        c.red.add = c.green.add = c.blue.add = 0;
    }
    returnUnusedBits();
}

void LmvReader::readColorTransformChecked(ColorTransform& transform, bool withAlpha) {
    if (position_ < 0 || position_ > blockLength()) {
        error_ = true;
        return;
    }
    readColorTransform(transform, withAlpha);
    if (position_ > blockLength() || position_ > end_) error_ = true;
}

uint32_t LmvReader::readRGBA(bool withAlpha) {
    const uint32_t red = readU8();
    const uint32_t green = readU8();
    const uint32_t blue = readU8();
    const uint32_t alpha = withAlpha ? readU8() : 0xFFu;
    return alpha << 24 | red << 16 | green << 8 | blue;
}

void LmvReader::readRGBAChannels(ColorChannels& colour, bool withAlpha) {
    colour.red = readU8();
    colour.green = readU8();
    colour.blue = readU8();
    colour.alpha = withAlpha ? readU8() : 255;
}

void LmvReader::readSoundInfo(SoundInfo* info) {
    const uint8_t flags = readU8();
    if (info == nullptr) {
        if ((flags & 1) != 0) skip(4);
        if ((flags & 2) != 0) skip(4);
        if ((flags & 4) != 0) skip(2);
        if ((flags & 8) != 0) skip(int32_t{readU8()} * 8);
        return;
    }
    // A failed read yields 0, so the fields after it are stored as 0.
    info->syncFlags = static_cast<uint8_t>(flags >> 4);
    if ((flags & 1) != 0) info->inPoint = readU32();
    if ((flags & 2) != 0) info->outPoint = readU32();
    if ((flags & 4) != 0) info->loopCount = readU16();
    if ((flags & 8) != 0) {
        info->envelopeCount = readU8();
        for (int i = 0; i < info->envelopeCount && i < SoundInfo::kMaxEnvelopePoints; ++i) {
            info->envelope[i].position = readU32();
            info->envelope[i].leftLevel = readU16();
            info->envelope[i].rightLevel = readU16();
        }
    }
}

bool LmvReader::checkOffsetTable(int32_t count, uint32_t flags) {
    const int32_t entrySize = (flags & 8) != 0 ? 4 : 2;
    const int64_t tableEnd = int64_t{position_} + int64_t{count} * entrySize;
    const int32_t length = blockLength();
    bool valid = !error_ && block_ != nullptr && position_ >= 0 && count >= 0 && tableEnd <= end_ && tableEnd < length;
    for (int32_t i = 0; valid && i < count; ++i) {
        const uint8_t* entry = data() + position_ + int64_t{i} * entrySize;
        const int64_t offset = entrySize == 4
            ? int64_t{static_cast<int32_t>(uint32_t{entry[0]} | uint32_t{entry[1]} << 8 | uint32_t{entry[2]} << 16 |
                                           uint32_t{entry[3]} << 24)}
            : int64_t{static_cast<int16_t>(entry[0] | entry[1] << 8)};
        const int64_t target = position_ + offset;
        // A target before the block's start would be read outside the data.
        valid = target >= 0 && target < end_ && target < length;
    }
    if (!valid) error_ = true;
    return valid;
}

int LmvReader::readTagHeader(int32_t limit, int32_t* length) {
    if (error_ || block_ == nullptr || position_ < 0 || position_ > block_->length()) {
        error_ = true;
        return kTagDamaged;
    }
    tagStart_ = position_;
    if (int64_t{limit} - position_ < 2) return kTagIncomplete;
    int32_t bodyLength = 0;
    uint16_t word = 0;
    if (int64_t{position_} + 2 > block_->length()) {
        error_ = true;
    } else {
        word = readU16();
        tagCode_ = word;
        bodyLength = word & 0x3F;
        if (bodyLength == 0x3F) {
            if (int64_t{limit} - position_ < 4) {
                position_ = tagStart_;
                return kTagIncomplete;
            }
            if (int64_t{position_} + 4 > block_->length()) {
                error_ = true;
                bodyLength = 0;
            } else {
                bodyLength = readS32();
                if (bodyLength < 0) return kTagDamaged;
            }
        }
    }
    const int64_t tagEnd = int64_t{position_} + bodyLength;
    end_ = tagEnd > INT32_MAX ? INT32_MAX : static_cast<int32_t>(tagEnd);
    if (tagEnd > limit) {
        position_ = tagStart_;
        return kTagIncomplete;
    }
    if (length != nullptr) *length = bodyLength;
    tagCode_ = static_cast<uint16_t>(word >> 6);
    return tagCode_;
}

}  // namespace lumio
