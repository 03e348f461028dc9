/*
 * Supplies the edge cutoffs that text is anti-aliased with, starting from a compiled-in set of
 * tables keyed by font name and style. Control runs in three steps: chooseCSMTable picks a table
 * for a font, selectCSMRows takes from it, or from the global table of the same name, the rows
 * around a size, and interpolateCSM blends them into one entry with effective cutoffs. isLightText
 * settles which colour class a colour belongs to. Table pointers passed between the steps belong
 * to a CSMTableList, so that list must outlive them.
 */
#include "text/classic/CsmTables.h"

#include <algorithm>
#include <array>
#include <span>

namespace lumio::classic {

namespace {

// A built-in row as written: size in points, colour class, outside and inside cutoffs.
struct BuiltinCsmRow {
    float points;
    // 0 is dark and 1 is light. builtin() casts the number straight to CsmColourType, so the two
    // must stay in step.
    int32_t colour;
    // Outside comes before inside here, the reverse of CSMEntry, which is why builtin() copies the
    // fields by name.
    float outside, inside;
};

// 96 pixels over 72 points, or 4/3: a 9 point row lands at 12 pixels and a 12 point row at 16.
constexpr float kCsmPointsToPixels = 1.3333334f;

// The repeated rows are identical, so which of them wins a tie in bracketRows makes no difference
// to the cutoffs.
constexpr BuiltinCsmRow kCsmRowsDefault[] = {{16, 1, -0.56f, 0.5f}, {32, 1, -0.8f, 0.8f}, {16, 1, -0.56f, 0.5f},
                                             {32, 1, -0.8f, 0.8f},  {16, 0, -0.56f, 0.5f}, {32, 0, -0.8f, 0.8f},
                                             {16, 0, -0.56f, 0.5f}, {32, 0, -0.8f, 0.8f}};
// Several fonts in kBuiltinCsmTables share this array and others below, so changing a number here
// changes the text of each font that lists it.
constexpr BuiltinCsmRow kCsmRowsAndale[] = {{6, 0, -0.405f, 0.304f}, {8, 0, -0.407f, 0.373f}, {9, 0, -0.42f, 0.56f},
                                            {13, 0, -0.42f, 0.56f},  {20, 0, -0.47f, 0.61f},  {6, 1, -0.675f, 0.075f},
                                            {9, 1, -0.595f, 0.255f}, {12, 1, -0.54f, 0.4f},   {20, 1, -0.55f, 0.65f}};
constexpr BuiltinCsmRow kCsmRowsArial[] = {{6, 0, -0.44f, 0.436f},  {8, 0, -0.43f, 0.494f}, {9, 0, -0.42f, 0.56f},
                                           {13, 0, -0.42f, 0.56f},  {20, 0, -0.47f, 0.61f}, {6, 1, -0.675f, 0.075f},
                                           {9, 1, -0.545f, 0.305f}, {12, 1, -0.5f, 0.44f},  {20, 1, -0.55f, 0.65f}};
constexpr BuiltinCsmRow kCsmRowsArialItalic[] = {{6, 0, -0.416f, 0.316f}, {12, 0, -0.416f, 0.516f},
                                                 {20, 0, -0.55f, 0.65f},  {6, 1, -0.685f, 0.065f},
                                                 {9, 1, -0.695f, 0.155f}, {12, 1, -0.62f, 0.32f},
                                                 {20, 1, -0.65f, 0.55f}};
constexpr BuiltinCsmRow kCsmRowsBlack[] = {{6, 0, -0.42f, 0.56f},   {12, 0, -0.42f, 0.56f}, {20, 0, -0.47f, 0.61f},
                                           {6, 1, -0.575f, 0.175f}, {9, 1, -0.395f, 0.455f}, {12, 1, -0.42f, 0.52f},
                                           {20, 1, -0.55f, 0.65f}};
constexpr BuiltinCsmRow kCsmRowsBernard[] = {{6, 0, -0.29f, 0.77f},   {12, 0, -0.44f, 0.54f},   {20, 0, -0.55f, 0.65f},
                                             {6, 1, -0.473f, 0.393f}, {12, 1, -0.443f, 0.498f}, {20, 1, -0.637f, 0.695f}};
constexpr BuiltinCsmRow kCsmRowsBodoni[] = {{6, 0, -0.485f, 0.336f}, {12, 0, -0.44f, 0.54f}, {20, 0, -0.55f, 0.65f},
                                            {6, 1, -0.765f, 0.105f}, {9, 1, -0.835f, 0.195f}, {12, 1, -0.76f, 0.32f},
                                            {20, 1, -0.8f, 0.4f}};
constexpr BuiltinCsmRow kCsmRowsCastellar[] = {{6, 0, -0.53f, 0.25f},   {9, 0, -0.44f, 0.2f},    {10, 0, -0.438f, 0.238f},
                                               {20, 0, -0.6f, 0.4f},    {6, 1, -0.825f, 0.075f}, {9, 1, -0.825f, 0.025f},
                                               {12, 1, -0.82f, 0.12f},  {20, 1, -0.86f, 0.34f}};
constexpr BuiltinCsmRow kCsmRowsGothic[] = {{6, 0, -0.45f, 0.33f},   {12, 0, -0.43f, 0.53f},  {20, 0, -0.55f, 0.65f},
                                            {6, 1, -0.715f, 0.035f}, {9, 1, -0.735f, 0.115f}, {12, 1, -0.65f, 0.29f},
                                            {20, 1, -0.66f, 0.54f}};
constexpr BuiltinCsmRow kCsmRowsComic[] = {{6, 0, -0.415f, 0.365f}, {12, 0, -0.43f, 0.53f}, {20, 0, -0.55f, 0.65f},
                                           {6, 1, -0.675f, 0.075f}, {9, 1, -0.545f, 0.305f}, {12, 1, -0.5f, 0.44f},
                                           {20, 1, -0.55f, 0.65f}};
constexpr BuiltinCsmRow kCsmRowsCurlz[] = {{6, 0, -0.485f, 0.336f}, {10, 0, -0.438f, 0.238f}, {20, 0, -0.6f, 0.4f},
                                           {6, 1, -0.781f, 0.01f},  {10, 1, -0.824f, 0.059f}, {20, 1, -0.86f, 0.34f}};
constexpr BuiltinCsmRow kCsmRowsGeorgia[] = {{6, 0, -0.5f, 0.56f},    {8, 0, -0.5f, 0.56f},    {9, 0, -0.48f, 0.55f},
                                             {10, 0, -0.475f, 0.575f}, {20, 0, -0.55f, 0.65f}, {6, 1, -0.725f, 0.025f},
                                             {9, 1, -0.895f, 0.155f}, {12, 1, -0.815f, 0.235f}, {20, 1, -0.79f, 0.41f}};
constexpr BuiltinCsmRow kCsmRowsGeorgiaItalic[] = {{6, 0, -0.465f, 0.315f}, {12, 0, -0.43f, 0.53f},
                                                   {20, 0, -0.55f, 0.65f},  {6, 1, -0.725f, 0.025f},
                                                   {6, 1, -0.745f, 0.105f}, {12, 1, -0.76f, 0.18f},
                                                   {20, 1, -0.79f, 0.41f}};
constexpr BuiltinCsmRow kCsmRowsHelvetica[] = {{6, 0, -0.407f, 0.373f}, {8, 0, -0.39f, 0.49f},   {9, 0, -0.42f, 0.56f},
                                               {13, 0, -0.42f, 0.56f},  {20, 0, -0.47f, 0.61f},  {6, 1, -0.675f, 0.075f},
                                               {9, 1, -0.595f, 0.255f}, {12, 1, -0.55f, 0.39f},  {20, 1, -0.55f, 0.65f}};
// Both dark rows hold the same cutoffs, so dark text gets -0.29 and 0.77 at every size before
// sharpness and thickness.
constexpr BuiltinCsmRow kCsmRowsImpact[] = {{6, 0, -0.29f, 0.77f},  {20, 0, -0.29f, 0.77f}, {6, 1, -0.675f, 0.075f},
                                            {9, 1, -0.405f, 0.45f}, {12, 1, -0.37f, 0.57f}, {20, 1, -0.5f, 0.7f}};
constexpr BuiltinCsmRow kCsmRowsTimesItalic[] = {{6, 0, -0.437f, 0.337f}, {12, 0, -0.43f, 0.53f},
                                                 {20, 0, -0.55f, 0.65f},  {6, 1, -0.735f, 0.015f},
                                                 {9, 1, -0.785f, 0.065f}, {12, 1, -0.73f, 0.21f},
                                                 {20, 1, -0.88f, 0.32f}};
constexpr BuiltinCsmRow kCsmRowsTrebuchet[] = {{6, 0, -0.36f, 0.42f},   {8, 0, -0.39f, 0.49f},   {9, 0, -0.42f, 0.56f},
                                               {13, 0, -0.42f, 0.56f},  {20, 0, -0.47f, 0.61f},  {6, 1, -0.675f, 0.075f},
                                               {9, 1, -0.595f, 0.255f}, {12, 1, -0.5f, 0.44f},   {20, 1, -0.55f, 0.65f}};

struct BuiltinCsmTable {
    const char* name;
    CsmStyle style;
    // A view of one of the static arrays above, not a copy; builtin() makes the copies.
    std::span<const BuiltinCsmRow> rows;
};

constexpr CsmStyle kCsmRegular = CsmStyle::Regular;
constexpr CsmStyle kCsmItalic = CsmStyle::Italic;

// Each name and style pair must appear once: builtin() goes through resetTable, which would clear
// the rows of an earlier twin instead of adding a table. Names are matched exactly, case included.
constexpr BuiltinCsmTable kBuiltinCsmTables[] = {
    {"default", kCsmRegular, kCsmRowsDefault},
    {"Andale Mono IPA", kCsmRegular, kCsmRowsAndale},
    {"Arial", kCsmRegular, kCsmRowsArial},
    {"Arial Italic", kCsmRegular, kCsmRowsArial},
    {"Arial", kCsmItalic, kCsmRowsArialItalic},
    {"Arial Black", kCsmRegular, kCsmRowsBlack},
    {"Bell MT", kCsmRegular, kCsmRowsAndale},
    {"Bernard MT Condensed", kCsmRegular, kCsmRowsBernard},
    {"Bodoni MT", kCsmRegular, kCsmRowsBodoni},
    {"Bookman OS", kCsmRegular, kCsmRowsArial},
    {"Calisto MT", kCsmRegular, kCsmRowsAndale},
    {"Castellar", kCsmRegular, kCsmRowsCastellar},
    {"Centaur", kCsmRegular, kCsmRowsBodoni},
    {"Century Gothic", kCsmRegular, kCsmRowsGothic},
    {"Century Schoolbook", kCsmRegular, kCsmRowsArial},
    {"Colona MT", kCsmRegular, kCsmRowsAndale},
    {"Comic Sans MS", kCsmRegular, kCsmRowsComic},
    {"Courier New", kCsmRegular, kCsmRowsCastellar},
    {"Curlz MT", kCsmRegular, kCsmRowsCurlz},
    {"Engravers MT", kCsmRegular, kCsmRowsBodoni},
    {"Felix Titling", kCsmRegular, kCsmRowsBodoni},
    {"Footlight MT Light", kCsmRegular, kCsmRowsBodoni},
    {"Forte", kCsmRegular, kCsmRowsBlack},
    {"Garamond", kCsmRegular, kCsmRowsBodoni},
    {"Georgia", kCsmRegular, kCsmRowsGeorgia},
    {"Georgia", kCsmItalic, kCsmRowsGeorgiaItalic},
    {"Gill Sans MT", kCsmRegular, kCsmRowsArial},
    {"Helvetica", kCsmRegular, kCsmRowsHelvetica},
    {"Impact", kCsmRegular, kCsmRowsImpact},
    {"Imprint MT Shadow", kCsmRegular, kCsmRowsBodoni},
    {"Lucida Console", kCsmRegular, kCsmRowsArial},
    {"Lucida Sans Regular", kCsmRegular, kCsmRowsArial},
    {"Matura MT Script Capitals", kCsmRegular, kCsmRowsBlack},
    {"OCR A Extended", kCsmRegular, kCsmRowsArial},
    {"Old English Text MT", kCsmRegular, kCsmRowsArial},
    {"Onyx", kCsmRegular, kCsmRowsArial},
    {"Palace Script MT", kCsmRegular, kCsmRowsBodoni},
    {"Perpetua", kCsmRegular, kCsmRowsBodoni},
    {"Perpetua Titling MT Light", kCsmRegular, kCsmRowsCastellar},
    {"Rockwell", kCsmRegular, kCsmRowsArial},
    {"Script MT Bold", kCsmRegular, kCsmRowsBlack},
    {"Tahoma", kCsmRegular, kCsmRowsArial},
    {"Times New Roman", kCsmRegular, kCsmRowsBodoni},
    {"Times New Roman", kCsmItalic, kCsmRowsTimesItalic},
    {"Trebuchet MS", kCsmRegular, kCsmRowsTrebuchet},
    {"Tw Cen MT", kCsmRegular, kCsmRowsArial},
    {"Verdana", kCsmRegular, kCsmRowsAndale},
    {"Webdings", kCsmRegular, kCsmRowsBlack},
    {"Windgdings", kCsmRegular, kCsmRowsBlack},
};
// Adding or removing a table stops the build here until the count is changed too.
static_assert(std::size(kBuiltinCsmTables) == 49);

// The rows of one colour class that bracket a size: a later row wins a tie for lower, the first
// for upper.
CsmRowPair bracketRows(const CSMTable& table, CsmColourType colour, float size) {
    // Stays empty only when the table has no row of this colour: any matching row is either at or
    // below the size or above it.
    CsmRowPair pair;
    for (const CSMEntry& row : table.rows) {
        if (row.colourType != colour) continue;
        if (row.fontSize <= size) {
            // The >= lets a later row of the same size replace an earlier one. Rows may come in
            // any order, since the whole table is scanned.
            if (!pair.lower || row.fontSize >= pair.lower->fontSize) pair.lower = row;
        } else if (!pair.upper || row.fontSize < pair.upper->fontSize) {
            // The strict < keeps the first of equal sizes. For light text of 30 pixels in the
            // default table, lower is 21.3 pixels and upper 42.7.
            pair.upper = row;
        }
    }
    return pair;
}

// The bracketing rows of the text's colour class, or of the other class when it has none.
CsmRowPair bracketRowsEitherClass(const CSMTable& table, bool light, float size) {
    const CsmColourType wanted = light ? CsmColourType::Light : CsmColourType::Dark;
    const CsmColourType other = light ? CsmColourType::Dark : CsmColourType::Light;
    CsmRowPair pair = bracketRows(table, wanted, size);
    // One bracketing row is enough to stay with the wanted class; the two classes are never mixed
    // in a pair.
    return pair.empty() ? bracketRows(table, other, size) : pair;
}

}  // namespace

CSMTableList CSMTableList::builtin() {
    CSMTableList list;
    for (const BuiltinCsmTable& source : kBuiltinCsmTables) {
        // The reference stays good while rows are added, because each table has its own heap
        // allocation.
        CSMTable& table = list.resetTable(source.name, source.style);
        for (const BuiltinCsmRow& row : source.rows) {
            // Unity keeps its default of 1 and the effective cutoffs stay 0 until interpolateCSM
            // fills them in on a copy.
            CSMEntry entry;
            entry.fontSize = row.points * kCsmPointsToPixels;
            entry.colourType = static_cast<CsmColourType>(row.colour);
            entry.insideCutoff = row.inside;
            entry.outsideCutoff = row.outside;
            table.rows.push_back(entry);
        }
    }
    return list;
}

const CSMTable* CSMTableList::find(std::string_view fontName, CsmStyle style) const {
    // Remembered during the scan and used only if no exact match turns up, so an exact table later
    // in the list still wins.
    const CSMTable* boldItalic = nullptr;
    for (const auto& table : tables_) {
        if (table->fontName != fontName) continue;
        if (table->style == style) return table.get();
        if (table->style == CsmStyle::BoldItalic) boldItalic = table.get();
    }
    // Bold, italic and bold italic requests may get the bold italic table; a regular request gets
    // an exact match or null.
    return style == CsmStyle::Regular ? nullptr : boldItalic;
}

CSMTable& CSMTableList::resetTable(std::string_view fontName, CsmStyle style) {
    for (auto& table : tables_) {
        if (table->fontName == fontName && table->style == style) {
            // Clears the table in place, so pointers to it stay valid but now see an empty row
            // list until the caller adds rows.
            table->rows.clear();
            return *table;
        }
    }
    // Held by unique_ptr so that growth of the vector moves only the pointers and tables already
    // handed out keep their addresses.
    auto table = std::make_unique<CSMTable>();
    table->fontName = fontName;
    table->style = style;
    tables_.push_back(std::move(table));
    return *tables_.back();
}

// The result may be null when the global list lacks the table asked for last; selectCSMRows
// accepts that.
const CSMTable* chooseCSMTable(const CSMTableList& global, const CSMTableList* movie, const CsmFontKey& font) {
    // Version-4 font definitions all take the global regular Arial table.
    if (font.outlineFontTag) return global.find("Arial", CsmStyle::Regular);
    const CsmStyle style = font.bold && font.italic ? CsmStyle::BoldItalic
                           : font.italic            ? CsmStyle::Italic
                           : font.bold              ? CsmStyle::Bold
                                                    : CsmStyle::Regular;
    // The movie's tables before the global ones, the font's style before regular.
    for (const CsmStyle tried : {style, CsmStyle::Regular}) {
        // Style outranks owner: a global italic table is taken before the movie's regular one.
        // With the built-in list and no movie tables, bold Arial finds nothing under bold and gets
        // regular Arial on the second pass.
        if (movie) {
            if (const CSMTable* table = movie->find(font.name, tried)) return table;
        }
        if (const CSMTable* table = global.find(font.name, tried)) return table;
    }
    // Failing a table of its name, the font's thickness hint picks one.
    const char* hinted = font.tableHint == 0   ? "Courier New"
                         : font.tableHint == 1 ? "Arial"
                         : font.tableHint == 2 ? "Arial Black"
                                               : "default";
    // A hint outside 0 to 2, such as the -1 a font key starts with, leads to the "default" table.
    return global.find(hinted, CsmStyle::Regular);
}

bool isLightText(uint32_t rgb) {
    // Bits above the low 24 are masked off, so an alpha byte there has no effect.
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // The weights add up to 100, so white gives 25500 and the sum cannot overflow. Grey 200 gives
    // exactly 20000 and counts as dark; grey 201 gives 20100 and is light.
    return r * 30 + g * 59 + b * 11 > 20000;
}

CsmRowPair selectCSMRows(const CSMTable* chosen, const CSMTableList& global, bool movieSwitchSet, bool light,
                         float size) {
    // An empty pair is a valid answer: interpolateCSM then uses the default cutoffs.
    if (!chosen) return {};
    // Looked up by name and style because the chosen table may be a movie's. When it is already a
    // global one, this normally finds the same table.
    const CSMTable* globalTwin = global.find(chosen->fontName, chosen->style);
    // The chosen table's own rows are ignored here, so a movie table with no global namesake ends
    // in the default cutoffs.
    if (movieSwitchSet) return globalTwin ? bracketRowsEitherClass(*globalTwin, light, size) : CsmRowPair{};
    CsmRowPair pair = bracketRowsEitherClass(*chosen, light, size);
    // Reached only when the chosen table has rows of neither class, for instance just after
    // resetTable has cleared it.
    if (pair.empty() && globalTwin) pair = bracketRowsEitherClass(*globalTwin, light, size);
    return pair;
}

// The stored cutoffs in the result are those of the row it was copied from; the blended and
// adjusted values go only into the effective fields.
CSMEntry interpolateCSM(const CsmRowPair& rows, float size, float sharpness, float thickness) {
    CSMEntry result;
    // With no rows these defaults, 0.5 inside and -0.56 outside, go on to the sharpness and
    // thickness step.
    float inside = result.insideCutoff, outside = result.outsideCutoff;
    if (rows.lower && rows.upper) {
        // Between two rows the cutoffs move linearly with the size.
        const CSMEntry& lower = *rows.lower;
        const CSMEntry& upper = *rows.upper;
        // bracketRows keeps lower at or below the size and upper strictly above it, so the divisor
        // is positive and t runs from 0 up to but not including 1. Light default rows at 32 pixels
        // give t = 0.5, inside 0.65 and outside -0.68.
        const float t = (size - lower.fontSize) / (upper.fontSize - lower.fontSize);
        result = lower;
        inside = lower.insideCutoff + (upper.insideCutoff - lower.insideCutoff) * t;
        outside = lower.outsideCutoff + (upper.outsideCutoff - lower.outsideCutoff) * t;
    } else if (rows.lower || rows.upper) {
        // Beyond the smallest or largest row the cutoffs are held, not extrapolated.
        result = rows.lower ? *rows.lower : *rows.upper;
        inside = result.insideCutoff;
        outside = result.outsideCutoff;
    }
    // Sharpness narrows the ramp; thickness moves both cutoffs outward, per pixel of size.
    const float s = std::clamp(sharpness / 10000.0f, -0.04f, 0.04f);
    // Thickness has effect up to 200 either way, and sharpness, clamped above, up to 400.
    const float k = std::clamp(thickness / 10000.0f, -0.02f, 0.02f);
    // At 20 pixels, sharpness 400 gives s = 0.04 and lowers inside by 0.4; thickness 200 gives k =
    // 0.02 and also lowers it by 0.4.
    result.effectiveInsideCutoff = inside + (-s / 2 - k) * size;
    // Sharpness has the opposite sign here, so the ramp narrows by s times the size: at 20 pixels
    // and sharpness 400, the default 1.06 shrinks to 0.26. Thickness shifts both ends equally and
    // leaves the width alone.
    result.effectiveOutsideCutoff = outside + (s / 2 - k) * size;
    return result;
}

}  // namespace lumio::classic
