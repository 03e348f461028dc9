/*
 * Follows anti-aliasing cutoffs from table to number: a font key picks a table from the movie's
 * list or the built-in one, a size and a light or dark class pick a pair of rows, and
 * interpolation turns that pair into effective cutoffs. The later tests cover text settings, where
 * tag bytes become a record, and the record, a switch and the content version together decide the
 * renderer and grid fit. Tables are compared by address, so each list has to outlive the pointers
 * taken from it.
 */
#include <gtest/gtest.h>

#include "text/classic/CsmTables.h"
#include "text/classic/TextRenderSettings.h"

namespace lumio::classic {
namespace {

TEST(CsmTables, BuiltinListLoadsItsTablesInOrderWithSizesInPixels) {
    const CSMTableList global = CSMTableList::builtin();
    ASSERT_EQ(global.size(), 49u);
    EXPECT_EQ(global.at(0).fontName, "default");
    EXPECT_EQ(global.at(4).fontName, "Arial");
    EXPECT_EQ(global.at(4).style, CsmStyle::Italic);
    EXPECT_EQ(global.at(48).fontName, "Windgdings");
    const CSMTable* arial = global.find("Arial", CsmStyle::Regular);
    ASSERT_NE(arial, nullptr);
    ASSERT_EQ(arial->rows.size(), 9u);
    const CSMEntry& row = arial->rows[6];  // 9 points, light
    // Rows hold pixels, not points: 9 points x 4/3 = 12.
    EXPECT_EQ(row.fontSize, 12.0f);
    EXPECT_EQ(row.colourType, CsmColourType::Light);
    EXPECT_EQ(row.insideCutoff, 0.305f);
    EXPECT_EQ(row.outsideCutoff, -0.545f);
    EXPECT_EQ(row.unity, 1.0f);
    // The effective cutoffs are results of interpolateCSM, so a row that was only loaded still has
    // 0 here.
    EXPECT_EQ(row.effectiveInsideCutoff, 0.0f);
}

TEST(CsmTables, StyleMatchFallsBackToTheLastBoldItalicTable) {
    CSMTableList list;
    list.resetTable("Face", CsmStyle::BoldItalic).rows.push_back({});
    CSMTable& second = list.resetTable("Face", CsmStyle::BoldItalic);
    EXPECT_EQ(&second, &list.at(0));  // same name and style: one table, rows cleared
    EXPECT_TRUE(second.rows.empty());
    // A bold-italic table of another face comes last in the list, to show that the fallback stays
    // within the name asked for: bold "Face" still finds table 0.
    list.resetTable("Other", CsmStyle::BoldItalic);
    EXPECT_EQ(list.find("Face", CsmStyle::Bold), &list.at(0));
    // A regular request does not fall back to bold italic; it finds nothing.
    EXPECT_EQ(list.find("Face", CsmStyle::Regular), nullptr);
}

TEST(CsmTables, ChoiceTriesMovieThenGlobalThenRegularThenTheHint) {
    const CSMTableList global = CSMTableList::builtin();
    CSMTableList movie;
    // The movie offers only a regular Arial. Italic Arial must therefore come from the global
    // list, which shows that the wanted style is tried in both lists before either list's regular
    // table.
    const CSMTable& movieArial = movie.resetTable("Arial", CsmStyle::Regular);
    struct Case {
        CsmFontKey font;
        bool withMovie;
        const CSMTable* expected;
    };
    const Case cases[] = {
        {{"Arial", false, true}, true, global.find("Arial", CsmStyle::Italic)},
        {{"Arial", true, false}, true, &movieArial},  // no bold table anywhere: the movie's regular one
        {{"Arial", false, false}, false, global.find("Arial", CsmStyle::Regular)},
        {{"Georgia", false, false, true}, true, global.find("Arial", CsmStyle::Regular)},  // outline-font tag
        {{"Unknown", false, false, false, 0}, true, global.find("Courier New", CsmStyle::Regular)},
        {{"Unknown", false, false, false, 2}, true, global.find("Arial Black", CsmStyle::Regular)},
        {{"Unknown", false, false, false, 7}, true, global.find("default", CsmStyle::Regular)},
    };
    // The label is just the font name, so the three "Unknown" rows print alike on failure. They
    // differ in the last number, the hint: 0 leads to Courier New, 2 to Arial Black and 7 to the
    // default table.
    for (const Case& c : cases) {
        EXPECT_EQ(chooseCSMTable(global, c.withMovie ? &movie : nullptr, c.font), c.expected) << c.font.name;
    }
}

TEST(CsmTables, RowsAndInterpolatedCutoffs) {
    const CSMTableList global = CSMTableList::builtin();
    const CSMTable* arial = global.find("Arial", CsmStyle::Regular);
    CSMTableList movie;
    CSMTable& lightOnly = movie.resetTable("Arial", CsmStyle::Regular);
    // The row is for 10 pixels while the cases ask for 12, so 0.2 and -0.4 coming back unchanged
    // shows that a single row is used as it is, without scaling.
    lightOnly.rows.push_back({10, CsmColourType::Light, 0.2f, -0.4f});
    // The address of lightOnly is used below after this second table is added, so resetTable must
    // not move tables already in the list.
    const CSMTable& empty = movie.resetTable("Empty", CsmStyle::Regular);
    struct Case {
        const char* name;
        const CSMTable* table;
        bool switchSet, light;
        float size, sharpness, thickness;
        float inside, outside;
    };
    const Case cases[] = {
        // White 12-pixel text sits on the 9-point light row: t = 0.
        {"light row", arial, false, true, 12, 0, 0, 0.305f, -0.545f},
        // Halfway between the dark rows at 8 and 10.67 pixels.
        {"between dark rows", arial, false, false, 8 + 4.0f / 3, 0, 0, 0.465f, -0.435f},
        {"below the smallest", arial, false, false, 4, 0, 0, 0.436f, -0.44f},
        {"above the largest", arial, false, false, 40, 0, 0, 0.61f, -0.47f},
        // Sharpness 100 on the 20-point row: s = 0.01, each cutoff 0.005 x 26.67 nearer the other.
        {"sharpness", arial, false, true, 26.666668f, 100, 0, 0.51666666f, -0.41666666f},
        // Thickness 900 is clamped to 0.02 per pixel: both move 0.5333 outward.
        {"thickness clamped", arial, false, true, 26.666668f, 0, 900, 0.11666666f, -1.0833334f},
        // Dark text over a table of light rows only takes the light row.
        {"other class", &lightOnly, false, false, 12, 0, 0, 0.2f, -0.4f},
        // With the movie's switch set only the global twin is read.
        {"switch set", &lightOnly, true, true, 12, 0, 0, 0.305f, -0.545f},
        // No rows anywhere: the default row.
        {"default row", &empty, false, true, 12, 0, 0, 0.5f, -0.56f},
    };
    for (const Case& c : cases) {
        const CsmRowPair rows = selectCSMRows(c.table, global, c.switchSet, c.light, c.size);
        // Without adjustment the 20-point light row gives 0.65 and -0.55. Sharpness 100 makes that
        // 0.65 - 0.1333 = 0.5167 and -0.55 + 0.1333 = -0.4167; the clamped thickness lowers both,
        // to 0.65 - 0.5333 = 0.1167 and -0.55 - 0.5333 = -1.0833.
        const CSMEntry entry = interpolateCSM(rows, c.size, c.sharpness, c.thickness);
        // Sizes such as 26.666668 are rounded floats, so the results are compared within a
        // tolerance.
        EXPECT_NEAR(entry.effectiveInsideCutoff, c.inside, 1e-5) << c.name;
        EXPECT_NEAR(entry.effectiveOutsideCutoff, c.outside, 1e-5) << c.name;
    }
}

// The weights add up to 100, with 59 for green and 11 for blue: 255 x 59 = 15045, and one more
// step of blue on 0xC8C8C8 gives 20000 + 11. The limit itself still counts as dark.
TEST(CsmTables, LightTextIsTheLuminanceAbove20000) {
    EXPECT_TRUE(isLightText(0xFFFFFF));   // 25500
    EXPECT_FALSE(isLightText(0x000000));
    EXPECT_FALSE(isLightText(0x00FF00));  // 15045
    EXPECT_FALSE(isLightText(0xC8C8C8));  // exactly 20000
    EXPECT_TRUE(isLightText(0xC8C8C9));   // 20011
}

// The renderer sits in the top two bits of the first byte and the grid fit in the next three. A
// body may end early: numbers that are not there read as 0, and an empty body gives grid fit 7.
TEST(TextRenderSettings, TagBodiesAndEffectiveValues) {
    struct Case {
        std::vector<uint8_t> body;
        int32_t renderer, gridFit;
        float thickness, sharpness;
    };
    const Case cases[] = {
        {{}, 0, 7, 0, 0},
        {{0x50}, 1, 2, 0, 0},                                       // 01 010 000
        {{0x48, 0x00, 0x00, 0x80, 0x3F}, 1, 1, 1.0f, 0},            // thickness 1.0, sharpness cut off
        {{0x08, 0, 0, 0, 0xC0, 0, 0, 0x20, 0xC1}, 0, 1, -2.0f, -10.0f},
        {{0xF8}, 3, 7, 0, 0},
    };
    for (const Case& c : cases) {
        const TextRenderSettings settings = TextRenderSettings::fromTagBody(c.body);
        EXPECT_EQ(settings.renderer, c.renderer);
        EXPECT_EQ(settings.gridFit, c.gridFit);
        EXPECT_EQ(settings.thickness, c.thickness);
        EXPECT_EQ(settings.sharpness, c.sharpness);
    }
    TextRenderSettings line = TextRenderSettings::forTextLine();
    // kTextSettingDefault leaves the choice to the record, and for this unset one the version
    // decides: advanced from 8, normal at 7. Any other setting wins outright, as the 0 below does
    // even at version 9.
    EXPECT_EQ(effectiveRenderer(line, kTextSettingDefault, 8), kTextRendererAdvanced);
    EXPECT_EQ(effectiveRenderer(line, kTextSettingDefault, 7), kTextRendererNormal);
    EXPECT_EQ(effectiveRenderer(line, 0, 9), 0);
    EXPECT_EQ(effectiveGridFit(line, kTextSettingDefault), kGridFitPixel);
    EXPECT_EQ(effectiveGridFit(line, kGridFitSubpixel), kGridFitSubpixel);
    // The setters clamp instead of refusing, and the two limits differ: 500 becomes 200, -500
    // becomes -400.
    line.setThickness(500);
    line.setSharpness(-500);
    EXPECT_EQ(line.thickness, 200.0f);
    EXPECT_EQ(line.sharpness, -400.0f);
}

// The rows fix an order of precedence. Supersampling of 8 rules advanced anti-aliasing out even
// when it is forced, while 4 still allows it. Forcing beats a switch of 0, and a switch of 0 or 1
// beats the record.
TEST(TextRenderSettings, AdvancedAntiAliasingAndItsGridFit) {
    const TextRenderSettings advanced{kTextRendererAdvanced, kGridFitSubpixel, 0, 0};
    const TextRenderSettings normal{kTextRendererNormal, kGridFitUnset, 0, 0};
    const struct {
        const char* name;
        AdvancedTextQuery query;
        bool uses;
        int32_t gridFit;
    } cases[] = {
        {"advanced record", {advanced, kTextSettingDefault, 9, false, 4}, true, kGridFitSubpixel},
        {"normal record", {normal, kTextSettingDefault, 9, false, 1}, false, kGridFitPixel},
        {"switch on", {normal, 1, 9, false, 0}, true, kGridFitPixel},
        {"switch off", {advanced, 0, 9, false, 0}, false, kGridFitSubpixel},
        {"forced", {normal, 0, 9, true, 2}, true, kGridFitNone},
        {"supersampled past 4", {advanced, 1, 9, true, 8}, false, kGridFitNone},
        {"unset record, version 8", {TextRenderSettings::forTextLine(), kTextSettingDefault, 8, false, 0}, true,
         kGridFitPixel},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(usesAdvancedAntiAliasing(c.query), c.uses) << c.name;
        // Grid fit is answered separately from the renderer: "switch off" is not advanced yet
        // keeps the record's subpixel fit. Both forced rows give none, whatever their record
        // holds.
        EXPECT_EQ(drawGridFit(c.query, kTextSettingDefault), c.gridFit) << c.name;
    }
}

}  // namespace
}  // namespace lumio::classic
