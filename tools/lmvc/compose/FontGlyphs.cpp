/*
 * Turns a font held in memory into outlines, metrics and kerning in the units of a chosen em
 * square. One face is opened and checked, and a single factor from font units to em units then
 * scales the values read from it. For a requested code, FreeType replays the glyph's outline
 * through four plain callbacks, which hand the steps to a walk object that collects contours.
 * Glyph indices are kept in code order, because the kerning pass afterwards looks pairs up by
 * index but reports them by code. A code without a usable outline throws, so no partial font is
 * returned.
 */
#include "tools/lmvc/compose/FontGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <memory>

#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {
namespace {

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Walks an outline in font units into contours in the tag's units, y down.
struct OutlineWalk {
  double scale = 1;
  std::vector<Contour> contours;
  // End of the previous step, scaled but not rounded. FreeType's cubic callback gets no start
  // point, so each step must update this or the next cubic would be cut from the wrong place.
  double last[2] = {0, 0};

  // Rounds each point from its own font units, so rounding errors do not add up along a contour.
  // With a factor of 0.5, (301, 700) becomes (151, -350).
  [[nodiscard]] Point at(const FT_Vector* v) const { return {std::llround(v->x * scale), std::llround(-v->y * scale)}; }
  void moveTo(const FT_Vector* to) {
    contours.push_back({at(to), {}});
    last[0] = to->x * scale;
    last[1] = -to->y * scale;
  }
  void lineTo(const FT_Vector* to) {
    // back() needs an open contour; FreeType calls the move callback before the edges of a
    // contour.
    contours.back().edges.push_back({false, {}, at(to)});
    last[0] = to->x * scale;
    last[1] = -to->y * scale;
  }
  void conicTo(const FT_Vector* control, const FT_Vector* to) {
    contours.back().edges.push_back({true, at(control), at(to)});
    last[0] = to->x * scale;
    last[1] = -to->y * scale;
  }
  void cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to) {
    const double points[4][2] = {{last[0], last[1]}, {c1->x * scale, -c1->y * scale}, {c2->x * scale, -c2->y * scale},
                                 {to->x * scale, -to->y * scale}};
    appendCubicAsQuadratics(points, contours.back().edges);
    last[0] = points[3][0];
    last[1] = points[3][1];
  }
};

// These adapters return 0 to let FreeType go on; another value would stop the decomposition with
// an error.
int moveTo(const FT_Vector* to, void* walk) {
  static_cast<OutlineWalk*>(walk)->moveTo(to);
  return 0;
}
int lineTo(const FT_Vector* to, void* walk) {
  static_cast<OutlineWalk*>(walk)->lineTo(to);
  return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* walk) {
  static_cast<OutlineWalk*>(walk)->conicTo(control, to);
  return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* walk) {
  static_cast<OutlineWalk*>(walk)->cubicTo(c1, c2, to);
  return 0;
}

std::int32_t scaled(double value, double scale) { return static_cast<std::int32_t>(std::lround(value * scale)); }

}  // namespace

FontGlyphs loadFontGlyphs(std::span<const std::uint8_t> file, const std::string& name,
                          const std::vector<std::uint32_t>& codes, int emSquare) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) throw ComposeError(name, "FreeType does not start");
  // Declared before the face so that it is destroyed after it: FT_Done_FreeType also discards open
  // faces, and closing the face later would touch freed memory.
  const std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
  FT_Face rawFace = nullptr;
  // FreeType reads the caller's bytes in place, so `file` must outlive the face. Index 0 takes the
  // first face of a collection.
  if (FT_New_Memory_Face(rawLibrary, file.data(), static_cast<FT_Long>(file.size()), 0, &rawFace) != 0) {
    throw ComposeError(name, "not a font FreeType can read");
  }
  const std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
  if (!FT_IS_SCALABLE(rawFace) || rawFace->units_per_EM == 0) throw ComposeError(name, "not an outline font");
  const double scale = static_cast<double>(emSquare) / rawFace->units_per_EM;
  FontGlyphs font;
  font.family = rawFace->family_name ? rawFace->family_name : "";
  font.bold = (rawFace->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  font.italic = (rawFace->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  font.ascent = scaled(rawFace->ascender, scale);
  font.descent = scaled(-rawFace->descender, scale);
  // The descender is negative below the baseline, so adding it subtracts the descent: height 1200,
  // ascender 900 and descender -250 leave a leading of 50 font units.
  font.leading = scaled(rawFace->height - rawFace->ascender + rawFace->descender, scale);
  const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
  std::vector<FT_UInt> indices;
  for (const std::uint32_t code : codes) {
    const FT_UInt index = FT_Get_Char_Index(rawFace, code);
    if (index == 0) throw ComposeError(name, "the font has no glyph for U+" + std::to_string(code));
    // Without scaling, FreeType reports outline and advance in font units, so no size has to be
    // set on the face first.
    if (FT_Load_Glyph(rawFace, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 ||
        rawFace->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
      throw ComposeError(name, "the glyph of U+" + std::to_string(code) + " has no outline");
    }
    OutlineWalk walk{scale, {}, {0, 0}};
    // A blank glyph such as a space has no points: it passes with no contours and keeps its
    // advance.
    if (FT_Outline_Decompose(&rawFace->glyph->outline, &funcs, &walk) != 0) {
      throw ComposeError(name, "the outline of U+" + std::to_string(code) + " does not decompose");
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&rawFace->glyph->outline, &box);
    // The control box also encloses off-curve points, so it can be larger than the drawn shape.
    // Negating y swaps top and bottom: yMin -200 and yMax 700 at 0.5 give -350 to 100.
    Glyph glyph{code, std::move(walk.contours), scaled(rawFace->glyph->metrics.horiAdvance, scale),
                {scaled(box.xMin, scale), scaled(box.xMax, scale), scaled(-box.yMax, scale), scaled(-box.yMin, scale)}};
    font.glyphs.push_back(std::move(glyph));
    indices.push_back(index);
  }
  if (FT_HAS_KERNING(rawFace)) {
    // Tries each ordered pair, a character with itself included, so the work grows with the square
    // of the number of codes. Adjustments that scale to 0 are dropped.
    for (std::size_t i = 0; i < codes.size(); ++i) {
      for (std::size_t j = 0; j < codes.size(); ++j) {
        FT_Vector kern{0, 0};
        if (FT_Get_Kerning(rawFace, indices[i], indices[j], FT_KERNING_UNSCALED, &kern) != 0) continue;
        const std::int32_t adjustment = scaled(kern.x, scale);
        if (adjustment != 0) font.kerning.push_back({codes[i], codes[j], adjustment});
      }
    }
  }
  return font;
}

}  // namespace lmvc
