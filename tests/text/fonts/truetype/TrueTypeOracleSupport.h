#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "tests/text/fonts/scaler/OutlineTestSupport.h"
#include "text/fonts/scaler/GlyphScaler.h"

namespace lumio::fonts::testing {

inline std::vector<std::string> trueTypeFontPaths() {
    return {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
    };
}

// FreeType over the same bytes, with the classic TrueType interpreter.
class FreeTypeOracle {
public:
    explicit FreeTypeOracle(const std::vector<uint8_t>& bytes) {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        FT_UInt version = TT_INTERPRETER_VERSION_35;
        EXPECT_EQ(FT_Property_Set(library_, "truetype", "interpreter-version", &version), 0);
        EXPECT_EQ(FT_New_Memory_Face(library_, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face_), 0);
    }
    ~FreeTypeOracle() {
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FT_Face face() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Each contour cut to its first length(contour, points) points; contours left with one point or none are dropped.
template <typename Length>
FlatOutline cutContours(const FlatOutline& outline, Length length) {
    FlatOutline out;
    size_t start = 0;
    for (size_t c = 0; c < outline.contourEnds.size(); ++c) {
        const size_t end = static_cast<size_t>(outline.contourEnds[c]);
        const size_t kept = length(c, end + 1 - start);
        if (kept > 1) {
            for (size_t i = start; i < start + kept; ++i) {
                out.x.push_back(outline.x[i]);
                out.y.push_back(outline.y[i]);
                out.flags.push_back(outline.flags[i]);
            }
            out.contourEnds.push_back(static_cast<int>(out.x.size()) - 1);
        }
        start = end + 1;
    }
    return out;
}

// FreeType's outline as segments with implied midpoints, coordinates doubled so midpoints stay
// exact. Each contour loses its last point, the return to its start (a closing line, or the end of
// the last curve), as our flattening drops it; single-point contours, which are not drawn, are
// dropped.
inline FlatOutline decomposeDoubled(FT_Outline& outline) {
    struct Collector {
        FlatOutline out;
        bool open = false;
        void close() {
            if (open) out.contourEnds.push_back(static_cast<int>(out.x.size()) - 1);
        }
        void add(const FT_Vector* v, int flag) {
            out.x.push_back(v->x);
            out.y.push_back(v->y);
            out.flags.push_back(flag);
        }
    } collector;
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* user) {
        auto* c = static_cast<Collector*>(user);
        c->close();
        c->open = true;
        c->add(to, 1);
        return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* user) {
        static_cast<Collector*>(user)->add(to, 1);
        return 0;
    };
    funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
        auto* c = static_cast<Collector*>(user);
        c->add(control, 2);
        c->add(to, 1);
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) { return 1; };
    funcs.shift = 1;
    EXPECT_EQ(FT_Outline_Decompose(&outline, &funcs, &collector), 0);
    collector.close();
    return cutContours(collector.out, [](size_t, size_t count) { return count - 1; });
}

// Our outline with every 16.16 coordinate shifted right by `shift` (rounded); every contour ends
// at its start, which the flattening drops; single-point contours are dropped.
inline FlatOutline ourOutline(const GlyphPath& path, int shift) {
    const FlatOutline out = flattenPath(path, [shift](int32_t v) {
        return static_cast<int64_t>((int64_t{v} + (int64_t{1} << (shift - 1))) >> shift);
    });
    return cutContours(out, [](size_t, size_t count) { return count; });
}

struct TrueTypeScalerFixture {
    TestAllocator allocator;
    std::unique_ptr<OpenedFace> opened;
    GlyphScaler* scaler = nullptr;
    GlyphPath path;

    explicit TrueTypeScalerFixture(const std::string& file, uint32_t flags = 0) {
        opened = openFace(allocator, readFile(file));
        FontStatus status = 0;
        if (opened->face) scaler = GlyphScaler::create(allocator, &status, *opened->face, allocator, 1, flags);
        EXPECT_EQ(status, 0) << file;
    }
    ~TrueTypeScalerFixture() {
        allocator.release(path.data);
        GlyphScaler::destroy(scaler);
    }
};

}  // namespace lumio::fonts::testing
