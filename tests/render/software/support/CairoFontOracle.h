#pragma once

#include <cairo-ft.h>
#include <cairo.h>

// A FreeType face set on a cairo context at a pixel size, unhinted, with unhinted metrics and grey
// anti-aliasing: how glyph drawing is compared with cairo's. The context's font goes with it.
namespace lumio::test {

class CairoUnhintedFont {
public:
    CairoUnhintedFont(cairo_t* cr, FT_Face face, double size)
        : cr_(cr), face_(cairo_ft_font_face_create_for_ft_face(face, 0)), options_(cairo_font_options_create()) {
        cairo_set_font_face(cr_, face_);
        cairo_set_font_size(cr_, size);
        cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cr_, options_);
    }
    ~CairoUnhintedFont() {
        cairo_font_options_destroy(options_);
        cairo_set_font_face(cr_, nullptr);
        cairo_font_face_destroy(face_);
    }
    CairoUnhintedFont(const CairoUnhintedFont&) = delete;
    CairoUnhintedFont& operator=(const CairoUnhintedFont&) = delete;

private:
    cairo_t* cr_;
    cairo_font_face_t* face_;
    cairo_font_options_t* options_;
};

}  // namespace lumio::test
