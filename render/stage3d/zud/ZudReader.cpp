#include "render/stage3d/zud/ZudReader.h"

#include <cstring>
#include <vector>

#include "platform/gc/SystemAlloc.h"
#include "render/codecs/DxtBlocks.h"
#include "render/codecs/EtcBlocks.h"
#include "render/codecs/PvrtcBlocks.h"
#include "render/stage3d/zud/ZudJxrImage.h"
#include "render/stage3d/zud/ZudPvrHeader.h"

namespace lumio {

namespace {

// Header rules: the second layout needs an LMV version ceiling of 30, versions above 2 one above 45.
constexpr uint32_t kZudSecondLayoutCeiling = 30;
constexpr uint32_t kZudNewVersionCeiling = 45;
constexpr uint8_t kZudFirstEtc2Version = 3;
constexpr int32_t kZudLargestLog2Side = 12;
// Compressed textures above 1024 pixels on a side must carry a smaller level.
constexpr int32_t kZudLargestSingleLevelLog2 = 10;

}  // namespace

ZudReader::ZudReader(const ZudReaderOwner& owner, const uint8_t* data, uint64_t length, bool permitAlphaCompressed)
    : owner_(owner),
      data_(data),
      length_(data == nullptr ? 0 : length),
      permitAlphaCompressed_(permitAlphaCompressed) {}

ZudReader::~ZudReader() { releaseOutput(); }

void ZudReader::releaseOutput() {
    if (output_ != nullptr) pelgc::systemFree(output_);
    output_ = nullptr;
    outputSize_ = 0;
}

bool ZudReader::levelAbsent(int32_t level) const {
    return level >= 0 && level < kAbsentFlagSlots && levelAbsent_[level];
}

uint32_t ZudReader::readByte() { return pos_ < length_ ? data_[pos_++] : 0; }

uint32_t ZudReader::readBigEndian(int32_t bytes) {
    if (pos_ >= length_) return 0;
    uint32_t value = 0;
    for (int32_t i = 0; i < bytes; ++i) value = value << 8 | (pos_ + i < length_ ? data_[pos_ + i] : 0);
    pos_ += static_cast<uint64_t>(bytes);
    return value;
}

uint32_t ZudReader::readU32() { return readBigEndian(4); }

uint64_t ZudReader::readLength() { return readBigEndian(version_ == 0 ? 3 : 4); }

uint64_t ZudReader::levelOutputBytes(int32_t level) const {
    return static_cast<uint64_t>(
        zudOutputLevelBytes(formatCode(), target_, zudLevelGeometry(log2Width_, log2Height_, level)));
}

const uint8_t* ZudReader::levelData(int32_t level, int32_t face) const {
    if (output_ == nullptr || level < 0 || level >= levelCount_ || face < 0 || face >= faceCount()) return nullptr;
    uint64_t faceBytes = 0;
    for (int32_t l = 0; l < levelCount_; ++l) faceBytes += levelOutputBytes(l);
    uint64_t offset = kZudPvrHeaderBytes + faceBytes * static_cast<uint64_t>(face);
    for (int32_t l = 0; l < level; ++l) offset += levelOutputBytes(l);
    return output_ + offset;
}

void ZudReader::writeContainerHeader() {
    ZudPvrHeaderFields fields;
    fields.formatByte = formatByte_;
    fields.target = target_;
    fields.hasAlpha = hasAlpha_;
    fields.levelCount = levelCount_;
    fields.log2Width = log2Width_;
    fields.log2Height = log2Height_;
    fields.outputSize = outputSize_;
    writeZudPvrHeader(fields, output_);
}

bool ZudReader::hasEtc2Sets() const { return version_ >= kZudFirstEtc2Version; }

bool ZudReader::readHeaderFor(ZudTarget target) {
    // Start over: the target, no output, no absent levels, the cursor at the input's start.
    target_ = target;
    releaseOutput();
    std::memset(levelAbsent_, 0, sizeof levelAbsent_);
    pos_ = 0;
    writeOffset_ = 0;
    return readHeader();
}

bool ZudReader::parse(ZudTarget target) {
    if (!readHeaderFor(target)) return false;
    // The output: the header and every face's levels at their exact sizes, zero-filled. The header's
    // limits keep it far below 2^32 - 1 bytes (six faces of 13 levels of 4096 x 4096 pixels at most).
    uint64_t faceBytes = 0;
    for (int32_t level = 0; level < levelCount_; ++level) faceBytes += levelOutputBytes(level);
    outputSize_ = kZudPvrHeaderBytes + faceBytes * static_cast<uint64_t>(faceCount());
    output_ = static_cast<uint8_t*>(pelgc::systemAlloc(outputSize_, pelgc::kSystemAllocZero));
    writeContainerHeader();
    writeOffset_ = kZudPvrHeaderBytes;
    for (int32_t face = 0; face < faceCount(); ++face) {
        for (int32_t level = 0; level < levelCount_; ++level) {
            if (!readLevel(zudLevelGeometry(log2Width_, log2Height_, level), level)) return false;
        }
    }
    return true;
}

bool ZudReader::readHeader() {
    // The signature, and the layout by byte 6.
    if (length_ < 7 || std::memcmp(data_, "ZUD", 3) != 0) return false;
    pos_ = 3;
    const bool secondLayout = (readU32() & 0xff) == 0xff;
    if (secondLayout) {
        if (owner_.lmvVersionCeiling < kZudSecondLayoutCeiling) return false;
        version_ = static_cast<uint8_t>(readByte());
        if (version_ > 2 && owner_.lmvVersionCeiling <= kZudNewVersionCeiling) return false;
    } else {
        // The first layout has no version byte: it is version 0.
        version_ = 0;
        pos_ = 3;
    }
    if (target_ == ZudTarget::etc2 && version_ < kZudFirstEtc2Version) return false;
    // The length field counts the bytes after the header, all of which must be there. It is four bytes in
    // the second layout whatever the version, three in the first; only the lengths inside the data
    // follow the version.
    headerLength_ = readBigEndian(secondLayout ? 4 : 3);
    if (length_ < headerLength_ + (secondLayout ? 12 : 6)) return false;
    formatByte_ = readByte();
    const int32_t code = formatCode();
    if (code > (version_ < kZudFirstEtc2Version ? 11 : 13)) return false;
    log2Width_ = static_cast<int32_t>(readByte());
    log2Height_ = static_cast<int32_t>(readByte());
    levelCount_ = static_cast<int32_t>(readByte());
    if (log2Width_ > kZudLargestLog2Side || log2Height_ > kZudLargestLog2Side || levelCount_ < 1 ||
        levelCount_ > kMaxLevels || levelCount_ - 1 > std::max(log2Width_, log2Height_)) {
        return false;
    }
    const bool compressed = zudIsCompressed(code);
    if (compressed && std::max(log2Width_, log2Height_) > kZudLargestSingleLevelLog2 && levelCount_ < 2) return false;
    const ZudFormatInfo& format = kZudFormats[code];
    hasAlpha_ = format.hasAlpha;
    if ((code == 4 || code == 5) && !permitAlphaCompressed_) return false;
    // Luma-chroma formats carry no settled PVRTC layout (their alpha would need a second image): the
    // PVRTC targets are refused for them, and decodeAny passes their PVRTC set over.
    if (format.lumaChroma && (target_ == ZudTarget::pvrtc || target_ == ZudTarget::decodePvrtc)) return false;
    return true;
}

bool ZudReader::readLevel(const ZudLevelGeometry& geometry, int32_t level) {
    switch (kZudFormats[formatCode()].storage) {
        case ZudStorage::JxrImage: return readLevelImage(geometry, level);
        case ZudStorage::RawPixels16: return readRawPixels(geometry, level);
        default: return readCompressedLevel(geometry, level);
    }
}

bool ZudReader::readLevelImage(const ZudLevelGeometry& geometry, int32_t level) {
    const uint64_t length = readLength();
    const uint64_t levelBytes = levelOutputBytes(level);
    if (length == 0) {
        levelAbsent_[level] = true;
    } else {
        if (length > inputLeft()) return false;
        const ZudImageRequest request{data_ + pos_, length, kZudFormats[formatCode()].levelImageFormat, geometry.width,
                                      geometry.height};
        if (images_.failed(request)) return false;
        ZudJxrImage decoded;
        const ZudJxrImage* image = images_.decoded(request);
        if (image == nullptr) {
            if (!decodeZudJxrImage(request, decoded)) {
                images_.noteFailure(request);
                return false;
            }
            images_.noteDecoded(request, decoded);
            image = &decoded;
        }
        writeZudLevelImage(formatCode(), image->view(), writeCursor(), outputLeft());
        pos_ += length;
    }
    writeOffset_ += levelBytes;
    return true;
}

bool ZudReader::readRawPixels(const ZudLevelGeometry& geometry, int32_t level) {
    const uint64_t length = readLength();
    const uint64_t levelBytes = levelOutputBytes(level);
    if (length == 0) {
        levelAbsent_[level] = true;
    } else {
        if (length != static_cast<uint64_t>(geometry.pixelCount()) * 2 || length > inputLeft() ||
            length > outputLeft()) {
            return false;
        }
        std::memcpy(writeCursor(), data_ + pos_, length);
        pos_ += length;
    }
    writeOffset_ += levelBytes;
    return true;
}

bool ZudReader::readCompressedLevel(const ZudLevelGeometry& geometry, int32_t level) {
    const int32_t setCount = hasEtc2Sets() ? 4 : 3;
    if (target_ >= ZudTarget::decodeAny) {
        if (!decodeCompressedLevel(geometry)) return false;
        writeOffset_ += levelOutputBytes(level);
        return true;
    }
    // The target's block set is read with its checks into the output; the others are passed over.
    const BlockTarget target{writeCursor(), outputLeft()};
    for (int32_t set = 0; set < setCount; ++set) {
        const bool wanted = set == static_cast<int32_t>(target_);
        bool absent = false;
        if (!readBlockSet(static_cast<ZudBlockSet>(set), !wanted, geometry, target, absent)) return false;
        if (wanted) levelAbsent_[level] = absent;
    }
    writeOffset_ += levelOutputBytes(level);
    return true;
}

bool ZudReader::decodeCompressedLevel(const ZudLevelGeometry& geometry) {
    // One zero-filled scratch buffer for the level's blocks, large enough for any block set.
    std::vector<uint8_t> scratch(static_cast<size_t>(16 * geometry.pvrtcCount()));
    const BlockTarget target{scratch.data(), scratch.size()};
    const int32_t setCount = hasEtc2Sets() ? 4 : 3;
    const bool lumaChroma = kZudFormats[formatCode()].lumaChroma;
    int32_t chosen = -1;
    for (int32_t set = 0; set < setCount; ++set) {
        bool read = false;
        if (target_ == ZudTarget::decodeAny) {
            read = chosen < 0 && !(lumaChroma && set == static_cast<int32_t>(ZudBlockSet::Pvrtc));
        } else {
            read = set == static_cast<int32_t>(target_) - static_cast<int32_t>(ZudTarget::decodeDxt);
        }
        bool absent = false;
        if (!readBlockSet(static_cast<ZudBlockSet>(set), !read, geometry, target, absent)) return false;
        // decodeAny takes the first set present; the named targets decode their set, present or not.
        if (read && (!absent || target_ != ZudTarget::decodeAny)) chosen = set;
    }
    // The pixels go straight into the output at the cursor (its offsets are whole words).
    const uint64_t bytes = static_cast<uint64_t>(geometry.pixelCount()) * 4;
    if (bytes > outputLeft()) return false;
    if (chosen >= 0) {
        auto* pixels = reinterpret_cast<uint32_t*>(writeCursor());
        decodeBlockSet(static_cast<ZudBlockSet>(chosen), geometry, scratch.data(), pixels);
        if (lumaChroma) ycocgToBgra(pixels, pixels, geometry.width, geometry.height);
    }
    return true;
}

void ZudReader::decodeBlockSet(ZudBlockSet set, const ZudLevelGeometry& g, const uint8_t* blocks,
                               uint32_t* pixels) const {
    switch (set) {
        case ZudBlockSet::Dxt:
            if (hasAlpha_) {
                decodeDxt5Blocks(blocks, pixels, g.width, g.height);
            } else {
                decodeDxt1Blocks(blocks, pixels, g.width, g.height);
            }
            break;
        case ZudBlockSet::Pvrtc:
            decodePvrtcBlocks(blocks, pixels, g.width, g.height, false, static_cast<size_t>(8 * g.pvrtcCount()));
            break;
        case ZudBlockSet::Etc1:
            // With alpha, a second ETC1 image after the colour image carries it in its green.
            decodeEtc1Blocks(blocks, pixels, g.width, g.height, false);
            if (hasAlpha_) decodeEtc1Blocks(blocks + 8 * g.blockCount(), pixels, g.width, g.height, true);
            break;
        case ZudBlockSet::Etc2: decodeEtc2Blocks(blocks, pixels, g.width, g.height, hasAlpha_); break;
    }
}

bool ZudReader::readBlockSet(ZudBlockSet set, bool skip, const ZudLevelGeometry& geometry, const BlockTarget& target,
                             bool& absent) {
    return kZudFormats[formatCode()].storage == ZudStorage::RawBlocks
               ? readRawBlockSet(set, skip, geometry, target, absent)
               : readPackedBlockSet(set, skip, geometry, target, absent);
}

bool ZudReader::readRawBlockSet(ZudBlockSet set, bool skip, const ZudLevelGeometry& geometry, const BlockTarget& target,
                                bool& absent) {
    const uint64_t length = readLength();
    if (skip) {
        pos_ += length;
        return true;
    }
    absent = length == 0;
    if (absent) return true;
    if (length != static_cast<uint64_t>(zudRawBlockSetBytes(set, hasAlpha_, geometry)) || length > inputLeft() ||
        length > target.room) {
        return false;
    }
    std::memcpy(target.blocks, data_ + pos_, length);
    pos_ += length;
    return true;
}

}  // namespace lumio
