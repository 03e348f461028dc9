// drawTriangles meshes: index truncation, perspective texture coordinates and culling, drawn
// through the GL renderer.
#include <gtest/gtest.h>

#include "render/gpu/gl/GLTextureRef.h"
#include "render/gpu/tess/GPUTriangleMesh.h"
#include "support/RendererDevice.h"

#include <array>

namespace lumio::test {
namespace {

TEST(TriangleMeshBuild, IndicesOutsideTheVerticesTruncate) {
    const std::array<float, 8> vertices{0, 0, 10, 0, 10, 10, 0, 10};
    const std::array<int32_t, 6> indices{0, 1, 2, 0, 2, 7};
    GPUBitmapParams fill;
    TriangleMeshInput input{vertices.data(), 4, nullptr, false, indices.data(), 6, 0, &fill};
    const auto mesh = GPUTriangleMesh::build(input);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->indices().size(), 3u) << "one whole triangle before the bad index";
    EXPECT_EQ(mesh->vertices().size(), 20u);
    EXPECT_EQ(mesh->vertices()[4], 1.0f) << "t is 1 without texture coordinates";
    EXPECT_EQ(input.vertices, nullptr) << "building consumes the input";
    TriangleMeshInput empty{};
    EXPECT_EQ(GPUTriangleMesh::build(empty), nullptr);
}

TEST(TriangleMeshDraw, TexturedTrianglesWithCulling) {
    constexpr int32_t kSize = 32;
    RendererDevice d(kSize, kSize);
    LUMIO_REQUIRE_RENDERER(d);
    // A 2 x 2 texture, first row blue, white, second row red, green: v = 0 is the first row.
    const std::array<uint8_t, 16> texels{0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
    GLuint texture = 0;
    gl().GenTextures(1, &texture);
    gl().BindTexture(GL_TEXTURE_2D, texture);
    gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    GLTextureRef source(texture, 2, 2, 0);
    GPUBitmapParams fill;
    fill.textureSource = &source;
    // Two triangles over the whole target, wound opposite ways; uv from 0 to 1.
    const std::array<float, 12> vertices{0, 0, 32, 0, 0, 32, 32, 0, 0, 32, 32, 32};
    const std::array<float, 12> uv{0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1};
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kSize, 0, kSize};
    for (int32_t culling : {0, 1, -1}) {
        TriangleMeshInput input{vertices.data(), 6, uv.data(), false, nullptr, 0, culling, &fill};
        const auto mesh = GPUTriangleMesh::build(input);
        ASSERT_NE(mesh, nullptr);
        ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
        EXPECT_TRUE(mesh->draw(r, GPURenderRecord{}, nullptr));
        r.endTarget();
        const auto px = d.readBack();
        const uint32_t topLeft = px[4 * kSize + 4];
        const uint32_t bottomRight = px[28 * kSize + 28];
        SCOPED_TRACE(culling);
        // Without culling every quadrant shows its texel; culling removes one of the two triangles.
        if (culling == 0) {
            EXPECT_EQ(topLeft, 0xff0000ffu);
            EXPECT_EQ(px[4 * kSize + 28], 0xffffffffu);
            EXPECT_EQ(px[28 * kSize + 4], 0xffff0000u);
            EXPECT_EQ(bottomRight, 0xff00ff00u);
        } else {
            EXPECT_NE(topLeft == 0xff000000u, bottomRight == 0xff000000u) << "exactly one triangle is culled";
        }
    }
    gl().DeleteTextures(1, &texture);
}

}  // namespace
}  // namespace lumio::test
