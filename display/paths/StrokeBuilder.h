#pragma once

#include <cstdint>

#include "base/geom/QuadCurve.h"
#include "base/geom/SPOINT.h"
#include "display/paths/EdgeSink.h"

namespace lumio {

// Line style flags a stroke is built with.
namespace line_flags {
inline constexpr uint16_t kPixelHinting = 0x1;
inline constexpr uint16_t kJointMask = 0x30;
inline constexpr uint16_t kJointRound = 0x00;
inline constexpr uint16_t kJointBevel = 0x10;
inline constexpr uint16_t kJointMiter = 0x20;
inline constexpr uint16_t kJointNone = 0x30;
inline constexpr uint16_t kStartCapMask = 0xc0;
inline constexpr uint16_t kStartCapNone = 0x40;
inline constexpr uint16_t kStartCapSquare = 0x80;
inline constexpr uint16_t kEndCapMask = 0x300;
inline constexpr uint16_t kEndCapNone = 0x100;
inline constexpr uint16_t kEndCapSquare = 0x200;
// Both ends alike (round caps are 0).
inline constexpr uint16_t kCapsNone = kStartCapNone | kEndCapNone;
inline constexpr uint16_t kCapsSquare = kStartCapSquare | kEndCapSquare;
// Never close: a stroke whose end meets its start still gets caps.
inline constexpr uint16_t kNeverClose = 0x400;
}  // namespace line_flags

// Cap kinds, as the start-cap bits shifted down by 6 and the end-cap bits by 8.
enum class LineCap : uint16_t { Round = 0, None = 1, Square = 2 };

// The render target's side of a stroke: supersampling factor and the two edge modes.
struct StrokeTarget {
    // Device units per twip of the target's render state: 1, 2, 4, 8 or 16 (1 without a target).
    int32_t factor = 1;
    // Reading a drawing back: strokes go out as their centre lines.
    bool capture = false;
    // The target asks for outline edges: plain solid strokes go out as centre lines too.
    bool outlineEdges = false;
};

// Turns stroked curves (in device units) into the outline of their band: offset curves, joins and
// caps, as edges bounding the line's fill, which the rasteriser then paints like any fill.
// Thin strokes (up to 3 units) are two shifted copies of each segment; wider ones are offset along
// their normals. A stroke is beginStroke, addCurve for each segment in order, endStroke.
class StrokeBuilder {
public:
    StrokeBuilder(EdgeSink& sink, const StrokeTarget& target, uint16_t lineFlags, uint16_t miterLimit);

    // The line's fill for the strokes that follow; solid tells whether it is a plain colour
    // (outline-edge targets keep plain strokes as centre lines).
    void setFill(RColor* fill, bool solid = true);
    [[nodiscard]] RColor* fill() const { return fill_; }
    // Starts a stroke of the given width in device units (at least the factor wide).
    void beginStroke(int32_t width);
    void addCurve(const QuadCurve& curve);
    // Adds the closing join when the stroke ends where it began, its caps otherwise, or a dot.
    void endStroke();

    [[nodiscard]] int32_t width() const { return width_; }

private:
    struct Side {
        SPOINT left, point, right;
    };

    [[nodiscard]] bool usesOffsets() const;
    [[nodiscard]] LineCap startCap() const { return static_cast<LineCap>((lineFlags_ & line_flags::kStartCapMask) >> 6); }
    [[nodiscard]] LineCap endCap() const { return static_cast<LineCap>((lineFlags_ & line_flags::kEndCapMask) >> 8); }
    [[nodiscard]] uint16_t joint() const { return lineFlags_ & line_flags::kJointMask; }

    void emit(const QuadCurve& curve);
    void emitLine(const SPOINT& from, const SPOINT& to);
    void emitArc(const SPOINT& from, const SPOINT& to, const SPOINT& centre);
    void emitMiter(const QuadCurve& incoming, const QuadCurve& outgoing, const SPOINT& joint, bool leftSide);

    [[nodiscard]] QuadCurve snapped(const QuadCurve& curve) const;
    void addThin(const QuadCurve& curve);
    void addThinPiece(const QuadCurve& curve);
    void addWide(const QuadCurve& curve);
    void addWidePiece(const QuadCurve& curve);
    void joinWide(const Side& start, const QuadCurve& leftForward, const QuadCurve& rightForward, bool sameStart);
    void closeStroke();
    void capStroke();
    void drawDot();
    void emitCap(LineCap cap, const SPOINT& from, const SPOINT& to, const SPOINT& centre, bool atEnd);

    EdgeSink& sink_;
    StrokeTarget target_;
    uint16_t lineFlags_;
    uint16_t miterLimit_;
    int32_t width_ = 0;
    bool wide_ = false;
    bool centreLines_ = false;
    RColor* fill_ = nullptr;
    bool solidFill_ = true;
    bool started_ = false;
    int recursion_ = 0;
    Side first_;
    Side last_;
    SPOINT lastMove_{kNoPoint, 0};
    QuadCurve prevLeftCurve_, prevRightCurve_, firstLeftCurve_, firstRightCurve_;

    static constexpr int32_t kNoPoint = INT32_MIN;
};

}  // namespace lumio
