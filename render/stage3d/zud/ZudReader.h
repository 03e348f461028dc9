#pragma once

#include <cstddef>
#include <cstdint>

#include "render/stage3d/zud/ZudDecodeMemo.h"
#include "render/stage3d/zud/ZudFormat.h"
#include "render/stage3d/zud/ZudPackedLayout.h"

namespace lumio {

class BackgroundThreadManager;

// What a ZUD reader needs of the player that owns it.
struct ZudReaderOwner {
    // The highest LMV version the application may use (lowered by its descriptor's namespace): the
    // second header layout needs 30, versions above 2 need more than 45.
    uint32_t lmvVersionCeiling = 78;
    // The background workers that decode a packed set's streams; none decodes them on the caller.
    BackgroundThreadManager* workers = nullptr;
};

// Reads a ZUD file (one texture or cube map with its mip levels, as pixels or as GPU block sets) for
// one target at a time into an output container: a 52-byte PVR version 2 header, then every face (one,
// or six for a cube map) with its levels from level 0 on. The input is not copied and must outlive the
// reader. parse may be called again with another target; each call starts from the input's start.
class ZudReader {
public:
    static constexpr int32_t kMaxLevels = 13;
    // The absent flags have room for 16 levels, as the transcoding record's markers have.
    static constexpr int32_t kAbsentFlagSlots = 16;

    // permitAlphaCompressed allows formats 4 and 5.
    ZudReader(const ZudReaderOwner& owner, const uint8_t* data, uint64_t length, bool permitAlphaCompressed);
    ~ZudReader();
    ZudReader(const ZudReader&) = delete;
    ZudReader& operator=(const ZudReader&) = delete;

    // Parses the whole file for target. False on any failure; the output then holds what was written.
    [[nodiscard]] bool parse(ZudTarget target);
    // Reads only the header for target (with its refusals), dropping any earlier output: the size,
    // format and level fields are then set, the levels unread. parse starts with it.
    [[nodiscard]] bool readHeaderFor(ZudTarget target);
    void releaseOutput();

    [[nodiscard]] const uint8_t* output() const { return output_; }
    [[nodiscard]] uint64_t outputSize() const { return outputSize_; }
    // Whether the last parse found the level's block set of its target (or its level image) absent.
    [[nodiscard]] bool levelAbsent(int32_t level) const;
    // The start of a level of a face inside the output; null when the level is beyond the header's
    // mip count or the face beyond the faces, or without output.
    [[nodiscard]] const uint8_t* levelData(int32_t level, int32_t face) const;

    [[nodiscard]] uint32_t formatByte() const { return formatByte_; }
    [[nodiscard]] int32_t formatCode() const { return static_cast<int32_t>(formatByte_ & 0x7f); }
    [[nodiscard]] bool isCubeMap() const { return (formatByte_ & 0x80) != 0; }
    [[nodiscard]] int32_t faceCount() const { return isCubeMap() ? 6 : 1; }
    [[nodiscard]] int32_t levelCount() const { return levelCount_; }
    [[nodiscard]] int32_t log2Width() const { return log2Width_; }
    [[nodiscard]] int32_t log2Height() const { return log2Height_; }
    [[nodiscard]] uint8_t version() const { return version_; }
    // Whether the file's compressed levels carry an ETC2 block set after the other three.
    [[nodiscard]] bool hasEtc2Sets() const;

private:
    // Where a level's block set is written: the output at the cursor, or the level's scratch buffer.
    struct BlockTarget {
        uint8_t* blocks = nullptr;
        uint64_t room = 0;
    };

    [[nodiscard]] bool readHeader();
    [[nodiscard]] bool readLevel(const ZudLevelGeometry& geometry, int32_t level);
    [[nodiscard]] bool readLevelImage(const ZudLevelGeometry& geometry, int32_t level);
    [[nodiscard]] bool readRawPixels(const ZudLevelGeometry& geometry, int32_t level);
    [[nodiscard]] bool readCompressedLevel(const ZudLevelGeometry& geometry, int32_t level);
    [[nodiscard]] bool decodeCompressedLevel(const ZudLevelGeometry& geometry);
    // Reads one block set: with skip, passes over it by its lengths; else checks it and writes it into
    // target, answering in absent whether all its sub-blocks were empty.
    [[nodiscard]] bool readBlockSet(ZudBlockSet set, bool skip, const ZudLevelGeometry& geometry,
                                    const BlockTarget& target, bool& absent);
    [[nodiscard]] bool readRawBlockSet(ZudBlockSet set, bool skip, const ZudLevelGeometry& geometry,
                                       const BlockTarget& target, bool& absent);
    [[nodiscard]] bool readPackedBlockSet(ZudBlockSet set, bool skip, const ZudLevelGeometry& geometry,
                                          const BlockTarget& target, bool& absent);
    // Decodes a block set's blocks into the level's pixels.
    void decodeBlockSet(ZudBlockSet set, const ZudLevelGeometry& geometry, const uint8_t* blocks,
                        uint32_t* pixels) const;

    [[nodiscard]] uint64_t levelOutputBytes(int32_t level) const;
    [[nodiscard]] uint64_t inputLeft() const { return pos_ < length_ ? length_ - pos_ : 0; }
    [[nodiscard]] uint8_t* writeCursor() const { return output_ + writeOffset_; }
    [[nodiscard]] uint64_t outputLeft() const { return outputSize_ - writeOffset_; }
    [[nodiscard]] uint32_t readByte();
    // Big-endian fields; read as 0 (the cursor unmoved) when no input byte follows.
    [[nodiscard]] uint32_t readU32();
    // A length field: 4 bytes from version 1 on, 3 bytes in version 0.
    [[nodiscard]] uint64_t readLength();
    [[nodiscard]] uint32_t readBigEndian(int32_t bytes);
    void writeContainerHeader();

    // Set by parse.
    bool hasAlpha_ = false;
    ZudReaderOwner owner_;
    ZudTarget target_ = ZudTarget::dxt;
    uint64_t outputSize_ = 0;
    uint8_t* output_ = nullptr;
    uint32_t formatByte_ = 0;
    int32_t levelCount_ = 0;
    int32_t log2Width_ = 0;
    int32_t log2Height_ = 0;
    uint64_t pos_ = 0;          // read cursor, an offset into the input
    uint64_t writeOffset_ = 0;  // output cursor, an offset into the output
    const uint8_t* data_;
    uint64_t length_;
    uint64_t headerLength_ = 0;  // the header's length field
    uint8_t version_ = 0;
    bool levelAbsent_[kAbsentFlagSlots] = {};
    bool permitAlphaCompressed_;
    // Kept across parses: what the input's image and stream decodes answered.
    ZudImageMemo images_;
    ZudStreamMemo streams_;
};

}  // namespace lumio
