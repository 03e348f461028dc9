#pragma once

#include <cstdint>

#include "text/fonts/SfntHeader.h"
#include "text/fonts/SfntTable.h"

namespace lumio::fonts {

// A font file held in memory (not copied, not owned): the source of fonts embedded in movies and of
// the built-in fallback font. Its tables are byte ranges of the file.
class MemoryFontSource final : public FontSource, public FileReader {
public:
    // Null with a status when the source cannot be made or a collection declares no faces.
    [[nodiscard]] static MemoryFontSource* create(FontAllocator& allocator, FontStatus* status, const uint8_t* data,
                                                  uint64_t length, uintptr_t identifier, uint32_t* outFaceCount);

    [[nodiscard]] const uint8_t* loadTable(FontStatus* status, uint32_t tag, uint32_t face,
                                           uint64_t* outLength) override;
    [[nodiscard]] bool hasTable(FontStatus* status, uint32_t tag, uint32_t face) override;
    [[nodiscard]] uint64_t tableLength(FontStatus* status, uint32_t tag, uint32_t face) override;
    [[nodiscard]] SfntTable* openTable(FontAllocator& allocator, FontStatus* status, uint32_t face,
                                       uint32_t tag) override;
    void release() override;

    [[nodiscard]] uint16_t readU16(FontStatus* status, uint64_t offset) const override;
    [[nodiscard]] uint32_t readU32(FontStatus* status, uint64_t offset) const override;

    [[nodiscard]] uintptr_t identifier() const override { return identifier_; }
    [[nodiscard]] bool isCollection() const { return isCollection_; }

private:
    MemoryFontSource(FontAllocator& allocator, const uint8_t* data, uint64_t length, uintptr_t identifier)
        : FontSource(0), allocator_(allocator), data_(data), length_(length), identifier_(identifier) {}

    // The table's directory record when the whole table lies inside the file.
    [[nodiscard]] TableRecord tableRecord(FontStatus* status, uint32_t tag, uint32_t face) const;

    FontAllocator& allocator_;
    const uint8_t* data_;
    uint64_t length_;
    uintptr_t identifier_;
    bool isCollection_ = false;
};

// The built-in fallback font: one empty glyph, a character map that maps nothing.
[[nodiscard]] MemoryFontSource* createBuiltinNotdefSource(FontAllocator& allocator, FontStatus* status);

}  // namespace lumio::fonts
