#pragma once

#include "base/geom/SRECT.h"

namespace lumio {

class RenderContentSource;
class SObject;
struct ClipContext;

// Where the render walks time each node's update: the player's telemetry session while one records.
class RenderSpans {
public:
    virtual ~RenderSpans() = default;
    [[nodiscard]] virtual bool recording() const = 0;
    virtual void beginSpan(const char* label) = 0;
    virtual void endSpan(const char* label) = 0;
};

// The spans while they record, else null (nothing is timed).
[[nodiscard]] inline RenderSpans* whileRecording(RenderSpans* spans) {
    return spans != nullptr && spans->recording() ? spans : nullptr;
}

// The labels of a node's update (a scale-9 update: one that meets the area only through its scaling
// grid's mapping; a composed text line's, whatever its mapping) and of a childless clip layer's
// bracket.
inline constexpr const char* kUpdateObjectSpan = ".rend.update.object";
inline constexpr const char* kUpdateScale9ObjectSpan = ".rend.update.object.scale9";
inline constexpr const char* kUpdateTextLineSpan = ".rend.update.object.text";
inline constexpr const char* kUpdateClipBracketSpan = ".rend.update.object.clipbracket";
// The label of an edit-text node's drawing, whichever way it goes.
inline constexpr const char* kRenderTextSpan = ".rend.text";

// The label of node's update under its own context in a walk over area (device units, as the
// nodes' bounds): a text line's is its own; any other node under a mapping whose mapped bounds meet
// the area where its plain bounds do not is a scale-9 update.
[[nodiscard]] const char* updateSpanLabel(SObject& node, const ClipContext& own, const SRECT& area,
                                          RenderContentSource& content);

// A span open for a scope, closed on every way out of it; nothing without spans. It is the player's
// telemetry span again, one layer down: the render walks here may not reach the player's telemetry,
// only the spans interface the player hands them.
class ScopedRenderSpan {
public:
    ScopedRenderSpan(RenderSpans* spans, const char* label) : spans_(spans), label_(label) {
        if (spans_ != nullptr) spans_->beginSpan(label_);
    }
    // A node's update, labelled by updateSpanLabel (asked only with spans).
    ScopedRenderSpan(RenderSpans* spans, SObject& node, const ClipContext& own, const SRECT& area,
                     RenderContentSource& content)
        : ScopedRenderSpan(spans, spans != nullptr ? updateSpanLabel(node, own, area, content) : nullptr) {}
    ~ScopedRenderSpan() {
        if (spans_ != nullptr) spans_->endSpan(label_);
    }
    ScopedRenderSpan(const ScopedRenderSpan&) = delete;
    ScopedRenderSpan& operator=(const ScopedRenderSpan&) = delete;

private:
    RenderSpans* spans_;
    const char* label_;
};

}  // namespace lumio
