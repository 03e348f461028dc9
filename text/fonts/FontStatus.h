#pragma once

#include <cstdint>

namespace lumio::fonts {

// The font engine's status cell: zero means success, and the first failure recorded wins. A code
// packs the kind of failure (bits 0-7), the component that saw it (bits 8-15) and a location
// number unique within the component (bits 16-31).
using FontStatus = int32_t;

enum class FailureKind : uint8_t {
    Allocation = 1,
    IndexOutOfRange = 2,
    InvalidArgument = 3,
    UnsupportedFormat = 4,
    MissingTable = 5,
    TableUnavailable = 6,
    InvalidData = 7,
    BufferGrowth = 14,
    LimitExceeded = 15,
    FontNotFound = 16,
    ValueOutOfRange = 17,
    UnpairedSurrogate = 18,
};

enum class FontComponent : uint8_t {
    TableReaders = 0x02,
    Baselines = 0x04,
    CharacterMaps = 0x05,
    FontFaces = 0x06,
    MemorySource = 0x0A,
    GlyphLocations = 0x0F,
    FontHeader = 0x10,
    HeaderTables = 0x11,
    MetricsTables = 0x12,
    KerningTable = 0x13,
    Layout = 0x14,
    VerticalOrigin = 0x1A,
    DeviceFontCache = 0x1C,
    BidiLevels = 0x1F,
    ParagraphComposer = 0x21,
    LineGlyphStreams = 0x22,
    GrowArrays = 0x2B,
    Charstrings = 0x2C,
    CffFonts = 0x2D,
    OutlinePaths = 0x2E,
    CoverageRaster = 0x2F,
    GlyphScalers = 0x31,
    CharstringStreams = 0x32,
    OperandStacks = 0x33,
    TrueTypeScaler = 0x34,
    DeviceFallback = 0x36,
    PlatformFontStream = 0x3C,
    FontNameBuffer = 0x3D,
    NamingTable = 0x4D,
};

[[nodiscard]] constexpr FontStatus fontCode(uint16_t location, FontComponent component, FailureKind kind) {
    return static_cast<FontStatus>((uint32_t{location} << 16) | (uint32_t{static_cast<uint8_t>(component)} << 8) |
                                   static_cast<uint8_t>(kind));
}

[[nodiscard]] constexpr FailureKind failureKind(FontStatus code) { return static_cast<FailureKind>(code & 0xFF); }
[[nodiscard]] constexpr FontComponent failureComponent(FontStatus code) {
    return static_cast<FontComponent>((code >> 8) & 0xFF);
}

// Stores code only while the cell still holds 0; returns the cell. A null cell is ignored.
FontStatus* setFontStatus(FontStatus* status, FontStatus code);

[[nodiscard]] inline bool failed(const FontStatus* status) { return status && *status != 0; }

}  // namespace lumio::fonts
