// Paragraphs of the shaped scripts composed into lines, against HarfBuzz shaping the same font files
// run by run (ICU's bidi gives the runs): glyph ids, pen positions and clusters of whole lines and of
// lines broken at narrow widths; ligatures cut into caret positions, reordered syllables kept whole.
// The pixel size equals the font's units per em, so composer units are font units times 2048.
// HarfBuzz's clusters are finer than the composer's atoms inside Indic conjuncts (an atom is a
// grapheme cluster, which holds a conjunct whole), so they are taken down to the atoms' starts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/text/engine/HarfBuzzShaping.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/ParagraphComposer.h"
#include "text/engine/TextAnalysis.h"

namespace lumio::text {
namespace {

using fonts::testing::TestAllocator;

struct ReplayedLine {
    struct Glyph {
        uint32_t id;
        int32_t x, y;
        size_t atom;  // the atom the glyph is written in
    };
    struct Atom {
        int32_t left, right, begin, end;
        bool component = false;  // a ligature component after the one before it
    };
    std::vector<Glyph> glyphs;
    std::vector<Atom> atoms;

    // The glyphs as "glyph@x,y^cluster" in font units, the cluster being the lowest text index of
    // the glyph's atom and the ligature components joined to it.
    [[nodiscard]] std::string describe(int32_t textEnd) const {
        std::vector<int32_t> cluster(atoms.size());
        for (size_t a = atoms.size(); a-- > 0;) {
            cluster[a] = atoms[a].begin;
            for (size_t b = a + 1; b < atoms.size() && atoms[b].component; ++b) {
                cluster[a] = std::min(cluster[a], atoms[b].begin);
            }
        }
        for (size_t a = 1; a < atoms.size(); ++a) {
            if (atoms[a].component) cluster[a] = cluster[a - 1];
        }
        std::string text;
        for (const Glyph& g : glyphs) {
            if (g.atom >= atoms.size() || atoms[g.atom].begin >= textEnd) continue;
            text += std::to_string(g.id) + "@" + std::to_string(g.x / kComposerUnitsPerPixel) + "," +
                    std::to_string(g.y / kComposerUnitsPerPixel) + "^" + std::to_string(cluster[g.atom]) + " ";
        }
        return text;
    }
};

ReplayedLine replayLine(const LineGlyphStream& stream) {
    ReplayedLine out;
    LineGlyphVisitor visitor;
    visitor.context = &out;
    visitor.glyph = [](void* c, const fonts::FontFace*, uint32_t id, int32_t, int32_t x, int32_t y, uint32_t,
                       uint32_t) {
        auto* line = static_cast<ReplayedLine*>(c);
        line->glyphs.push_back({id, x, y, line->atoms.size()});
    };
    visitor.atom = [](void* c, int32_t left, int32_t, int32_t right, int32_t begin, int32_t end, uint32_t) {
        static_cast<ReplayedLine*>(c)->atoms.push_back({left, right, begin, end});
    };
    visitor.boundary = [](void* c, int flag) {
        auto* line = static_cast<ReplayedLine*>(c);
        if (!line->atoms.empty()) line->atoms.back().component = flag == 17;
    };
    replayLineGlyphStream(stream, visitor);
    return out;
}

struct OpenedFont {
    std::unique_ptr<fonts::testing::OpenedFace> face;
    std::unique_ptr<reference::HarfBuzzFont> reference;
    int32_t pixelSize;
};

OpenedFont openFont(TestAllocator& allocator, const std::string& path) {
    OpenedFont font{fonts::testing::openFace(allocator, fonts::testing::readFile(path)),
                    std::make_unique<reference::HarfBuzzFont>(path, 0), 0};
    if (font.face->face != nullptr) font.pixelSize = static_cast<int32_t>(fonts::unitsPerEm(font.face->face));
    return font;
}

struct ComposedCase {
    const char* font;
    std::u16string text;
    // Lines this many ems wide, besides the one unlimited line.
    int32_t narrowEms;
};

const std::string kFonts = "/usr/share/fonts/truetype/";

// Where the atoms (grapheme clusters) of a text of the basic plane start, one flag per unit.
std::vector<uint8_t> atomStarts(const std::u16string& text) {
    std::vector<int32_t> codes(text.begin(), text.end());
    std::vector<uint8_t> starts(text.size() + 1);
    markAtoms(codes.data(), static_cast<int32_t>(codes.size()), starts.data());
    return starts;
}

TEST(ComposedScripts, LinesAreHarfBuzzsRunsInVisualOrder) {
    const ComposedCase cases[] = {
        // Lam-alef with a mark on the lam.
        {"noto/NotoSansArabic-Regular.ttf",
         u"\u0644\u064E\u0627 \u0628\u0644\u064E\u0627 \u0633\u064E\u0644\u064E\u0627\u0645", 3},
        // Joining forms, lam-alef, marks, mirrored brackets and digits in a right-to-left paragraph.
        {"noto/NotoSansArabic-Regular.ttf",
         u"\u0643\u0644\u0627\u0645 (\u0627\u0644\u0639\u0631\u0628\u064A\u0629) \u0628\u0650\u0633\u0652\u0645\u0650 "
         u"\u0661\u0662\u0663 \u0644\u0627",
         6},
        // Hebrew with points beside Latin words and digits, in both paragraph directions.
        {"dejavu/DejaVuSans.ttf",
         u"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD world 42 \u05E2\u05D1\u05E8\u05D9\u05EA!", 4},
        {"dejavu/DejaVuSans.ttf", u"Shalom \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD, friends.", 4},
        // Pre-base matras, conjuncts, half forms, reph and split matras.
        {"noto/NotoSansDevanagari-Regular.ttf",
         u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u093F\u0924\u093E\u092C \u0939\u093F\u0928\u094D\u0926\u0940 "
         u"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F \u0927\u0930\u094D\u092E",
         3},
        {"noto/NotoSansBengali-Regular.ttf",
         u"\u0995\u09CB\u09A8 \u09AC\u09BE\u0982\u09B2\u09BE \u09B0\u09CD\u0995\u09BF", 3},
        // Sara am split and moved, tone marks over above vowels.
        {"noto/NotoSansThai-Regular.ttf",
         u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35 \u0E19\u0E49\u0E33 \u0E17\u0E35\u0E48 \u0E20\u0E39\u0E21\u0E34", 3},
        {"noto/NotoSansLao-Regular.ttf",
         u"\u0EAA\u0EB0\u0E9A\u0EB2\u0E8D\u0E94\u0EB5 \u0E99\u0EC9\u0EB3 \u0EA5\u0EB2\u0EA7", 3},
        // Stacks and split vowels.
        {"noto/NotoSerifTibetan-Regular.ttf",
         u"\u0F56\u0F7C\u0F51\u0F0B\u0F66\u0F90\u0F51 \u0F40\u0F77 \u0F67\u0F71\u0F74\u0F83 "
         u"\u0F66\u0F92\u0FB2\u0F74\u0F56",
         4},
        // Subscript consonants, the pre-base coeng ro, split vowels.
        {"noto/NotoSansKhmer-Regular.ttf",
         u"\u1781\u17D2\u1798\u17C2\u179A \u1780\u17BE \u179F\u17D2\u178F\u17D2\u179A\u17B8 \u1780\u17C5", 3},
        // Kerning and ligatures.
        {"dejavu/DejaVuSans.ttf", u"AVATAR office flow, Tokyo.", 4},
    };
    for (const ComposedCase& c : cases) {
        SCOPED_TRACE(c.font);
        TestAllocator allocator;
        {
            OpenedFont font = openFont(allocator, kFonts + c.font);
            ASSERT_NE(font.face->face, nullptr);
            fonts::FontStatus status = 0;
            ParagraphComposer* composer =
                ParagraphComposer::create(allocator, &status, c.text.data(), static_cast<int32_t>(c.text.size()),
                                          *font.face->face, font.pixelSize, -1);
            ASSERT_NE(composer, nullptr);
            const auto length = static_cast<int32_t>(c.text.size());
            FittedLine whole = composer->composeLine(0, kUnlimitedWidth, false);
            LineGlyphStream* stream = composer->buildStream(&status, 0, whole);
            ASSERT_NE(stream, nullptr);
            const int level = composer->paragraphLevel();
            const std::vector<uint8_t> starts = atomStarts(c.text);
            EXPECT_EQ(replayLine(*stream).describe(length), font.reference->shapeLine(c.text, level, &starts));
            freeLineGlyphStream(stream);
            // Narrow lines: each breaks between clusters and holds what HarfBuzz makes of its text.
            const int32_t width = c.narrowEms * font.pixelSize * kComposerUnitsPerPixel;
            int lines = 0;
            for (int32_t start = 0; start < composer->atomCount(); ++lines) {
                FittedLine line = composer->composeLine(start, width, true);
                ASSERT_GT(line.lineEnd, start);
                const int32_t begin = composer->atomTextIndex(start),
                              contentEnd = composer->atomTextIndex(line.contentEnd);
                stream = composer->buildStream(&status, start, line);
                ASSERT_NE(stream, nullptr);
                const std::u16string lineText =
                    c.text.substr(static_cast<size_t>(begin), static_cast<size_t>(contentEnd - begin));
                const std::vector<uint8_t> lineStarts(starts.begin() + begin, starts.end());
                const std::string expected = font.reference->shapeLine(lineText, level, &lineStarts);
                // The reference's clusters count from the line's text.
                ReplayedLine replayed = replayLine(*stream);
                for (ReplayedLine::Atom& atom : replayed.atoms) atom.begin -= begin;
                EXPECT_EQ(replayed.describe(contentEnd - begin), expected) << "line " << lines;
                freeLineGlyphStream(stream);
                start = line.lineEnd;
            }
            EXPECT_GT(lines, 1);
            composer->destroy();
            EXPECT_EQ(status, 0);
        }
        EXPECT_EQ(allocator.live(), 0);
    }
}

// Caret positions: a ligature is one glyph but an atom per character atom it joins, its room cut at
// the font's ligature carets (as HarfBuzz reads them) or else into equal shares (hidden characters
// take none), its later components marked as such, marks on it drawn where they were; a syllable
// whose glyphs are reordered is one atom over all of them. Atoms in visual order as "begin-end", "+" for a component
// joined to the atom before it.
TEST(ComposedScripts, CaretsInsideLigaturesAndReorderedSyllables) {
    struct CaretCase {
        const char* font;
        std::u16string text;
        const char* atoms;
    };
    const CaretCase cases[] = {
        {"dejavu/DejaVuSans.ttf", u"office", "0-1 1-2 2-3+ 3-4+ 4-5 5-6"},
        {"dejavu/DejaVuSans.ttf", u"a\u200Bfl", "0-1 1-2+ 2-3 3-4+"},
        {"noto/NotoSansArabic-Regular.ttf", u"\u0644\u0627", "1-2 0-1+"},
        {"noto/NotoSansArabic-Regular.ttf", u"\u0628\u0644\u0627", "2-3 1-2+ 0-1"},
        // A mark on a ligature's first letter: the later letter is still a component of the ligature.
        {"noto/NotoSansArabic-Regular.ttf", u"\u0644\u064E\u0627 \u0628\u0644\u064E\u0627",
         "7-8 5-7+ 4-5 3-4 2-3 0-2+"},
        // A mark on a ligature's later letter: that letter is a component all the same.
        {"noto/NotoSansArabic-Regular.ttf", u"\u0644\u0627\u064E", "1-3 0-1+"},
        {"dejavu/DejaVuSans.ttf", u"fi\u0331", "0-1 1-3+"},
        {"noto/NotoSansDevanagari-Regular.ttf", u"\u0915\u093F \u0915\u094D\u0937", "0-2 2-3 3-6"},
        {"noto/NotoSansThai-Regular.ttf", u"\u0E19\u0E49\u0E33", "0-3"},
        // A control that the Tibetan analysis deletes is a hidden atom of the glyph after it.
        {"noto/NotoSerifTibetan-Regular.ttf", std::u16string(u"\0\u0F40", 2), "0-1 1-2+"},
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.atoms);
        TestAllocator allocator;
        {
            OpenedFont font = openFont(allocator, kFonts + c.font);
            ASSERT_NE(font.face->face, nullptr);
            fonts::FontStatus status = 0;
            ParagraphComposer* composer =
                ParagraphComposer::create(allocator, &status, c.text.data(), static_cast<int32_t>(c.text.size()),
                                          *font.face->face, font.pixelSize, -1);
            ASSERT_NE(composer, nullptr);
            LineGlyphStream* stream =
                composer->buildStream(&status, 0, composer->composeLine(0, kUnlimitedWidth, false));
            ASSERT_NE(stream, nullptr);
            const ReplayedLine line = replayLine(*stream);
            std::string atoms;
            for (const ReplayedLine::Atom& atom : line.atoms) {
                atoms += (atoms.empty() ? "" : " ") + std::to_string(atom.begin) + "-" + std::to_string(atom.end) +
                         (atom.component ? "+" : "");
            }
            EXPECT_EQ(atoms, c.atoms);
            // Atoms tile the line; a ligature's visible components are cut at its carets or share its
            // room equally, the glyph drawn at the left of the first.
            auto hidden = [&c](const ReplayedLine::Atom& atom) {
                const char16_t first = c.text[static_cast<size_t>(atom.begin)];
                return first < 0x20 || first == u'\u200B';
            };
            for (size_t a = 1; a < line.atoms.size(); ++a) {
                EXPECT_EQ(line.atoms[a].left, line.atoms[a - 1].right);
                if (hidden(line.atoms[a])) {
                    EXPECT_EQ(line.atoms[a].right, line.atoms[a].left);
                }
            }
            // Each ligature: atoms joined as its components, cut where the font's carets for one of
            // the glyphs drawn over them say (when it lists one between each two), else equally.
            for (size_t first = 0, last = 0; first < line.atoms.size(); first = last) {
                last = first + 1;
                while (last < line.atoms.size() && line.atoms[last].component) ++last;
                const auto begin = line.atoms.begin() + static_cast<std::ptrdiff_t>(first);
                if (last == first + 1 ||
                    std::any_of(begin, begin + static_cast<std::ptrdiff_t>(last - first), hidden)) {
                    continue;
                }
                std::vector<int32_t> carets;
                for (const ReplayedLine::Glyph& g : line.glyphs) {
                    std::vector<int32_t> listed = font.reference->ligatureCarets(g.id);
                    if (g.atom >= first && g.atom < last && listed.size() == last - first - 1) carets = listed;
                }
                const int32_t left = line.atoms[first].left, width = line.atoms[last - 1].right - left;
                for (size_t k = 1; k < last - first; ++k) {
                    const int32_t cut = line.atoms[first + k].left - left;
                    if (!carets.empty()) {
                        EXPECT_EQ(cut, carets[k - 1] * kComposerUnitsPerPixel);
                    } else {
                        EXPECT_EQ(cut, static_cast<int32_t>(int64_t{width} * static_cast<int64_t>(k) /
                                                            static_cast<int64_t>(last - first)));
                    }
                }
            }
            freeLineGlyphStream(stream);
            composer->destroy();
        }
        EXPECT_EQ(allocator.live(), 0);
    }
}

// A ligature's room is cut at its carets in ascending order whatever order the font lists them in,
// so that its components' room adds up to its advance. Atoms as "begin-end:left", then the right
// edge, in font units.
TEST(ComposedScripts, LigatureRoomAddsUpWithCaretsOutOfOrder) {
    struct RoomCase {
        std::u16string text;
        const char* atoms;
    };
    // The ligature f_f_i (advance 2100) lists its carets as 1400 and 700; i's advance is 400.
    const RoomCase cases[] = {
        {u"ffi", "0-1:0 1-2:700 2-3:1400 |2100"},
        {u"iffi", "0-1:0 1-2:400 2-3:1100 3-4:1800 |2500"},
    };
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumio-carets-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string script =
        (lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / "make_caret_font.py").string();
    const std::string path = (folder / "carets.ttf").string();
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + path).c_str()), 0);
    TestAllocator allocator;
    {
        auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(path));
        ASSERT_NE(opened->face, nullptr);
        for (const RoomCase& c : cases) {
            SCOPED_TRACE(c.atoms);
            fonts::FontStatus status = 0;
            ParagraphComposer* composer = ParagraphComposer::create(
                allocator, &status, c.text.data(), static_cast<int32_t>(c.text.size()), *opened->face, 1000, 0);
            ASSERT_NE(composer, nullptr);
            LineGlyphStream* stream =
                composer->buildStream(&status, 0, composer->composeLine(0, kUnlimitedWidth, false));
            ASSERT_NE(stream, nullptr);
            std::string atoms;
            const ReplayedLine line = replayLine(*stream);
            for (const ReplayedLine::Atom& atom : line.atoms) {
                atoms += std::to_string(atom.begin) + "-" + std::to_string(atom.end) + ":" +
                         std::to_string(atom.left / kComposerUnitsPerPixel) + " ";
            }
            atoms += "|" + std::to_string(line.atoms.back().right / kComposerUnitsPerPixel);
            EXPECT_EQ(atoms, c.atoms);
            freeLineGlyphStream(stream);
            composer->destroy();
            EXPECT_EQ(status, 0);
        }
    }
    EXPECT_EQ(allocator.live(), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lumio::text
