#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "base/geom/Scale9Mapping.h"
#include "display/list/ChildList.h"
#include "display/walk/Scale9Context.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {
namespace {

// The nodes need a kind, which only comes with a character; nothing reads it.
const CharacterRecord* gridCharacterStandIn() {
    alignas(16) static const unsigned char standIn[16] = {};
    return reinterpret_cast<const CharacterRecord*>(standIn);
}

// A sprite with a scaling grid over four children: each child's own content is a 20 x 20 twips
// square at its origin, the sprite's bounds 0..100 square twips through them.
struct GridScene {
    GridScene() {
        sprite = add("sprite", 6, nullptr, 0, 0);
        sprite->setScale9Grid(SRECT{20, 80, 20, 80});
        sprite->matrix.setScale(0x20000, 0x10000);  // twice as wide
        shape = add("shape", 0, sprite, 80, 80);
        morph = add("morph", 7, sprite, 0, 80);
        inner = add("inner", 6, sprite, 80, 0);
        (void)add("corner", 0, sprite, 0, 0);
        parentMatrix.tx = 1000;
    }

    SObject* add(const char* name, int32_t kind, SObject* parent, int32_t x, int32_t y) {
        SObject* n = tree.node(name);
        n->setCharacter(gridCharacterStandIn(), kind);
        n->matrix.tx = x;
        n->matrix.ty = y;
        n->depth = static_cast<int32_t>(++depth);
        if (parent != nullptr) ChildList::insertByDepth(*parent, *n);
        return n;
    }

    // Every node's own content: a 20-twips square.
    NodeContentBounds bounds = [](SObject&, const MATRIX& m) { return m.transformRect(SRECT{0, 20, 0, 20}); };
    TreeTestHost tree;
    SObject* sprite = nullptr;
    SObject* shape = nullptr;
    SObject* morph = nullptr;
    SObject* inner = nullptr;
    MATRIX parentMatrix;
    int depth = 0;
};

TEST(Scale9ContextTest, TheGridKeepsCornersWholeAndShapesInsideTakeIt) {
    GridScene scene;
    EXPECT_EQ(scale9ContentBounds(*scene.sprite, scene.bounds), (SRECT{0, 100, 0, 100}));
    Scale9Mapping own;
    const Scale9Mapping* mapping = scale9MappingFor(*scene.sprite, scene.parentMatrix, nullptr, scene.bounds, own);
    ASSERT_EQ(mapping, &own);
    // Twice as wide: the right corner column keeps its 20 twips, at the far end of 200.
    EXPECT_EQ(mapping->mapPoint({100, 100}), (SPOINT{1200, 100}));
    EXPECT_EQ(mapping->mapPoint({80, 80}), (SPOINT{1180, 80}));
    EXPECT_EQ(mapping->mapPoint({20, 20}), (SPOINT{1020, 20}));

    struct Case {
        const char* what;
        SObject* node;
        bool mapped;
    };
    const Case cases[] = {
        {"a shape inside the sprite takes its grid after its own matrix", scene.shape, true},
        {"a morph shape does too", scene.morph, true},
        {"a sprite inside does not", scene.inner, false},
    };
    for (const Case& c : cases) {
        Scale9Mapping child;
        const Scale9Mapping* got = scale9MappingFor(*c.node, MATRIX{}, mapping, scene.bounds, child);
        EXPECT_EQ(got != nullptr, c.mapped) << c.what;
        // The shape's square at (80, 80) is the sprite's bottom right corner, kept whole.
        if (got != nullptr && c.node == scene.shape) {
            EXPECT_EQ(got->mapPoint({0, 0}), (SPOINT{1180, 80})) << c.what;
            EXPECT_EQ(got->mapPoint({20, 20}), (SPOINT{1200, 100})) << c.what;
        }
    }
}

TEST(Scale9ContextTest, GridsThatCannotBeLaidMapNothing) {
    struct Case {
        const char* what;
        SRECT grid;
        bool rotate;
    };
    const Case cases[] = {
        {"a grid touching the content's left side", SRECT{0, 80, 20, 80}, false},
        {"a grid reaching past the bottom", SRECT{20, 80, 20, 120}, false},
        {"a rotated sprite", SRECT{20, 80, 20, 80}, true},
    };
    for (const Case& c : cases) {
        GridScene scene;
        scene.sprite->setScale9Grid(c.grid);
        if (c.rotate) scene.sprite->matrix.setRotationFloat(30.0f);
        Scale9Mapping out;
        EXPECT_EQ(scale9MappingFor(*scene.sprite, scene.parentMatrix, nullptr, scene.bounds, out), nullptr) << c.what;
        // A shape inside such a sprite keeps the mapping it was handed.
        Scale9Mapping inherited;
        inherited.init(nullptr, MATRIX{});
        Scale9Mapping child;
        scene.shape->setScale9Grid(c.grid);
        if (c.rotate) scene.shape->matrix.setRotationFloat(30.0f);
        EXPECT_EQ(scale9MappingFor(*scene.shape, MATRIX{}, &inherited, scene.bounds, child), &inherited) << c.what;
    }
}

}  // namespace
}  // namespace lumio::testing
