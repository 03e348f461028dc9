#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/geom/ColorTransform.h"
#include "render/software/BlendModes.h"
#include "render/software/RColorTable.h"

namespace lumio {

inline constexpr int32_t kMaxBlendLevels = 24;

// The blend and colour-transform levels current while the display list adds a shape: per level the
// layer id of the object that opened it, its blend mode, its colour transform (or none) and the
// shader job of mode 15.
struct BlendStack {
    uint8_t count = 0;
    std::array<uint16_t, kMaxBlendLevels> ids{};
    std::array<uint8_t, kMaxBlendLevels> modes{};
    std::array<std::shared_ptr<const ColorTransform>, kMaxBlendLevels> transforms{};
    std::array<std::shared_ptr<const BlendShaderJob>, kMaxBlendLevels> shaders{};

    // Appends a level when room is left; false when the stack is full.
    bool push(uint16_t id, BlendMode mode, std::shared_ptr<const ColorTransform> transform = nullptr);
};

// The levels a fill is nested in, copied from the blend stack when the fill is added. Each level's
// colour table is built once at the copy and shared read-only with the fill's worker copies.
class RBlendGroup {
public:
    static constexpr uint8_t kApplyTablesBit = 0x80;

    void copyFrom(const BlendStack& stack);

    // The table of the current level, or null.
    [[nodiscard]] const RColorTable* currentTable() const;
    // With the apply bit set: the next table at or above the current level, counting from *cursor
    // (which advances), or null when none is left. Without it: the current level's table once.
    [[nodiscard]] const RColorTable* nextTable(int32_t& cursor) const;
    [[nodiscard]] const RColorTable* tableOf(int32_t level) const { return tables[level].get(); }

    uint8_t levelCount = 0;
    uint8_t currentLevel = 0;
    std::array<uint16_t, kMaxBlendLevels> ids{};
    std::array<uint8_t, kMaxBlendLevels> modes{};
    std::array<std::shared_ptr<const BlendShaderJob>, kMaxBlendLevels> shaders{};
    std::array<std::shared_ptr<const RColorTable>, kMaxBlendLevels> tables{};
};

}  // namespace lumio
