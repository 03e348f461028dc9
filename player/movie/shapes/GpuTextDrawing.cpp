#include "player/movie/shapes/GpuTextDrawing.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "display/list/TextSelection.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/fonts/ClassicCodeTable.h"
#include "player/movie/fonts/MovieGlyphFont.h"
#include "player/movie/shapes/StaticTextGlyphs.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/IGPURenderInterface.h"
#include "text/classic/GpuGlyphRun.h"
#include "text/classic/Varnel.h"

namespace lumio {

namespace {

// How a static text's glyphs are drawn through the GPU: its text-settings tag read under its
// movie's switch, advanced anti-aliasing forced when it would not be used.
classic::GlyphTextSettings gpuStaticTextSettings(const ScriptPlayer& movie, const CharacterRecord& text,
                                                 int32_t factor) {
    const DataSpan& tag = text.text.textSettings;
    classic::AdvancedTextQuery query;
    query.settings = classic::TextRenderSettings::fromTagBody({tag.data, tag.data != nullptr ? tag.length : 0});
    query.movieSwitch = movie.textRendering().antiAliasSwitch;
    query.movieVersion = movie.lmvVersion();
    query.displayListFactor = factor;
    if (!classic::usesAdvancedAntiAliasing(query)) query.forceAdvancedText = true;
    classic::GlyphTextSettings glyphs;
    glyphs.settings = query.settings;
    glyphs.gridFit = classic::drawGridFit(query, classic::Varnel::instance().defaultGridFit);
    glyphs.movieSwitchSet = query.movieSwitch != classic::kTextSettingDefault;
    glyphs.movieTables = &movie.textRendering().tables;
    glyphs.contentVersion = glyphs.movieVersion = static_cast<uint16_t>(movie.lmvVersion());
    return glyphs;
}

// A font of the text as its glyphs are drawn: the glyph source, with its code table, and the glyph
// indexes already found to lead back from their codes.
struct GpuStaticTextFont {
    explicit GpuStaticTextFont(const CharacterRecord& font) : source(font) {
        if (const ClassicCodeTable* codes = source.codeTable()) checked.assign(codes->glyphCount(), false);
    }
    MovieGlyphFont source;
    std::vector<bool> checked;
};

}  // namespace

bool drawGpuTextRectangle(const GpuTextRequest& request, const SRECT& rect, uint32_t argb) {
    if (rect.isEmpty()) return false;
    GPURenderRecord draw;
    draw.matrix = request.matrix;
    draw.colorTransform = request.colorTransform;
    GPURenderParams fill;
    fill.setColor(argb);
    if (!request.renderer.setupFill(draw, nullptr, 0, fill, nullptr, 0, nullptr)) return false;
    return request.renderer.drawQuad(static_cast<float>(rect.xmin), static_cast<float>(rect.ymin),
                                     static_cast<float>(rect.xmax), static_cast<float>(rect.ymax));
}

std::optional<bool> drawStaticTextOnGpu(ScriptPlayer& movie, const CharacterRecord& text, const GpuTextRequest& request,
                                        const TextSelection* selection) {
    std::vector<StaticTextGlyphInfo> glyphs;
    if (!forEachStaticTextGlyph(movie, text, request.matrix, [&](const StaticTextGlyphInfo& glyph) {
            glyphs.push_back(glyph);
            return true;
        })) {
        return std::nullopt;
    }
    if (glyphs.empty()) return false;
    classic::Varnel& context = classic::Varnel::instance();
    // The text's matrix is the same for every glyph.
    const MATRIX& m = glyphs.front().textMatrix;
    const SPOINT origin = m.transformPoint({0, 0});
    classic::SVarnelRenderer renderer(context, m.getA(), m.getB(), m.getC(), m.getD(), origin.x, origin.y,
                                      request.factor, gpuStaticTextSettings(movie, text, request.factor));
    classic::GlyphRunFill run(context.glyphLock(), nullptr);
    std::unordered_map<const CharacterRecord*, GpuStaticTextFont> fonts;
    for (const StaticTextGlyphInfo& glyph : glyphs) {
        GpuStaticTextFont& font = fonts.try_emplace(glyph.font, *glyph.font).first->second;
        const ClassicCodeTable& codes = *font.source.codeTable();
        if (!codes.valid() || glyph.glyphIndex >= codes.glyphCount()) continue;
        uint32_t colour = glyph.color;
        if (request.colorTransform.flags != 0) colour = request.colorTransform.applyToColor(colour);
        // The glyph source finds glyphs by code: a code table whose codes do not lead back to each
        // glyph (repeated or out of order) leaves the text to the rasteriser, which draws by index.
        const uint32_t code = codes.codeAt(glyph.glyphIndex);
        if (!font.checked[glyph.glyphIndex]) {
            if (codes.indexOf(code) != glyph.glyphIndex) return std::nullopt;
            font.checked[glyph.glyphIndex] = true;
        }
        // A glyph too large for a bitmap is drawn from its outline.
        if (classic::placeGlyphOrOutline(renderer, font.source, static_cast<uint16_t>(code), colour, glyph.height,
                                   static_cast<float>(glyph.x), static_cast<float>(glyph.y), run)) {
            continue;
        }
        // A damaged glyph asked the movie to stop: nothing more is drawn.
        if (movie.status() != LoadStatus::Ok) break;
    }
    bool drawn = false;
    if (selection != nullptr && selection->selectedCount() > 0) {
        GpuTextRequest highlight{request.renderer, MATRIX{}, ColorTransform{}, request.factor};
        for (const StaticTextGlyphInfo& glyph : glyphs) {
            if (!selection->glyphSelected(glyph.runningIndex)) continue;
            if (const std::optional<SRECT> box = staticGlyphHighlight(*glyph.font, glyph.glyphIndex)) {
                highlight.matrix = glyph.matrix;
                drawn = drawGpuTextRectangle(highlight, *box, static_cast<uint32_t>(selection->color)) || drawn;
            }
        }
    }
    const std::optional<bool> glyphsDrawn = classic::drawGlyphRunFillOnGpu(run, request.renderer);
    if (!glyphsDrawn) return std::nullopt;
    return *glyphsDrawn || drawn;
}

}  // namespace lumio
