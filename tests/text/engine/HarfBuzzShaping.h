#pragma once

// HarfBuzz's shaping of a text as the reference for the composer's shapers: glyph ids, offsets and
// advances in font units, listed in logical order as "glyph@x,y+advance"; or a whole line, its
// directional runs from ICU's bidi in visual order, as "glyph@x,y^cluster".

#include <hb-ot.h>
#include <hb.h>
#include <unicode/ubidi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/fonts/layout/ShapingBuffer.h"

namespace lumio::text::reference {

inline std::string describeGlyph(uint32_t glyph, int32_t xOffset, int32_t yOffset, int32_t xAdvance) {
    return std::to_string(glyph) + "@" + std::to_string(xOffset) + "," + std::to_string(yOffset) + "+" +
           std::to_string(xAdvance) + " ";
}

inline std::string describeRun(const fonts::ShapingBuffer& run) {
    std::string text;
    for (uint32_t i = 0; i < run.glyphCount(); ++i) {
        text += describeGlyph(run.glyphAt(i), run.xOffsetOf(i), run.yOffsetOf(i), run.xAdvanceOf(i));
    }
    return text;
}

// A font file opened for HarfBuzz.
class HarfBuzzFont {
public:
    HarfBuzzFont(const std::string& path, unsigned faceIndex) {
        hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
        hb_face_t* face = hb_face_create(blob, faceIndex);
        font_ = hb_font_create(face);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
    ~HarfBuzzFont() { hb_font_destroy(font_); }
    HarfBuzzFont(const HarfBuzzFont&) = delete;
    HarfBuzzFont& operator=(const HarfBuzzFont&) = delete;

    // The text shaped with the features ("-kern" and the like); right-to-left output is turned back
    // into logical order. Zero-width glyphs shown for the characters in `dropped` (their own glyph or
    // the space glyph that stands in for them) are left out. language, when given, is the text's
    // language ("tr").
    [[nodiscard]] std::string shape(const std::u32string& text, const char* features = "",
                                    const std::u32string& dropped = U"", const char* language = nullptr) const {
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                            -1);
        if (language != nullptr) hb_buffer_set_language(buffer, hb_language_from_string(language, -1));
        hb_buffer_guess_segment_properties(buffer);
        std::vector<hb_feature_t> parsed;
        for (const char* start = features; *start;) {
            const char* end = start;
            while (*end && *end != ',') ++end;
            hb_feature_t feature;
            if (hb_feature_from_string(start, static_cast<int>(end - start), &feature)) parsed.push_back(feature);
            start = *end ? end + 1 : end;
        }
        hb_shape(font_, buffer, parsed.data(), static_cast<unsigned>(parsed.size()));
        unsigned count = 0;
        hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        std::vector<hb_codepoint_t> droppedGlyphs;
        for (char32_t c : dropped) {
            hb_codepoint_t glyph = 0;
            if (text.find(c) == std::u32string::npos) continue;
            if (hb_font_get_nominal_glyph(font_, c, &glyph)) droppedGlyphs.push_back(glyph);
            if (hb_font_get_nominal_glyph(font_, U' ', &glyph)) droppedGlyphs.push_back(glyph);
        }
        std::vector<std::string> glyphs;
        for (unsigned i = 0; i < count; ++i) {
            bool joinerGlyph =
                std::find(droppedGlyphs.begin(), droppedGlyphs.end(), infos[i].codepoint) != droppedGlyphs.end();
            if (joinerGlyph && positions[i].x_advance == 0) continue;
            glyphs.push_back(describeGlyph(infos[i].codepoint, positions[i].x_offset, positions[i].y_offset,
                                           positions[i].x_advance));
        }
        if (HB_DIRECTION_IS_BACKWARD(hb_buffer_get_direction(buffer))) std::reverse(glyphs.begin(), glyphs.end());
        hb_buffer_destroy(buffer);
        std::string joined;
        for (const std::string& g : glyphs) joined += g;
        return joined;
    }

    // A line of UTF-16 text laid out as the composer does: ICU's visual runs at the paragraph level
    // (0 or 1), each shaped in the context of the whole text; glyph ids at their pen positions plus
    // offsets in font units, clusters as UTF-16 indices, each taken down to the start of the atom
    // it lies in when atomStart is given (one flag per unit).
    [[nodiscard]] std::string shapeLine(const std::u16string& text, int paragraphLevel,
                                        const std::vector<uint8_t>* atomStart = nullptr) const {
        UErrorCode error = U_ZERO_ERROR;
        UBiDi* bidi = ubidi_open();
        ubidi_setPara(bidi, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                      static_cast<UBiDiLevel>(paragraphLevel), nullptr, &error);
        const int32_t runs = ubidi_countRuns(bidi, &error);
        std::string line;
        int32_t pen = 0;
        for (int32_t r = 0; r < runs && U_SUCCESS(error); ++r) {
            int32_t start = 0, length = 0;
            const UBiDiDirection direction = ubidi_getVisualRun(bidi, r, &start, &length);
            hb_buffer_t* buffer = hb_buffer_create();
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                                static_cast<unsigned>(start), length);
            hb_buffer_guess_segment_properties(buffer);
            hb_buffer_set_direction(buffer, direction == UBIDI_RTL ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_shape(font_, buffer, nullptr, 0);
            unsigned count = 0;
            hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
            hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned i = 0; i < count; ++i) {
                uint32_t cluster = infos[i].cluster;
                while (atomStart != nullptr && cluster > 0 && !(*atomStart)[cluster]) --cluster;
                line += std::to_string(infos[i].codepoint) + "@" + std::to_string(pen + positions[i].x_offset) + "," +
                        std::to_string(positions[i].y_offset) + "^" + std::to_string(cluster) + " ";
                pen += positions[i].x_advance;
            }
            hb_buffer_destroy(buffer);
        }
        ubidi_close(bidi);
        return line;
    }

    // The caret positions the font lists inside a ligature glyph, in font units from its left.
    [[nodiscard]] std::vector<int32_t> ligatureCarets(uint32_t glyph) const {
        hb_position_t carets[16];
        unsigned count = 16;
        hb_ot_layout_get_ligature_carets(font_, HB_DIRECTION_LTR, glyph, 0, &count, carets);
        return {carets, carets + count};
    }

private:
    hb_font_t* font_ = nullptr;
};

}  // namespace lumio::text::reference
