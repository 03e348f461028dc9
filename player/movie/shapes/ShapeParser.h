#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"
#include "player/movie/LmvReader.h"

namespace lumio {

class RColor;
class Rasterizer;
class ScriptPlayer;
class Scale9Mapping;

// One quadratic edge in device space. A straight edge keeps its control point at the midpoint of
// its anchors.
struct SCurve {
    SPOINT anchor1;
    SPOINT control;
    SPOINT anchor2;
    bool isLine = false;
};

// A line style: its fill record, width in device units, miter limit (8.8) and the line flags word
// (0 for the plain line style form).
struct LineStyleEntry {
    static constexpr uint16_t kDefaultMiter = 0x0300;

    RColor* fill = nullptr;
    uint16_t width = 0;
    uint16_t miterLimit = kDefaultMiter;
    uint16_t flags = 0;
};

// The reader of shape, morph-shape and glyph records: style arrays and the bit-packed stream of edge
// and style-change records. Every style becomes a fresh fill record pushed on the colour list; every
// edge comes out as a quadratic curve through the parser's matrix. Damaged data never throws: it sets
// the reader's error flag, which ends the caller's loop.
class ShapeParser {
public:
    // readEdge's answer for the end record; style changes answer their flag bits (1..31), edges 0.
    static constexpr int kEndRecord = 128;
    static constexpr int kEdge = 0;
    // Style-change flag bits.
    static constexpr int kMoveTo = 0x01;
    static constexpr int kFill0 = 0x02;
    static constexpr int kFill1 = 0x04;
    static constexpr int kLineStyle = 0x08;
    static constexpr int kNewStyles = 0x10;
    // Line flags word.
    static constexpr uint16_t kLineHasFill = 0x0008;
    static constexpr uint16_t kLineNoHorizontalScale = 0x0004;
    static constexpr uint16_t kLineNoVerticalScale = 0x0002;
    static constexpr uint16_t kLineJoinMask = 0x0030;
    static constexpr uint16_t kLineJoinMiter = 0x0020;
    // The supersampling factor assumed without a stage.
    static constexpr int32_t kDefaultRenderScale = 4;

    // Reads length bytes of block from start (unbounded when length is negative). A start outside the
    // data asks the movie to shut down; the parser is still usable and reads nothing.
    ShapeParser(ScriptPlayer* movie, DataBlock* block, int32_t start, int32_t length, const MATRIX& matrix);
    ~ShapeParser();
    ShapeParser(const ShapeParser&) = delete;
    ShapeParser& operator=(const ShapeParser&) = delete;

    // Fill array, line array and the two index widths. False on a failed fill style.
    bool readStyles();
    // The morph arrays, every style starting before endOffset (the end edges' position).
    bool readMorphStyles(int32_t endOffset);
    void readFillStyle(RColor& fill);
    void readMorphFillStyle(RColor& fill);
    // One record: kEdge with the curve (and its scale-9 twin when asked and a mapping is set),
    // kEndRecord, or the style-change flags.
    int readEdge(SCurve& curve, SCurve* curve9 = nullptr);
    // The device-to-fill matrix of a gradient or bitmap fill, its transparency, and its preparation.
    void prepareFill(RColor& fill, bool prepare, const MATRIX* regionMatrix, bool regionAfter);
    // RGB or RGBA as 0xAARRGGBB.
    [[nodiscard]] uint32_t readPackedColor() { return reader_.readRGBA(hasAlpha); }
    // Realigns and reads the two index widths of a glyph or morph edge stream.
    void readIndexWidths();
    // A glyph shape's styles, which its records do not carry: fill 1 is the given record (the
    // text's colour), there are no line styles.
    void useGlyphFill(RColor* fill);

    [[nodiscard]] LmvReader& reader() { return reader_; }
    [[nodiscard]] bool failed() const { return reader_.failed(); }
    [[nodiscard]] int32_t fillCount() const { return fillCount_; }
    [[nodiscard]] int32_t lineCount() const { return lineCount_; }
    [[nodiscard]] RColor* fill(int32_t index) const { return fills_[index]; }
    [[nodiscard]] const LineStyleEntry& line(int32_t index) const { return lines_[index]; }
    [[nodiscard]] int32_t styleBase() const { return styleBase_; }
    [[nodiscard]] uint32_t numFillBits() const { return numFillBits_; }
    [[nodiscard]] uint32_t numLineBits() const { return numLineBits_; }
    [[nodiscard]] bool fillsOnHeap() const { return fills_ != inlineFills_.data(); }
    [[nodiscard]] bool linesOnHeap() const { return lines_ != inlineLines_.data(); }
    // The fill records pushed while no caller list was given, front first.
    [[nodiscard]] RColor* localColorList() const { return localColorList_; }

    // Settings, set between construction and the first read.
    RColor** colorListHead = &localColorList_;
    ColorTransform colorTransform;
    int32_t ratio = 0;
    Rasterizer* rasterizer = nullptr;
    // The stage's supersampling factor (no-scale line widths).
    int32_t renderScale = kDefaultRenderScale;
    bool hasAlpha = false;
    bool forceSmoothing = false;
    bool prepareFills = true;
    bool lenientIndices = false;
    bool lineStyle2 = false;
    bool nonZeroWinding = false;
    // Reading the drawing back: line widths ignore the lines' scale modes.
    bool readback = false;
    const Scale9Mapping* scale9 = nullptr;
    // Whether matrices are float (version 8 content and later); null reads as older content.
    const ContentVersionQuery* content = nullptr;

    // Current style indices and position (twips before the matrix; device after it).
    int32_t lineStyle = 0;
    int32_t fill0 = 0;
    int32_t fill1 = 0;
    int32_t x = 0;
    int32_t y = 0;
    SPOINT current;
    SPOINT current9{kUnsetPoint, kUnsetPoint};

private:
    static constexpr int32_t kUnsetPoint = 0x7ffffff;
    static constexpr int32_t kInlineFillSlots = 256;
    static constexpr int32_t kInlineLineSlots = 128;

    // A fresh record with its order number, pushed on the colour list.
    RColor& newStyleRecord(uint32_t order);
    // The fill array for count styles (heap for an escaped count); false on allocation failure.
    bool sizeFillArray(int32_t count, bool escaped);
    void sizeLineArray(int32_t count);
    // The count byte with its 0xFF escape; an escaped count is raised to atLeast.
    int32_t readStyleCount(int32_t atLeast, bool& escaped);
    void readSolidColor(RColor& fill);
    void readGradient(RColor& fill, uint8_t type);
    void readBitmapFill(RColor& fill, uint8_t type);
    void installBitmapFill(RColor& fill, uint8_t type, uint16_t id, const MATRIX& fillMatrix);
    // The colour of a morph line or solid fill: start and end interpolated.
    void readMorphSolidColor(RColor& fill);
    // Line width after the no-scale rules; morph widths use the morph variants.
    [[nodiscard]] int32_t lineWidthInDevice(int32_t width, uint16_t flags, bool morph) const;
    // s + ((ratio · (e − s) + 0x8000) >> 16).
    [[nodiscard]] int32_t interpolate(int32_t start, int32_t end) const;
    [[nodiscard]] SPOINT toDevice(int32_t px, int32_t py) const { return matrix_.transformPoint({px, py}); }
    [[nodiscard]] SPOINT toScale9(int32_t px, int32_t py) const;
    [[nodiscard]] int32_t lmvVersion() const;
    void realignBits();
    void checkIndex(int32_t& index, int32_t count);

    LmvReader reader_;
    ScriptPlayer* movie_;
    MATRIX matrix_;
    RColor* localColorList_ = nullptr;
    int32_t styleBase_ = 0;
    int32_t lineCount_ = 0;
    int32_t fillCount_ = 0;
    std::array<RColor*, kInlineFillSlots> inlineFills_{};
    std::array<LineStyleEntry, kInlineLineSlots> inlineLines_{};
    RColor** fills_ = inlineFills_.data();
    LineStyleEntry* lines_ = inlineLines_.data();
    std::unique_ptr<RColor*[]> heapFills_;
    std::unique_ptr<LineStyleEntry[]> heapLines_;
    uint32_t numFillBits_ = 0;
    uint32_t numLineBits_ = 0;
};

}  // namespace lumio
