// The GPU draw pass of the render walk over a movie's display tree, read back through the headless
// GL device and compared with the stage window's software frame of the same tree: shapes with
// solid, gradient, bitmap and stroked styles, morph shapes, bitmaps, colour transforms, clip layers, masks and blend layers,
// and nodes drawn through the stage's caches.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/drawing/GraphicsCalls.h"
#include "display/drawing/GraphicsCommandList.h"
#include "display/list/ChildList.h"
#include "display/list/NodeDrawing.h"
#include "display/list/NodeRenderingState.h"
#include "display/render/RenderWalk.h"
#include "player/movie/display/MovieNodeContent.h"
#include "player/movie/display/MovieStageTree.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/software/BitmapStore.h"
#include "render/filters/NativeBlurFilter.h"
#include "platform/gl/GLDispatch.h"
#include "render/gpu/renderer/GLRenderInterface.h"
#include "render/gpu/renderer/GLRenderTargets.h"
#include "render/gpu/renderer/GPUFilterEffect.h"
#include "render/gpu/renderer/GlyphAtlas.h"
#include "render/window/CacheTarget.h"
#include "render/bitmap/BitmapCache.h"
#include "render/window/CacheSurfaceItem.h"
#include "render/window/CacheTexture.h"
#include "display/render/gpu/GPURenderWalk.h"
#include "render/gpu/shapes/GPUStoreTexture.h"
#include "render/window/DisplayList.h"
#include "render/window/StageScaling.h"
#include "text/classic/Varnel.h"
#include "tests/render/gpu/renderer/support/EmbeddedFontField.h"
#include "tests/render/gpu/renderer/support/ProcessDeviceText.h"
#include "tests/render/gpu/renderer/support/RendererDevice.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/display/render/support/RecordedSpans.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/render/software/support/RasterTestSupport.h"
#include "tests/render/window/support/WindowFakes.h"

#ifdef LUMIO_HAVE_CAIRO
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "tests/render/software/support/CairoOracle.h"
#endif

namespace lumio::testing {
namespace {

constexpr int32_t kWalkStageSize = 64;  // pixels, as the drawing fixture's stage
constexpr uint32_t kWalkBackground = 0xffffff;

// One placed node of a scene: a character of the drawing fixture (none for 0) at a depth and offset
// (twips).
struct WalkPlacement {
    uint16_t id;
    int32_t depth;
    int32_t x = 0, y = 0;
    uint16_t clipDepth = 0;
    int32_t maskedBy = -1;  // the index of the placement that masks this one
    bool tinted = false;    // half alpha and a red offset
    uint8_t blend = 1;
    uint16_t ratio = 0;  // of a morph shape
    bool scripted = false;  // a script drawing under the character: a curved translucent fill, outlined
    bool bitmapFilled = false;  // a script drawing with a bitmap fill
    int32_t parent = -1;    // the index of the placement holding this one (the root without)
    uint8_t cache = 0;      // cache reasons of the node's own cache
    SRECT scroll{};         // its scroll rectangle (twips: x, width, y, height as xmin, xmax, ymin, ymax)
    uint32_t background = 0;  // its opaque background
    bool blurred = false;     // drawn through a blur filter
    bool halfAlpha = false;   // a colour transform of half alpha only
    float cacheScale = 0.0f;  // a cacheAsBitmapMatrix of this scale (none for 0)
    float cacheTurn = 0.0f;   // or one turning by these degrees
    SRECT grid{};             // a scaling grid (twips)
    float scaleX = 1.0f;      // a horizontal stretch
    const char* field = nullptr;  // the text of a field in the fixture's embedded "Sans" (no character)
    bool advanced = false;        // the field asks for advanced anti-aliasing
    test::FieldLook look{};       // a device-font field, or one underlined in a translucent colour
    float turn = 0.0f;            // degrees the node is turned by, at the scale
    float scale = 1.0f;
    void (*drawing)(GraphicsCommandList&) = nullptr;  // a script drawing of its own
};


// The texture uploads the GL dispatch has made.
uint64_t textureUploads() { return gl().calls(GLCall::TexSubImage2D) + gl().calls(GLCall::TexImage2D); }

// The filters of a blurred placement: a chain of two blurs, which the GPU filter passes run whole.
class WalkBlur final : public NodeFilterList {
public:
    WalkBlur() {
        for (NativeBlurFilter* blur : {&wide_, &narrow_}) blur->setBlurY(4.0);
        wide_.setBlurX(8.0);
        narrow_.setBlurX(2.0);
    }
    [[nodiscard]] const std::vector<const BitmapFilter*>& filters() const override { return list_; }

private:
    NativeBlurFilter wide_, narrow_;
    std::vector<const BitmapFilter*> list_{&wide_, &narrow_};
};

// Gives the node the cache of a placement, as the script properties do.
void applyWalkCache(SObject& node, const WalkPlacement& p, WindowPlayer& player) {
    if (p.cache == 0) return;
    NodeRenderingState& state = node.ensureRenderingState();
    state.hasCacheTarget = true;
    state.cacheReasons = p.cache;
    state.scrollX = p.scroll.xmin;
    state.scrollWidth = p.scroll.xmax;
    state.scrollY = p.scroll.ymin;
    state.scrollHeight = p.scroll.ymax;
    state.opaqueRed = static_cast<uint8_t>(p.background >> 16);
    state.opaqueGreen = static_cast<uint8_t>(p.background >> 8);
    state.opaqueBlue = static_cast<uint8_t>(p.background);
    if (p.blurred) state.filters = std::make_shared<WalkBlur>();
    if (p.cacheScale != 0.0f) state.cacheAsBitmapMatrix.emplace().setScaleFloat(p.cacheScale, p.cacheScale);
    if (p.cacheTurn != 0.0f) state.cacheAsBitmapMatrix.emplace().setRotationFloat(p.cacheTurn);
    node.cachesAsBitmap = true;
    player.noteCachedContent();
}

// The script drawing of a scripted placement.
void drawWalkScript(NodeDrawing& drawing) {
    GraphicsCommandList& list = drawing.commands();
    EXPECT_TRUE(list.setLineStyle(4, 0x802000, false, 0, 3 * 256, 100.0));
    EXPECT_TRUE(list.beginSolidFill(0x2090c0, false, 60.0));
    EXPECT_TRUE(list.moveTo(200, 200));
    EXPECT_TRUE(list.lineTo(1000, 300));
    EXPECT_TRUE(list.curveTo(1100, 1100, 300, 1000));
    EXPECT_TRUE(list.lineTo(200, 200));
    EXPECT_TRUE(list.endFill());
}

// The script drawing of a bitmap-filled placement: a square filled with a red 2x2 bitmap.
void drawWalkBitmapFill(NodeDrawing& drawing) {
    GraphicsCommandList& list = drawing.commands();
    MATRIX matrix;
    matrix.setScaleFloat(20.0f, 20.0f);
    EXPECT_TRUE(list.beginBitmapFill(BitmapStore::adoptArgb(2, 2, std::vector<uint32_t>(4, 0xffc02020u), true), matrix,
                                     false, false, false));
    EXPECT_TRUE(list.moveTo(200, 200));
    EXPECT_TRUE(list.lineTo(1000, 200));
    EXPECT_TRUE(list.lineTo(1000, 1000));
    EXPECT_TRUE(list.lineTo(200, 1000));
    EXPECT_TRUE(list.lineTo(200, 200));
    EXPECT_TRUE(list.endFill());
}

// Script drawings of triangles, in stage pixels. The bitmap: 4 x 4 opaque texels, red growing by
// column and blue by row (translucent: alpha by row too).
std::shared_ptr<BitmapStore> walkTileBitmap(bool translucent) {
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            const uint32_t alpha = translucent ? 0x40 + 0x30 * y : 0xff;
            const uint32_t red = (0x30 + 0x40 * x) * alpha / 255, blue = (0x30 + 0x40 * y) * alpha / 255;
            texels.push_back(alpha << 24 | red << 16 | 0x20u * alpha / 255 << 8 | blue);
        }
    }
    return BitmapStore::adoptArgb(4, 4, std::move(texels), translucent);
}

void walkTileFill(GraphicsCommandList& list, bool translucent = false,
                  std::optional<ScriptMatrixValues> matrix = std::nullopt) {
    EXPECT_EQ(graphicsBitmapFill(list, BitmapCallArg{false, walkTileBitmap(translucent)}, matrix, true, false, false)
                  .errorId,
              0);
}

// Empty indices or texture values are left out, as a script leaves them null.
void walkTriangles(GraphicsCommandList& list, const std::vector<double>& vertices, const std::vector<int32_t>& indices,
                   const std::vector<double>& uvt, const char* culling = "none") {
    const auto given = [](const auto& values) {
        using Span = std::span<const typename std::decay_t<decltype(values)>::value_type>;
        return values.empty() ? std::nullopt : std::optional<Span>(values);
    };
    EXPECT_EQ(graphicsDrawTriangles(list, vertices, given(indices), given(uvt), culling).errorId, 0);
}

// A square of two triangles and the tile's corners on its corners.
const std::vector<double> kWalkSquare{8, 8, 56, 8, 8, 56, 56, 56};
const std::vector<int32_t> kWalkSquareIndices{0, 1, 2, 1, 3, 2};
const std::vector<double> kWalkSquareUv{0, 0, 1, 0, 0, 1, 1, 1};

// Two triangles wound opposite ways (the first clockwise on the stage), culled as named.
void drawWalkCulledPair(GraphicsCommandList& list, const char* culling) {
    walkTileFill(list);
    walkTriangles(list, {8, 8, 56, 8, 8, 56, 56, 12, 12, 60, 60, 60}, {}, {0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1},
                  culling);
}

void (*const kWalkTexturedSquare)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    walkTileFill(list);
    walkTriangles(list, kWalkSquare, kWalkSquareIndices, kWalkSquareUv);
};
// Outlined 2 pixels wide in purple.
void walkPurpleOutline(GraphicsCommandList& list) {
    LineStyleCallArgs line;
    line.thickness = 2;
    line.color = 0xb020b0;
    EXPECT_EQ(graphicsLineStyle(list, line).errorId, 0);
}
void (*const kWalkStrokedTexturedSquare)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    walkPurpleOutline(list);
    kWalkTexturedSquare(list);
};
void (*const kWalkPerspectiveTrapezoid)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    walkTileFill(list);
    walkTriangles(list, {20, 8, 44, 8, 4, 56, 60, 56}, kWalkSquareIndices, {0, 0, 0.4, 1, 0, 0.4, 0, 1, 1, 1, 1, 1});
};
void (*const kWalkCulledPositive)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    drawWalkCulledPair(list, "positive");
};
void (*const kWalkCulledNegative)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    drawWalkCulledPair(list, "negative");
};
// A strip of three squares across the stage, the tile stretched over it: its inner vertices lie in
// a scaling grid's middle and right columns, which move them apart from a plain stretch.
void drawWalkTexturedStrip(GraphicsCommandList& list, bool translucent) {
    walkTileFill(list, translucent);
    walkTriangles(list, {8, 8, 24, 8, 40, 8, 56, 8, 8, 56, 24, 56, 40, 56, 56, 56},
                  {0, 1, 4, 1, 5, 4, 1, 2, 5, 2, 6, 5, 2, 3, 6, 3, 7, 6},
                  {0, 0, 0.33, 0, 0.67, 0, 1, 0, 0, 1, 0.33, 1, 0.67, 1, 1, 1});
}
void (*const kWalkTexturedStrip)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    drawWalkTexturedStrip(list, false);
};
void (*const kWalkTranslucentStrip)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    drawWalkTexturedStrip(list, true);
};
// Without texture values the bitmap fill's own matrix maps the tile, repeated, onto the triangles.
void (*const kWalkTrianglesUnmapped)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    walkTileFill(list, false, ScriptMatrixValues{6, 0, 0, 6, 4, 4});
    walkTriangles(list, {4, 4, 60, 10, 10, 60}, {}, {});
};
void (*const kWalkStrokedTrianglesUnmapped)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    walkPurpleOutline(list);
    kWalkTrianglesUnmapped(list);
};
void (*const kWalkTranslucentSquare)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    walkTileFill(list, true);
    walkTriangles(list, kWalkSquare, kWalkSquareIndices, kWalkSquareUv);
};
void (*const kWalkSolidTriangles)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    EXPECT_EQ(graphicsBeginFill(list, 0xc02060, 0.7).errorId, 0);
    walkTriangles(list, {4, 4, 60, 8, 8, 40, 30, 30, 60, 60, 20, 58}, {}, {});
};
// A gradient over the stage's middle, two stops of the type and spread given.
void walkGradientFill(GraphicsCommandList& list, const char* type, const char* spread) {
    const std::vector<uint32_t> colours{0xc02020, 0x2020c0};
    const std::vector<double> alphas{1.0, 0.6};
    const std::vector<double> ratios{0, 255};
    GradientCallArgs gradient;
    gradient.type = type;
    gradient.colors = std::span<const uint32_t>(colours);
    gradient.alphas = std::span<const double>(alphas);
    gradient.ratios = std::span<const double>(ratios);
    gradient.matrix = ScriptMatrixValues{0.02, 0.005, -0.005, 0.02, 32, 32};
    gradient.spreadMethod = spread;
    EXPECT_EQ(graphicsGradientFill(list, gradient, false).errorId, 0);
}

void (*const kWalkGradientTriangles)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    walkGradientFill(list, "linear", "pad");
    walkTriangles(list, kWalkSquare, kWalkSquareIndices, {}, "negative");
};
void (*const kWalkRadialReflectedRect)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    walkGradientFill(list, "radial", "reflect");
    EXPECT_EQ(graphicsDrawRect(list, 4, 4, 56, 56).errorId, 0);
};
// A bitmap fill over a plain path, clipped (the tile's edge pixels beyond it).
void (*const kWalkBitmapFilledPath)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    EXPECT_EQ(graphicsBitmapFill(list, BitmapCallArg{false, walkTileBitmap(false)},
                                 ScriptMatrixValues{5, 0, 0, 5, 12, 12}, false, false, false)
                  .errorId,
              0);
    EXPECT_EQ(graphicsDrawRect(list, 4, 4, 50, 40).errorId, 0);
};

// A curve stroked 8 pixels wide with the tile's pixels, repeated.
void (*const kWalkBitmapStroke)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    LineStyleCallArgs line;
    line.thickness = 8;
    EXPECT_EQ(graphicsLineStyle(list, line).errorId, 0);
    EXPECT_EQ(graphicsBitmapFill(list, BitmapCallArg{false, walkTileBitmap(false)},
                                 ScriptMatrixValues{3, 0, 0, 3, 0, 0}, true, false, true)
                  .errorId,
              0);
    EXPECT_EQ(graphicsMoveTo(list, 8, 12).errorId, 0);
    EXPECT_EQ(graphicsCurveTo(list, 60, 8, 40, 54).errorId, 0);
    EXPECT_EQ(graphicsLineTo(list, 10, 50).errorId, 0);
};

// A square filled with a repeated 2 x 2 bitmap of 16-bit or palette pixels, 10 pixels a texel.
void walkSmallStoreFill(GraphicsCommandList& list, const std::shared_ptr<BitmapStore>& store) {
    store->width = store->height = 2;
    EXPECT_EQ(graphicsBitmapFill(list, BitmapCallArg{false, store}, ScriptMatrixValues{10, 0, 0, 10, 0, 0}, true, false,
                                 false)
                  .errorId,
              0);
    EXPECT_EQ(graphicsDrawRect(list, 10, 10, 40, 40).errorId, 0);
}
// Red, green / blue, and a mid grey, whose 5-bit channels both sides widen alike.
void (*const kWalk16BitBitmapFill)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    static const std::vector<uint16_t> kTexels{0x7c00, 0x03e0, 0x001f, 0x4210};
    auto store = std::make_shared<BitmapStore>();
    store->format = kBitmap555;
    store->rowBytes = 4;
    store->pixels = reinterpret_cast<const uint8_t*>(kTexels.data());
    walkSmallStoreFill(list, store);
};
// Palette entries 3, 0 / 2, 1: opaque red, half-transparent green, opaque blue and clear.
void (*const kWalkPaletteBitmapFill)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    static const std::vector<uint8_t> kIndices{3, 0, 2, 1};
    auto store = std::make_shared<BitmapStore>();
    store->format = kBitmapIndexed8;
    store->rowBytes = 2;
    store->transparent = true;
    store->pixels = kIndices.data();
    store->palette[1] = 0x00000000u;
    store->palette[2] = 0xff2040c0u;
    store->palette[0] = 0x80006000u;
    store->palette[3] = 0xffc02020u;
    walkSmallStoreFill(list, store);
};

struct WalkScene {
    const char* name;
    std::vector<WalkPlacement> nodes;
    const char* movie = MOVIE_DRAWING;
    int32_t edgeTolerance = 255;  // of pixels on edges, where the two sides may round apart
    int32_t interiorTolerance = 4;
    int32_t shift = 0;  // the stage's supersampling: a factor of 2 to this power
};

// The fixture's movie and a window over a tree of its characters, painted once on the CPU (which
// also brings every node's device bounds up to date).
struct WalkStage {
    explicit WalkStage(const WalkScene& scene) : context(kWalkStageSize, kWalkStageSize), window(&player) {
        pushInChunks(movie, readFileBytes(scene.movie), 4096);
        defineCharacters(movie);
        // The edit-text character fields show: any tag bytes of the movie do.
        editText.movie = &movie;
        if (const CharacterRecord* text = movie.dictionary().find(21)) editText.span = text->span;
        root->set(SObjectFlag::Visible);
        std::vector<SObject*> nodes;
        for (const WalkPlacement& p : scene.nodes) {
            SObject* n = tree.node("n" + std::to_string(nodes.size()), false);
            if (p.id != 0) {
                const CharacterRecord* record = movie.dictionary().find(p.id);
                EXPECT_NE(record, nullptr);
                n->setCharacter(record, static_cast<int32_t>(record->kind));
            }
            if (p.scripted) drawWalkScript(n->ensureGraphics());
            if (p.bitmapFilled) drawWalkBitmapFill(n->ensureGraphics());
            if (p.drawing != nullptr) p.drawing(n->ensureGraphics().commands());
            n->set(SObjectFlag::Visible);
            n->depth = p.depth;
            n->matrix.tx = p.x;
            n->matrix.ty = p.y;
            if (p.clipDepth != 0) n->setClipDepth(p.clipDepth);
            if (p.blend != 1) n->setBlendMode(p.blend);
            n->ensureOwnAuxiliaryData().ratio = p.ratio;
            if (p.tinted || p.halfAlpha) {
                ColorTransform tint;
                tint.flags = ColorTransform::kMultiplierBit | (p.tinted ? ColorTransform::kOffsetBit : 0);
                tint.channels.alpha.multiply = 128;
                if (p.tinted) tint.channels.red.add = 96;
                n->setColorTransform(tint);
            }
            applyWalkCache(*n, p, player);
            if (!p.grid.isEmpty()) n->ensureOwnAuxiliaryData().scale9Grid = p.grid;
            if (p.scaleX != 1.0f) n->matrix.setScaleFloat(p.scaleX, 1.0f);
            if (p.turn != 0.0f || p.scale != 1.0f) {
                const double angle = p.turn * 3.14159265358979 / 180.0;
                n->matrix.form = MATRIX::kFloatForm;
                n->matrix.setValues(0, 0, p.scale * std::cos(angle), p.scale * std::sin(angle),
                                    -p.scale * std::sin(angle), p.scale * std::cos(angle));
            }
            if (p.field != nullptr) {
                fields.push_back(std::make_unique<test::EmbeddedFontField>(fonts, movie.lmvVersion(), p.field, p.advanced,
                                                                          p.look));
                // Placed by the timeline, the field's node shows an edit-text character.
                n->setCharacter(&editText, static_cast<int32_t>(CharacterKind::EditText));
                n->setTextContent(fields.back().get());
            }
            n->matrix.tx = p.x;
            n->matrix.ty = p.y;
            ChildList::insertByDepth(p.parent >= 0 ? *nodes[static_cast<size_t>(p.parent)] : *root, *n);
            n->invalidate(bits(SObjectFlag::Dirty));
            nodes.push_back(n);
        }
        for (size_t i = 0; i < scene.nodes.size(); ++i) {
            if (scene.nodes[i].maskedBy >= 0) {
                EXPECT_TRUE(nodes[i]->setMask(nodes[scene.nodes[i].maskedBy]));
            }
        }
        window.setTree(&stageTree);
        window.setView(&view);
        window.setDisplayContext(&context);
        window.bindRootPlayer();
        window.setBackgroundColor(kWalkBackground, -1);
        window.setStageMatrix({0, kWalkStageSize * 20, 0, kWalkStageSize * 20}, view.viewRect(), scene.shift,
                              kScaleModeShowAll);
        window.requestCalc();
        window.render();
    }

    // The tree drawn by the GPU walk into the device's target, at the window's factor.
    std::vector<uint32_t> gpuFrame(test::RendererDevice& device, GPUCharacterShapes& shapes) {
        const int32_t factor = window.antialiasScale();
        device.renderer->setRenderScale(factor);
        const SRECT whole{0, kWalkStageSize, 0, kWalkStageSize};
        EXPECT_TRUE(device.renderer->beginTargetClear(*device.target, &whole, 1, 0xff000000u | kWalkBackground));
        GPURenderWalk walk(*device.renderer, shapes, whole, content);
        ClipContext stage;
        stage.matrix = window.stageMatrix();
        walk.renderNode(*root, stage);
        device.renderer->endTarget();
        return device.readBack();
    }

    // The window's next frame, drawn by the GL display renderer of the device's "gpu" kind, read
    // from the view's default target.
    std::vector<uint32_t> gpuWindowFrame(test::GpuDevice& device, GPUMovieTreeRenderer& renderer, bool whole = true) {
        context.gpu = device.context->renderInterface();
        stageTree.setGpuRenderer(&renderer);
        if (whole) window.invalidateAll();
        window.requestCalc();
        window.render();
        EXPECT_TRUE(device.context->bindDefaultTarget(false, nullptr, true, false));
        std::vector<uint8_t> rgba(static_cast<size_t>(kWalkStageSize * kWalkStageSize * 4));
        gl().ReadPixels(0, 0, kWalkStageSize, kWalkStageSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint32_t> argb;
        for (int32_t y = kWalkStageSize - 1; y >= 0; --y) {
            for (int32_t x = 0; x < kWalkStageSize; ++x) {
                const uint8_t* p = &rgba[static_cast<size_t>((y * kWalkStageSize + x) * 4)];
                argb.push_back(uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[2]});
            }
        }
        return argb;
    }

    RecordingMovieHost host;
    ScriptPlayer movie{host, "walk.lmv"};
    MovieFieldFonts fonts{movie};
    std::vector<std::unique_ptr<test::EmbeddedFontField>> fields;
    CharacterRecord editText = [] {
        CharacterRecord record;
        record.kind = CharacterKind::EditText;
        return record;
    }();
    TreeTestHost tree;
    MovieNodeContent content;
    SObject* root = tree.node("root", false);
    MovieStageTree stageTree{*root, content};
    test::FakePlayer player;
    test::FakeView view{{0, kWalkStageSize, 0, kWalkStageSize}};
    test::FakeContext context;
    DisplayList window;
};

// 60 lines of 80 glyphs.
const std::string kManyLines = [] {
    std::string text;
    for (int32_t line = 0; line < 60; ++line) {
        if (line > 0) text += '\r';
        for (int32_t i = 0; i < 20; ++i) text += "AVoT";
    }
    return text;
}();

// A field's markup: a red "T" whose letter spacing draws the small blue "o" after it back onto its
// stem, the o's bottom middle on the stem's left edge.
constexpr const char* kGlyphOverItsStem =
    R"(<font color="#C02020" letterspacing="-10.8">T</font><font color="#2040C0" size="12">o</font>)";

const WalkScene kWalkScenes[] = {
    {"solid fill, non-zero squares and a stroke", {{1, 1}, {5, 2}, {8, 3}}},
    {"a stroke with square caps and a miter join over an even-odd pair", {{6, 1}, {7, 2}}},
    {"radial and linear gradients under an outlined curve", {{3, 1}, {2, 2, 200, 100}, {9, 3}}},
    {"a tinted node over another", {{1, 1}, {5, 2, 0, 0, 0, -1, true}}},
    {"a clip layer covering two of three siblings",
     {{1, 1, 0, 0, 3}, {3, 2}, {5, 3}, {8, 4, 100, 0}}},
    {"a nested clip bracket", {{5, 1, 0, 0, 4}, {1, 2, 0, 0, 4}, {3, 3}, {8, 5}}},
    {"a masked gradient", {{3, 1, 0, 0, 0, 1}, {1, 2}}},
    {"a multiply layer over a gradient", {{3, 1}, {5, 2, 0, 0, 0, -1, false, 3}}},
    // The group's tint is applied once to the composited layer: where its shapes overlap, the lower
    // one does not show through.
    {"a tinted layer group of overlapping shapes over a gradient",
     {{3, 1}, {.id = 0, .depth = 2, .tinted = true, .blend = 2}, {.id = 1, .depth = 1, .parent = 1},
      {.id = 5, .depth = 2, .parent = 1}}},
    {"a morph shape at its start, a third and its end",
     {{10, 1}, {10, 2, 200, 0, 0, -1, false, 1, 21845}, {10, 3, -100, 100, 0, -1, false, 1, 65535}}},
    {"bitmaps at 1:1, tinted, and a repeated bitmap fill at twice their size",
     {{3, 1}, {1, 2, 80, 60}, {2, 3, 500, 100}, {2, 4, 700, 300, 0, -1, true}},
     MOVIE_WALK_BITMAPS},
    {"script drawings under a shape and tinted",
     {{0, 1, 0, 0, 0, -1, false, 1, 0, true}, {0, 2, 200, 100, 0, -1, true, 1, 0, true}, {1, 3, 300, 300}}},
    {"a translucent bitmap on whole pixels", {{2, 1, 200, 100}}, MOVIE_WALK_BITMAPS, 2},
    {"a 16-bit script bitmap fill", {{.id = 0, .depth = 1, .drawing = kWalk16BitBitmapFill}}},
    {"a palette script bitmap fill over a shape", {{1, 1}, {.id = 0, .depth = 2, .drawing = kWalkPaletteBitmapFill}}},
    {"script bitmap fills of a path", {{.id = 0, .depth = 1, .bitmapFilled = true}, {.id = 0, .depth = 2, .drawing = kWalkBitmapFilledPath}}},
    {"textured triangles", {{.id = 0, .depth = 1, .drawing = kWalkTexturedSquare}}},
    {"stroked textured triangles", {{.id = 0, .depth = 1, .drawing = kWalkStrokedTexturedSquare}}},
    {"a curve stroked with a bitmap", {{.id = 0, .depth = 1, .drawing = kWalkBitmapStroke}}},
    {"textured triangles in perspective", {{.id = 0, .depth = 1, .drawing = kWalkPerspectiveTrapezoid}}},
    {"textured triangles culled positive", {{.id = 0, .depth = 1, .drawing = kWalkCulledPositive}}},
    {"textured triangles culled negative", {{.id = 0, .depth = 1, .drawing = kWalkCulledNegative}}},
    // Mirrored, the triangles keep the culling of their own winding.
    {"mirrored textured triangles culled positive",
     {{.id = 0, .depth = 1, .x = 1280, .scaleX = -1.0f, .drawing = kWalkCulledPositive}}},
    {"textured triangles culled negative in a multiply layer over a shape",
     {{1, 1}, {.id = 0, .depth = 2, .blend = 3, .drawing = kWalkCulledNegative}}},
    {"textured triangles without texture values", {{.id = 0, .depth = 1, .drawing = kWalkTrianglesUnmapped}}},
    {"stroked textured triangles without texture values",
     {{.id = 0, .depth = 1, .drawing = kWalkStrokedTrianglesUnmapped}}},
    {"translucent textured triangles over a shape, tinted",
     {{1, 1}, {.id = 0, .depth = 2, .tinted = true, .drawing = kWalkTranslucentSquare}}},
    {"solid triangles over a shape", {{1, 1}, {.id = 0, .depth = 2, .drawing = kWalkSolidTriangles}}},
    // Both triangles are wound clockwise on the stage: negative culling keeps them.
    {"gradient triangles culled negative", {{.id = 0, .depth = 1, .drawing = kWalkGradientTriangles}}},
    {"a script radial gradient, reflected", {{.id = 0, .depth = 1, .drawing = kWalkRadialReflectedRect}}},
    // Under a scaling grid each vertex is placed through the grid and the texture goes with it; a
    // range without texture values keeps the bitmap fill's own placement.
    {"textured triangles in a squeezed sprite with a scaling grid",
     {{.id = 0, .depth = 1, .grid = {300, 700, 300, 700}, .scaleX = 0.7f},
      {.id = 0, .depth = 1, .parent = 0, .drawing = kWalkTexturedStrip}}},
    {"textured triangles in perspective in a stretched sprite with a scaling grid",
     {{.id = 0, .depth = 1, .grid = {300, 700, 300, 700}, .scaleX = 1.1f},
      {.id = 0, .depth = 1, .parent = 0, .drawing = kWalkPerspectiveTrapezoid}}},
    {"textured triangles culled positive in their own node's scaling grid",
     {{.id = 0, .depth = 1, .grid = {300, 700, 300, 700}, .scaleX = 0.8f, .drawing = kWalkCulledPositive}}},
    {"translucent textured triangles over a shape, tinted, in a squeezed sprite with a scaling grid",
     {{1, 1},
      {.id = 0, .depth = 2, .tinted = true, .grid = {300, 700, 300, 700}, .scaleX = 0.7f},
      {.id = 0, .depth = 1, .parent = 1, .drawing = kWalkTranslucentStrip}}},
    {"textured triangles without texture values in a squeezed sprite with a scaling grid",
     {{.id = 0, .depth = 1, .grid = {300, 700, 300, 700}, .scaleX = 0.7f},
      {.id = 0, .depth = 1, .parent = 0, .drawing = kWalkTrianglesUnmapped}}},
    // A bitmap takes no grid: it is drawn under its plain matrix, as the rasteriser draws it.
    {"a bitmap in a stretched sprite with a scaling grid",
     {{.id = 0, .depth = 1, .grid = {100, 300, 100, 300}, .scaleX = 2.0f}, {.id = 1, .depth = 1, .x = 80, .y = 60, .parent = 0}},
     MOVIE_WALK_BITMAPS},
    {"textured triangles as a mask of a gradient",
     {{.id = 0, .depth = 1, .drawing = kWalkTexturedSquare}, {.id = 3, .depth = 2, .maskedBy = 0}}},
    {"a static text, opaque and translucent glyphs", {{21, 1}}},
    {"a static text under a tint, over a shape", {{1, 1}, {.id = 21, .depth = 2, .tinted = true}}},
    // Its glyph fields are wider than 32 bits: the rasteriser's drawing stops the movie, and draws
    // nothing of it.
    {"a damaged static text over a shape", {{1, 1}, {22, 2}}},
    // The software walk draws static text as edges, the GPU walk as distance-field glyphs: turned,
    // their outlines round apart along the strokes.
    {"a static text turned and enlarged", {{.id = 21, .depth = 1, .x = 300, .y = -100, .turn = 20.0f, .scale = 1.2f}},
     MOVIE_DRAWING, 255, 72},
    {"a field with advanced anti-aliasing", {{.id = 0, .depth = 1, .x = 100, .y = 200, .field = "AVoT", .advanced = true}}},
    {"a field drawn anti-aliased on the GPU only", {{.id = 0, .depth = 1, .x = 100, .y = 200, .field = "ToVA"}}},
    {"a tinted field", {{.id = 0, .depth = 1, .x = 60, .y = 100, .tinted = true, .field = "TAVo", .advanced = true}}},
    {"a field in a clip bracket", {{.id = 5, .depth = 1, .clipDepth = 2},
                                   {.id = 0, .depth = 2, .x = 100, .y = 300, .field = "AVo", .advanced = true}}},
    {"a field with advanced anti-aliasing and a static text, supersampled 4 times",
     {{21, 1}, {.id = 0, .depth = 2, .x = 100, .y = 700, .field = "AVoT", .advanced = true}}, MOVIE_DRAWING, 255, 4, 2},
    {"a field turned and enlarged",
     {{.id = 0, .depth = 1, .x = 300, .y = 0, .field = "AoT", .advanced = true, .turn = 30.0f, .scale = 1.3f}}},
    // Its font gives two glyphs one code: the glyphs are drawn by index, a square and a triangle.
    {"a static text in a font of repeated codes", {{24, 1}}},
    // Glyphs larger than an atlas page, and larger than a glyph bitmap (filled from their outlines).
    {"a static text enlarged 25 times", {{.id = 21, .depth = 1, .x = -5000, .y = -10200, .scale = 25.0f}}},
    {"a static text enlarged 60 times", {{.id = 21, .depth = 1, .x = -13200, .y = -25000, .scale = 60.0f}}},
    // Turned and enlarged 75 times, the "V" passes the glyph bitmaps and runs past the bottom of the
    // field's frame: filled from its outline, it is not cut where the glyph run would be (the stage
    // shows its leg across that line).
    {"a turned field's outline glyph past its frame",
     {{.id = 0, .depth = 1, .x = 2360, .y = -27820, .field = "V", .advanced = true,
       .look = {.frame = {0, 1000, 0, 280}}, .turn = 30.0f, .scale = 75.0f}}},
    // Enlarged 80 times, a red "T" 20 pixels high passes the glyph bitmaps, and a blue "o" 12 pixels
    // high, which its letter spacing draws back onto its stem, keeps one: the stage shows the o's
    // bottom stroke across the stem's left edge. With advanced anti-aliasing the T's outline paints
    // over the o, as edges over the glyph-run fill; without, the o over the T, as edges in order.
    {"an advanced field's outline glyph over its later bitmap glyph",
     {{.id = 0, .depth = 1, .x = -10747, .y = -31776, .field = kGlyphOverItsStem, .advanced = true,
       .look = {.html = true}, .scale = 80.0f}}},
    {"a field's later bitmap glyph over its outline glyph",
     {{.id = 0, .depth = 1, .x = -10747, .y = -31776, .field = kGlyphOverItsStem, .look = {.html = true},
       .scale = 80.0f}}},
    {"edges of a static text enlarged 60 times, tinted",
     {{.id = 21, .depth = 1, .x = -17500, .y = -20000, .tinted = true, .scale = 60.0f}}},
    {"edges of a static text enlarged 60 times as a clip layer over a gradient",
     {{.id = 21, .depth = 1, .x = -10000, .y = -12500, .clipDepth = 2, .scale = 60.0f}, {.id = 3, .depth = 2, .scale = 3.0f}}},
    // Three times the size, the underline's middle row lies inside it.
    {"a field underlined in a translucent colour",
     {{.id = 0, .depth = 1, .x = 0, .y = -600, .field = "ToV", .advanced = true, .look = {.translucentUnderlined = true},
       .scale = 3.0f}}},
    // Text takes no scaling grid: in a stretched gridded sprite it is stretched by the sprite's
    // matrix while the shapes beside it keep their corners.
    {"a field over a shape in a stretched sprite with a scaling grid",
     {{.id = 0, .depth = 1, .grid = {100, 300, 100, 300}, .scaleX = 2.0f}, {.id = 1, .depth = 1, .parent = 0},
      {.id = 0, .depth = 2, .x = 50, .y = 200, .parent = 0, .field = "AV", .advanced = true}}},
    // Stretched, the static text's glyph images and the rasteriser's edges round apart along the
    // strokes, as when turned.
    {"a static text over a shape in a stretched sprite with a scaling grid",
     {{.id = 0, .depth = 1, .grid = {100, 300, 100, 300}, .scaleX = 1.6f}, {.id = 5, .depth = 1, .parent = 0},
      {.id = 21, .depth = 2, .parent = 0}},
     MOVIE_DRAWING, 255, 72},
    // Text as a mask's or clip layer's shapes clips by its glyph outlines.
    {"a gradient masked by an enlarged field",
     {{.id = 0, .depth = 1, .x = -200, .y = -300, .field = "AVo", .scale = 3.0f}, {.id = 3, .depth = 2, .maskedBy = 0}}},
    {"an enlarged field as a clip layer over a gradient and a shape",
     {{.id = 0, .depth = 1, .x = -100, .y = -200, .clipDepth = 3, .field = "ToV", .advanced = true, .scale = 3.0f},
      {3, 2}, {1, 3}}},
    {"a static text as a clip layer over a gradient", {{.id = 21, .depth = 1, .clipDepth = 2}, {3, 2}}},
    {"a shape masked by a turned static text",
     {{.id = 21, .depth = 1, .x = 300, .y = -100, .turn = 20.0f, .scale = 1.2f}, {.id = 1, .depth = 2, .maskedBy = 0}}},
    // Past 65,534 vertices in one mesh: the glyph outlines are meshed a text line at a time.
    {"a field of 60 lines of 80 glyphs as a clip layer over a gradient",
     {{.id = 0, .depth = 1, .clipDepth = 2, .field = kManyLines.c_str(),
       .look = {.multiline = true, .frame = {0, 20000, 0, 25000}}, .scale = 0.5f},
      {3, 2}}},
    // Without clip edges there is no clip: the bracket shows unclipped. A mask without shapes hides
    // what it masks.
    {"a blank field as a clip layer over a shape", {{.id = 0, .depth = 1, .clipDepth = 2, .field = "  "}, {1, 2}}},
    {"an empty field as a clip layer over a shape", {{.id = 0, .depth = 1, .clipDepth = 2, .field = ""}, {1, 2}}},
    {"a shape masked by a blank field", {{.id = 0, .depth = 1, .field = "  "}, {.id = 1, .depth = 2, .maskedBy = 0}}},
    // Painted into a bitmap: the shape shows through the field's translucent background.
    {"a device-font field over a shape",
     {{1, 1}, {.id = 0, .depth = 2, .x = 100, .y = 200, .field = "AVo", .look = {.deviceFont = true}}}},
};

// The tree's frame drawn by the GPU walk and the rasteriser's frame of it, once the stage window's
// check is seen to take the tree to the GPU.
std::pair<std::vector<uint32_t>, std::vector<uint32_t>> walkAndSoftwareFrames(WalkStage& stage,
                                                                               test::RendererDevice& device) {
    GPUMovieTreeRenderer accepting;
    stage.stageTree.setGpuRenderer(&accepting);
    EXPECT_TRUE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels)) << "the walk draws the scene";
    stage.stageTree.setGpuRenderer(nullptr);
    GPUCharacterShapes shapes;
    return {stage.gpuFrame(device, shapes), test::surfaceArgb(stage.context.surface())};
}

TEST(GPURenderWalk, TreesDrawAsTheSoftwareWalkDrawsThem) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    for (const WalkScene& scene : kWalkScenes) {
        SCOPED_TRACE(scene.name);
        WalkStage stage(scene);
        const auto [gpu, cpu] = walkAndSoftwareFrames(stage, device);
        const test::ImageComparison c = test::compareImages(gpu, cpu, kWalkStageSize, kWalkStageSize);
        // Neither side anti-aliases at this quality: edge pixels may fall either way, what lies
        // inside the shapes, clips and masks must agree.
        EXPECT_LE(c.maxInteriorDiff, scene.interiorTolerance);
        EXPECT_LE(c.maxEdgeDiff, scene.edgeTolerance);
        EXPECT_GE(c.psnr, 20.0);
    }
}

// A script bitmap the size of the movie's bitmaps (13 x 11), each texel its own colour, filling its
// rectangle at 1:1 at stage pixel (36, 40).
constexpr int32_t kWalkWideX = 36, kWalkWideY = 40;
void (*const kWalkWideBitmapRect)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < 11; ++y) {
        for (uint32_t x = 0; x < 13; ++x) {
            texels.push_back(0xff000000u | (0x10 + 0x12 * x) << 16 | 0x60u << 8 | (0x08 + 0x16 * y));
        }
    }
    EXPECT_EQ(graphicsBitmapFill(list, BitmapCallArg{false, BitmapStore::adoptArgb(13, 11, std::move(texels), false)},
                                 ScriptMatrixValues{1, 0, 0, 1, kWalkWideX, kWalkWideY}, false, false, false)
                  .errorId,
              0);
    EXPECT_EQ(graphicsDrawRect(list, kWalkWideX, kWalkWideY, 13, 11).errorId, 0);
};

// The bitmap texel a texture of a size clamped from logical to stored shows at the centre of pixel i
// of a 1:1 placement: the stored texel sampled there, filled from the logical texel the upload's
// nearest pick in 8.8 fixed point took.
int32_t walkClampedTexel(int32_t i, int32_t logical, int32_t stored) {
    const int32_t storedTexel = (2 * i + 1) * stored / (2 * logical);
    return storedTexel * (logical * 256 / stored) >> 8;
}

// Bitmaps past the GPU's largest texture still draw on the GPU, from a texture clamped to that size
// into which the pixels went up shrunk: every pixel of a 1:1 bitmap shows the texel the shrunk
// upload kept there, as the rasteriser draws that texel. An odd limit keeps pixel centres off the
// stored texels' edges.
TEST(GPURenderWalk, BitmapsPastTheLargestTextureDrawShrunkToFit) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    constexpr int32_t kLimit = 7;
    device.device.context->platformContext()->caps().maxTextureSize = kLimit;
    device.renderer->initialise();
    struct Placed {
        int32_t x, y;  // stage pixels
    };
    struct Case {
        WalkScene scene;
        std::vector<Placed> bitmaps;  // 13 x 11, at 1:1
    };
    const Case cases[] = {
        {{"bitmap characters, opaque and translucent", {{1, 1, 80, 60}, {2, 2, 500, 100}}, MOVIE_WALK_BITMAPS},
         {{4, 3}, {25, 5}}},
        {{"a script bitmap fill", {{.id = 0, .depth = 1, .drawing = kWalkWideBitmapRect}}}, {{kWalkWideX, kWalkWideY}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene.name);
        WalkStage stage(c.scene);
        const auto [gpu, cpu] = walkAndSoftwareFrames(stage, device);
        const auto pixel = [](int32_t px, int32_t py) { return static_cast<size_t>(py * kWalkStageSize + px); };
        int32_t worst = 0;
        for (const Placed& at : c.bitmaps) {
            for (int32_t y = 0; y < 11; ++y) {
                for (int32_t x = 0; x < 13; ++x) {
                    const uint32_t shown = gpu[pixel(at.x + x, at.y + y)];
                    const uint32_t kept =
                        cpu[pixel(at.x + walkClampedTexel(x, 13, kLimit), at.y + walkClampedTexel(y, 11, kLimit))];
                    worst = std::max(worst, test::channelDiff(shown, kept));
                }
            }
        }
        EXPECT_LE(worst, 2);
    }
}

// The stage pixel in the middle of a texel of the textured square (12 stage pixels a texel).
size_t walkSquareTexel(int32_t x, int32_t y) {
    return static_cast<size_t>((14 + 12 * y) * kWalkStageSize + 14 + 12 * x);
}

// The view a scene's drawing fills from: a live bitmap's pixels.
std::shared_ptr<const BitmapStore> gWalkLiveView;
void walkLiveFill(GraphicsCommandList& list) {
    EXPECT_EQ(graphicsBitmapFill(list, BitmapCallArg{false, gWalkLiveView}, std::nullopt, true, false, false).errorId, 0);
}

// A script bitmap's texture goes up on the first frame that draws it, not on the frames after, and
// again on a frame after its pixels changed (the fill views the live pixels, as the rasteriser's
// does): one pixel, or two of odd columns whose alpha changes alike.
TEST(GPURenderWalk, AScriptBitmapGoesUpOnceAndAgainAfterItsPixelsChange) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    struct Case {
        const char* name;
        bool transparent;
        uint32_t first;
        std::vector<std::pair<int32_t, int32_t>> changed;
        uint32_t then;
    };
    const Case cases[] = {
        {"one opaque pixel", false, 0xff2020c0u, {{2, 1}}, 0xffc02020u},
        {"two translucent pixels of odd columns", true, 0xff000000u, {{1, 0}, {3, 0}}, 0x7f000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pixels = std::make_shared<NativeBitmapData>(10, 4, 4, c.transparent, c.first);
        gWalkLiveView = pixels->fillView();
        WalkStage stage(WalkScene{"a textured square", {{.id = 0, .depth = 1, .drawing = [](GraphicsCommandList& list) {
                                                             walkLiveFill(list);
                                                             walkTriangles(list, kWalkSquare, kWalkSquareIndices,
                                                                           kWalkSquareUv);
                                                         }}}});
        gWalkLiveView.reset();
        GPUCharacterShapes shapes;
        const uint64_t before = textureUploads();
        const std::vector<uint32_t> shown = stage.gpuFrame(device, shapes);
        const uint64_t first = textureUploads() - before;
        EXPECT_GE(first, 1u);
        (void)stage.gpuFrame(device, shapes);
        EXPECT_EQ(textureUploads() - before, first) << "the frame after draws the texture it has";
        for (const auto& [x, y] : c.changed) pixels->setPixel32(x, y, c.then);
        stage.window.invalidateAll();
        stage.window.requestCalc();
        stage.window.render();
        const std::vector<uint32_t> gpu = stage.gpuFrame(device, shapes);
        const std::vector<uint32_t> cpu = test::surfaceArgb(stage.context.surface());
        EXPECT_GT(textureUploads() - before, first) << "changed pixels go up again";
        for (const auto& [x, y] : c.changed) {
            const size_t at = walkSquareTexel(x, y);
            EXPECT_NE(gpu[at], shown[at]);
            EXPECT_LE(test::channelDiff(gpu[at], cpu[at]), 2) << std::hex << gpu[at] << " " << cpu[at];
        }
    }
}

// An upload that fails leaves no texture taken as filled: the next bind uploads again.
TEST(GPURenderWalk, AScriptBitmapWhoseUploadFailedGoesUpOnTheNextBind) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    NativeBitmapData pixels(10, 4, 4, false, 0xff2020c0u);
    GPUStoreTexture texture(pixels.fillView());
    device.renderer->makeCurrent();
    // A GL error left pending fails the upload that checks for errors.
    gl().ActiveTexture(0);
    EXPECT_FALSE(texture.bind(*device.renderer, 0, 0, 0));
    const uint64_t before = textureUploads();
    EXPECT_TRUE(texture.bind(*device.renderer, 0, 0, 0));
    EXPECT_GT(textureUploads(), before);
    texture.unbind(*device.renderer, 0);
}

// Fills of one bitmap share its texture: ten squares, each filled by a fill of its own, go up as
// one does; drawn again from new commands, as a script does each frame, the fills find the texture.
int32_t gWalkSquareCount = 0;
TEST(GPURenderWalk, FillsOfOneBitmapShareItsTexture) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    void (*const squares)(GraphicsCommandList&) = [](GraphicsCommandList& list) {
        for (int32_t i = 0; i < gWalkSquareCount; ++i) {
            walkLiveFill(list);
            walkTriangles(list, kWalkSquare, kWalkSquareIndices, kWalkSquareUv);
        }
    };
    // The uploads of the first frame of that many squares, the first one warming the renderer up.
    const int32_t counts[] = {1, 1, 10};
    uint64_t uploads[3] = {};
    for (size_t run = 0; run < 3; ++run) {
        gWalkSquareCount = counts[run];
        auto pixels = std::make_shared<NativeBitmapData>(10, 4, 4, false, 0xff2020c0u);
        gWalkLiveView = pixels->fillView();
        WalkStage stage(WalkScene{"textured squares", {{.id = 0, .depth = 1, .drawing = squares}}});
        GPUCharacterShapes shapes;
        uint64_t before = textureUploads();
        EXPECT_EQ(stage.gpuFrame(device, shapes)[walkSquareTexel(1, 1)], 0xff2020c0u);
        uploads[run] = textureUploads() - before;
        GraphicsCommandList& list = stage.root->firstChild()->graphics()->commands();
        list.clear();
        squares(list);
        gWalkLiveView.reset();
        before = textureUploads();
        EXPECT_EQ(stage.gpuFrame(device, shapes)[walkSquareTexel(1, 1)], 0xff2020c0u);
        EXPECT_EQ(textureUploads() - before, 0u) << "drawn again, the fills sample the texture they had";
    }
    EXPECT_EQ(uploads[2], uploads[1]) << "ten fills of one bitmap go up as one";
}

// Fields in the device face "Sans" resolves to, with an installed face's outlines: upright, the GPU
// walk draws their glyphs through the atlas where the rasteriser draws them into the field's bitmap,
// and a field of a glyph past the glyph bitmaps or of an em past the largest the GPU draws is
// painted by the rasteriser (never placed from outlines); turned, the GPU walk places the glyphs
// from the outlines the rasteriser's edges take.
struct DeviceTextScene {
    WalkScene scene;
    bool onGpu = true;
    double psnr = 30.0;  // the least the two sides agree by
};

std::vector<DeviceTextScene> deviceTextScenes(DeviceTextDrawing* device) {
    // The faces' outlines at hand, as the player's installed fonts give them.
    const test::FieldLook look{.deviceFont = true,
                               .deviceText = device,
                               .outlineFile = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"};
    // U+FDFD in Naskh is six ems wide: at an em of 500 pixels its image passes 1023 pixels.
    const test::FieldLook naskh{.deviceFont = true, .deviceText = device, .face = "Noto Naskh Arabic"};
    return {
        {{"a device-font field", {{.id = 0, .depth = 1, .x = 100, .y = 200, .field = "AVo", .look = look}}}},
        {{"a device-font field over a shape, its background translucent",
          {{1, 1}, {.id = 0, .depth = 2, .x = 100, .y = 200, .field = "gVy", .look = look}}}},
        {{"a tinted device-font field",
          {{.id = 0, .depth = 1, .x = 60, .y = 100, .tinted = true, .field = "TAo", .look = look}}}},
        // The text runs past the frame's right edge: the glyphs are cut where the frame ends.
        {{"a device-font field cut by its frame",
          {{.id = 0, .depth = 1, .x = 20, .y = 300, .field = "WWWWW", .look = look}}}},
        {{"a device-font field in a clip bracket",
          {{.id = 5, .depth = 1, .clipDepth = 2}, {.id = 0, .depth = 2, .x = 100, .y = 300, .field = "AVo", .look = look}}}},
        {{"a device-font field enlarged",
          {{.id = 0, .depth = 1, .x = 0, .y = -300, .field = "Ag", .look = look, .scale = 2.0f}}}},
        {{"a device-font field supersampled 4 times",
          {{.id = 0, .depth = 1, .x = 100, .y = 700, .field = "AVo", .look = look}}, MOVIE_DRAWING, 255, 4, 2}},
        // An em of 1200 pixels: the "g" passes the glyph bitmaps' 1023 pixels, and the field is painted
        // by the rasteriser whole (with its fallback faces and cut by its frame), not from outlines.
        {{"a device-font field enlarged 60 times",
          {{.id = 0, .depth = 1, .x = -20000, .y = -18000, .field = "Ag", .look = look, .scale = 60.0f}}},
         false},
        // An em of 500 pixels, under the largest the GPU draws, of one glyph wider than a bitmap holds.
        {{"a device-font field of a glyph past the glyph bitmaps",
          {{.id = 0, .depth = 1, .x = -2000, .y = -10000, .field = "\uFDFD", .look = naskh, .scale = 25.0f}}},
         false},
        // Turned, the glyphs are placed anti-aliased from the face's outlines, and not cut by the frame
        // as the rasteriser's edges of them are not (those edges are not anti-aliased at this quality:
        // glyph edges round apart, as for the embedded fields the GPU forces anti-aliased).
        {{"a device-font field turned",
          {{.id = 0, .depth = 1, .x = 300, .y = 0, .field = "AoT", .look = look, .turn = 30.0f}},
          MOVIE_DRAWING, 255, 64},
         true, 18.0},
        // As a mask the field clips by its glyphs' outlines on both sides (it draws nothing itself).
        {{"a shape masked by a device-font field",
          {{.id = 0, .depth = 1, .x = 40, .y = 200, .field = "AVo", .look = look}, {.id = 1, .depth = 2, .maskedBy = 0}}},
         false},
        {{"a shape masked by a turned and enlarged device-font field",
          {{.id = 0, .depth = 1, .x = 200, .y = -100, .field = "AVo", .look = look, .turn = 20.0f, .scale = 1.5f},
           {.id = 1, .depth = 2, .maskedBy = 0}}},
         false},
        {{"a device-font field turned, its text past its frame",
          {{.id = 0, .depth = 1, .x = 300, .y = 0, .field = "WWWWWWW", .look = look, .turn = 30.0f}},
          MOVIE_DRAWING, 255, 16},
         true, 18.0},
    };
}

TEST(GPURenderWalk, DeviceFontFieldsDrawAsTheRasteriserDrawsThem) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    DeviceTextDrawing* text = test::ProcessDeviceText::drawing();
    ASSERT_NE(text, nullptr);
    classic::GlyphAtlasImages& images = classic::Varnel::instance().atlasImages();
    for (const DeviceTextScene& c : deviceTextScenes(text)) {
        SCOPED_TRACE(c.scene.name);
        WalkStage stage(c.scene);
        GPUCharacterShapes shapes;
        const size_t heldBefore = images.heldCount();
        const std::vector<uint32_t> gpu = stage.gpuFrame(device, shapes);
        const std::vector<uint32_t> cpu = test::surfaceArgb(stage.context.surface());
        // The field drew itself through the atlas, or left its painting to the rasteriser.
        ASSERT_EQ(stage.fields.size(), 1u);
        EXPECT_EQ(stage.fields[0]->gpuDrawings, c.onGpu ? 1 : 0);
        if (c.onGpu) {
            EXPECT_GT(images.heldCount(), 0u);
        } else {
            EXPECT_EQ(images.heldCount(), heldBefore);
        }
        // Some glyph pixels differ from the background: the text was drawn at all.
        int32_t inked = 0;
        for (const uint32_t pixel : cpu) inked += (pixel & 0xFFFFFF) != kWalkBackground ? 1 : 0;
        EXPECT_GT(inked, 40);
        const test::ImageComparison d = test::compareImages(gpu, cpu, kWalkStageSize, kWalkStageSize);
        EXPECT_LE(d.maxInteriorDiff, c.scene.interiorTolerance);
        EXPECT_GE(d.psnr, c.psnr) << "interior " << d.maxInteriorDiff << " edge " << d.maxEdgeDiff;
    }
}

// The tree drawn by a software walk that leaves edit texts to the rasteriser with everything else,
// each from its render cache, at the window's factor and stage matrix.
std::vector<uint32_t> renderCacheFrame(WalkStage& stage) {
    auto surface = MemoryBitmapSurface::create(kWalkStageSize, kWalkStageSize, 2);
    Rasterizer raster;
    raster.setTarget(surface.get(), nullptr, stage.window.antialiasScale());
    raster.reset();
    const uint8_t bgr[3] = {kWalkBackground & 0xff, kWalkBackground >> 8 & 0xff, kWalkBackground >> 16 & 0xff};
    raster.setBackground(bgr, false);
    RenderWalk walk(stage.content, raster, raster.clip());
    ClipContext stageContext;
    stageContext.matrix = stage.window.stageMatrix();
    walk.renderNode(*stage.root, stageContext, nullptr);
    raster.paintAll();
    return test::surfaceArgb(*surface);
}

// Fields the window's frame draws straight into its surface show as their render caches drawn by
// the rasteriser: border, background and text, scrolled, turned and empty. Only fields in device
// fonts, where the window allows device-font text, are drawn straight in: fields that embed their
// fonts, and fields in a clip bracket or under a shape's mask, are left to the rasteriser.
TEST(GPURenderWalk, FieldsDrawnStraightIntoTheWindowShowAsTheirRenderCaches) {
    DeviceTextDrawing* text = test::ProcessDeviceText::drawing();
    ASSERT_NE(text, nullptr);
    const test::FieldLook device{.deviceFont = true, .deviceText = text};
    const test::FieldLook lines{.deviceFont = true, .multiline = true, .deviceText = text};
    struct Case {
        WalkScene scene;
        bool direct;
        int32_t scrollV = 0;
        bool deviceFontText = true;
    };
    const Case cases[] = {
        {{"a field over a shape", {{1, 1}, {.id = 0, .depth = 2, .x = 100, .y = 200, .field = "AVoT"}}}, false},
        {{"a device-font field over a shape",
          {{1, 1}, {.id = 0, .depth = 2, .x = 100, .y = 200, .field = "AVo", .look = device}}},
         true},
        {{"a device-font field where the window allows no device-font text",
          {{1, 1}, {.id = 0, .depth = 2, .x = 100, .y = 200, .field = "AVo", .look = device}}},
         false, 0, false},
        {{"a scrolled field", {{.id = 0, .depth = 1, .x = 100, .y = 100, .field = "AV\rTo\rVA\roT", .look = lines}}},
         true, 2},
        {{"a turned field", {{.id = 0, .depth = 1, .x = 300, .y = 0, .field = "AoT", .look = device, .turn = 30.0f}}},
         true},
        {{"an empty field over a shape", {{1, 1}, {.id = 0, .depth = 2, .x = 100, .y = 200, .field = "", .look = device}}},
         true},
        {{"a field in a clip bracket",
          {{.id = 5, .depth = 1, .clipDepth = 2}, {.id = 0, .depth = 2, .x = 100, .y = 300, .field = "AVo", .look = device}}},
         false},
        {{"a field under a shape's mask",
          {{.id = 0, .depth = 1, .x = 100, .y = 200, .maskedBy = 1, .field = "AVo", .look = device}, {1, 2}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene.name);
        WalkStage stage(c.scene);
        ASSERT_EQ(stage.fields.size(), 1u);
        stage.window.deviceFontText = c.deviceFontText;
        const std::vector<uint32_t> unscrolled = test::surfaceArgb(stage.context.surface());
        if (c.scrollV != 0) {
            stage.fields[0]->engine().setScrollV(c.scrollV);
            EXPECT_EQ(stage.fields[0]->engine().scrollV(), c.scrollV);
        }
        stage.window.invalidateAll();
        stage.window.requestCalc();
        const int32_t before = stage.window.raster().passCount();
        stage.window.render();
        // The text drawn straight in is painted apart from what lies below it.
        EXPECT_EQ(stage.window.raster().passCount() - before, c.direct ? 3 : 1);
        const std::vector<uint32_t> window = test::surfaceArgb(stage.context.surface());
        if (c.scrollV != 0) {
            EXPECT_NE(window, unscrolled) << "the scroll shows";
        }
        const std::vector<uint32_t> cached = renderCacheFrame(stage);
        const test::ImageComparison d = test::compareImages(window, cached, kWalkStageSize, kWalkStageSize);
        EXPECT_LE(d.maxInteriorDiff, 1);
        EXPECT_GE(d.psnr, 40.0) << "edge " << d.maxEdgeDiff;
        int32_t inked = 0;
        for (const uint32_t pixel : window) inked += (pixel & 0xFFFFFF) != kWalkBackground ? 1 : 0;
        EXPECT_GT(inked, 40) << "the field or the shape shows";
    }
}

// A static text in a font embedded whole (DefineFont4) draws nothing on either side, upright,
// turned or supersampled: the frame is that of the shape under it alone.
TEST(GPURenderWalk, StaticTextInAFontEmbeddedWholeDrawsNothing) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    struct Case {
        const char* name;
        WalkPlacement text;
        int32_t shift = 0;
    };
    const Case cases[] = {
        {"upright", {.id = 3, .depth = 2}},
        {"turned 20 degrees", {.id = 3, .depth = 2, .x = 200, .y = -100, .turn = 20.0f}},
        {"supersampled 4 times", {.id = 3, .depth = 2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkStage stage(WalkScene{c.name, {{1, 1}, c.text}, MOVIE_WALK_OUTLINE_FONT, 255, 4, c.shift});
        WalkStage shapeOnly(WalkScene{c.name, {{1, 1}}, MOVIE_WALK_OUTLINE_FONT, 255, 4, c.shift});
        GPUCharacterShapes shapes;
        const std::vector<uint32_t> gpu = stage.gpuFrame(device, shapes);
        const std::vector<uint32_t> cpu = test::surfaceArgb(stage.context.surface());
        EXPECT_EQ(cpu, test::surfaceArgb(shapeOnly.context.surface()));
        EXPECT_EQ(gpu, shapeOnly.gpuFrame(device, shapes));
    }
}

TEST(GPURenderWalk, ADeviceFontFieldUploadsItsGlyphsOnceOverFramesAndMoves) {
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    DeviceTextDrawing* text = test::ProcessDeviceText::drawing();
    ASSERT_NE(text, nullptr);
    classic::GlyphAtlasImages& images = classic::Varnel::instance().atlasImages();
    const size_t heldBefore = images.heldCount();
    const auto scene = [text](int32_t x) {
        return WalkScene{"a device-font field over a shape",
                         {{1, 1},
                          {.id = 0, .depth = 2, .x = x, .y = 200, .field = "AVAV",
                           .look = {.deviceFont = true, .deviceText = text}}}};
    };
    WalkStage stage(scene(100));
    GPUMovieTreeRenderer renderer;
    const uint64_t before = textureUploads();
    (void)stage.gpuWindowFrame(device, renderer);
    ASSERT_TRUE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels));
    EXPECT_GT(textureUploads(), before);
    // Two distinct glyphs, each held once by the atlas however often the text shows it.
    EXPECT_EQ(images.heldCount(), heldBefore + 2);
    // The first frame's end merges the atlas pages: its glyphs go up once more.
    (void)stage.gpuWindowFrame(device, renderer);
    const uint64_t settled = textureUploads();
    SObject& field = *stage.root->firstChild()->nextSibling();
    for (const int32_t x : {100, 140, 200, 260}) {
        SCOPED_TRACE(x);
        // Moved by whole pixels, the field shows the same glyph bitmaps elsewhere: nothing goes up.
        field.matrix.tx = x;
        field.invalidate(bits(SObjectFlag::Dirty));
        const std::vector<uint32_t> frame = stage.gpuWindowFrame(device, renderer);
        EXPECT_EQ(textureUploads(), settled);
        EXPECT_EQ(images.heldCount(), heldBefore + 2);
        WalkStage reference(scene(x));
        const test::ImageComparison c =
            test::compareImages(frame, test::surfaceArgb(reference.context.surface()), kWalkStageSize, kWalkStageSize);
        EXPECT_LE(c.maxInteriorDiff, 4);
        EXPECT_GE(c.psnr, 30.0);
    }
    device.context->resources().releaseLinks();
    EXPECT_EQ(images.heldCount(), heldBefore);
}

TEST(GPURenderWalk, AGpuKindWindowDrawsItsTreeThroughTheRenderer) {
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    for (const WalkScene& scene : {kWalkScenes[0], kWalkScenes[3], kWalkScenes[5]}) {
        SCOPED_TRACE(scene.name);
        WalkStage stage(scene);
        const std::vector<uint32_t> cpu = test::surfaceArgb(stage.context.surface());
        // The caches are drawn (and filtered) again inside the GPU frame.
        for (SObject* node = stage.root->firstChild(); node != nullptr; node = node->nextSibling()) {
            node->invalidate(bits(SObjectFlag::Dirty));
        }
        GPUMovieTreeRenderer renderer;
        const std::vector<uint32_t> gpu = stage.gpuWindowFrame(device, renderer);
        ASSERT_TRUE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels));
        // Rasterised frames reach the memory surface only: the default target shows the walk's.
        const test::ImageComparison c = test::compareImages(gpu, cpu, kWalkStageSize, kWalkStageSize);
        EXPECT_LE(c.maxInteriorDiff, 4);
        EXPECT_GE(c.psnr, 20.0);
    }
}

// A context lost and given back between two frames, lost while it could still be made current or
// while it could not (another host's context current on the thread then): the renderer stays,
// forgets every GL object of the lost context without a GL call (none of the other context's is
// deleted), makes its programs, ramps, buffers and textures again, and the next frame shows the same
// pixels.
TEST(GPURenderWalk, AFrameAfterTheContextWasLostAndRestoredShowsTheSamePixels) {
    for (const bool currentAtLoss : {true, false}) {
        SCOPED_TRACE(currentAtLoss ? "current at the loss" : "not current at the loss");
        test::GpuDevice device(kWalkStageSize, kWalkStageSize);
        if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
        attachGLRenderInterface(*device.context);
        for (const WalkScene& scene : {kWalkScenes[2], kWalkScenes[10], kWalkScenes[15]}) {
            SCOPED_TRACE(scene.name);
            WalkStage stage(scene);
            GPUMovieTreeRenderer renderer;
            const std::vector<uint32_t> before = stage.gpuWindowFrame(device, renderer);
            const auto* kept = static_cast<const GLRenderInterface*>(device.context->gpuRenderer());
            // Names of the other context's textures are the small numbers the lost context's
            // objects have too: deleting one of those by number would take one of these.
            test::GLTestHost other(4, 4);
            std::array<GLuint, 64> othersTextures{};
            if (!currentAtLoss) {
                ASSERT_TRUE(other.makeCurrent());
                glGenTextures(static_cast<GLsizei>(othersTextures.size()), othersTextures.data());
                for (const GLuint name : othersTextures) glBindTexture(GL_TEXTURE_2D, name);
                device.host.refuseCurrent = true;
            }
            gl().resetCounts();
            uint64_t callsAtLoss = 0;
            ASSERT_TRUE(device.context->loseAndRestoreContext([&] {
                callsAtLoss = gl().totalCalls();
                device.host.refuseCurrent = false;
                return device.host.replaceContext();
            }));
            if (!currentAtLoss) {
                EXPECT_EQ(callsAtLoss, 0u) << "no GL call reaches whatever context is current";
                ASSERT_TRUE(other.makeCurrent());
                EXPECT_EQ(std::count_if(othersTextures.begin(), othersTextures.end(),
                                        [](GLuint name) { return glIsTexture(name) == GL_TRUE; }),
                          static_cast<ptrdiff_t>(othersTextures.size()));
                glDeleteTextures(static_cast<GLsizei>(othersTextures.size()), othersTextures.data());
            }
            EXPECT_EQ(device.context->gpuRenderer(), kept);
            EXPECT_EQ(kept->programs().entryCount(), 0u);
            const std::vector<uint32_t> after = stage.gpuWindowFrame(device, renderer);
            EXPECT_EQ(test::compareImages(after, before, kWalkStageSize, kWalkStageSize).maxInteriorDiff, 0);
            EXPECT_TRUE(after == before);
        }
        if (!currentAtLoss) {
            // The display goes while its context cannot be made current: no GL call is made,
            // so none of the other context's objects is deleted by number. The filters' shared
            // target holds a texture and a framebuffer then.
            auto& interface = static_cast<GLRenderInterface&>(*device.context->gpuRenderer());
            GLTextureTarget& filterTarget = interface.filterPasses().pingPong(0);
            filterTarget.resize(8, 8);
            ASSERT_TRUE(filterTarget.begin(false));
            filterTarget.end();
            ASSERT_NE(filterTarget.texture(), 0u);
            test::GLTestHost other(4, 4);
            ASSERT_TRUE(other.makeCurrent());
            std::array<GLuint, 64> othersTextures{};
            glGenTextures(static_cast<GLsizei>(othersTextures.size()), othersTextures.data());
            for (const GLuint name : othersTextures) glBindTexture(GL_TEXTURE_2D, name);
            device.host.refuseCurrent = true;
            gl().resetCounts();
            device.context.reset();
            EXPECT_EQ(gl().totalCalls(), 0u);
            EXPECT_EQ(std::count_if(othersTextures.begin(), othersTextures.end(),
                                    [](GLuint name) { return glIsTexture(name) == GL_TRUE; }),
                      static_cast<ptrdiff_t>(othersTextures.size()));
            glDeleteTextures(static_cast<GLsizei>(othersTextures.size()), othersTextures.data());
        }
    }
}

TEST(GPURenderWalk, ClipOutlinesTooDenseForOneMeshAreFilledByRowsThenLeftToTheRasteriser) {
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    // One line of 4,800 glyphs: its outlines pass 65,534 vertices in one mesh.
    std::string line;
    for (int32_t i = 0; i < 1200; ++i) line += "AVoT";
    WalkStage stage(WalkScene{"a field of one long line as a clip layer over a gradient",
                              {{.id = 0, .depth = 1, .clipDepth = 2, .field = line.c_str(),
                                .look = {.frame = {0, 2000000, 0, 560}}, .scale = 0.5f},
                               {3, 2}}});
    const std::vector<uint32_t> cpu = test::surfaceArgb(stage.context.surface());
    GPUMovieTreeRenderer renderer;
    stage.stageTree.setGpuRenderer(&renderer);
    ASSERT_TRUE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels));
    // The frame that finds them fills the clip row by row, as the rasteriser clips.
    const std::vector<uint32_t> gpu = stage.gpuWindowFrame(device, renderer);
    const test::ImageComparison c = test::compareImages(gpu, cpu, kWalkStageSize, kWalkStageSize);
    EXPECT_LE(c.maxInteriorDiff, 4);
    // (The clip left empty gives 18 dB.)
    EXPECT_GE(c.psnr, 25.0);
    EXPECT_FALSE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels));
}

// Sprites (no character) holding shapes, drawn through caches of their own or a scaling grid, as a
// window of the gpu kind draws them.
const WalkScene kWindowWalkScenes[] = {
    {"culled textured triangles in a cached sprite under a script bitmap fill",
     {{.id = 0, .depth = 1, .cache = kCacheReasonCacheAsBitmap},
      {.id = 0, .depth = 1, .parent = 0, .drawing = kWalkCulledPositive},
      {.id = 0, .depth = 2, .tinted = true, .drawing = kWalkBitmapFilledPath}}},
    {"a cached sprite of two shapes beside an uncached one",
     {{.id = 0, .depth = 1, .x = 100, .y = 60, .cache = kCacheReasonCacheAsBitmap},
      {.id = 1, .depth = 1, .parent = 0},
      {.id = 5, .depth = 2, .x = 100, .y = 100, .parent = 0},
      {.id = 8, .depth = 2}}},
    {"a tinted cached sprite (the tint baked into the cache) and one of half alpha (applied when placed)",
     {{.id = 0, .depth = 1, .tinted = true, .cache = kCacheReasonCacheAsBitmap},
      {.id = 3, .depth = 1, .parent = 0},
      {.id = 0, .depth = 2, .x = 300, .y = 300, .cache = kCacheReasonCacheAsBitmap, .halfAlpha = true},
      {.id = 1, .depth = 1, .parent = 2}}},
    {"scroll rectangles with and without a cache bitmap",
     {{.id = 0, .depth = 1, .x = 40, .y = 40, .cache = kCacheReasonScrollRect | kCacheReasonCacheAsBitmap,
       .scroll = {100, 400, 60, 300}},
      {.id = 3, .depth = 1, .parent = 0},
      {.id = 0, .depth = 2, .x = 600, .y = 500, .cache = kCacheReasonScrollRect, .scroll = {0, 300, 100, 300}},
      {.id = 1, .depth = 1, .parent = 2}}},
    {"an opaque background under a cache bitmap",
     {{.id = 0, .depth = 1, .x = 60, .y = 60, .cache = kCacheReasonOpaqueBackground | kCacheReasonCacheAsBitmap,
       .background = 0x30c060},
      {.id = 5, .depth = 1, .parent = 0}}},
    {"an opaque background without a cache bitmap",
     {{.id = 0, .depth = 2, .x = 600, .y = 600, .cache = kCacheReasonOpaqueBackground, .background = 0x2040e0},
      {.id = 1, .depth = 1, .parent = 0}}},
    {"a cache nested in a cache, with a scroll rectangle of its own",
     {{.id = 0, .depth = 1, .x = 40, .y = 40, .cache = kCacheReasonCacheAsBitmap},
      {.id = 3, .depth = 1, .parent = 0},
      {.id = 0, .depth = 2, .x = 400, .y = 300, .parent = 0, .cache = kCacheReasonScrollRect | kCacheReasonCacheAsBitmap,
       .scroll = {40, 300, 40, 300}},
      {.id = 1, .depth = 1, .parent = 2}}},
    {"a blurred cache", {{.id = 0, .depth = 1, .x = 200, .y = 200, .cache = kCacheReasonFilters, .blurred = true},
                         {.id = 5, .depth = 1, .parent = 0}}},
    // Off the cache path a filtered node's cache is placed inside the stencil of its clip or mask.
    {"a blurred cache in a clip layer's bracket",
     {{.id = 1, .depth = 1, .clipDepth = 2},
      {.id = 0, .depth = 2, .x = 200, .y = 200, .cache = kCacheReasonFilters, .blurred = true},
      {.id = 5, .depth = 1, .parent = 1}}},
    {"a masked blurred cache",
     {{.id = 1, .depth = 1},
      {.id = 0, .depth = 2, .x = 200, .y = 200, .maskedBy = 0, .cache = kCacheReasonFilters, .blurred = true},
      {.id = 5, .depth = 1, .parent = 1}}},
    {"a blurred cache drawn in a turning cacheAsBitmapMatrix (placed turned back, grown by the blur)",
     {{.id = 0, .depth = 1, .x = 300, .y = 300, .cache = kCacheReasonFilters | kCacheReasonCacheAsBitmap,
       .blurred = true, .cacheTurn = 30.0f},
      {.id = 5, .depth = 1, .parent = 0}}},
    {"caches drawn in a cacheAsBitmapMatrix, at the device's scale and at half of it",
     {{.id = 0, .depth = 1, .x = 40, .y = 40, .cache = kCacheReasonCacheAsBitmap, .cacheScale = 1.0f},
      {.id = 5, .depth = 1, .parent = 0},
      {.id = 0, .depth = 2, .x = 500, .y = 500, .cache = kCacheReasonCacheAsBitmap, .cacheScale = 0.5f},
      {.id = 1, .depth = 1, .parent = 2}}},
    {"a cached sprite in a clip bracket, drawn uncached and moved by its scroll rectangle",
     {{.id = 1, .depth = 1, .clipDepth = 3},
      {.id = 0, .depth = 2, .x = 40, .y = 40, .cache = kCacheReasonScrollRect | kCacheReasonCacheAsBitmap,
       .scroll = {100, 500, 60, 500}},
      {.id = 5, .depth = 1, .parent = 1}}},
    {"filled shapes in a stretched sprite with a scaling grid, beside a cached one",
     {{.id = 0, .depth = 1, .x = 40, .y = 40, .grid = {300, 700, 300, 700}, .scaleX = 0.6f},
      {.id = 1, .depth = 1, .parent = 0},
      {.id = 5, .depth = 2, .parent = 0},
      {.id = 0, .depth = 2, .x = 700, .y = 100, .cache = kCacheReasonCacheAsBitmap, .grid = {300, 700, 300, 700},
       .scaleX = 0.6f},
      {.id = 5, .depth = 1, .parent = 3}}},
    {"a static text and a field in a cached sprite, and both outside it",
     {{.id = 0, .depth = 1, .cache = kCacheReasonCacheAsBitmap},
      {.id = 21, .depth = 1, .parent = 0},
      {.id = 0, .depth = 2, .x = 40, .y = 600, .parent = 0, .field = "AT", .advanced = true},
      {.id = 21, .depth = 2, .x = 100, .y = 600, .scale = 0.5f},
      {.id = 0, .depth = 3, .x = 640, .y = 640, .field = "Vo", .advanced = true}}},
};

// Whether the last bounds pass left node or one below it drawing through a cache.
bool walkDrawsThroughCache(const MovieNodeCaches& caches, const SObject& node) {
    if (caches.targetOf(node) != nullptr) return true;
    for (const SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (walkDrawsThroughCache(caches, *child)) return true;
    }
    return false;
}

TEST(GPURenderWalk, CachedAndGriddedNodesDrawAsTheRasteriserDrawsThem) {
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    for (const WalkScene& scene : kWindowWalkScenes) {
        SCOPED_TRACE(scene.name);
        WalkStage stage(scene);
        ASSERT_TRUE(walkDrawsThroughCache(stage.stageTree.caches(), *stage.root));
        const std::vector<uint32_t> cpu = test::surfaceArgb(stage.context.surface());
        // The caches are drawn (and filtered) again inside the GPU frame.
        for (SObject* node = stage.root->firstChild(); node != nullptr; node = node->nextSibling()) {
            node->invalidate(bits(SObjectFlag::Dirty));
        }
        GPUMovieTreeRenderer renderer;
        const std::vector<uint32_t> gpu = stage.gpuWindowFrame(device, renderer);
        ASSERT_TRUE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels));
        const test::ImageComparison c = test::compareImages(gpu, cpu, kWalkStageSize, kWalkStageSize);
        EXPECT_LE(c.maxInteriorDiff, 4);
        EXPECT_GE(c.psnr, 20.0);
    }
}

// A sprite (cached for outerCache) holding a shape at shapeX twips and a blurred cached sprite.
WalkScene nestedBlurScene(uint8_t outerCache, int32_t shapeX) {
    return WalkScene{"nested", {{.id = 0, .depth = 1, .x = 100, .y = 100, .cache = outerCache},
                                {.id = 1, .depth = 1, .x = shapeX, .parent = 0},
                                {.id = 0, .depth = 2, .x = 200, .y = 300, .parent = 0,
                                 .cache = kCacheReasonFilters, .blurred = true},
                                {.id = 5, .depth = 1, .parent = 2}}};
}

TEST(GPURenderWalk, ACacheNestedInACacheHasItsOwnTargetThereRedrawnOnlyWhenItsContentChanges) {
    // The cached sprite against the same tree with the outer sprite uncached (the blurred one then
    // cached on the stage).
    const auto scene = nestedBlurScene;
    WalkStage stage(scene(kCacheReasonCacheAsBitmap, 0));
    SObject* outer = stage.root->firstChild();
    SObject* shape = outer->firstChild();
    SObject* blurred = shape->nextSibling();
    const CacheTarget* outerTarget = stage.stageTree.caches().targetOf(*outer);
    const CacheTarget* blurTarget = stage.stageTree.caches().targetOf(*blurred);
    ASSERT_NE(outerTarget, nullptr);
    ASSERT_NE(blurTarget, nullptr);
    EXPECT_EQ(blurTarget->parentTarget, outerTarget) << "the nested cache lies in its parent cache's pixels";
    const auto sameAsFlat = [&](int32_t shapeX) {
        WalkStage flat(scene(0, shapeX));
        const test::ImageComparison c = test::compareImages(test::surfaceArgb(stage.context.surface()),
                                                            test::surfaceArgb(flat.context.surface()), kWalkStageSize,
                                                            kWalkStageSize);
        EXPECT_LE(c.maxInteriorDiff, 4);
        EXPECT_GE(c.psnr, 30.0);
    };
    sameAsFlat(0);

    // The shape beside it moves: the outer cache is redrawn, the nested one is placed as it was.
    const int64_t blurRedrawn = blurTarget->pixelsRedrawn, outerRedrawn = outerTarget->pixelsRedrawn;
    shape->matrix.tx = 160;
    shape->invalidate(bits(SObjectFlag::Dirty));
    stage.window.requestCalc();
    stage.window.render();
    EXPECT_GT(outerTarget->pixelsRedrawn, outerRedrawn);
    EXPECT_EQ(blurTarget->pixelsRedrawn, blurRedrawn);
    EXPECT_EQ(stage.stageTree.caches().targetOf(*blurred), blurTarget);
    sameAsFlat(160);

    // Its own content changes: it is redrawn and refiltered.
    const int64_t blurFiltered = blurTarget->pixelsFiltered;
    blurred->invalidate(bits(SObjectFlag::Dirty));
    stage.window.requestCalc();
    stage.window.render();
    EXPECT_GT(blurTarget->pixelsRedrawn, blurRedrawn);
    EXPECT_GT(blurTarget->pixelsFiltered, blurFiltered);
    sameAsFlat(160);
}

TEST(GPURenderWalk, FiltersNestedInACacheWhosePictureCannotBeMadeStillRun) {
    // The outer sprite is cached only now, and no surface can be made for its picture as the frame
    // draws it, after the bounds pass put the blurred sprite's cache in that picture: its content is
    // drawn straight onto the stage, the blurred sprite blurred all the same. A GPU frame needs no
    // surface: it draws the picture on the GPU, the blurred sprite's inside it. Each renderer's frame
    // is compared with its frame of the tree with the outer sprite uncached.
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    const bool gpuUsable = device.host.usable() && device.context->initialize();
    if (gpuUsable) attachGLRenderInterface(*device.context);
    for (const bool onGpu : {false, true}) {
        SCOPED_TRACE(onGpu ? "gpu" : "cpu");
        if (onGpu && !gpuUsable) continue;
        GPUMovieTreeRenderer renderer;
        const auto frameOf = [&](WalkStage& stage) {
            if (onGpu) return stage.gpuWindowFrame(device, renderer);
            stage.window.requestCalc();
            stage.window.render();
            return test::surfaceArgb(stage.context.surface());
        };
        WalkStage flat(nestedBlurScene(0, 0));
        const std::vector<uint32_t> expected = frameOf(flat);
        WalkStage stage(nestedBlurScene(0, 0));
        SObject* outer = stage.root->firstChild();
        applyWalkCache(*outer, {.id = 0, .depth = 1, .cache = kCacheReasonCacheAsBitmap}, stage.player);
        outer->invalidate(bits(SObjectFlag::Dirty));
        stage.view.refusedSurfaces = 1;
        const std::vector<uint32_t> frame = frameOf(stage);
        const CacheTarget* outerTarget = stage.stageTree.caches().targetOf(*outer);
        ASSERT_NE(outerTarget, nullptr);
        if (onGpu) {
            EXPECT_EQ(stage.view.refusedSurfaces, 1) << "no surface was asked for";
            EXPECT_TRUE(outerTarget->drawnOnGpu());
            const test::ImageComparison c = test::compareImages(frame, expected, kWalkStageSize, kWalkStageSize);
            EXPECT_LE(c.maxInteriorDiff, 4);
            EXPECT_GE(c.psnr, 30.0);
        } else {
            EXPECT_EQ(stage.view.refusedSurfaces, 0) << "the outer picture was asked for";
            EXPECT_FALSE(outerTarget->holdsPicture());
            EXPECT_EQ(frame, expected);
        }
    }
}

TEST(GPURenderWalk, ACacheThatChangesIsDrawnAgainAndItsTextureGoesWithIt) {
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    // A cached sprite with a scroll rectangle: a shape inside it moves, then the rectangle scrolls.
    // Its shapes have solid fills, which make no textures when the walk draws them.
    const auto scene = [](int32_t childX, int32_t scrollX) {
        return WalkScene{"moving", {{.id = 0, .depth = 1, .x = 80, .y = 80,
                                     .cache = kCacheReasonScrollRect | kCacheReasonCacheAsBitmap,
                                     .scroll = {scrollX, 700, 0, 700}},
                                    {.id = 1, .depth = 1, .parent = 0},
                                    {.id = 5, .depth = 2, .x = childX, .y = 200, .parent = 0}}};
    };
    const auto liveTextures = [] {
        return static_cast<int64_t>(gl().calls(GLCall::GenTextures)) - static_cast<int64_t>(gl().calls(GLCall::DeleteTextures));
    };
    WalkStage stage(scene(0, 0));
    SObject* sprite = stage.root->firstChild();
    SObject* moved = sprite->firstChild()->nextSibling();
    GPUMovieTreeRenderer renderer;
    (void)stage.gpuWindowFrame(device, renderer);
    const CacheTarget* target = stage.stageTree.caches().targetOf(*sprite);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->drawnOnGpu());
    EXPECT_EQ(target->gpuTexture(), nullptr) << "nothing is rasterised to go up";
    const int64_t redrawn = target->pixelsRedrawn;
    (void)stage.gpuWindowFrame(device, renderer, false);
    EXPECT_EQ(target->pixelsRedrawn, redrawn) << "an unchanged cache is not drawn again";

    struct Step {
        const char* name;
        int32_t childX, scrollX;
    };
    for (const Step& step : {Step{"a shape inside moves", 240, 0}, Step{"the scroll rectangle scrolls", 240, 160}}) {
        SCOPED_TRACE(step.name);
        moved->matrix.tx = step.childX;
        moved->invalidate(bits(SObjectFlag::Dirty));
        sprite->renderingState()->scrollX = step.scrollX;
        sprite->invalidate(bits(SObjectFlag::Dirty));
        const int64_t before = target->pixelsRedrawn;
        const std::vector<uint32_t> gpu = stage.gpuWindowFrame(device, renderer, false);
        EXPECT_GT(target->pixelsRedrawn, before);
        WalkStage reference(scene(step.childX, step.scrollX));
        const test::ImageComparison c =
            test::compareImages(gpu, test::surfaceArgb(reference.context.surface()), kWalkStageSize, kWalkStageSize);
        EXPECT_LE(c.maxInteriorDiff, 4);
        EXPECT_GE(c.psnr, 20.0);
    }

    // Without its reason the node keeps no cache, and the texture goes with the cache.
    const int64_t texturesWithCache = liveTextures();
    sprite->renderingState()->cacheReasons = 0;
    sprite->renderingState()->hasCacheTarget = false;
    sprite->cachesAsBitmap = false;
    sprite->invalidate(bits(SObjectFlag::Dirty));
    (void)stage.gpuWindowFrame(device, renderer, false);
    EXPECT_EQ(stage.stageTree.caches().targetOf(*sprite), nullptr);
    EXPECT_TRUE(stage.stageTree.caches().noneProjected());
    EXPECT_EQ(liveTextures(), texturesWithCache - 1);
}

// The texture a GPU frame places a cache from is counted in the player's bitmap cache at four
// bytes a texel, with its copy in the renderer's shared atlas pages (a small picture has one),
// counted again when it changes size, given up when the budget purges it (the next frame draws it
// again and shows the same pixels) and taken off with the cache.
TEST(GPURenderWalk, ACacheTextureIsCountedInThePlayersBitmapCache) {
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    BitmapCache budget;
    WalkStage stage(WalkScene{"cached", {{.id = 0, .depth = 1, .x = 80, .y = 80, .cache = kCacheReasonCacheAsBitmap},
                                         {.id = 1, .depth = 1, .parent = 0}}});
    stage.player.cache = &budget;
    SObject* sprite = stage.root->firstChild();
    GPUMovieTreeRenderer renderer;
    const std::vector<uint32_t> placed = stage.gpuWindowFrame(device, renderer);
    const CacheTarget* target = stage.stageTree.caches().targetOf(*sprite);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->placedTexture(), nullptr);
    const auto texels = static_cast<uint32_t>(target->placedTexture()->width() * target->placedTexture()->height());
    EXPECT_GT(texels, 0u);
    EXPECT_EQ(budget.bytes(kCacheKindCacheTexture), 2 * texels * 4) << "the picture and its copy";
    EXPECT_EQ(budget.count(kCacheKindCacheTexture), 1u);

    // A wider shape inside makes a wider cache and texture, counted at their new size.
    sprite->firstChild()->matrix.setScaleFloat(1.5f, 1.0f);
    sprite->firstChild()->invalidate(bits(SObjectFlag::Dirty));
    (void)stage.gpuWindowFrame(device, renderer);
    ASSERT_NE(target->placedTexture(), nullptr);
    const auto wider = static_cast<uint32_t>(target->placedTexture()->width() * target->placedTexture()->height());
    EXPECT_GT(wider, texels);
    EXPECT_EQ(budget.bytes(kCacheKindCacheTexture), 2 * wider * 4);
    EXPECT_EQ(budget.count(kCacheKindCacheTexture), 1u);

    (void)budget.purgeOlderThan(budget.clock() + 1);
    EXPECT_EQ(target->placedTexture(), nullptr);
    EXPECT_EQ(budget.count(kCacheKindCacheTexture), 0u);
    sprite->firstChild()->matrix.setScaleFloat(1.0f, 1.0f);
    sprite->firstChild()->invalidate(bits(SObjectFlag::Dirty));
    EXPECT_EQ(stage.gpuWindowFrame(device, renderer), placed) << "the texture goes up again";
    EXPECT_EQ(budget.count(kCacheKindCacheTexture), 1u);

    sprite->renderingState()->cacheReasons = 0;
    sprite->renderingState()->hasCacheTarget = false;
    sprite->cachesAsBitmap = false;
    sprite->invalidate(bits(SObjectFlag::Dirty));
    (void)stage.gpuWindowFrame(device, renderer);
    EXPECT_EQ(budget.count(kCacheKindCacheTexture), 0u);
    EXPECT_EQ(budget.bytes(kCacheKindCacheTexture), 0u);
}

TEST(GPURenderWalk, GlyphsTooLargeForABitmapAreFilledFromTheirOutlines) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    // Enlarged 60 and 100 times the texts' glyphs pass the largest glyph bitmap: nothing goes up to
    // a texture (neither the atlas nor a painted bitmap), and both walks still show them (the left
    // edge of the fields' "T" stem over their background) where nothing else paints.
    struct HugeText {
        WalkScene scene;
        uint32_t paper;  // what shows where no glyph does
    };
    constexpr uint32_t kFieldBackground = 0xE0F0D0;
    const HugeText texts[] = {
        {{"a static text", {{.id = 21, .depth = 1, .x = -17500, .y = -20000, .scale = 60.0f}}}, kWalkBackground},
        {{"a field with advanced anti-aliasing",
          {{.id = 0, .depth = 1, .x = -13360, .y = -27360, .field = "T", .advanced = true, .scale = 100.0f}}},
         kFieldBackground},
        {{"a field drawn anti-aliased on the GPU only",
          {{.id = 0, .depth = 1, .x = -13360, .y = -27360, .field = "T", .scale = 100.0f}}},
         kFieldBackground},
        // Half alpha and a red offset over white.
        {{"a tinted field with advanced anti-aliasing",
          {{.id = 0, .depth = 1, .x = -13360, .y = -27360, .tinted = true, .field = "T", .advanced = true,
            .scale = 100.0f}}},
         0xFFF8E8},
    };
    GPUCharacterShapes shapes;
    WalkStage blank(WalkScene{"nothing", {}});
    (void)blank.gpuFrame(device, shapes);
    for (const HugeText& text : texts) {
        SCOPED_TRACE(text.scene.name);
        WalkStage stage(text.scene);
        const uint64_t uploadsBefore = textureUploads();
        const std::vector<uint32_t> gpu = stage.gpuFrame(device, shapes);
        EXPECT_EQ(textureUploads(), uploadsBefore);
        const std::vector<uint32_t> cpu = test::surfaceArgb(stage.context.surface());
        for (const std::vector<uint32_t>* frame : {&gpu, &cpu}) {
            int32_t inked = 0;
            for (const uint32_t pixel : *frame) inked += (pixel & 0xFFFFFF) != text.paper ? 1 : 0;
            EXPECT_GT(inked, 400) << (frame == &gpu ? "gpu" : "cpu");
        }
        const test::ImageComparison c = test::compareImages(gpu, cpu, kWalkStageSize, kWalkStageSize);
        EXPECT_LE(c.maxInteriorDiff, 4);
        EXPECT_GE(c.psnr, 20.0);
    }
}

#ifdef LUMIO_HAVE_CAIRO
// The font file the drawing fixture's "Sans" embeds its glyphs from.
constexpr const char* kWalkFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Glyphs as a walk text places them, in pixels of the node (their size, the first one's origin,
// the later ones at FreeType's advances), over the paper the text shows on.
struct CairoWalkText {
    const char* text;
    double size, x, y;
    uint32_t paper;
};

// The glyphs of a walk field: 20 pixels high from the 2-pixel gutter, on the baseline the font's
// recorded ascent below it (the field lays its lines out in whole twips), over its background.
CairoWalkText cairoWalkField(WalkStage& stage, const char* text) {
    const MovieFieldFont* font = stage.fonts.find("Sans", false, false);
    EXPECT_NE(font, nullptr);
    const double ascent = font != nullptr ? (font->ascent() * 400 / font->emUnits()) / 20.0 : 0;
    return {text, 20, 2, 2 + ascent, 0xE0F0D0};
}

// A walk text's glyphs as cairo fills their exact outlines from FreeType's face of the font file
// (unhinted, their origins unsnapped), on the node at (x, y) twips enlarged by scale; none when the
// font file is missing.
std::optional<std::vector<uint32_t>> cairoWalkText(const CairoWalkText& text, const WalkPlacement& placed,
                                                   bool antialiased) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    FT_Face face = nullptr;
    if (FT_New_Face(library, kWalkFontFile, 0, &face) != 0) {
        FT_Done_FreeType(library);
        return std::nullopt;
    }
    test::CairoCanvas canvas(kWalkStageSize, kWalkStageSize, text.paper);
    cairo_t* cr = canvas.context();
    cairo_translate(cr, placed.x / 20.0, placed.y / 20.0);
    cairo_scale(cr, placed.scale, placed.scale);
    cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_set_font_face(cr, fontFace);
    cairo_set_font_size(cr, text.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_set_antialias(cr, antialiased ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    std::vector<cairo_glyph_t> glyphs;
    double x = text.x;
    for (const char* c = text.text; *c != 0; ++c) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(*c));
        glyphs.push_back(cairo_glyph_t{index, x, text.y});
        EXPECT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE), 0);
        x += face->glyph->advance.x * text.size / face->units_per_EM;
    }
    test::cairoColor(cr, 0xFF204080);
    cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_fill(cr);
    std::vector<uint32_t> pixels = canvas.pixels();
    cairo_font_options_destroy(options);
    cairo_set_font_face(cr, nullptr);
    cairo_font_face_destroy(fontFace);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return pixels;
}

TEST(GPURenderWalk, GlyphsTooLargeForABitmapPaintLikeCairosFreeTypeFace) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    // Glyphs of an em of 1,800 and 2,000 pixels, past the largest glyph bitmap, filled from their
    // outlines by both walks: the stage shows the curved outer edge of a field's "o" above its
    // middle, and the outer edge of the left leg of a field's and of the static text's "A" (its
    // first glyph, 30 pixels high at (2, 28)), each first origin on a whole pixel, beside cairo's
    // fill of the exact outlines. Supersampled, the rasteriser anti-aliases and the GPU's edges stay
    // within a pixel of cairo's; at one sample a pixel edge pixels fall either way.
    struct Case {
        const char* name;
        WalkPlacement placed;
        int32_t shift;
        double cpuPsnr, gpuPsnr;  // the least each walk agrees with cairo by
    };
    const WalkPlacement o{.id = 0, .depth = 1, .x = -7900, .y = -21440, .field = "o", .advanced = true, .scale = 100.0f};
    const Case cases[] = {
        {"the curve of an o, supersampled 4 times", o, 2, 30.5, 30.5},
        {"the curve of an o", o, 0, 23.5, 29.0},
        {"the leg of an A in a field drawn anti-aliased on the GPU only, supersampled 4 times",
         {.id = 0, .depth = 1, .x = -9240, .y = -26800, .field = "A", .scale = 100.0f}, 2, 46.0, 33.5},
        {"the leg of a static text's A, supersampled 4 times",
         {.id = 21, .depth = 1, .x = -7040, .y = -20660, .scale = 60.0f}, 2, 45.0, 32.0},
    };
    GPUCharacterShapes shapes;
    WalkStage blank(WalkScene{"nothing", {}});
    (void)blank.gpuFrame(device, shapes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkStage stage(WalkScene{c.name, {c.placed}, MOVIE_DRAWING, 255, 4, c.shift});
        const CairoWalkText text =
            c.placed.field != nullptr ? cairoWalkField(stage, c.placed.field) : CairoWalkText{"A", 30, 2, 28, 0xffffff};
        // The first glyph's origin lies on a whole pixel of the stage.
        const double originX = c.placed.x / 20.0 + c.placed.scale * text.x;
        const double originY = c.placed.y / 20.0 + c.placed.scale * text.y;
        EXPECT_NEAR(originX, std::round(originX), 1e-6);
        EXPECT_NEAR(originY, std::round(originY), 1e-6);
        const std::optional<std::vector<uint32_t>> drawnReference = cairoWalkText(text, c.placed, c.shift > 0);
        if (!drawnReference) GTEST_SKIP() << "no font file " << kWalkFontFile;
        const std::vector<uint32_t>& reference = *drawnReference;
        // The glyph's edge crosses the stage: ink and paper both show in the reference.
        int32_t inked = 0;
        for (const uint32_t pixel : reference) inked += (pixel & 0xFFFFFF) == 0x204080 ? 1 : 0;
        EXPECT_GT(inked, kWalkStageSize * kWalkStageSize / 5);
        EXPECT_LT(inked, kWalkStageSize * kWalkStageSize * 4 / 5);
        const uint64_t uploads = textureUploads();
        const std::vector<uint32_t> gpu = stage.gpuFrame(device, shapes);
        EXPECT_EQ(textureUploads(), uploads) << "drawn from outlines, neither from the atlas nor a painted bitmap";
        if (c.placed.field != nullptr) {
            EXPECT_EQ(stage.fields[0]->gpuDrawings, 1);
        }
        const std::vector<uint32_t> cpu = test::surfaceArgb(stage.context.surface());
        for (const std::vector<uint32_t>* frame : {&cpu, &gpu}) {
            SCOPED_TRACE(frame == &gpu ? "gpu" : "cpu");
            const test::ImageComparison d = test::compareImages(*frame, reference, kWalkStageSize, kWalkStageSize);
            EXPECT_LE(d.maxInteriorDiff, 4);
            EXPECT_GE(d.psnr, frame == &gpu ? c.gpuPsnr : c.cpuPsnr) << "edge " << d.maxEdgeDiff;
        }
    }
}
#endif

TEST(GPURenderWalk, TextGlyphsGoUpToTheAtlasOnceAndItHoldsTheirBitmapsUntilItDropsThem) {
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    classic::GlyphAtlasImages& images = classic::Varnel::instance().atlasImages();
    const size_t heldBefore = images.heldCount();
    WalkStage stage(WalkScene{"texts", {{21, 1}, {.id = 0, .depth = 2, .x = 100, .y = 700, .field = "AVoT"}}});
    GPUMovieTreeRenderer renderer;
    const uint64_t first = textureUploads();
    (void)stage.gpuWindowFrame(device, renderer);
    ASSERT_TRUE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels));
    EXPECT_GT(textureUploads(), first);
    // One use of each distinct glyph bitmap, whatever the caches do with theirs.
    const size_t held = images.heldCount();
    EXPECT_GE(held, heldBefore + 4);
    // The frame's end merged the pages the two text objects filled: their glyphs go up again once.
    (void)stage.gpuWindowFrame(device, renderer);
    const uint64_t third = textureUploads();
    const std::vector<uint32_t> again = stage.gpuWindowFrame(device, renderer);
    EXPECT_EQ(textureUploads(), third) << "glyphs already in the atlas are not uploaded again";
    EXPECT_EQ(images.heldCount(), held);
    const test::ImageComparison c =
        test::compareImages(again, test::surfaceArgb(stage.context.surface()), kWalkStageSize, kWalkStageSize);
    EXPECT_GE(c.psnr, 20.0);
    // The device dropping its resources (a lost context) gives every use back.
    device.context->resources().releaseLinks();
    EXPECT_EQ(images.heldCount(), heldBefore);
}

TEST(GPURenderWalk, TurningTextLeavesNoGlyphsInTheAtlasAfterItsFrames) {
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    classic::GlyphAtlasImages& images = classic::Varnel::instance().atlasImages();
    const size_t heldBefore = images.heldCount();
    WalkStage stage(WalkScene{"a turning text", {{.id = 21, .depth = 1, .x = 300, .y = -100, .turn = 20.0f}}});
    GPUMovieTreeRenderer renderer;
    SObject& text = *stage.root->firstChild();
    auto& atlas = static_cast<GLRenderInterface&>(*device.context->gpuRenderer()).glyphAtlas(images);
    // Turned glyphs are rendered again every frame into bitmaps no cache keeps: each frame's go
    // when it ends.
    for (int32_t frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        const double angle = (20.0 + 9.0 * frame) * 3.14159265358979 / 180.0;
        text.matrix.setValues(0, 0, std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle));
        text.matrix.tx = 300;
        text.matrix.ty = -100;
        text.invalidate(bits(SObjectFlag::Dirty));
        (void)stage.gpuWindowFrame(device, renderer);
        ASSERT_TRUE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels));
        EXPECT_EQ(images.heldCount(), heldBefore);
        EXPECT_EQ(atlas.regionCount(), 0u);
        EXPECT_TRUE(atlas.pages().empty());
    }
}

TEST(GPURenderWalk, AFieldPaintedAsBeforeIsNotUploadedAgain) {
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    const auto scene = [](int32_t x) {
        return WalkScene{"a device-font field over a shape",
                         {{1, 1}, {.id = 0, .depth = 2, .x = x, .y = 200, .field = "AVo", .look = {.deviceFont = true}}}};
    };
    WalkStage stage(scene(100));
    GPUMovieTreeRenderer renderer;
    const uint64_t before = textureUploads();
    (void)stage.gpuWindowFrame(device, renderer);
    ASSERT_TRUE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels));
    const uint64_t first = textureUploads();
    EXPECT_GT(first, before);
    const std::vector<uint32_t> again = stage.gpuWindowFrame(device, renderer);
    EXPECT_EQ(textureUploads(), first) << "the field's pixels are those of the last frame";
    EXPECT_GE(test::compareImages(again, test::surfaceArgb(stage.context.surface()), kWalkStageSize, kWalkStageSize).psnr,
              20.0);
    // Moved, it is painted and uploaded again.
    SObject& field = *stage.root->firstChild()->nextSibling();
    field.matrix.tx = 140;
    field.invalidate(bits(SObjectFlag::Dirty));
    const std::vector<uint32_t> moved = stage.gpuWindowFrame(device, renderer);
    EXPECT_GT(textureUploads(), first);
    WalkStage reference(scene(140));
    EXPECT_GE(test::compareImages(moved, test::surfaceArgb(reference.context.surface()), kWalkStageSize, kWalkStageSize)
                  .psnr,
              20.0);
}

TEST(GPURenderWalk, ACacheTheFrameCouldNotPlaceHasItsContentCheckedAndRepainted) {
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    // A sprite holding stroked textured triangles and a shape filled by a bitmap the movie lacks
    // (which the walk cannot draw) asks for a cache bitmap the GPU frame cannot place: no surface can be
    // made for it (the rasteriser then draws it uncached), or its surface cannot be read into a
    // texture (nor drawn into by the rasteriser).
    struct Case {
        const char* name;
        bool noSurface;
    };
    for (const Case& c : {Case{"no cache surface", true}, Case{"an unreadable cache surface", false}}) {
        SCOPED_TRACE(c.name);
        WalkStage stage(WalkScene{"stroked textured triangles and a shape of a missing bitmap in a sprite",
                                  {{.id = 0, .depth = 1, .x = 100, .y = 100},
                                   {.id = 0, .depth = 1, .parent = 0, .drawing = kWalkStrokedTexturedSquare},
                                   {.id = 4, .depth = 2, .parent = 0}},
                                  MOVIE_WALK_BITMAPS});
        SObject* sprite = stage.root->firstChild();
        const std::vector<uint32_t> uncached = test::surfaceArgb(stage.context.surface());
        applyWalkCache(*sprite, {.id = 0, .depth = 1, .cache = kCacheReasonCacheAsBitmap}, stage.player);
        sprite->invalidate(bits(SObjectFlag::Dirty));
        stage.view.refuseSurfaces = c.noSurface;
        stage.view.unlockableSurfaces = !c.noSurface;
        GPUMovieTreeRenderer renderer;
        (void)stage.gpuWindowFrame(device, renderer);
        const CacheTarget* target = stage.stageTree.caches().targetOf(*sprite);
        ASSERT_NE(target, nullptr);
        EXPECT_NE(target->state & kCacheStateGpuPlacingFailed, 0u);

        // The next frame finds the shape of the missing bitmap and is rasterised, repainting the sprite's area unasked.
        BitmapSurface& surface = stage.context.surface();
        const SRECT whole{0, kWalkStageSize, 0, kWalkStageSize};
        ASSERT_TRUE(surface.lock(&whole));
        surface.clearRect(&whole);
        surface.unlock();
        (void)stage.gpuWindowFrame(device, renderer, false);
        EXPECT_FALSE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels));
        const SRECT area = intersectionOf(toDevicePixels(target->visibleRect, stage.window.antialiasScale()), whole);
        ASSERT_TRUE(isValidRect(area));
        const std::vector<uint32_t> repainted = test::surfaceArgb(surface);
        int32_t unpainted = 0, differing = 0, inked = 0;
        for (int32_t y = area.ymin; y < area.ymax; ++y) {
            for (int32_t x = area.xmin; x < area.xmax; ++x) {
                const size_t i = static_cast<size_t>(y * kWalkStageSize + x);
                unpainted += repainted[i] == 0 ? 1 : 0;
                differing += repainted[i] != uncached[i] ? 1 : 0;
                inked += uncached[i] != (0xff000000u | kWalkBackground) ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 0) << "the fill lies in the area";
        EXPECT_EQ(unpainted, 0);
        if (c.noSurface) {
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(GPURenderWalk, TreesWithContentTheWalkCannotDrawAreRasterised) {
    struct Case {
        const char* name;
        std::vector<WalkPlacement> nodes;
        bool onGpu;
    };
    const Case cases[] = {
        {"shapes and strokes", {{1, 1}, {8, 2}}, true},
        {"a morph shape", {{1, 1}, {10, 2}}, true},
        {"a static text", {{21, 1}}, true},
        {"a static text as a clip layer", {{.id = 21, .depth = 1, .clipDepth = 2}, {.id = 1, .depth = 2}}, true},
        {"a field as a mask", {{.id = 0, .depth = 1, .field = "AV"}, {.id = 1, .depth = 2, .maskedBy = 0}}, true},
        {"a script bitmap fill", {{.id = 0, .depth = 1, .bitmapFilled = true}}, true},
        {"a 16-bit script bitmap fill", {{.id = 0, .depth = 1, .drawing = kWalk16BitBitmapFill}}, true},
        {"textured and solid triangles",
         {{.id = 0, .depth = 1, .drawing = kWalkTexturedSquare}, {.id = 0, .depth = 2, .drawing = kWalkSolidTriangles}},
         true},
        {"textured triangles in a sprite with a scaling grid",
         {{.id = 0, .depth = 1, .grid = {100, 300, 100, 300}, .scaleX = 2.0f},
          {.id = 0, .depth = 1, .parent = 0, .drawing = kWalkTexturedSquare}},
         true},
        {"stroked textured triangles in a sprite with a scaling grid",
         {{.id = 0, .depth = 1, .grid = {100, 300, 100, 300}, .scaleX = 2.0f},
          {.id = 0, .depth = 1, .parent = 0, .drawing = kWalkStrokedTexturedSquare}},
         true},
        {"an erase blend, which draws nothing", {{1, 1}, {5, 2, 0, 0, 0, -1, false, 12}}, true},
        {"an alpha blend inside a layer, which draws nothing",
         {{.id = 0, .depth = 1, .blend = 2}, {.id = 5, .depth = 1, .blend = 11, .parent = 0}}, true},
        {"a shader blend, composited as a layer", {{1, 1}, {5, 2, 0, 0, 0, -1, false, 15}}, true},
        {"filled shapes in a stretched sprite with a scaling grid",
         {{.id = 0, .depth = 1, .grid = {100, 300, 100, 300}, .scaleX = 2.0f}, {.id = 1, .depth = 1, .parent = 0},
          {.id = 5, .depth = 2, .parent = 0}}, true},
        {"a stroke in a sprite with a scaling grid",
         {{.id = 0, .depth = 1, .grid = {100, 300, 100, 300}, .scaleX = 2.0f}, {.id = 8, .depth = 1, .parent = 0}}, true},
        {"a morph shape in a sprite with a scaling grid",
         {{.id = 0, .depth = 1, .grid = {100, 300, 100, 300}, .scaleX = 2.0f}, {.id = 10, .depth = 1, .parent = 0}}, true},
        {"an outlined script drawing in a sprite with a scaling grid",
         {{.id = 0, .depth = 1, .scripted = true, .grid = {100, 300, 100, 300}, .scaleX = 2.0f}}, true},
        {"a static text in a cached clip layer, which masks its bracket",
         {{.id = 0, .depth = 1, .clipDepth = 2, .cache = kCacheReasonCacheAsBitmap}, {.id = 21, .depth = 1, .parent = 0},
          {.id = 1, .depth = 2}}, true},
        {"a field in a sprite with a scaling grid",
         {{.id = 0, .depth = 1, .grid = {100, 300, 100, 300}, .scaleX = 2.0f}, {.id = 0, .depth = 1, .parent = 0, .field = "AV"}},
         true},
        {"a blurred cache on the stage", {{.id = 1, .depth = 1, .cache = kCacheReasonFilters, .blurred = true}}, true},
        {"a blurred cache in a clip layer's bracket",
         {{.id = 1, .depth = 1, .clipDepth = 2}, {.id = 5, .depth = 2, .cache = kCacheReasonFilters, .blurred = true}}, true},
        {"a masked blurred cache",
         {{.id = 1, .depth = 1}, {.id = 5, .depth = 2, .maskedBy = 0, .cache = kCacheReasonFilters, .blurred = true}}, true},
        {"a blurred cache placed inside a blend layer",
         {{.id = 0, .depth = 1, .blend = 2}, {.id = 5, .depth = 1, .parent = 0, .cache = kCacheReasonFilters, .blurred = true}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkStage stage(WalkScene{c.name, c.nodes});
        GPUMovieTreeRenderer renderer;
        stage.stageTree.setGpuRenderer(&renderer);
        EXPECT_EQ(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels), c.onGpu);
    }
}

TEST(GPURenderWalk, AGpuFrameLeftToTheRasteriserTintsABlendGroupOnce) {
    // A tinted layer group holding a blurred cache, beside a shape of a missing bitmap the GPU walk
    // cannot draw:
    // the GPU window's frame is rasterised (into the window's surface, cleared first), the group's
    // tint applied once as the group composites, not baked into the blurred cache as well.
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    WalkStage stage(WalkScene{"tinted group",
                              {{3, 1},
                               {.id = 0, .depth = 2, .tinted = true, .blend = 2},
                               {.id = 3, .depth = 1, .parent = 1, .cache = kCacheReasonFilters, .blurred = true},
                               {.id = 4, .depth = 3, .x = 600, .y = 600}},
                              MOVIE_WALK_BITMAPS});
    BitmapSurface& surface = stage.context.surface();
    const std::vector<uint32_t> cpu = test::surfaceArgb(surface);
    const SRECT whole{0, kWalkStageSize, 0, kWalkStageSize};
    ASSERT_TRUE(surface.lock(&whole));
    surface.clearRect(&whole);
    surface.unlock();
    GPUMovieTreeRenderer renderer;
    (void)stage.gpuWindowFrame(device, renderer);
    EXPECT_FALSE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels));
    EXPECT_EQ(test::surfaceArgb(surface), cpu);
}

// Clips nested levels deep, each level a mask, a clip bracket or a turned scroll rectangle around
// a square: level k is moved k pixels right and down (odd levels turned a little), the innermost
// 16 pixels further, so that a level left unclipped shows as a strip the rasteriser leaves blank;
// a shape drawn after the deeper levels close shows whole inside the outermost.
enum class ClipLevel : uint8_t { Mask, Bracket, Scroll };

std::vector<WalkPlacement> nestedClipScene(int32_t levels, ClipLevel (*kindOf)(int32_t),
                                           WalkPlacement innermost = {.id = 3, .depth = 1}) {
    std::vector<WalkPlacement> nodes;
    int32_t parent = -1;
    for (int32_t k = 0; k < levels; ++k) {
        const int32_t shift = (k + 1) * 20 + (k == levels - 1 ? 320 : 0);
        const float turn = k % 2 != 0 ? 3.0f : 0.0f;
        const auto last = [&nodes] { return static_cast<int32_t>(nodes.size()) - 1; };
        switch (kindOf(k)) {
            case ClipLevel::Mask:
                nodes.push_back({.id = 2, .depth = 10000 + k, .x = shift, .y = shift, .turn = turn});
                nodes.push_back({.id = 0, .depth = 1, .maskedBy = last(), .parent = parent});
                break;
            case ClipLevel::Bracket:
                nodes.push_back({.id = 2, .depth = 1, .x = shift, .y = shift, .clipDepth = 2, .parent = parent,
                                 .turn = turn});
                nodes.push_back({.id = 0, .depth = 2, .parent = parent});
                break;
            case ClipLevel::Scroll:
                // The sprite is moved and turned by its matrix, its rectangle 48 pixels square; the
                // level inside it moves back, so that the levels keep their places on the stage.
                nodes.push_back({.id = 0, .depth = 1, .x = shift + 160, .y = shift + 160, .parent = parent,
                                 .cache = kCacheReasonScrollRect, .scroll = {0, 960, 0, 960}, .turn = turn});
                nodes.push_back({.id = 0, .depth = 1, .x = -shift - 160, .y = -shift - 160, .parent = last()});
                break;
        }
        parent = last();
    }
    innermost.parent = parent;
    nodes.push_back(innermost);
    // Drawn after the deeper levels close, inside the outermost one only.
    if (levels > 1) nodes.push_back({.id = 1, .depth = 5, .parent = 1});
    return nodes;
}

TEST(GPURenderWalk, ClipsNestedPastEveryStencilBitClipAsTheRasteriserClips) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    struct Kind {
        const char* name;
        ClipLevel (*kindOf)(int32_t);
        int32_t shift = 0;  // the stage's supersampling
    };
    const Kind kinds[] = {
        {"masks", [](int32_t) { return ClipLevel::Mask; }},
        {"clip brackets", [](int32_t) { return ClipLevel::Bracket; }},
        {"turned scroll rectangles", [](int32_t) { return ClipLevel::Scroll; }},
        {"all three in turn", [](int32_t k) { return static_cast<ClipLevel>(k % 3); }},
        {"all three in turn, supersampled 4 times", [](int32_t k) { return static_cast<ClipLevel>(k % 3); }, 2},
    };
    for (const Kind& kind : kinds) {
        for (const int32_t levels : {1, 7, 8, 9, 20, IGPURenderInterface::kMaxStencilLevels - 2}) {
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(levels) + " levels");
            WalkStage stage(WalkScene{.name = "nested clips", .nodes = nestedClipScene(levels, kind.kindOf),
                                      .shift = kind.shift});
            GPUCharacterShapes shapes;
            const std::vector<uint32_t> gpu = stage.gpuFrame(device, shapes);
            const std::vector<uint32_t> cpu = test::surfaceArgb(stage.context.surface());
            const test::ImageComparison c = test::compareImages(gpu, cpu, kWalkStageSize, kWalkStageSize);
            EXPECT_LE(c.maxInteriorDiff, 4);
            EXPECT_GE(c.psnr, 20.0);
            EXPECT_EQ(device.renderer->droppedLevels(), 0);
            EXPECT_EQ(device.renderer->maskNesting(), 0);
            GPUMovieTreeRenderer renderer;
            stage.stageTree.setGpuRenderer(&renderer);
            EXPECT_TRUE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels));
        }
    }
}

// Nested deeper than the stencil counts (less two levels for a frame's dirty rectangles), a tree
// is left to the rasteriser whole. A text field innermost opens a level of its own about its
// glyphs.
TEST(GPURenderWalk, ClipsNestedPastTheStencilLevelsAreRasterised) {
    const WalkPlacement shape{.id = 3, .depth = 1};
    const WalkPlacement field{.id = 0, .depth = 1, .field = "AV"};
    const auto alternate = [](int32_t k) { return k % 2 == 0 ? ClipLevel::Mask : ClipLevel::Bracket; };
    struct Case {
        const char* name;
        int32_t levelsPastTheLast;  // of the levels the stencil holds, less the two of the dirty rectangles
        const WalkPlacement& innermost;
        bool onGpu;
    };
    const Case cases[] = {
        {"a shape at the last level", 0, shape, true},
        {"a shape past it", 1, shape, false},
        {"a shape far past it", 50, shape, false},
        {"a field at the level below the last", -1, field, true},
        {"a field at the last level", 0, field, false},
    };
    // A stencil of fewer bits than eight holds fewer levels; the stage takes the target's.
    for (const int32_t bits : {8, 5, 3}) {
        const int32_t most = IGPURenderInterface::stencilLevelsOfBits(bits) - 2;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(bits) + " stencil bits");
            WalkStage stage(WalkScene{"nested clips", nestedClipScene(most + c.levelsPastTheLast, alternate, c.innermost)});
            GPUMovieTreeRenderer renderer;
            stage.stageTree.setGpuRenderer(&renderer);
            EXPECT_EQ(stage.stageTree.drawsOnGpu(IGPURenderInterface::stencilLevelsOfBits(bits)), c.onGpu);
        }
    }
    static_assert(IGPURenderInterface::stencilLevelsOfBits(0) == 0 && IGPURenderInterface::stencilLevelsOfBits(1) == 1 &&
                  IGPURenderInterface::stencilLevelsOfBits(4) == 15 && IGPURenderInterface::stencilLevelsOfBits(16) == 255);
}

// A target's stencil bits are known once a frame binds it: a frame that nests past what its target
// holds is drawn by the rasteriser instead, and the frames after it by the rasteriser alone.
TEST(GPURenderWalk, AFrameNestingPastItsTargetsStencilIsRasterisedInstead) {
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    // Ten levels and the two of the dirty rectangles: within eight stencil bits, past three.
    const auto alternate = [](int32_t k) { return k % 2 == 0 ? ClipLevel::Mask : ClipLevel::Bracket; };
    WalkStage stage(WalkScene{"nested clips", nestedClipScene(10, alternate)});
    const std::vector<uint32_t> cpu = test::surfaceArgb(stage.context.surface());
    BitmapSurface& surface = stage.context.surface();
    const SRECT whole{0, kWalkStageSize, 0, kWalkStageSize};
    GPUMovieTreeRenderer renderer;
    struct Case {
        const char* name;
        int32_t bits;
        bool rasterised;
    };
    const Case cases[] = {
        {"eight bits", 8, false},
        {"three bits, found as the frame binds its target", 3, true},
        {"three bits, known before the frame", 3, true},
    };
    // Each frame times its nodes once, whichever renderer draws it: the eight-bit frame's count.
    std::size_t spansOfAFrame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gl().overrideInteger(GL_STENCIL_BITS, c.bits);
        test::RecordedSpans spans;
        stage.stageTree.setRenderSpans(&spans);
        ASSERT_TRUE(surface.lock(&whole));
        surface.clearRect(&whole);
        surface.unlock();
        (void)stage.gpuWindowFrame(device, renderer);
        // Only a rasterised frame reaches the memory surface.
        const std::vector<uint32_t> memory = test::surfaceArgb(surface);
        if (c.rasterised) {
            EXPECT_GE(test::compareImages(memory, cpu, kWalkStageSize, kWalkStageSize).psnr, 40.0);
        } else {
            EXPECT_EQ(std::count(memory.begin(), memory.end(), 0u), static_cast<std::ptrdiff_t>(memory.size()));
        }
        IGPURenderInterface* frameRenderer = device.context->gpuRenderer();
        ASSERT_NE(frameRenderer, nullptr);
        EXPECT_EQ(frameRenderer->stencilLevels(), IGPURenderInterface::stencilLevelsOfBits(c.bits));
        EXPECT_EQ(frameRenderer->maskNesting(), 0);
        stage.stageTree.setRenderSpans(nullptr);
        if (spansOfAFrame == 0) spansOfAFrame = spans.marks.size();
        EXPECT_GT(spans.marks.size(), 0u);
        EXPECT_EQ(spans.marks.size(), spansOfAFrame);
    }
    gl().clearOverrides();
}

// The GPU walk times the nodes the rasteriser's walk times, in the same order and nesting, while
// the stage's spans record.
TEST(GPURenderWalk, EachNodeIsTimedAsTheRasterisersWalkTimesIt) {
    test::GpuDevice device(kWalkStageSize, kWalkStageSize);
    if (!device.host.usable() || !device.context->initialize()) GTEST_SKIP() << "no headless OpenGL ES";
    attachGLRenderInterface(*device.context);
    const auto alternate = [](int32_t k) { return k % 2 == 0 ? ClipLevel::Bracket : ClipLevel::Mask; };
    WalkStage stage(WalkScene{"nested clips", nestedClipScene(4, alternate)});
    test::RecordedSpans cpu;
    stage.stageTree.setRenderSpans(&cpu);
    stage.window.invalidateAll();
    stage.window.requestCalc();
    stage.window.render();
    test::RecordedSpans gpu;
    stage.stageTree.setRenderSpans(&gpu);
    GPUMovieTreeRenderer renderer;
    (void)stage.gpuWindowFrame(device, renderer);
    ASSERT_TRUE(stage.stageTree.drawsOnGpu(IGPURenderInterface::kMaxStencilLevels));
    EXPECT_EQ(std::count(cpu.marks.begin(), cpu.marks.end(), std::string("+") + kUpdateClipBracketSpan), 2);
    EXPECT_EQ(gpu.marks, cpu.marks);
}

// A cached node and the nodes inside it are timed as the rasteriser draws them into its cache,
// each once, as they are timed drawn uncached.
TEST(GPURenderWalk, ACachedNodesContentIsTimedAsItIsDrawnIntoItsCache) {
    const auto spansOf = [](uint8_t cache) {
        WalkStage stage(WalkScene{"a cached sprite of two shapes",
                                  {{.id = 0, .depth = 1, .x = 60, .y = 60, .cache = cache},
                                   {.id = 3, .depth = 1, .parent = 0},
                                   {.id = 2, .depth = 2, .x = 40, .parent = 0}}});
        test::RecordedSpans spans;
        stage.stageTree.setRenderSpans(&spans);
        stage.root->firstChild()->invalidate(bits(SObjectFlag::Dirty));
        stage.window.invalidateAll();
        stage.window.requestCalc();
        stage.window.render();
        EXPECT_EQ(stage.stageTree.caches().targetOf(*stage.root->firstChild()) != nullptr, cache != 0);
        std::sort(spans.marks.begin(), spans.marks.end());
        return spans.marks;
    };
    const std::vector<std::string> uncached = spansOf(0);
    EXPECT_EQ(std::count(uncached.begin(), uncached.end(), std::string("+") + kUpdateObjectSpan), 4);
    EXPECT_EQ(spansOf(kCacheReasonCacheAsBitmap), uncached);
}

TEST(GPURenderWalk, ACharacterIsReadOnceForEveryNodeAndFrame) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    WalkStage stage(WalkScene{"one shape twice", {{5, 1}, {5, 2, 200, 200}}});
    GPUCharacterShapes shapes;
    const std::vector<uint32_t> first = stage.gpuFrame(device, shapes);
    EXPECT_EQ(shapes.characterCount(), 1u);
    EXPECT_EQ(stage.gpuFrame(device, shapes), first) << "the kept shapes draw the same picture";
    EXPECT_EQ(shapes.characterCount(), 1u);
}

TEST(GPURenderWalk, ShapesAndTexturesGoWithTheirMovie) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    const WalkScene& scene = kWalkScenes[9];  // shapes, bitmaps and a bitmap fill
    GPUCharacterShapes shapes;
    std::vector<uint32_t> firstFrame;
    size_t held = 0;
    {
        WalkStage first(scene);
        firstFrame = first.gpuFrame(device, shapes);
        held = shapes.characterCount();
        EXPECT_GT(held, 0u);
    }
    // The next walk drops what the unloaded movie's characters left; the movie loaded after it
    // gets shapes and textures of its own, made from its own pixels.
    WalkStage second(scene);
    EXPECT_EQ(second.gpuFrame(device, shapes), firstFrame);
    EXPECT_EQ(shapes.characterCount(), held);
}

TEST(GPURenderWalk, ABitmapObjectIsUploadedAgainWhenItsPixelsChange) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    constexpr int32_t kWidth = 24, kHeight = 16;
    auto pixels = std::make_shared<NativeBitmapData>(10, kWidth, kHeight, false, 0u);
    CharacterRecord record;
    record.kind = CharacterKind::BitmapObject;
    record.bitmap = std::make_shared<BitmapRef>(pixels, nullptr);
    record.bounds = {0, kWidth * 20, 0, kHeight * 20};
    WalkStage stage(WalkScene{"a bitmap object over a shape", {{3, 1}}});
    SObject* picture = stage.tree.node("picture", false);
    picture->setCharacter(&record, static_cast<int32_t>(record.kind));
    picture->set(SObjectFlag::Visible);
    picture->depth = 2;
    picture->matrix.tx = 200;
    picture->matrix.ty = 300;
    ChildList::insertByDepth(*stage.root, *picture);
    GPUCharacterShapes shapes;
    for (const uint32_t colour : {0xff2060c0u, 0xffc04020u}) {
        SCOPED_TRACE(colour);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) pixels->setPixel32(x, y, colour);
        }
        picture->invalidate(bits(SObjectFlag::Dirty));
        stage.window.invalidateAll();
        stage.window.requestCalc();
        stage.window.render();
        const std::vector<uint32_t> gpu = stage.gpuFrame(device, shapes);
        const std::vector<uint32_t> cpu = test::surfaceArgb(stage.context.surface());
        EXPECT_EQ(gpu[23 * kWalkStageSize + 22], colour) << "the middle of the bitmap shows its pixels";
        const test::ImageComparison c = test::compareImages(gpu, cpu, kWalkStageSize, kWalkStageSize);
        EXPECT_LE(c.maxInteriorDiff, 4);
        EXPECT_GE(c.psnr, 20.0);
    }
}

// Bitmap objects showing one BitmapData (script Bitmaps of it) draw one texture of its pixels: side
// by side they go up as one does, again as one after the pixels change, and are drawn by one call;
// one given another BitmapData shows that one's pixels while the other keeps the shared texture.
TEST(GPURenderWalk, BitmapObjectsOfOneBitmapShareItsTexture) {
    test::RendererDevice device(kWalkStageSize, kWalkStageSize);
    LUMIO_REQUIRE_RENDERER(device);
    constexpr int32_t kWidth = 24, kHeight = 16;
    constexpr uint32_t kFirst = 0xff2060c0u, kThen = 0xffc04020u, kOther = 0xff20a040u;
    // The stage pixel in the middle of picture n (pictures 30 pixels apart).
    const auto middleOf = [](int32_t n) { return static_cast<size_t>(23 * kWalkStageSize + 22 + 30 * n); };
    const auto paint = [](NativeBitmapData& pixels, uint32_t colour) {
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) pixels.setPixel32(x, y, colour);
        }
    };
    struct Frame {
        uint64_t uploads = 0;
        uint64_t draws = 0;
    };
    // Runs of one picture, the first warming the renderer up, and of two.
    const int32_t counts[] = {1, 1, 2};
    Frame frames[3][2];  // [run][first frame, frame after the pixels changed]
    for (size_t run = 0; run < 3; ++run) {
        const int32_t pictures = counts[run];
        SCOPED_TRACE(pictures);
        auto pixels = std::make_shared<NativeBitmapData>(10, kWidth, kHeight, false, 0u);
        paint(*pixels, kFirst);
        std::vector<std::unique_ptr<CharacterRecord>> records;
        WalkStage stage(WalkScene{"bitmap objects of one bitmap over a shape", {{3, 1}}});
        std::vector<SObject*> nodes;
        for (int32_t n = 0; n < pictures; ++n) {
            auto& record = records.emplace_back(std::make_unique<CharacterRecord>());
            record->kind = CharacterKind::BitmapObject;
            record->bitmap = std::make_shared<BitmapRef>(pixels, nullptr);
            record->bounds = {0, kWidth * 20, 0, kHeight * 20};
            SObject* picture = stage.tree.node("picture", false);
            picture->setCharacter(record.get(), static_cast<int32_t>(record->kind));
            picture->set(SObjectFlag::Visible);
            picture->depth = 2 + n;
            picture->matrix.tx = 200 + 600 * n;
            picture->matrix.ty = 300;
            ChildList::insertByDepth(*stage.root, *picture);
            nodes.push_back(picture);
        }
        GPUCharacterShapes shapes;
        const auto frame = [&](uint32_t colour) {
            for (SObject* node : nodes) node->invalidate(bits(SObjectFlag::Dirty));
            stage.window.invalidateAll();
            stage.window.requestCalc();
            stage.window.render();
            const uint64_t uploads = textureUploads();
            const uint64_t draws = gl().calls(GLCall::DrawElements) + gl().calls(GLCall::DrawArrays);
            const std::vector<uint32_t> gpu = stage.gpuFrame(device, shapes);
            const std::vector<uint32_t> cpu = test::surfaceArgb(stage.context.surface());
            for (int32_t n = 0; n < pictures; ++n) EXPECT_EQ(gpu[middleOf(n)], colour) << "picture " << n;
            const test::ImageComparison c = test::compareImages(gpu, cpu, kWalkStageSize, kWalkStageSize);
            EXPECT_LE(c.maxInteriorDiff, 4);
            EXPECT_GE(c.psnr, 20.0);
            return Frame{textureUploads() - uploads,
                         gl().calls(GLCall::DrawElements) + gl().calls(GLCall::DrawArrays) - draws};
        };
        frames[run][0] = frame(kFirst);
        paint(*pixels, kThen);
        frames[run][1] = frame(kThen);
        if (pictures == 2) {
            auto other = std::make_shared<NativeBitmapData>(10, kWidth, kHeight, false, 0u);
            paint(*other, kOther);
            records[1]->bitmap = std::make_shared<BitmapRef>(other, nullptr);
            nodes[1]->invalidate(bits(SObjectFlag::Dirty));
            stage.window.invalidateAll();
            stage.window.requestCalc();
            stage.window.render();
            const std::vector<uint32_t> gpu = stage.gpuFrame(device, shapes);
            EXPECT_EQ(gpu[middleOf(0)], kThen) << "the other picture keeps the shared texture";
            EXPECT_EQ(gpu[middleOf(1)], kOther) << "a picture given another bitmap shows it";
        }
    }
    for (int32_t at = 0; at < 2; ++at) {
        SCOPED_TRACE(at == 0 ? "first frame" : "after the pixels changed");
        EXPECT_GE(frames[1][at].uploads, 1u);
        EXPECT_EQ(frames[2][at].uploads, frames[1][at].uploads) << "two pictures go up as one";
        EXPECT_EQ(frames[2][at].draws, frames[1][at].draws) << "two pictures are drawn by one call";
    }
}

}  // namespace
}  // namespace lumio::testing
