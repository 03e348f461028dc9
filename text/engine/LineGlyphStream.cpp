#include "text/engine/LineGlyphStream.h"

#include <cstring>
#include <new>

#include "text/engine/BidiLevels.h"
#include "text/engine/LineFitting.h"
#include "text/fonts/FixedPoint.h"

namespace lumio::text {

namespace {

using fonts::FontStatus;

constexpr FontStatus kGlyphStreamAllocation =
    fonts::fontCode(1, fonts::FontComponent::LineGlyphStreams, fonts::FailureKind::Allocation);

enum Opcode : uint8_t {
    kEnd = 0,
    kFont = 1,
    kSize = 2,
    kY = 3,
    kRotation = 4,
    kStyle = 5,
    kLeft = 6,
    kRight = 8,
    kBegin = 9,
    kAtomEnd = 10,
    kPacked = 11,
    kGraphic = 12,
    kGroupStart = 13,
    kGroupEnd = 14,
    kAtom = 15,
    kAtomMark = 16,
    kComponentMark = 17,
    kGlyphWithId = 18,
    kFirstGlyphOpcode = 19,
};
constexpr uint32_t kLargestInlineGlyph = 255 - kFirstGlyphOpcode;

// A glyph's style word: its colour in the low half, its style bits (kLineGlyphFallback) in the high.
constexpr uint32_t kStyleBits = kLineGlyphFallback;
constexpr uint64_t styleWord(uint32_t colour, uint32_t flags) { return uint64_t{flags & kStyleBits} << 32 | colour; }

// The builder's registers: what the stream last wrote, so that unchanged values are not written again.
class StreamWriter {
public:
    explicit StreamWriter(LineGlyphStream& stream) : stream_(stream) {}

    void op(uint8_t code) { fonts::append(stream_.opcodes, code); }
    void operand(uint64_t word) { fonts::append(stream_.operands, word); }
    void value(uint8_t code, int32_t v) {
        op(code);
        operand(static_cast<uint64_t>(static_cast<uint32_t>(v)));
    }
    void changed(uint8_t code, int64_t& last, int32_t v) {
        if (last == v) return;
        last = v;
        value(code, v);
    }

    // The state a glyph is shown in: its y, its turns and its style.
    void placement(const LineGlyph& g) {
        changed(kY, y_, g.y);
        changed(kRotation, rotation_, static_cast<int32_t>(g.flags & kLineGlyphRotationMask));
        const uint64_t style = styleWord(g.colour, g.flags);
        if (!styleWritten_ || style != style_) {
            styleWritten_ = true;
            style_ = style;
            op(kStyle);
            operand(style);
        }
    }

    void glyph(const LineGlyph& g, int32_t x) {
        if (!fontWritten_ || font_ != g.face) {
            fontWritten_ = true;
            font_ = g.face;
            op(kFont);
            operand(reinterpret_cast<uintptr_t>(g.face));
        }
        changed(kSize, size_, g.size);
        placement(g);
        if (g.glyph <= kLargestInlineGlyph) {
            op(static_cast<uint8_t>(kFirstGlyphOpcode + g.glyph));
        } else {
            op(kGlyphWithId);
            operand(g.glyph);
        }
        operand(static_cast<uint64_t>(static_cast<uint32_t>(x)));
    }

    // An inline graphic at x; its value is the text index it stands at. Its place across the line and
    // its turns are its element's, which the line places it by.
    void graphic(const LineGlyph& g, int32_t x) {
        op(kGraphic);
        operand(static_cast<uint64_t>(static_cast<uint32_t>(x)));
        operand(static_cast<uint64_t>(static_cast<uint32_t>(g.textBegin)));
    }

    // A nested group's start at x (its origin), in its origin's y and its turns.
    void groupStart(const LineGroup& group, int32_t x) {
        changed(kY, y_, group.y);
        changed(kRotation, rotation_, group.rotation & static_cast<int32_t>(kLineGlyphRotationMask));
        op(kGroupStart);
        for (int32_t word : {x, group.ascent, group.descent, group.value})
            operand(static_cast<uint64_t>(static_cast<uint32_t>(word)));
    }

    void atom(int32_t left, int32_t right, int32_t begin, int32_t end, uint32_t packed, uint8_t mark) {
        changed(kLeft, left_, left);
        changed(kRight, right_, right);
        changed(kBegin, begin_, begin);
        changed(kAtomEnd, end_, end);
        changed(kPacked, packed_, static_cast<int32_t>(packed));
        op(kAtom);
        // What the replay's registers hold after an atom.
        left_ = right;
        begin_ = end;
        end_ = end + 1;
        packed_ = static_cast<int32_t>(((packed >> 8) & 0xFF) << 16 | (packed & 0xFFFFu));
        op(mark);
    }

private:
    LineGlyphStream& stream_;
    const fonts::FontFace* font_ = nullptr;
    int64_t size_ = -1, y_ = INT64_MIN, rotation_ = INT64_MIN, left_ = 0, right_ = 0, begin_ = 0, end_ = 0, packed_ = 0;
    uint64_t style_ = 0;
    bool fontWritten_ = false, styleWritten_ = false;
};

// Writes glyphs [0, count) in visual order from pen 0, of which [contentEnd, count) trail the
// content; a nested group's glyphs are written the same way between its start and end. False when
// memory is short.
bool writeGlyphs(StreamWriter& writer, fonts::FontAllocator& allocator, const LineGlyph* glyphs, int32_t count,
                 int32_t contentEnd, int paragraphLevel, bool wordAfterLine) {
    auto* order = static_cast<int32_t*>(allocator.allocate(sizeof(int32_t) * static_cast<size_t>(count + 1)));
    auto* levels = static_cast<uint8_t*>(allocator.allocate(static_cast<size_t>(count + 1)));
    if (!order || !levels) {
        allocator.release(order);
        allocator.release(levels);
        return false;
    }
    // Trailing glyphs take the paragraph level: they hang at the line's end in its direction.
    for (int32_t i = 0; i < count; ++i)
        levels[i] = i < contentEnd ? glyphs[i].level : static_cast<uint8_t>(paragraphLevel);
    visualOrder(levels, count, order);
    int32_t pen = 0;
    if (paragraphLevel & 1) {
        for (int32_t i = contentEnd; i < count; ++i) pen = fonts::saturate(int64_t{pen} - glyphs[i].advance);
    }
    bool written = true;
    // Atoms are written when the next one begins; zero-width atoms wait for the next atom's left edge.
    bool open = false;
    int32_t openLeft = 0, openBegin = 0, openEnd = 0;
    uint32_t openPacked = 0;
    uint8_t openMark = kAtomMark;
    for (int32_t v = 0; v < count && written; ++v) {
        const LineGlyph& g = glyphs[order[v]];
        // An atom runs over the glyphs of one text range, in whichever direction the run goes.
        if (!open || g.textBegin != openBegin) {
            if (open)
                writer.atom(openLeft, pen, openBegin, openEnd, openPacked | (g.wordStart ? 1u << 8 : 0u), openMark);
            open = true;
            openLeft = pen;
            openBegin = g.textBegin;
            openEnd = g.textEnd;
            openPacked = (g.wordStart ? 1u << 16 : 0u) | levels[order[v]];
            openMark = g.componentBoundary ? kComponentMark : kAtomMark;
        }
        if ((g.flags & kLineGlyphGroup) && g.group != nullptr) {
            const LineGroup& group = *g.group;
            writer.groupStart(group, fonts::saturate(int64_t{pen} + group.originX));
            written = writeGlyphs(writer, allocator, group.glyphs, group.count, group.contentEnd, group.paragraphLevel,
                                  false);
            writer.op(kGroupEnd);
        } else if (g.flags & kLineGlyphInlineObject) {
            writer.graphic(g, pen);
        } else if (!g.ligatureRoom) {
            writer.glyph(g, fonts::saturate(int64_t{pen} + g.xOffset));
        }
        pen = fonts::saturate(int64_t{pen} + g.advance);
    }
    const bool boundaryAtEnd = wordAfterLine && (paragraphLevel & 1) == 0;
    if (open) writer.atom(openLeft, pen, openBegin, openEnd, openPacked | (boundaryAtEnd ? 1u << 8 : 0u), openMark);
    allocator.release(order);
    allocator.release(levels);
    return written;
}

}  // namespace

LineGlyphStream* buildLineGlyphStream(fonts::FontAllocator& allocator, FontStatus* status, const LineGlyph* glyphs,
                                      int32_t count, int32_t contentEnd, int paragraphLevel, bool wordAfterLine) {
    if (fonts::failed(status)) return nullptr;
    auto* stream = static_cast<LineGlyphStream*>(allocator.allocate(sizeof(LineGlyphStream)));
    if (!stream) {
        fonts::setFontStatus(status, kGlyphStreamAllocation);
        return nullptr;
    }
    stream->allocator = &allocator;
    fonts::initArray(stream->opcodes, allocator, status, 1);
    fonts::initArray(stream->operands, allocator, status, 8);
    // A glyph takes an opcode and an operand or more, an atom up to six of each: both arrays grow by
    // room for a hundred glyphs or more at a time rather than reallocating every few glyphs, the
    // operands (at least as many as the opcodes) by no less than the opcodes.
    constexpr uint32_t kGrowthElements = 256;
    stream->opcodes.growStep = kGrowthElements;
    stream->operands.growStep = kGrowthElements;
    StreamWriter writer(*stream);
    if (!writeGlyphs(writer, allocator, glyphs, count, contentEnd, paragraphLevel, wordAfterLine))
        fonts::setFontStatus(status, kGlyphStreamAllocation);
    writer.op(kEnd);
    if (fonts::failed(status)) {
        freeLineGlyphStream(stream);
        return nullptr;
    }
    return stream;
}

void replayLineGlyphStream(const LineGlyphStream& stream, const LineGlyphVisitor& visitor) {
    const uint8_t* codes = stream.opcodes.data;
    const auto* words = reinterpret_cast<const uint64_t*>(stream.operands.data);
    if (!codes) return;
    const fonts::FontFace* font = nullptr;
    uint32_t colour = kDefaultGlyphColour, styleFlags = 0, rotation = 0;
    int32_t size = 0, y = 0, left = 0, center = 0, right = 0, begin = 0, end = 0;
    uint32_t packed = 0;
    auto next = [&words] { return static_cast<int32_t>(static_cast<uint32_t>(*words++)); };
    // The middle of an atom, in 64 bits: held pens can lie at the ends of the 32-bit range.
    auto middle = [](int32_t from, int32_t to) { return static_cast<int32_t>(from + (int64_t{to} - from) / 2); };
    for (uint32_t i = 0; i < stream.opcodes.count; ++i) {
        uint8_t code = codes[i];
        switch (code) {
            case kEnd: return;
            case kFont: font = reinterpret_cast<const fonts::FontFace*>(static_cast<uintptr_t>(*words++)); break;
            case kSize: size = next(); break;
            case kY: y = next(); break;
            case kRotation: rotation = static_cast<uint32_t>(next()) & kLineGlyphRotationMask; break;
            case kStyle: {
                const uint64_t style = *words++;
                colour = static_cast<uint32_t>(style);
                styleFlags = static_cast<uint32_t>(style >> 32) & kStyleBits;
                break;
            }
            case kLeft: left = next(); break;
            case kRight:
                right = next();
                center = middle(left, right);
                break;
            case kBegin: begin = next(); break;
            case kAtomEnd: end = next(); break;
            case kPacked: packed = static_cast<uint32_t>(next()); break;
            case kAtom:
                center = middle(left, right);
                if (visitor.atom) visitor.atom(visitor.context, left, center, right, begin, end, packed);
                left = right;
                packed = ((packed >> 8) & 0xFF) << 16 | (packed & 0xFFFFu);
                begin = end;
                end = end + 1;
                break;
            case kGraphic: {
                const int32_t x = next();
                const int32_t textIndex = next();
                if (visitor.graphic) visitor.graphic(visitor.context, textIndex, x);
                break;
            }
            case kGroupStart: {
                const int32_t x = next();
                const int32_t ascent = next();
                const int32_t descent = next();
                const int32_t value = next();
                if (visitor.groupStart)
                    visitor.groupStart(visitor.context, value, x, y, static_cast<int32_t>(rotation), ascent, descent);
                break;
            }
            case kGroupEnd:
                if (visitor.groupEnd) visitor.groupEnd(visitor.context);
                break;
            case kAtomMark:
            case kComponentMark:
                if (visitor.boundary) visitor.boundary(visitor.context, code);
                break;
            default: {
                uint32_t glyph =
                    code == kGlyphWithId ? static_cast<uint32_t>(next()) : uint32_t{code} - kFirstGlyphOpcode;
                int32_t x = next();
                if (code >= kGlyphWithId && visitor.glyph)
                    visitor.glyph(visitor.context, font, glyph, size, x, y, colour, rotation | styleFlags);
                break;
            }
        }
    }
}

void freeLineGlyphStream(LineGlyphStream* stream) {
    if (!stream) return;
    fonts::releaseArray(stream->opcodes);
    fonts::releaseArray(stream->operands);
    stream->allocator->release(stream);
}

}  // namespace lumio::text
