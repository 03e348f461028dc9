#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/drawing/NodeTextContent.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/fonts/MovieFieldFonts.h"
#include "player/movie/shapes/TextFieldEdges.h"
#include "text/classic/DeviceTextFonts.h"
#include "text/classic/RichEdit.h"
#include "text/fonts/FontAllocator.h"

namespace lumio::test {

// A text field that embeds a movie's "Sans" (the drawing fixture's font), 20 pixels high, on a
// background inside a border, as the player's text field objects show one: the software walk builds
// its edges (or its glyph run, asked for advanced anti-aliasing) and the GPU walk draws it through
// the glyph atlas. A device-font field without device text drawing shows only its border and a
// translucent background, which the GPU walk paints into a bitmap; given the process's device fonts
// and rasteriser, it measures and draws its text in the device face "Sans" resolves to.
struct FieldLook {
    bool deviceFont = false;
    bool translucentUnderlined = false;       // underlined, in a colour of half alpha
    bool multiline = false;                   // lines broken at the text's line ends
    bool html = false;                        // the text is markup (its own colours, sizes and spacing)
    SRECT frame{0, 1000, 0, 560};             // twips
    DeviceTextDrawing* deviceText = nullptr;  // with deviceFont: the device fonts it draws with
    const char* face = "Sans";
    // With deviceFont: the installed face file whose outlines every format's face has (none without).
    const char* outlineFile = nullptr;
};

class EmbeddedFontField final : public NodeTextContent, public TextFieldOutlines {
public:
    EmbeddedFontField(MovieFieldFonts& fonts, int32_t version, const std::string& text, bool advanced,
                      FieldLook look = {})
        : fonts_(fonts),
          field_(&fonts, look.deviceText != nullptr ? &look.deviceText->fonts : nullptr, version),
          version_(version),
          advanced_(advanced),
          deviceText_(look.deviceText) {
        if (look.outlineFile != nullptr) {
            std::ifstream in(look.outlineFile, std::ios::binary);
            outlineBytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            outlines_ = EmbeddedFontOutlines::open(outlineAllocator_, outlineBytes_.data(), outlineBytes_.size());
        }
        const bool deviceFont = look.deviceFont;
        field_.setFlag(classic::RichEdit::kEmbedFonts, !deviceFont);
        field_.setFlag(classic::RichEdit::kBackground, true);
        field_.setFlag(classic::RichEdit::kBorder, true);
        field_.setFlag(classic::RichEdit::kMultiline, look.multiline);
        field_.setFlag(classic::RichEdit::kHtml, look.html);
        field_.setBackgroundColor(deviceFont ? 0x60E0F0D0 : 0xFFE0F0D0);
        field_.setBorderColor(0xFF802040);
        field_.charFormat().setFace(look.face, version);
        field_.charFormat().size = -20 * 20;
        field_.charFormat().color = look.translucentUnderlined ? 0x80204080 : 0xFF204080;
        if (look.translucentUnderlined) field_.charFormat().styleFlags |= classic::ECharFormat::kUnderline;
        field_.setFrameRect(look.frame);
        field_.setText(text, look.html);
    }

    [[nodiscard]] classic::RichEdit& engine() { return field_; }
    // The drawings the GPU walk left to this field's own GPU drawing (not to the rasteriser).
    int32_t gpuDrawings = 0;

    SRECT localBounds() override { return field_.frameRect(); }
    bool usesDeviceFonts() const override { return !classic::fieldUsesEmbeddedFonts(field_); }
    bool buildTextEdges(const TextContentRequest& request, DrawingData& out) override {
        return buildTextFieldEdges(field_, *this, request, out);
    }
    bool drawsTextOnGpu(const MATRIX& matrix) override { return drawsTextFieldOnGpu(field_, *this, matrix); }
    std::optional<bool> drawTextOnGpu(const GpuTextRequest& request) override {
        const std::optional<bool> drawn = drawTextFieldOnGpu(field_, *this, request);
        if (drawn) ++gpuDrawings;
        return drawn;
    }

    EmbeddedFontOutlines* outlinesFor(const classic::ECharFormat&) override { return outlines_.get(); }
    DeviceTextDrawing* deviceTextDrawing() override { return deviceText_; }
    const MovieFieldFont* embeddedFontFor(const classic::ECharFormat& format) override {
        return fonts_.find(format.font.face(), false, false);
    }
    // Forced, a field without advanced anti-aliasing is placed without grid fitting.
    std::optional<classic::GlyphTextSettings> advancedText(int32_t, bool forced) override {
        if (!advanced_ && !forced) return std::nullopt;
        classic::GlyphTextSettings text;
        text.gridFit = advanced_ ? classic::kGridFitPixel : classic::kGridFitNone;
        text.movieVersion = text.contentVersion = static_cast<uint16_t>(version_);
        return text;
    }

private:
    MovieFieldFonts& fonts_;
    classic::RichEdit field_;
    int32_t version_;
    bool advanced_;
    DeviceTextDrawing* deviceText_;
    fonts::FixedMallocFontAllocator outlineAllocator_;
    std::vector<uint8_t> outlineBytes_;
    std::unique_ptr<EmbeddedFontOutlines> outlines_;
};

}  // namespace lumio::test
