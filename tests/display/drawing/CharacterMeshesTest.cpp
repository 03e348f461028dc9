/*
 * Checks how a character's meshes are made once, shared and forgotten. ensureCharacterMesh asks
 * the interface to tessellate when the slot for the current mode is empty, and hands the new mesh
 * over to it; CharacterMeshes just refers to that mesh, and a destroy hook links the two, so
 * either side may go first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/drawing/CharacterMeshes.h"

namespace lumio {
namespace {

// The GPU render interface as a recording: the calls it received, the meshes it keeps.
class RecordingShapeInterface final : public GPUShapeInterface {
public:
    [[nodiscard]] bool modeFlag() const override { return mode; }
    GPUMesh* tessellate(bool secondForm, bool beyond16Bits) override {
        // The digits are the two arguments: "tessellate 10" is the second form within 16 bits. The
        // call is logged before a failure is returned, so failed attempts count too.
        calls.push_back("tessellate " + std::to_string(secondForm) + std::to_string(beyond16Bits));
        return failTessellation ? nullptr : new GPUMesh();
    }
    // Takes ownership, so clearing kept destroys the meshes and thereby runs their hooks.
    void adoptMesh(GPUMesh* mesh) override { kept.emplace_back(mesh); }
    bool mode = false;
    bool failTessellation = false;
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<GPUMesh>> kept;
};

TEST(CharacterMeshesTest, MeshesAreSharedPerCharacterAndModeUntilTheRendererDropsThem) {
    RecordingShapeInterface gpu;
    CharacterMeshes meshes;
    GPUMesh* first = ensureCharacterMesh(meshes, gpu, true, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ensureCharacterMesh(meshes, gpu, true, false), first);  // a second instance
    EXPECT_EQ(gpu.calls, (std::vector<std::string>{"tessellate 10"}));
    // Changing the mode selects the other slot, which is still empty, so a second tessellation is
    // due while the first mesh stays.
    gpu.mode = true;
    EXPECT_NE(ensureCharacterMesh(meshes, gpu, false, true), nullptr);
    EXPECT_EQ(gpu.calls, (std::vector<std::string>{"tessellate 10", "tessellate 01"}));
    EXPECT_NE(meshes.mesh(false), meshes.mesh(true));
    // The renderer drops its meshes: the slots forget them and the next draw tessellates again.
    gpu.kept.clear();
    EXPECT_EQ(meshes.mesh(false), nullptr);
    EXPECT_EQ(meshes.mesh(true), nullptr);
    gpu.failTessellation = true;
    EXPECT_EQ(ensureCharacterMesh(meshes, gpu, true, false), nullptr);
    // A failed tessellation leaves the slot empty rather than holding a stale pointer.
    EXPECT_EQ(meshes.mesh(true), nullptr);
}

TEST(CharacterMeshesTest, FullyTransparentShapesAreSkippedUnlessMorphedOrInTheOtherMode) {
    struct Case {
        int16_t multiply, add;
        bool modeFlag, morph, drawn;
    };
    // With {-20, 10} a full alpha of 255 comes to about -10, so nothing would show; {0, 1} still
    // leaves an alpha of 1 and has to be drawn.
    const Case cases[] = {
        {0, 0, false, false, false}, {-20, 10, false, false, false}, {0, 1, false, false, true},
        {0, 0, true, false, true},   {0, 0, false, true, true},
    };
    for (const Case& c : cases) {
        ColorTransform transform;
        transform.flags = ColorTransform::kMultiplierBit | ColorTransform::kOffsetBit;
        transform.channels.alpha.multiply = c.multiply;
        transform.channels.alpha.add = c.add;
        EXPECT_EQ(skipsTransparentShape(c.modeFlag, transform, c.morph), !c.drawn);
    }
}

TEST(CharacterMeshesTest, ACharacterDestroyedFirstLeavesNoHookBehind) {
    RecordingShapeInterface gpu;
    {
        // The inner scope ends the character's life while the interface still owns the mesh.
        CharacterMeshes meshes;
        EXPECT_NE(ensureCharacterMesh(meshes, gpu, false, false), nullptr);
    }
    ASSERT_EQ(gpu.kept.size(), 1u);
    EXPECT_FALSE(gpu.kept[0]->onDestroy);  // its destruction will not reach the gone character
    gpu.kept.clear();
}

}  // namespace
}  // namespace lumio
