// The text field engine's layout: line metrics, runs and tabs, alignment, word wrapping, the text
// width and height, autoSize bounds and break opportunities.
#include "text/classic/RichEdit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "text/classic/TextUnits.h"

namespace lumio::classic {

namespace {

// Either code ends a line by itself, so a CR LF pair counts as two line ends: wrapLine splits
// after the CR and the LF then stands on a line of its own.
bool isLayoutLineEnd(uint16_t c) { return c == 13 || c == 10; }
// The no-break space (160) trails like the plain one: both are left out of the aligned width and
// both stay on the line they follow when wrapLine splits it.
bool isTrailingSpace(uint16_t c) { return c == 32 || c == 160; }
constexpr uint16_t kTabUnit = 9;
constexpr uint16_t kPasswordUnit = 42;
// 720 twips are 36 pixels. lineLayout adds them to the block indent on each line of a bulleted
// paragraph, not just its first.
constexpr int32_t kBulletIndentTwips = 720;

}  // namespace

// -1 marks the width as unmeasured, since textWidth takes any value from 0 up as valid. The lines
// and their own cached metrics stay as they are.
void RichEdit::invalidateMeasures() {
    textWidthCache_ = -1;
    autoSizeValid_ = false;
}

// A line's height is built from the metrics of its formats, so both are dropped together; a line
// left valid would keep the height of the old metrics. The wrapping itself is not redone here.
void RichEdit::invalidateLayout() {
    for (std::size_t i = 0; i < charFormats_.size(); ++i) charFormats_.measured(i).invalidateMetrics();
    charFormat_.invalidateMetrics();
    for (auto& line : lines_) line->invalidate();
    invalidateMeasures();
}

// The invalidation comes first because relayout wraps by measured widths and by itself invalidates
// just the lines it joins or splits.
void RichEdit::relayoutAll() {
    invalidateLayout();
    relayout(0);
}

// The metrics are stored in the format itself, which is why it comes in non-const. The flag alone
// decides whether the device is asked, so after a change of font the old values are returned until
// the flag is cleared.
const ECharFormat& RichEdit::withMetrics(ECharFormat& format) {
    if ((format.styleFlags & ECharFormat::kMetricsCached) == 0) {
        const FieldFontMetrics metrics = device_.fontMetrics(format);
        format.ascent = metrics.ascent;
        format.descent = metrics.descent;
        format.halfHeight = metrics.halfHeight;
        format.styleFlags |= ECharFormat::kMetricsCached;
    }
    return format;
}

const ECharFormat& RichEdit::measuredFormat(uint16_t index) { return withMetrics(charFormats_.measured(index)); }

const ECharFormat& RichEdit::measuredCurrentFormat() { return withMetrics(charFormat_); }

// The first character decides for the whole line. An empty line, or one whose index lies outside
// the table, takes the field's current paragraph format. The result refers into the field, so it
// must not be kept across a change of paraFormats_.
const EParaFormat& RichEdit::paraOf(const ELine& line) const {
    if (line.chars.empty() || line.chars.front().paraFormat >= paraFormats_.size()) return paraFormat_;
    return paraFormats_[line.chars.front().paraFormat];
}

// A line that follows a mere wrap does not start a paragraph, since the line before it ends
// without a CR or LF. This keeps the first-line indent in lineLayout off the wrapped lines of a
// paragraph.
bool RichEdit::startsParagraph(int32_t line) const {
    if (line == 0) return true;
    const ELine& before = *lines_[static_cast<std::size_t>(line) - 1];
    return !before.chars.empty() && isLayoutLineEnd(before.chars.back().code);
}

// Ascent and descent are maximized separately, so a line can be higher than any of its formats:
// one with 10 and 4 beside one with 8 and 6 gives 10 + 6 = 16, plus the leading. The result is
// kept until the line is invalidated.
const ELine& RichEdit::lineMetrics(int32_t index) {
    ELine& line = *lines_[static_cast<std::size_t>(index)];
    if (line.metricsValid) return line;
    line.leading = toLayoutUnits(paraOf(line).leading);
    const ECharFormat& current = measuredCurrentFormat();
    int32_t ascent = current.ascent;
    int32_t descent = current.descent;
    if (!line.chars.empty()) {
        // The current format counts just for an empty line, which gets its height from what would
        // be typed there; with characters present the maximum starts again from zero.
        ascent = descent = 0;
        int32_t last = -1;
        for (const EChar& c : line.chars) {
            // Neighbouring characters mostly share a format, so a lookup is made where the format
            // changes and not for each character.
            if (c.charFormat == last) continue;
            last = c.charFormat;
            const ECharFormat& format = measuredFormat(c.charFormat);
            ascent = std::max(ascent, format.ascent);
            descent = std::max(descent, format.descent);
        }
    }
    line.ascent = ascent;
    line.descent = descent;
    line.height = ascent + descent + line.leading;
    // Negative leading can outweigh ascent and descent. Before version 8 the height then stays
    // negative and the lines below move up.
    if (version_ >= 8) line.height = std::max(0, line.height);
    line.metricsValid = true;
    return line;
}

// The values are worked out afresh at each call, from twips to layout units, and depend on the
// line's index as well as its characters: the insets are looked up by line number. The para
// pointer refers into the field and is meant for use at once.
RichEdit::LineLayout RichEdit::lineLayout(int32_t line) {
    const ELine& stored = *lines_[static_cast<std::size_t>(line)];
    LineLayout layout;
    layout.para = &paraOf(stored);
    const EParaFormat& para = *layout.para;
    // The indents are summed in twips and converted once, so rounding happens a single time.
    int32_t indent = para.blockIndent + (para.bullet ? kBulletIndentTwips : 0);
    if (startsParagraph(line)) indent += para.indent;
    layout.startIndent = toLayoutUnits(indent);
    // The inset lists have one entry per line from the top; a line past the end of its list has no
    // inset.
    const auto inset = [&](const std::vector<uint16_t>& insets) {
        return static_cast<std::size_t>(line) < insets.size() ? insets[static_cast<std::size_t>(line)] : 0;
    };
    // The images beside the line inset it on their side.
    const std::pair<int32_t, int32_t> images =
        static_cast<std::size_t>(line) < imageInsets_.size() ? imageInsets_[static_cast<std::size_t>(line)]
                                                             : std::pair<int32_t, int32_t>{0, 0};
    // The widest of the three wins, they are not added: a margin of 100, an inset of 300 and an
    // image of 260 give 300 twips. The image's value already contains the paragraph margin, which
    // placeImagesAfterLine adds to it, so the maximum does not lose that margin.
    layout.leftMargin = toLayoutUnits(std::max({para.leftMargin, static_cast<int32_t>(inset(para.leftInsets)), images.first}));
    layout.rightMargin =
        toLayoutUnits(std::max({para.rightMargin, static_cast<int32_t>(inset(para.rightInsets)), images.second}));
    return layout;
}

// An empty text rectangle counts as one from 0 to 0.
int32_t RichEdit::startX(const LineLayout& layout) const {
    const int64_t xmin = textRect_.isEmpty() ? 0 : textRect_.xmin;
    const int64_t xmax = textRect_.isEmpty() ? 0 : textRect_.xmax;
    // Markup sets margins and indents anywhere in the int32 range: their sum is taken in 64 bits, and
    // the line starts no further right than the text's right edge.
    const int64_t inset = static_cast<int64_t>(layout.startIndent) + layout.leftMargin;
    // With xmin 40, an indent of -300 and a margin of 100 the inset is -200: before version 8 the
    // line starts at -160, left of the text rectangle, from version 8 at 40.
    const int64_t x = (version_ < 8 ? inset : std::max<int64_t>(inset, 0)) + xmin;
    return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, xmax));
}

// Returns the distance from x to the next stop, not the stop's position, and 0 when no usable stop
// lies to the right, in which case the tab takes no room.
int32_t RichEdit::tabAdvance(const ECharFormat& format, const LineLayout& layout, int32_t x) {
    // Stops are placed in 64 bits: a stop the markup or a script set to any int32 (up to 2^31 - 1
    // pixels, 20 times as many twips) is never reached when it lies past kLargestTabPosition, which
    // leaves the line's runs after the tab room in its int32 x.
    const EParaFormat& para = *layout.para;
    if (para.tabStops.empty()) {
        // Default stops are multiples of the interval counted from x 0, not from the line's
        // margin. With a halfHeight of 60 the interval is 240: from x 250 the next stop is 480, an
        // advance of 230, and from exactly 480 it is 720, so a tab on a stop moves on to the
        // following one.
        const int64_t interval = 4 * int64_t{format.halfHeight};
        if (interval <= 0) return 0;
        const int64_t next = (x / interval + 1) * interval;
        return next <= kLargestTabPosition ? static_cast<int32_t>(next - x) : 0;
    }
    const int32_t xmin = textRect_.isEmpty() ? 0 : textRect_.xmin;
    // The first stop in list order that lies beyond x is taken, so the nearest one is found when
    // the list ascends. Stops are in pixels and count from the left margin, without the line's
    // indent.
    for (int32_t stop : para.tabStops) {
        const int64_t twips = int64_t{stop} * 20;
        if (twips > kLargestTabPosition || twips < -kLargestTabPosition) continue;
        const int64_t position = int64_t{xmin} + layout.leftMargin + toLayoutUnits(static_cast<int32_t>(twips));
        if (position > kLargestTabPosition) continue;
        if (position > x) return static_cast<int32_t>(position - x);
    }
    return 0;
}

// Returns a width, yet needs the x the characters start at: a tab reaches to a fixed stop, so the
// same characters are wider or narrower depending on where they begin. The caller must pass the
// true position of the character at first.
int32_t RichEdit::measureChars(int32_t lineIndex, int32_t first, int32_t last, int32_t start) {
    const ELine& line = *lines_[static_cast<std::size_t>(lineIndex)];
    // The line's layout places tabs; it is looked up at the first tab, most measures having none.
    std::optional<LineLayout> layout;
    last = std::min(last, static_cast<int32_t>(line.chars.size()));
    // One line end at the close of the range is dropped, since it takes no room on the line.
    if (last > first && isLayoutLineEnd(line.chars[static_cast<std::size_t>(last) - 1].code)) --last;
    const bool password = hasFlag(kPassword);
    int32_t x = start;
    // A buffer shared with extendCharEnds and passwordXAfterChar to save allocations. Each of them
    // refills it before use, so nothing in it may be relied on after a call to another.
    std::vector<uint16_t>& units = measuredUnits_;
    int32_t i = first;
    while (i < last) {
        const EChar& c = line.chars[static_cast<std::size_t>(i)];
        const ECharFormat& format = measuredFormat(c.charFormat);
        // In a password field a tab is masked like any other character and therefore measured as a
        // glyph, with no stop involved.
        if (c.code == kTabUnit && !password) {
            if (!layout) layout = lineLayout(lineIndex);
            x += tabAdvance(format, *layout, x);
            ++i;
            continue;
        }
        int32_t j = i;
        units.clear();
        while (j < last && line.chars[static_cast<std::size_t>(j)].charFormat == c.charFormat &&
               (password || line.chars[static_cast<std::size_t>(j)].code != kTabUnit)) {
            units.push_back(password ? kPasswordUnit : line.chars[static_cast<std::size_t>(j)].code);
            ++j;
        }
        // The following unit is read from the whole line and not just up to last, so the last
        // character of a partial measure is handed the same neighbour it has in the line. 0 stands
        // for the line's end.
        const uint16_t next = j < static_cast<int32_t>(line.chars.size()) ? line.chars[static_cast<std::size_t>(j)].code : 0;
        x += device_.measureRun(format, units.data(), static_cast<int32_t>(units.size()), next);
        i = j;
    }
    return x - start;
}

// Gives the x to the right of the character at last, or start for a negative last. The known
// vector belongs to one line and one start: the caller passes it in empty and reuses it while
// trying several break positions, as long as the line's characters do not change.
int32_t RichEdit::xAfterChar(int32_t lineIndex, int32_t last, int32_t start, std::vector<int32_t>& known) {
    if (last < 0) return start;
    // Outside twip mode the whole stretch from the line's beginning is measured anew at each call
    // and known stays unused.
    if (!device_.twipMode()) return start + measureChars(lineIndex, 0, last + 1, start);
    if (hasFlag(kPassword)) return passwordXAfterChar(lineIndex, last, start, known);
    // Entry i is the x after character i, so an answer for last needs last + 1 entries; the ones
    // already there are not measured again.
    if (static_cast<int32_t>(known.size()) <= last) extendCharEnds(lineIndex, last, start, known);
    return known[static_cast<std::size_t>(last)];
}

// Continues where known stops. With three entries ending at x 400 and last 5, it resumes at
// character 3 from x 400 and appends three more. Every character gets an entry, even one without
// width, because the index in known must equal the index in the line.
void RichEdit::extendCharEnds(int32_t lineIndex, int32_t last, int32_t start, std::vector<int32_t>& known) {
    const ELine& line = *lines_[static_cast<std::size_t>(lineIndex)];
    const auto size = static_cast<int32_t>(line.chars.size());
    const auto code = [&](int32_t i) { return line.chars[static_cast<std::size_t>(i)].code; };
    std::optional<LineLayout> layout;
    std::vector<uint16_t>& units = measuredUnits_;
    std::vector<int32_t>& widths = measuredWidths_;
    auto k = static_cast<int32_t>(known.size());
    int32_t x = known.empty() ? start : known.back();
    while (k <= last) {
        // Past the line's end, and at a CR or LF, the measure gains nothing.
        if (k >= size || isLayoutLineEnd(code(k))) {
            // The repeated x keeps known[last] present even when last lies beyond the line.
            known.push_back(x);
            ++k;
            continue;
        }
        const EChar& c = line.chars[static_cast<std::size_t>(k)];
        const ECharFormat& format = measuredFormat(c.charFormat);
        if (c.code == kTabUnit) {
            if (!layout) layout = lineLayout(lineIndex);
            x += tabAdvance(format, *layout, x);
            known.push_back(x);
            ++k;
            continue;
        }
        // The run of this format up to the next tab or character last, each unit kerned with the
        // character after it.
        int32_t j = k;
        units.clear();
        while (j <= last && j < size && line.chars[static_cast<std::size_t>(j)].charFormat == c.charFormat &&
               code(j) != kTabUnit) {
            units.push_back(code(j));
            ++j;
        }
        widths.resize(units.size());
        // The unit after the run is handed over even when the run was cut short at last, so a
        // later call that resumes there finds the preceding width already measured against its
        // real neighbour.
        device_.embeddedUnitWidths(format, units.data(), static_cast<int32_t>(units.size()), j < size ? code(j) : 0,
                                   widths.data());
        for (int32_t i = k; i < j; ++i) {
            // A line end inside the run was measured with it, but its width is not added; it still
            // gets its entry below.
            if (!isLayoutLineEnd(code(i))) x += widths[static_cast<std::size_t>(i - k)];
            known.push_back(x);
        }
        k = j;
    }
}

// The characters before the measured one come from known and the measured one is added by itself
// with its own following character. For a run of 8 and last 5, one pass of the loop stores all 8
// ends, and the result is known[4] plus one mask character.
int32_t RichEdit::passwordXAfterChar(int32_t lineIndex, int32_t last, int32_t start, std::vector<int32_t>& known) {
    const ELine& line = *lines_[static_cast<std::size_t>(lineIndex)];
    const auto size = static_cast<int32_t>(line.chars.size());
    const auto code = [&](int32_t i) { return line.chars[static_cast<std::size_t>(i)].code; };
    const auto format = [&](int32_t i) { return line.chars[static_cast<std::size_t>(i)].charFormat; };
    // The last character measured: a trailing CR or LF is left out, as measureChars leaves it.
    int32_t measured = std::min(last, size - 1);
    if (measured >= 0 && isLayoutLineEnd(code(measured))) --measured;
    // An empty line, or one holding nothing but a line end, has no measurable character.
    if (measured < 0) return start;
    std::vector<uint16_t>& units = measuredUnits_;
    std::vector<int32_t>& widths = measuredWidths_;
    // Stops at the character before the measured one, since that is the last entry read below.
    // Whole runs of one format are stored at a time, so known may grow past it.
    while (static_cast<int32_t>(known.size()) < measured) {
        const auto k = static_cast<int32_t>(known.size());
        int32_t j = k;
        while (j < size && format(j) == format(k)) ++j;
        units.assign(static_cast<std::size_t>(j - k), kPasswordUnit);
        widths.resize(units.size());
        device_.embeddedUnitWidths(measuredFormat(format(k)), units.data(), j - k, j < size ? code(j) : 0, widths.data());
        int32_t x = known.empty() ? start : known.back();
        for (const int32_t width : widths) known.push_back(x += width);
    }
    const int32_t before = measured == 0 ? start : known[static_cast<std::size_t>(measured) - 1];
    const uint16_t unit = kPasswordUnit;
    return before + device_.measureRun(measuredFormat(format(measured)), &unit, 1,
                                       measured + 1 < size ? code(measured + 1) : 0);
}

// Cuts the line into runs of a character count and a width, each of one format, with each tab a
// run of its own unless the field masks its text. xOfOffset and placedGlyphs walk these runs and
// rely on both rules. Trailing line ends belong to no run, so the counts can add up to less than
// the line's length.
void RichEdit::buildRuns(int32_t lineIndex) {
    ELine& line = *lines_[static_cast<std::size_t>(lineIndex)];
    if (line.runsValid) return;
    line.runs.clear();
    const LineLayout layout = lineLayout(lineIndex);
    int32_t count = static_cast<int32_t>(line.chars.size());
    while (count > 0 && isLayoutLineEnd(line.chars[static_cast<std::size_t>(count) - 1].code)) --count;
    const bool password = hasFlag(kPassword);
    int32_t x = startX(layout);
    int32_t i = 0;
    while (i < count) {
        const EChar& c = line.chars[static_cast<std::size_t>(i)];
        int32_t j = i + 1;
        if (!(c.code == kTabUnit && !password)) {
            while (j < count && line.chars[static_cast<std::size_t>(j)].charFormat == c.charFormat &&
                   (password || line.chars[static_cast<std::size_t>(j)].code != kTabUnit)) {
                ++j;
            }
        }
        // The running x goes in as the start so that a tab run reaches its real stop.
        const int32_t width = measureChars(lineIndex, i, j, x);
        line.runs.emplace_back(j - i, width);
        x += width;
        i = j;
    }
    line.runsValid = true;
}

// The shift alignment gives a line of the given width (trailing spaces left out from version 8).
int32_t RichEdit::alignOffset(int32_t lineIndex, const LineLayout& layout, double width, double trailing,
                              int32_t start) {
    // The room runs from the line's own start, indent and margin included, to the right margin.
    const int32_t xmax = textRect_.isEmpty() ? 0 : textRect_.xmax;
    const int32_t available = std::max(0, xmax - start - layout.rightMargin);
    const double shown = version_ >= 8 ? width - trailing : width;
    (void)lineIndex;
    switch (layout.para->align) {
    // A line wider than its room gets no shift instead of a negative one and stays at its start.
    // With 1000 available and 700 shown, right alignment shifts by 299 and centring by 150.
    case EParaFormat::kRight: return std::max(0, static_cast<int32_t>(available - shown) - 1);
    case EParaFormat::kCenter: return std::max(0, static_cast<int32_t>(available - shown) >> 1);
    default: return 0;
    }
}

// Gives the x of the left edge of the character at offset. An offset at or past the end of the
// runs, such as that of the line's CR, gives the end of the text. With noAlign the alignment shift
// is left out, and lineEnd, if given, receives the end under the same rule.
double RichEdit::xOfOffset(int32_t lineIndex, int32_t offset, bool noAlign, double* lineEnd) {
    buildRuns(lineIndex);
    const ELine& line = *lines_[static_cast<std::size_t>(lineIndex)];
    const LineLayout layout = lineLayout(lineIndex);
    const int32_t start = startX(layout);
    double x = start;
    double result = -1;
    int32_t index = 0;
    for (const auto& [count, width] : line.runs) {
        if (result < 0 && offset == index) result = x;
        // Inside a run the part before the offset is measured separately; at a run's first
        // character the sum of the runs before it is enough.
        if (result < 0 && offset > index && offset < index + count) {
            result = x + measureChars(lineIndex, index, offset, static_cast<int32_t>(x));
        }
        x += width;
        index += count;
    }
    if (result < 0) result = x;
    double end = x;
    if (!noAlign && layout.para->align != EParaFormat::kLeft && version_ >= 7) {
        int32_t last = static_cast<int32_t>(line.chars.size());
        while (last > 0 && isLayoutLineEnd(line.chars[static_cast<std::size_t>(last) - 1].code)) --last;
        int32_t trailingStart = last;
        while (trailingStart > 0 && isTrailingSpace(line.chars[static_cast<std::size_t>(trailingStart) - 1].code)) {
            --trailingStart;
        }
        // This stretch holds nothing but spaces and no tab, so the x it is measured from does not
        // affect the width.
        const double trailing =
            trailingStart < last ? measureChars(lineIndex, trailingStart, last, static_cast<int32_t>(x)) : 0;
        const int32_t shift = alignOffset(lineIndex, layout, x - start, trailing, start);
        result += shift;
        end += shift;
    }
    if (lineEnd != nullptr) *lineEnd = end;
    return result;
}

// ---- Word wrapping ----------------------------------------------------------------------------------

bool RichEdit::wrapBreakAfter(const ELine& line, int32_t index) const {
    // The next unit is 0 at the end of the line, even if the text goes on in the following line.
    // wrapLine joins the paragraph before it asks, so the neighbour is the real one there.
    const auto count = static_cast<int32_t>(line.chars.size());
    const uint16_t c = line.chars[static_cast<std::size_t>(index)].code;
    const uint16_t n = index + 1 < count ? line.chars[static_cast<std::size_t>(index) + 1].code : 0;
    if (version_ >= 8) return breakAfterV8(c, n, language_);
    if (version_ >= 6) return breakAfter(c, n, language_);
    const bool doubleByte = (charFormats_[line.chars[static_cast<std::size_t>(index)].charFormat].styleFlags &
                             ECharFormat::kDoubleByte) != 0;
    return breakAfterSimple(c, n, doubleByte, false);
}

// The at parameter is the number of characters that stay. With 0 or the full length nothing
// happens, so a split leaves no empty line behind. lines_ holds pointers, so inserting a line does
// not move the one that line refers to.
void RichEdit::splitLine(int32_t lineIndex, int32_t at) {
    ELine& line = *lines_[static_cast<std::size_t>(lineIndex)];
    if (at <= 0 || at >= static_cast<int32_t>(line.chars.size())) return;
    insertLine(lineIndex + 1);
    ELine& next = *lines_[static_cast<std::size_t>(lineIndex) + 1];
    next.chars.assign(line.chars.begin() + at, line.chars.end());
    line.chars.resize(static_cast<std::size_t>(at));
    line.invalidate();
    next.invalidate();
}

// Wraps one line and leaves the rest to the next, which relayout visits afterwards. Earlier wraps
// are undone first: with "ab cd " and "ef" stored as two lines of a paragraph, the first takes
// "ef" back and is then split afresh. averageAdvance only sets where the search for the break
// begins; 0 means no estimate.
int32_t RichEdit::wrapLine(int32_t lineIndex, int32_t averageAdvance) {
    // Paragraph structure first: a line end inside the line splits it; a line without one takes
    // the next line's characters.
    for (;;) {
        ELine& line = *lines_[static_cast<std::size_t>(lineIndex)];
        const auto count = static_cast<int32_t>(line.chars.size());
        const auto end = std::find_if(line.chars.begin(), line.chars.end(),
                                      [](const EChar& c) { return isLayoutLineEnd(c.code); });
        // A line end in last place needs no split. After one elsewhere the rest becomes the next
        // line, and the loop can stop because the line is now closed by its line end.
        if (end != line.chars.end() && end + 1 != line.chars.end()) {
            splitLine(lineIndex, static_cast<int32_t>(end - line.chars.begin()) + 1);
            break;
        }
        // The loop runs again after taking a line, since the characters taken may contain a line
        // end or yet another line may have to follow.
        if (end == line.chars.end() && lineIndex + 1 < lineCount()) {
            ELine& next = *lines_[static_cast<std::size_t>(lineIndex) + 1];
            line.chars.insert(line.chars.end(), next.chars.begin(), next.chars.end());
            next.chars.clear();
            lines_.erase(lines_.begin() + lineIndex + 1);
            line.invalidate();
            continue;
        }
        (void)count;
        break;
    }
    ELine& line = *lines_[static_cast<std::size_t>(lineIndex)];
    const auto count = static_cast<int32_t>(line.chars.size());
    if (hasFlag(kWordWrap) && count > 0 && !textRect_.isEmpty() && version_ < 8) {
        wrapLineLegacy(lineIndex, averageAdvance);
    } else if (hasFlag(kWordWrap) && count > 0 && !textRect_.isEmpty()) {
        const LineLayout layout = lineLayout(lineIndex);
        const int32_t xmin = textRect_.xmin;
        const int32_t xmax = textRect_.xmax;
        const int32_t width = xmax - xmin;
        // Both limits are held inside the text rectangle and the right one is not left of the left
        // one, so available is never negative. With xmin 40, xmax 2040 and margins of 100 and 300,
        // m is 140, t is 1740 and available is 1600. The first-line indent is missing here but is
        // part of start, from which the characters are measured.
        int32_t t = std::max(xmax - std::min(width, layout.rightMargin), xmin);
        const int32_t m = std::min(xmin + std::min(width, layout.leftMargin), xmax);
        t = std::max(t, m);
        const int32_t available = t - m;
        int32_t end = count - 1;
        for (int32_t i = 0; i < count; ++i) {
            if (isLayoutLineEnd(line.chars[static_cast<std::size_t>(i)].code)) {
                end = i;
                break;
            }
        }
        // With 1600 available and an average of 120, n is 13 and the search starts at index 12.
        // Without an estimate it starts at the end of the line.
        int32_t guess = end;
        if (averageAdvance >= 1) {
            const int32_t n = available / averageAdvance;
            if (n >= 1) {
                const int32_t g = n == 1 ? 1 : n - 1;
                if (g < count) guess = std::min(g, end);
            }
        }
        const int32_t start = startX(layout);
        std::vector<int32_t> known;
        const auto xAfter = [&](int32_t last) { return xAfterChar(lineIndex, last, start, known); };
        int32_t d = guess;
        bool found = false;
        // Goes to the nearest break at or before the guess; without one, d stays at the guess
        // itself and found stays false.
        for (int32_t j = guess; j >= 0; --j) {
            if (wrapBreakAfter(line, j)) {
                d = j;
                found = true;
                break;
            }
        }
        int32_t e = xAfter(d);
        if (t < e) {
            bool moved = found;
            // Each pass goes back one break and measures again, until the line fits or no earlier
            // break is left. In the latter case the loop below gives up single characters, but not
            // the first, so even a very narrow field keeps one character per line and the layout
            // moves forward.
            while (moved && t < e) {
                moved = false;
                for (int32_t j = d - 1; j >= 0; --j) {
                    if (wrapBreakAfter(line, j)) {
                        d = j;
                        e = xAfter(d);
                        moved = true;
                        break;
                    }
                }
            }
            while (t < e && d > 0) e = xAfter(--d);
        } else {
            bool added = false;
            // The guess fits, so the line is extended break by break while the text still ends at
            // or left of t.
            for (;;) {
                int32_t k = -1;
                for (int32_t j = d + 1; j <= end; ++j) {
                    if (wrapBreakAfter(line, j)) {
                        k = j;
                        break;
                    }
                }
                if (k < 0) {
                    // With no further break, the remaining characters are taken together if they
                    // end short of t. The comparison is strict here, whereas a break may end
                    // exactly on t.
                    if (d < end && xAfter(end) < t) {
                        d = end;
                        added = true;
                    }
                    break;
                }
                const int32_t ek = xAfter(k);
                if (ek > t) break;
                d = k;
                e = ek;
                added = true;
            }
            // From version 9, a line in which no break was found at all is filled with as many
            // single characters as fit.
            if (version_ > 8 && !found && !added) {
                while (d < end && xAfter(d + 1) <= t) ++d;
            }
        }
        while (d + 1 < count && isTrailingSpace(line.chars[static_cast<std::size_t>(d) + 1].code)) ++d;
        // The spaces skipped just above stay on the line even beyond its right limit, and a line
        // end after them is kept with them; otherwise it would be wrapped onto a line of its own
        // and show as an empty line.
        if (d + 1 < count && isLayoutLineEnd(line.chars[static_cast<std::size_t>(d) + 1].code)) ++d;
        if (d + 1 < count) splitLine(lineIndex, d + 1);
    }
    // Text that ends in a CR or LF has an empty line after it, where the caret can stand. relayout
    // visits that line too, and being empty it adds no further one.
    if (lineIndex == lineCount() - 1) {
        const ELine& last = *lines_.back();
        if (!last.chars.empty() && isLayoutLineEnd(last.chars.back().code)) insertLine(lineCount());
    }
    return lineIndex;
}

// The wrap of content before version 8: the last fitting character decides the split, after a
// space or line feed behind it, after a break opportunity, or after the last opportunity before it.
void RichEdit::wrapLineLegacy(int32_t lineIndex, int32_t averageAdvance) {
    ELine& line = *lines_[static_cast<std::size_t>(lineIndex)];
    const auto count = static_cast<int32_t>(line.chars.size());
    const LineLayout layout = lineLayout(lineIndex);
    const int32_t xmin = textRect_.xmin;
    const int32_t xmax = textRect_.xmax;
    const int32_t width = xmax - xmin;
    // The same limits as in wrapLine, held inside the text rectangle.
    int32_t t = std::max(xmax - std::min(width, layout.rightMargin), xmin);
    const int32_t m = std::min(xmin + std::min(width, layout.leftMargin), xmax);
    t = std::max(t, m);
    const int32_t available = t - m;
    const auto code = [&](int32_t i) { return line.chars[static_cast<std::size_t>(i)].code; };
    int32_t i = count - 1;
    if (averageAdvance >= 1 && available / averageAdvance >= 1) {
        const int32_t n = available / averageAdvance;
        i = std::min(n == 1 ? 1 : n - 1, count - 1);
    }
    if (version_ > 27 && i < count - 1 && code(i) != ' ' && code(i + 1) == ' ') ++i;
    int32_t d = i;
    bool lineEndBefore = false;
    // wrapLine leaves a line end nowhere but in last place, so finding one up to i means that i is
    // the line's last character. The whole line is then tried first, without going back to a
    // break.
    for (int32_t k = 0; k <= i; ++k) lineEndBefore = lineEndBefore || isLayoutLineEnd(code(k));
    if (!lineEndBefore) {
        // Looks for a break strictly before i; a break right after i is left to the forward search
        // below.
        for (int32_t j = i; j >= 1; --j) {
            if (wrapBreakAfter(line, j - 1)) {
                d = j - 1;
                break;
            }
        }
    }
    const int32_t start = startX(layout);
    std::vector<int32_t> known;
    const auto xAfter = [&](int32_t last) { return xAfterChar(lineIndex, last, start, known); };
    int32_t v = xAfter(d);
    if (t < v) {
        while (t < v && d > 0) {
            int32_t previous = -1;
            for (int32_t k = d - 1; k >= 0; --k) {
                if (wrapBreakAfter(line, k)) {
                    previous = k;
                    break;
                }
            }
            // Without an earlier break the line gives up one character at a time. The loop ends at
            // d 0, so one character stays however narrow the field is.
            d = previous >= 0 ? previous : d - 1;
            v = xAfter(d);
        }
    } else {
        // Moves ahead a whole unbroken piece at a time, up to the next break, line end or last
        // character, and keeps it if it ends at or left of t.
        for (;;) {
            int32_t next = d + 1;
            while (next < count - 1 && !wrapBreakAfter(line, next) && !isLayoutLineEnd(code(next))) ++next;
            if (next >= count || xAfter(next) > t) break;
            d = next;
            if (isLayoutLineEnd(code(d))) break;
        }
    }
    const int32_t f = d;
    int32_t split = -1;
    if (f < count - 1) {
        // One space or line feed after the last fitting character is pulled onto this line even if
        // it passes the limit. From version 8 wrapLine takes all the trailing spaces.
        if (code(f + 1) == ' ' || code(f + 1) == 10) {
            split = std::min(f + 2, count);
        } else if (wrapBreakAfter(line, f)) {
            split = f + 1;
        } else {
            // With no break after f, the split falls back to the nearest break before it, and
            // stays right after f when there is none.
            split = f + 1;
            for (int32_t k = f - 1; k >= 0; --k) {
                if (wrapBreakAfter(line, k)) {
                    split = k + 1;
                    break;
                }
            }
        }
    }
    // A split of -1 means that everything fits, and one equal to count that just the pulled
    // character was left over; neither needs a new line.
    if (split >= 1 && split < count) splitLine(lineIndex, split);
}

// Lays out the lines from firstLine to the end of the text, each one first taking back what an
// earlier wrap had moved on. The lines_ list must hold at least one line.
void RichEdit::relayout(int32_t firstLine) {
    // Images are placed from the first line on, each line's insets known before it is wrapped.
    const bool withImages = !images_.empty();
    // Insets depend on the height of the text above, so with images a layout cannot begin in the
    // middle. The second condition covers images that have gone: their old insets are still there
    // and need one full pass to disappear.
    if (withImages || !imageInsets_.empty()) {
        firstLine = 0;
        imageInsets_.clear();
        for (ImageTag& image : images_) image.state = ImageTag::kUnplaced;
        if (withImages && images_.front().atTextStart) {
            // An image before all text sits at the top, beside the first line.
            images_.front().y = 0;
            images_.front().state = ImageTag::kPlaced;
            placeImagesAfterLine(-1, 0, 0);
        }
    }
    firstLine = std::clamp(firstLine, 0, lineCount() - 1);
    int32_t average = 0;
    const ELine& first = *lines_[static_cast<std::size_t>(firstLine)];
    if (hasFlag(kWordWrap) && !first.chars.empty()) {
        // From version 8 at most 100 characters are sampled, which keeps a long first line cheap
        // to measure.
        const auto sample = static_cast<int32_t>(version_ >= 8 ? std::min<std::size_t>(first.chars.size(), 100)
                                                               : first.chars.size());
        const int32_t width = measureChars(firstLine, 0, sample, startX(lineLayout(firstLine)));
        // A width of 12000 over 100 characters gives an average of 120. The minimum of 1 keeps
        // text without width from counting as no estimate.
        average = std::max(1, EDevice::divide(width, sample));
    }
    int64_t charTotal = 0;
    int32_t heightTotal = 0;
    // The line count is read anew at each step because wrapLine both adds and removes lines.
    for (int32_t i = firstLine; i < lineCount(); ++i) {
        i = wrapLine(i, average);
        if (!withImages) continue;
        charTotal += static_cast<int64_t>(lines_[static_cast<std::size_t>(i)]->chars.size());
        heightTotal += lineMetrics(i).height;
        // The order matters: the finished line's height decides which images stand beside the next
        // one, and that line's inset must be known before wrapLine reaches it.
        placeImagesAfterLine(i, charTotal, heightTotal);
    }
    invalidateMeasures();
    // Comes last because it calls the image host, whose script may bring about another layout; by
    // now the lines are finished and the cached measures dropped.
    if (withImages && !htmlImporting_) positionImages();
}

// ---- Measures ---------------------------------------------------------------------------------------

int32_t RichEdit::textWidth() {
    // Any width from 0 up is a cached result. The maximum below starts at 0, so a measured width
    // cannot be taken for the unmeasured -1.
    if (textWidthCache_ >= 0) return textWidthCache_;
    double widest = 0;
    const int32_t xmin = textRect_.isEmpty() ? 0 : textRect_.xmin;
    for (int32_t i = 0; i < lineCount(); ++i) {
        double end = 0;
        const double start = xOfOffset(i, 0, false, &end);
        // From version 7 a line counts from its own start, before that from the left edge of the
        // text. With xmin 40, a start of 300 and an end of 1300 the width is 1000 or 1260.
        widest = std::max(widest, end - (version_ >= 7 ? start : xmin));
    }
    textWidthCache_ = static_cast<int32_t>(widest);
    return textWidthCache_;
}

int32_t RichEdit::textHeight() {
    int32_t count = lineCount();
    // In a read-only field the empty line after a final line end adds no height, as no caret goes
    // there.
    if (hasFlag(kReadOnly) && count > 0 && lines_.back()->chars.empty()) --count;
    // With a single character format and a single paragraph format the lines are taken to be
    // equally high, so measuring the first is enough.
    const bool uniform = charFormats_.size() == 1 && paraFormats_.size() == 1 && lineCount() > 0;
    int32_t height = 0;
    if (uniform) {
        height = lineMetrics(0).height * count;
    } else {
        for (int32_t i = 0; i < count; ++i) height += lineMetrics(i).height;
    }
    // From version 8 the leading below the last line is not part of the height: three lines of
    // 240, each with a leading of 40, give 720 - 40 = 680. A single line keeps its leading.
    if (version_ > 7 && count > 1) height -= lineMetrics(count - 1).leading;
    return height;
}

// Works from the cached text measures to a new frame and returns the old one unchanged when
// autosizing is off or nothing was invalidated since. A changed frame also resets both scroll
// positions and, under word wrap, lays the text out again.
SRECT RichEdit::updateAutoSizeBounds() {
    if (autoSize_ == kAutoSizeNone || autoSizeValid_) return frameRect_;
    int32_t contentWidth = 0;
    // textWidth leaves out the margins and indent, so they are added here. The largest of them and
    // the widest text may come from different lines.
    if (version_ >= 8) {
        for (int32_t i = 0; i < lineCount(); ++i) {
            const LineLayout layout = lineLayout(i);
            contentWidth = std::max(contentWidth, layout.rightMargin + std::max(0, layout.startIndent + layout.leftMargin));
        }
    }
    double right = contentWidth + textWidth();
    double bottom = textHeight();
    if (editable()) right += measuredCurrentFormat().halfHeight / 2;
    // Measures are in layout units up to here, while the frame is in twips.
    right = toTwips(right);
    bottom = toTwips(bottom);
    // The additional 80 twips are 4 pixels, in the width and in the height.
    const auto boxWidth = static_cast<int32_t>(std::lround(right)) + 80;
    const auto boxHeight = static_cast<int32_t>(std::lround(bottom)) + 80;
    SRECT frame = frameRect_;
    if (!hasFlag(kWordWrap)) {
        int32_t g = boxWidth;
        // An italic current format adds a quarter of the box height, rounded up: 100 twips for a
        // height of 400.
        if ((charFormat_.styleFlags & ECharFormat::kItalic) != 0) g += (boxHeight + 3) >> 2;
        // The anchored side stays put. For a centred field from 0 to 1000 and a g of 600, the
        // middle is 500 and the frame becomes 200 to 800. With word wrap the width is left as it
        // is and only the height follows the text.
        if (autoSize_ == kAutoSizeRight) {
            frame.xmin = frame.xmax - g;
        } else if (autoSize_ == kAutoSizeCenter) {
            const int32_t centre = frame.xmin + (frame.xmax - frame.xmin) / 2;
            frame.xmin = centre - g / 2;
            frame.xmax = frame.xmin + g;
        } else {
            frame.xmax = frame.xmin + g;
        }
    }
    frame.ymax = frame.ymin + boxHeight;
    // The field grows to hold every image below its place; from version 11 a field without word wrap
    // is also as wide as each image with its spaces.
    const double unitPixels = imagePixelsPerLayoutUnit();
    for (const ImageTag& image : images_) {
        // The image's y is in layout units, its size and space in pixels, hence the conversion to
        // pixels before the factor of 20. In a field laid out in twips, a y of 600, a height of
        // 100 and a vspace of 5 need 30 + 100 + 10 = 140 pixels, or 2800 twips.
        const auto needed = static_cast<int32_t>(std::lround((unitPixels * image.y + image.height + 2.0 * image.vspace) * 20));
        frame.ymax = std::max(frame.ymax, frame.ymin + needed);
        if (version_ > 10 && !hasFlag(kWordWrap)) {
            // Grown from the side the field is anchored to, as for its text.
            const int32_t width = image.width * 20 + image.hspace * 40;
            if (autoSize_ == kAutoSizeRight) {
                frame.xmin = std::min(frame.xmin, frame.xmax - width);
            } else if (autoSize_ == kAutoSizeCenter && frame.xmax - frame.xmin < width) {
                const int32_t centre = frame.xmin + (frame.xmax - frame.xmin) / 2;
                frame.xmin = centre - width / 2;
                frame.xmax = frame.xmin + width;
            } else {
                frame.xmax = std::max(frame.xmax, frame.xmin + width);
            }
        }
    }
    autoSizeValid_ = true;
    if (!(frame == frameRect_)) {
        frameRect_ = frame;
        boundsChanged_ = true;
        // The text rectangle follows the frame before the new layout, because the wrapping takes
        // its limits from it.
        updateTextRect();
        scrollV_ = 0;
        scrollH_ = 0;
        if (hasFlag(kWordWrap)) relayoutAll();
        // Set a second time because relayoutAll drops it through invalidateMeasures; without this
        // the next call would work out the bounds again.
        autoSizeValid_ = true;
    }
    return frameRect_;
}

// ---- Break opportunities ----------------------------------------------------------------------------

bool RichEdit::isBreakAfter(int64_t index) const {
    // Works on offsets into the whole text, so unlike wrapBreakAfter it sees the neighbour beyond
    // the end of a line. An offset outside the text is no break.
    if (index < 0 || index >= textLength_) return false;
    const uint16_t c = charAt(index);
    const bool hasNext = index + 1 < textLength_;
    const uint16_t n = hasNext ? charAt(index + 1) : 0;
    if (version_ < 6) {
        const EChar* record = charRecord(index);
        const EChar* nextRecord = hasNext ? charRecord(index + 1) : nullptr;
        const auto doubleByte = [&](const EChar* r) {
            return r != nullptr && (charFormats_[r->charFormat].styleFlags & ECharFormat::kDoubleByte) != 0;
        };
        // One double-byte character on either side is enough here, while wrapBreakAfter looks at
        // the format of the first character alone.
        return breakAfterSimple(c, n, doubleByte(record) || doubleByte(nextRecord), false);
    }
    // From version 6 there is no break after the last character of the text.
    if (!hasNext) return false;
    if (version_ <= 9) return breakAfter(c, n, language_);
    // From version 10 the real next character plays no part: the pair is tested as if a letter
    // followed, so the answer rests on c and the language.
    return breakAfter(c, 'a', language_);
}

bool RichEdit::isWordBoundary(int64_t index) const {
    const uint16_t c = charAt(index);
    // Wider than a break opportunity: a line end, space or hyphen also counts as the text's last
    // character, where isBreakAfter gives false from version 6.
    return isLayoutLineEnd(c) || isBreakAfter(index) || c == ' ' || c == '-';
}

}  // namespace lumio::classic

namespace lumio::classic {

// Works in layout units from the first scrolled line down and converts to twips on output. The
// underlines are collected only if the caller passes a vector for them; an empty text rectangle
// gives no glyphs.
std::vector<FieldGlyph> RichEdit::placedGlyphs(std::vector<FieldUnderline>* underlines) {
    std::vector<FieldGlyph> out;
    if (textRect_.isEmpty()) return out;
    const bool password = hasFlag(kPassword);
    double top = textRect_.ymin;
    std::vector<uint16_t> units;
    std::vector<double> advances;
    // The offset is looked up once and then advanced by each line's length, so it must be raised
    // for every line the loop passes.
    int64_t lineStart = lineOffset(std::max(0, scrollV_));
    for (int32_t i = std::max(0, scrollV_); i < lineCount(); ++i) {
        const ELine& metrics = lineMetrics(i);
        // The first visible line is drawn even when it is higher than the field; a later one is
        // left out as soon as its descent would pass the bottom edge. Leading does not count.
        if (i > scrollV_ && top + metrics.ascent + metrics.descent > textRect_.ymax) break;
        const double baseline = top + metrics.ascent;
        buildRuns(i);
        const ELine& line = *lines_[static_cast<std::size_t>(i)];
        double x = xOfOffset(i, 0, false) - scrollH_;
        int32_t index = 0;
        for (const auto& [count, width] : line.runs) {
            const EChar& first = line.chars[static_cast<std::size_t>(index)];
            // A tab yields neither glyphs nor an underline, it just moves x by its width.
            if (!(first.code == 9 && !password)) {
                const ECharFormat& format = measuredFormat(first.charFormat);
                units.clear();
                for (int32_t k = 0; k < count; ++k) {
                    // A masked field hands out the mask character, so the glyphs do not carry the
                    // real text, though they keep its format and offsets.
                    units.push_back(password ? 42 : line.chars[static_cast<std::size_t>(index + k)].code);
                }
                device_.runAdvances(format, units.data(), count, advances);
                for (int32_t k = 0; k < count; ++k) {
                    const double at = x + advances[static_cast<std::size_t>(k)];
                    out.push_back({units[static_cast<std::size_t>(k)], first.charFormat, lineStart + index + k,
                                   toTwips(at), toTwips(baseline)});
                }
                if (underlines != nullptr && (format.styleFlags & ECharFormat::kUnderline) != 0) {
                    // The underline ends at the right edge of the text rectangle, even where the
                    // run goes on beyond it.
                    const double end = std::min<double>(x + width, textRect_.xmax);
                    underlines->push_back({toTwips(x), toTwips(end), toTwips(top + metrics.ascent + metrics.descent / 2.0),
                                           first.charFormat});
                }
            }
            x += width;
            index += count;
        }
        // The marked text of a composition is underlined in the format of its first character.
        const auto lineLength = static_cast<int64_t>(line.chars.size());
        if (underlines != nullptr && composing() && compositionBegin_ < lineStart + lineLength &&
            compositionEnd_ > lineStart) {
            // The range is cut to this line and made relative to it: for a line starting at 20
            // with 10 characters and a composition from 25 to 34, from is 5 and to is 10. The
            // condition above puts from before the line's end, so the character read for the
            // format exists.
            const auto from = static_cast<int32_t>(std::max(compositionBegin_, lineStart) - lineStart);
            const auto to = static_cast<int32_t>(std::min(compositionEnd_, lineStart + lineLength) - lineStart);
            const double x0 = xOfOffset(i, from, false) - scrollH_;
            const double x1 = std::min<double>(xOfOffset(i, to, false) - scrollH_, textRect_.xmax);
            underlines->push_back({toTwips(x0), toTwips(x1), toTwips(top + metrics.ascent + metrics.descent / 2.0),
                                   line.chars[static_cast<std::size_t>(from)].charFormat});
        }
        lineStart += lineLength;
        top += metrics.height;
    }
    return out;
}

std::vector<SRECT> RichEdit::highlightBoxes() {
    std::vector<SRECT> out;
    // The selection may have been made in either direction, so its ends are put in order first.
    const int64_t begin = std::min(selectionBegin_, selectionEnd_);
    const int64_t end = std::max(selectionBegin_, selectionEnd_);
    // A field without the focus shows a selection that covers text, never a caret.
    const bool shown = focused_ ? selectionDisplay_ != kSelectionHidden
                                : selectionDisplay_ == kSelectionUnfocused && begin != end;
    // A caret needs an editable field, while selected text can be shown in a read-only one as
    // well.
    if (!shown || textRect_.isEmpty() || (begin == end && !editable())) return out;
    // The caret is one pixel wide.
    const double caretWidth = toLayoutUnits(20);
    // A box from layout units to field twips.
    auto box = [&](double x0, double x1, double top, double bottom) {
        out.push_back(SRECT{static_cast<int32_t>(std::lround(toTwips(x0))), static_cast<int32_t>(std::lround(toTwips(x1))),
                            static_cast<int32_t>(std::lround(toTwips(top))),
                            static_cast<int32_t>(std::lround(toTwips(bottom)))});
    };
    double top = textRect_.ymin;
    for (int32_t i = std::max(0, scrollV_); i < lineCount(); ++i) {
        const ELine& metrics = lineMetrics(i);
        // The same cut as in placedGlyphs, so that boxes appear on the lines whose glyphs are
        // drawn.
        if (i > scrollV_ && top + metrics.ascent + metrics.descent > textRect_.ymax) break;
        const int64_t first = lineOffset(i);
        const auto count = static_cast<int64_t>(lines_[static_cast<std::size_t>(i)]->chars.size());
        const bool lastLine = i == lineCount() - 1;
        const double bottom = top + metrics.ascent + metrics.descent;
        if (begin == end) {
            // The caret sits on the line holding it (the text's end on the last line).
            if (begin >= first && (begin < first + count || lastLine)) {
                // At a wrap the offset between two lines belongs to the lower one, because the
                // upper line's range excludes its own end. The search stops here, so there is a
                // single caret box.
                const double x = xOfOffset(i, static_cast<int32_t>(begin - first), false) - scrollH_;
                box(x, x + caretWidth, top, bottom);
                break;
            }
        } else if (begin < first + count && end > first) {
            const auto from = static_cast<int32_t>(std::max(begin, first) - first);
            const auto to = static_cast<int32_t>(std::min(end, first + count) - first);
            // One box for each line the selection touches. A selected line end adds no width,
            // since the offset after it gives the end of the line's text.
            box(xOfOffset(i, from, false) - scrollH_, xOfOffset(i, to, false) - scrollH_, top, bottom);
        }
        // The step includes the leading, whereas the boxes end at the descent, so leading shows as
        // a gap between the boxes of two lines.
        top += metrics.height;
    }
    return out;
}

}  // namespace lumio::classic
