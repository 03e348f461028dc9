// The blend mode a GPU draw resolves to under the blend modes of its ancestors.
#include <gtest/gtest.h>

#include "render/gpu/BlendStack.h"

#include <initializer_list>
#include <utility>

namespace lumio {
namespace {

// Entries run from the outermost ancestor to the innermost, so the last one listed decides which
// layer's run is searched.
BlendStack blendStackOf(std::initializer_list<std::pair<uint16_t, uint8_t>> entries) {
    BlendStack stack;
    for (const auto& [layer, mode] : entries) {
        stack.layerIds[stack.count] = layer;
        stack.modes[stack.count] = mode;
        ++stack.count;
    }
    return stack;
}

TEST(BlendStackResolve, AncestorsRaiseAPlainDraw) {
    struct Case {
        const char* what;
        BlendStack stack;
        uint8_t mode;
        uint8_t expected;
    };
    // Modes 0 and 1 count as plain; higher ones are real blends. In the fourth case the innermost
    // layer is 0, its run holds modes 3 and 1, and the plain draw takes 3. In the fifth the run of
    // layer 2 loses its first entry, mode 3, so the result stays 1.
    const Case cases[] = {
        {"no entries: the draw's own mode", blendStackOf({}), 7, 7},
        {"one entry wins whatever the draw asks", blendStackOf({{4, 3}}), 14, 3},
        {"a real blend of the draw stays", blendStackOf({{0, 1}, {1, 3}}), 4, 4},
        {"innermost layer 0: its run counts", blendStackOf({{1, 0}, {0, 3}, {0, 1}}), 1, 3},
        {"innermost layer non-zero: its first entry is skipped", blendStackOf({{0, 1}, {2, 3}, {2, 1}}), 1, 1},
        {"the walk stops at the first real blend", blendStackOf({{0, 0}, {0, 1}, {0, 5}, {0, 9}}), 0, 5},
        {"a run covering the whole stack starts after its first entry", blendStackOf({{5, 9}, {5, 0}}), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveBlend(&c.stack, c.mode), c.expected) << c.what;
    }
    // Without a stack the draw keeps its own mode.
    EXPECT_EQ(resolveBlend(nullptr, 12), 12);
}

}  // namespace
}  // namespace lumio
