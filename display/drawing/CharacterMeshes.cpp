/*
 * Caches tessellated meshes per mode flag without owning them: the renderer's list does, and a
 * hook set in store clears the slot when a mesh dies.
 */
#include "display/drawing/CharacterMeshes.h"

namespace lumio {

CharacterMeshes::~CharacterMeshes() {
    // The hooks capture this cache, so they are removed before it goes.
    for (GPUMesh* m : slots_) {
        if (m != nullptr) m->onDestroy = nullptr;
    }
}

void CharacterMeshes::store(bool modeFlag, GPUMesh* mesh) {
    slots_[modeFlag ? 1 : 0] = mesh;
    if (mesh == nullptr) return;
    mesh->onDestroy = [this](GPUMesh* destroyed) {
        for (GPUMesh*& slot : slots_) {
            if (slot == destroyed) slot = nullptr;
        }
    };
}

GPUMesh* ensureCharacterMesh(CharacterMeshes& meshes, GPUShapeInterface& gpu, bool secondForm, bool beyond16Bits) {
    const bool modeFlag = gpu.modeFlag();
    GPUMesh* mesh = meshes.mesh(modeFlag);
    if (mesh == nullptr) {
        mesh = gpu.tessellate(secondForm, beyond16Bits);
        // A failure leaves the slot empty, so the next draw tessellates again.
        if (mesh == nullptr) return nullptr;
        meshes.store(modeFlag, mesh);
        gpu.adoptMesh(mesh);
    }
    return mesh;
}

bool skipsTransparentShape(bool modeFlag, const ColorTransform& transform, bool morph) {
    // Multiplier 0 with addition 0 sums to 0 and skips the draw.
    return !morph && !modeFlag && transform.flags != 0 &&
           transform.channels.alpha.multiply + transform.channels.alpha.add <= 0;
}

}  // namespace lumio
