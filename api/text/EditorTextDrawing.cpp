// A host text control's text laid out and drawn with the device fonts.
#include "api/text/EditorTextDrawing.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>
#include <vector>

#include "api/text/ProcessDeviceFonts.h"
#include "platform/host/HostTextEditor.h"
#include "text/classic/FieldDevice.h"
#include "text/classic/TextUnits.h"
#include "text/engine/DeviceClipRegion.h"
#include "text/engine/DeviceFonts.h"
#include "text/engine/DeviceGlyphRasterizer.h"

namespace lumio {

namespace {

// The bullet a secure control shows for each character.
constexpr char16_t kSecureBullet = u'\u2022';

classic::DeviceFontRequest requestFor(const StageTextLook& look, double scale, int32_t contentVersion) {
    classic::DeviceFontRequest request;
    request.name = look.fontFamily.empty() ? "_sans" : look.fontFamily;
    request.size = look.fontSize * scale;
    request.style = (look.bold ? text::DeviceFontStyleBits::kBold : 0) | (look.italic ? text::DeviceFontStyleBits::kItalic : 0);
    request.version = contentVersion;
    return request;
}

// The text a control shows: its own, or a bullet for each unit of a secure one.
std::u16string shownText(const ::host::HostTextEditor& editor) {
    std::u16string shown = editor.text();
    if (editor.secure()) shown.assign(shown.size(), kSecureBullet);
    return shown;
}

bool isLineBreak(char16_t unit) { return unit == u'\n' || unit == u'\r'; }

// The lines of one paragraph [start, end) of the text wrapped within `room`, by the device fonts'
// prefixes of it.
std::vector<size_t> wrapEnds(DeviceTextDrawing& drawing, const classic::DeviceFontRequest& request,
                             std::u16string_view text, size_t start, size_t end, double room) {
    std::vector<double> prefixes;
    text::DeviceTextRun run = drawing.fonts.runFor(request);
    (void)run.layout(text.data() + start, static_cast<int32_t>(end - start), &prefixes);
    std::vector<size_t> ends = wrappedLineEnds(text.substr(start, end - start), prefixes, room);
    for (size_t& lineEnd : ends) lineEnd += start;
    return ends;
}

// How far a multi-line control's content lies moved across in its place, in the units of a place
// `width` wide: by its content offset, as a scroll view shows its content (the owner rests it at a
// text field's left margin), none for a single line or an offset that is no number.
double contentShift(const ::host::HostTextEditor& editor, double width) {
    const double frameWidth = editor.frame().width;
    if (!editor.multiline() || !(frameWidth > 0)) return 0;
    const double shift = -editor.contentOffsetX() * width / frameWidth;
    return std::isfinite(shift) ? shift : 0;
}

// The text's lines laid out with the fonts held, in device pixels: each paragraph of a multi-line
// control (wrapped within the place inside the inset when it wraps), or the whole text on one line.
// The content's shift moves every line across alike, as a scroll view moves its content, and leaves
// the room the lines wrap in as it is.
::host::HostTextLines layOutLines(DeviceTextDrawing& drawing, const classic::DeviceFontRequest& request,
                                  const ::host::HostTextEditor& editor, std::u16string_view shown, double width,
                                  double scale, int32_t align) {
    const classic::DeviceFontMetrics metrics = drawing.fonts.metrics(request);
    ::host::HostTextLines laid;
    laid.lineHeight = metrics.ascent + metrics.descent;
    laid.margin = kEditorTextInset * scale;
    const double roomLeft = laid.margin;
    const double roomRight = width - laid.margin;
    const double shift = contentShift(editor, width);
    std::vector<size_t> starts{0}, ends;
    if (editor.multiline()) {
        for (size_t start = 0;;) {
            size_t end = start;
            while (end < shown.size() && !isLineBreak(shown[end])) ++end;
            std::vector<size_t> wrapped{end};
            if (editor.wordWrap()) wrapped = wrapEnds(drawing, request, shown, start, end, roomRight - roomLeft);
            for (size_t i = 0; i < wrapped.size(); ++i) {
                if (i > 0) starts.push_back(wrapped[i - 1]);
                ends.push_back(wrapped[i]);
            }
            if (end == shown.size()) break;
            start = end + 1;
            starts.push_back(start);
        }
    } else {
        ends.push_back(shown.size());
    }
    std::vector<double> prefixes;
    for (size_t i = 0; i < starts.size(); ++i) {
        text::DeviceTextRun run = drawing.fonts.runFor(request);
        const int32_t lineWidth =
            run.layout(shown.data() + starts[i], static_cast<int32_t>(ends[i] - starts[i]), &prefixes);
        double x = roomLeft;
        if (align == 1 || align == 5) x = roomRight - lineWidth;
        if (align == 2) x = (roomLeft + roomRight - lineWidth) / 2.0;
        x += shift;
        ::host::HostTextLine line{starts[i], ends[i], {}};
        for (double prefix : prefixes) line.stops.push_back(x + prefix);
        laid.lines.push_back(std::move(line));
    }
    return laid;
}

}  // namespace

std::vector<size_t> wrappedLineEnds(std::u16string_view paragraph, const std::vector<double>& prefixes, double room) {
    std::vector<size_t> ends;
    size_t lineStart = 0;
    size_t afterSpace = 0;  // 0: no space on the line yet
    for (size_t i = 0; i < paragraph.size(); ++i) {
        const char16_t unit = paragraph[i];
        if (unit == u' ' || unit == u'\t') {
            afterSpace = i + 1;
            continue;
        }
        if (classic::isLowSurrogate(unit)) continue;
        // A line that moved back to its last space is measured again from there: the unit may
        // still overflow it, and then starts a line of its own.
        while (i != lineStart && prefixes[i + 1] - prefixes[lineStart] > room) {
            lineStart = afterSpace > lineStart ? afterSpace : i;
            ends.push_back(lineStart);
        }
    }
    ends.push_back(paragraph.size());
    return ends;
}

::host::HostTextLines editorTextLines(const ::host::HostTextEditor& editor, double width, double scale,
                                      const StageTextLook& look, int32_t contentVersion) {
    vexcore::ProcessDeviceFonts* fonts = vexcore::ProcessDeviceFonts::shared();
    if (fonts == nullptr || fonts->drawing() == nullptr) return {};
    std::lock_guard lock(fonts->drawingLock);
    return layOutLines(*fonts->drawing(), requestFor(look, scale, contentVersion), editor, shownText(editor), width,
                       scale, look.align);
}

bool drawEditorText(const ::host::HostTextEditor& editor, text::DeviceTextSurface& surface, double width, double height,
                    double scale, const StageTextLook& look, int32_t contentVersion) {
    vexcore::ProcessDeviceFonts* fonts = vexcore::ProcessDeviceFonts::shared();
    if (fonts == nullptr || fonts->drawing() == nullptr) return false;
    // The editor scrolls in its frame's units; its place is that frame drawn `height` pixels high.
    const double perUnit = editor.frame().height > 0 ? height / editor.frame().height : 0;
    // An editor with a layout is drawn from the lines it moves its caret over (laid out in its
    // frame's units, before the fonts are held), scaled to its place; any other lays its text out here
    // in device pixels.
    ::host::HostTextLines laid = editor.lines();
    const bool editorsLines = !laid.lines.empty();
    const double linesToPixels = editorsLines ? perUnit : 1;
    const classic::DeviceFontRequest request = requestFor(look, scale, contentVersion);
    const classic::DeviceFontRequest drawn = requestFor(look, scale * linesToPixels, contentVersion);
    const std::u16string shown = shownText(editor);
    DeviceTextDrawing& drawing = *fonts->drawing();
    std::lock_guard lock(fonts->drawingLock);
    if (!editorsLines) laid = layOutLines(drawing, request, editor, shown, width, scale, look.align);
    const classic::DeviceFontMetrics metrics = drawing.fonts.metrics(request);
    const double scrolledY = editor.scrolledY() * perUnit;
    const double ascent = metrics.ascent * linesToPixels;
    const double descent = metrics.descent * linesToPixels;
    const double lineHeight = laid.lineHeight * linesToPixels;
    // Cut at the place's own edges, each axis in its own device pixels. Overlays are given only their
    // place's pixels and a control's bitmap is its place, so this guards a surface reaching past the
    // place (a larger picture drawn into): text scrolled or running past the place stays inside it.
    const auto pixels = [](double extent) {
        return extent > 0 ? static_cast<int32_t>(std::ceil(std::min(extent, 1e9))) : 0;
    };
    const text::SurfaceRect place{0, 0, pixels(width), pixels(height)};
    const text::DeviceClipRegion clip = text::DeviceClipRegion::create(surface, &place);
    // A single line sits in the middle of the place, lines of a multi-line control from its top.
    double baseline =
        editor.multiline() ? laid.margin * linesToPixels + ascent - scrolledY : (height - lineHeight) / 2 + ascent;
    for (const ::host::HostTextLine& line : laid.lines) {
        if (baseline - ascent < height && baseline + descent > 0) {
            text::DeviceTextRun run = drawing.fonts.runFor(drawn);
            (void)run.layout(shown.data() + line.start, static_cast<int32_t>(line.end - line.start));
            drawing.rasterizer.drawRun(run, surface, line.stops.front() * linesToPixels, baseline, look.color);
        }
        baseline += lineHeight;
    }
    return true;
}

bool drawEditorTextOverlay(const ::host::HostTextEditor& editor, uint32_t* pixels, int32_t width, int32_t height,
                           int32_t stride, int32_t left, int32_t top, double placeWidth, double placeHeight,
                           double scale, const StageTextLook& look, int32_t contentVersion) {
    text::DeviceTextSurface surface;
    surface.pixels = pixels;
    surface.width = width;
    surface.height = height;
    surface.stride = stride;
    surface.left = left;
    surface.top = top;
    return drawEditorText(editor, surface, placeWidth, placeHeight, scale, look, contentVersion);
}

}  // namespace lumio
