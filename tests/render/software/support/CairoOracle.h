#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "RasterTestSupport.h"

namespace lumio::test {

inline void cairoColor(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0,
                          (argb >> 24) / 255.0);
}

// The path in cairo; a quadratic becomes the cubic with the same curve.
inline void cairoPath(cairo_t* cr, const ScenePath& path) {
    double penX = 0, penY = 0;
    for (const PathCommand& c : path.commands) {
        switch (c.kind) {
            case PathCommand::Move:
                cairo_close_path(cr);
                cairo_move_to(cr, c.x, c.y);
                break;
            case PathCommand::Line:
                cairo_line_to(cr, c.x, c.y);
                break;
            case PathCommand::Quad:
                cairo_curve_to(cr, penX + 2.0 / 3 * (c.cx - penX), penY + 2.0 / 3 * (c.cy - penY),
                               c.x + 2.0 / 3 * (c.cx - c.x), c.y + 2.0 / 3 * (c.cy - c.y), c.x, c.y);
                break;
        }
        penX = c.x;
        penY = c.y;
    }
    cairo_close_path(cr);
}

// A cairo image surface the caller draws on, read back as premultiplied ARGB words.
class CairoCanvas {
public:
    CairoCanvas(int32_t width, int32_t height, std::optional<uint32_t> background)
        : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          cr_(cairo_create(surface_)) {
        if (background) {
            cairoColor(cr_, 0xff000000u | *background);
            cairo_paint(cr_);
        }
    }
    ~CairoCanvas() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    [[nodiscard]] cairo_t* context() const { return cr_; }

    [[nodiscard]] std::vector<uint32_t> pixels() const {
        cairo_surface_flush(surface_);
        std::vector<uint32_t> out(static_cast<size_t>(width_) * height_);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        for (int32_t y = 0; y < height_; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            std::copy(row, row + width_, out.begin() + static_cast<ptrdiff_t>(y) * width_);
        }
        return out;
    }

private:
    int32_t width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Fills the shapes in cairo: without anti-aliasing for factor 1, with its default otherwise.
inline void cairoFillShapes(cairo_t* cr, const std::vector<FilledPath>& shapes, int32_t factor) {
    cairo_set_antialias(cr, factor == 1 ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    // Curves flattened far finer than the default tenth of a pixel, so that the reference's own
    // error is its coverage sampling alone.
    cairo_set_tolerance(cr, 0.001);
    for (const FilledPath& shape : shapes) {
        cairo_new_path(cr);
        cairoPath(cr, shape.path);
        cairo_set_fill_rule(cr, shape.path.nonZero ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairoColor(cr, shape.color);
        cairo_fill(cr);
    }
}

// The same shapes in cairo on a new canvas.
inline std::vector<uint32_t> cairoPaint(const std::vector<FilledPath>& shapes, const SceneTarget& t) {
    CairoCanvas canvas(t.width, t.height, t.background);
    cairoFillShapes(canvas.context(), shapes, t.factor);
    return canvas.pixels();
}

// A reference image in a 16-bit target's colours: each channel kept to 5 bits and expanded back.
inline std::vector<uint32_t> quantised565(const std::vector<uint32_t>& image) {
    std::vector<uint32_t> out(image.size());
    const auto& e = rasterTables().expand5;
    for (size_t i = 0; i < image.size(); ++i) {
        const uint32_t p = image[i];
        out[i] = 0xff000000u | (uint32_t{e[((p >> 16) & 0xff) >> 3]} << 16) | (uint32_t{e[((p >> 8) & 0xff) >> 3]} << 8) |
                 e[(p & 0xff) >> 3];
    }
    return out;
}

}  // namespace lumio::test
