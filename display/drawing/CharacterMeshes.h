#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "base/geom/ColorTransform.h"

namespace lumio {

// A tessellated shape the GPU renderer keeps in its mesh list and destroys when it likes; its
// destroy hook lets the character that cached it forget it.
class GPUMesh {
public:
    virtual ~GPUMesh() {
        if (onDestroy) onDestroy(this);
    }
    std::function<void(GPUMesh*)> onDestroy;
};

// What a shape's GPU draw needs of the GPU render interface: the mode flag of its drawing context,
// a tessellation of the shape (null on failure; told whether the shape is a DefineShape4 or
// DefineMorphShape2 and whether its bounds leave the 16-bit range), and the mesh list that takes
// the meshes over.
class GPUShapeInterface {
public:
    virtual ~GPUShapeInterface() = default;
    [[nodiscard]] virtual bool modeFlag() const = 0;
    [[nodiscard]] virtual GPUMesh* tessellate(bool secondForm, bool beyond16Bits) = 0;
    virtual void adoptMesh(GPUMesh* mesh) = 0;
};

// The GPU meshes of one character, one per mode flag (shapes and morph shapes each keep two). Every
// instance of the character shares them; a mesh the renderer destroys clears its own slot.
class CharacterMeshes {
public:
    CharacterMeshes() = default;
    CharacterMeshes(const CharacterMeshes&) = delete;
    CharacterMeshes& operator=(const CharacterMeshes&) = delete;
    // Meshes still with the renderer forget this character.
    ~CharacterMeshes();

    [[nodiscard]] GPUMesh* mesh(bool modeFlag) const { return slots_[modeFlag ? 1 : 0]; }
    void store(bool modeFlag, GPUMesh* mesh);

private:
    std::array<GPUMesh*, 2> slots_{};
};

// The character's mesh for the interface's mode, tessellated into its slot and handed to the
// interface's mesh list on first use; null when the tessellation fails.
GPUMesh* ensureCharacterMesh(CharacterMeshes& meshes, GPUShapeInterface& gpu, bool secondForm, bool beyond16Bits);

// Whether a shape's GPU draw is skipped as fully transparent: a shape (not a morph shape) drawn with
// the mode flag clear under a colour transform whose alpha multiplier plus addition is 0 or less.
[[nodiscard]] bool skipsTransparentShape(bool modeFlag, const ColorTransform& transform, bool morph);

}  // namespace lumio
