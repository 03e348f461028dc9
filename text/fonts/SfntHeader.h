#pragma once

#include <cstdint>

#include "text/fonts/FontStatus.h"

namespace lumio::fonts {

// Big-endian reads at absolute offsets of a font file, supplied by its source.
class FileReader {
public:
    virtual ~FileReader() = default;
    [[nodiscard]] virtual uint16_t readU16(FontStatus* status, uint64_t offset) const = 0;
    [[nodiscard]] virtual uint32_t readU32(FontStatus* status, uint64_t offset) const = 0;
};

struct SfntHeader {
    uint32_t faceCount = 0;
    uint32_t faceIndex = 0;
    uint32_t version = 0;
    uint32_t directoryOffset = 0;
    uint16_t tableCount = 0;
    bool isCollection = false;
};

struct TableRecord {
    uint32_t tag = 0;  // 0 when not found
    uint32_t offset = 0;
    uint32_t length = 0;
};

// The start of a font file for one face; all zeros when the status is already set. The face index,
// version and table count are stored only when the face's version is one we read.
[[nodiscard]] SfntHeader parseSfntHeader(FontStatus* status, const FileReader& file, uint32_t face);

// The first directory record of the face whose tag is `tag`. Offsets are absolute file offsets.
[[nodiscard]] TableRecord findTable(FontStatus* status, const FileReader& file, bool isCollection, uint32_t face,
                                    uint32_t tag);

}  // namespace lumio::fonts
