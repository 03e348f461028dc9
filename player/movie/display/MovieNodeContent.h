#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "display/drawing/DrawingData.h"
#include "display/drawing/DrawingEdges.h"
#include "display/hit/PointerHitTest.h"
#include "display/render/RenderContentSource.h"

namespace lumio {

class Scale9Mapping;

struct TextContentRequest;

// The drawing data of the nodes that show a movie's characters, as the render and hit-test walks
// ask for it: shapes, morph shapes (at the node's ratio) and static texts are read from the
// movie's records under the walk's matrix. Each node's render cache is rebuilt when the walk asks
// for it and kept until the next build or until it is freed, so the records handed to the
// rasteriser outlive the paint of the frame.
class MovieNodeContent final : public RenderContentSource, public HitTestHost {
public:
    // What bounds measure: the content as drawn, strokes included, or its outlines alone (script
    // drawing's and, from version 8 on, shapes' edge bounds; a text's outline bounds).
    enum class BoundsMeasure : uint8_t { WithStrokes, Outlines };

    explicit MovieNodeContent(BoundsMeasure measure = BoundsMeasure::WithStrokes) : measure_(measure) {}
    MovieNodeContent(const MovieNodeContent&) = delete;
    MovieNodeContent& operator=(const MovieNodeContent&) = delete;

    // Both walks: the character's bounds under the matrix (a morph's at the node's ratio), as the
    // content's measure asks.
    [[nodiscard]] SRECT transformedBounds(SObject& node, const MATRIX& toDevice) override;

    // Counts each build that hands the rasteriser fills.
    RColor* buildRenderCache(SObject& node, const ClipContext& context, Rasterizer& raster, REdgeList& edges) override;
    // The builds that handed the rasteriser a node's content, since the content was made, and those
    // of drawings into bitmaps made for the stage's nodes (a 3D node's flat picture) added to them.
    [[nodiscard]] uint64_t rasterisedNodeCount() const { return rasterised_; }
    void noteRasterised(uint64_t nodes) { rasterised_ += nodes; }
    void buildClipShapes(SObject& node, const MATRIX& toDevice, RColor* clipFill, REdgeList& edges) override;

    void buildHitEdges(SObject& node, const MATRIX& toDevice, std::vector<HitEdge>& out) override;
    void buildScale9HitEdges(SObject& node, const MATRIX& toDevice, const Scale9Mapping& scale9,
                             std::vector<HitEdge>& out) override;
    [[nodiscard]] SRECT textBounds(SObject& node) override;
    // Nodes carry no script-object flags at this level: the player's script objects answer them.
    [[nodiscard]] std::optional<uint32_t> interactiveFlags(SObject& /*node*/) override { return std::nullopt; }
    [[nodiscard]] bool fromScriptMovie(SObject& node) override;
    // A legacy button's kept hit-test state.
    [[nodiscard]] SObject* buttonHitState(SObject& node) override;

    // A read-back of the node's own drawing (script drawing, then its character's shapes) under the
    // context, with stroke scale modes ignored: the edges go whole to the sink, the fill records to out.
    void captureDrawing(SObject& node, const ClipContext& context, EdgeSink& sink, DrawingData& out);

    // The render cache family: one node's, or every node's (when the stage's quality or target changes).
    void freeRenderCache(const SObject& node);
    void freeRenderCaches();
    [[nodiscard]] size_t cachedNodeCount() const { return caches_.size(); }

private:
    // Everything a build of a node's own drawing data needs besides the node.
    struct BuildRequest {
        MATRIX matrix;
        ColorTransform colorTransform;
        Rasterizer* raster = nullptr;
        bool hitTestOnly = false;
        bool fillsOnly = false;
        RColor* clipFill = nullptr;
        EdgeSink* capture = nullptr;
        // The scale-9 mapping shapes and morph shapes are drawn under, or null.
        const Scale9Mapping* scale9 = nullptr;
    };
    // How the node's command lists (its script drawing, a bitmap's rectangle) are built for a request;
    // marks out as the request says.
    struct CommandBuild {
        DrawingContext context;
        DrawingBuildOptions options;
    };
    // The hit edges of the node's own content built for the request (made hit-test only).
    void buildHitEdgesFor(SObject& node, BuildRequest& request, std::vector<HitEdge>& out);
    static CommandBuild commandBuildOf(SObject& node, const BuildRequest& request, DrawingData& out);
    // The request as a text node or a static text is drawn for it.
    static TextContentRequest textRequestOf(const BuildRequest& request);
    // Builds the node's own content into out; false when the node shows nothing drawable or its
    // records were damaged (the movie was asked to stop).
    static bool buildOwnDrawing(SObject& node, const BuildRequest& request, DrawingData& out);
    static bool buildScriptDrawing(SObject& node, const BuildRequest& request, DrawingData& out);
    DrawingData& cacheOf(const SObject& node);

    BoundsMeasure measure_;
    uint64_t rasterised_ = 0;
    std::unordered_map<const SObject*, std::unique_ptr<DrawingData>> caches_;
    DrawingData scratch_;
};

}  // namespace lumio
