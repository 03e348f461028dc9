#pragma once

#include <cstdint>

#include "text/fonts/FontAllocator.h"
#include "text/fonts/GrowArray.h"
#include "text/fonts/scaler/GlyphPath.h"
#include "text/fonts/scaler/PathSink.h"

namespace lumio::fonts {

// How the recorder keeps curves.
enum class OutlineMode : uint8_t {
    Native = 0,          // quadratics and cubics unchanged
    QuadraticsOnly = 1,  // cubics approximated by quadratics
    CubicsOnly = 2,      // quadratics raised to cubics
    LinesOnly = 3,       // every curve flattened
};

constexpr FontStatus kPathGrowthFailed = fontCode(114, FontComponent::OutlinePaths, FailureKind::BufferGrowth);
constexpr FontStatus kPathFlattenDepth = fontCode(337, FontComponent::OutlinePaths, FailureKind::LimitExceeded);

// Records an outline into the caller's GlyphPath; when its buffer is full the rest goes to an
// overflow array that endPath appends once, so a reused buffer of sufficient size needs no
// allocation per glyph.
class PathRecorder final : public PathSink {
public:
    PathRecorder(FontAllocator& allocator, FontStatus* statusCell);
    ~PathRecorder() override;
    PathRecorder(const PathRecorder&) = delete;
    PathRecorder& operator=(const PathRecorder&) = delete;

    void beginPath(GlyphPath& path, OutlineMode mode);
    // Moves the overflow into the path's data and sets its counts.
    void endPath();

    void move(const PathSegment& segment) override;
    void line(const PathSegment& segment) override;
    void quadratic(const PathSegment& segment) override;
    void cubic(const PathSegment& segment) override;

private:
    // A template on the point count so that each kind's copy is a fixed one.
    template <int PointCount>
    void record(SegmentKind kind, const int32_t* points);

    FontAllocator& allocator_;
    GlyphPath* path_ = nullptr;
    OutlineMode mode_ = OutlineMode::Native;
    uint32_t cursor_ = 0;  // in 32-bit values
    uint32_t end_ = 0;
    bool overflowing_ = false;
    GrowArray overflow_{};
};

}  // namespace lumio::fonts
