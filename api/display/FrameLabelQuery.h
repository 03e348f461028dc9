#pragma once

#include <cstdint>

namespace vexcore {
class ScriptObject;
}

namespace lumio {

// What the "frameLabel" delivery asks of the display list about lumio.display::FrameLabel objects:
// the one-based frame a label stands on within its movie (its frame plus its scene's first frame),
// and the zero-based current frame of the clip it belongs to (0 when the clip is gone or has no
// timeline).
class FrameLabelQuery {
public:
    FrameLabelQuery() = default;
    virtual ~FrameLabelQuery() = default;
    FrameLabelQuery(const FrameLabelQuery&) = delete;
    FrameLabelQuery& operator=(const FrameLabelQuery&) = delete;

    [[nodiscard]] virtual int32_t labelFrame(vexcore::ScriptObject* label) = 0;
    [[nodiscard]] virtual int32_t clipCurrentFrame(vexcore::ScriptObject* label) = 0;
};

}  // namespace lumio
