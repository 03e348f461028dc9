// A host text control's text drawn with the device fonts.
#include "services/views/EditorTextDrawing.h"

#include <mutex>
#include <string_view>
#include <vector>

#include "player/vm/ProcessDeviceFonts.h"
#include "shell/host/HostTextEditor.h"
#include "text/classic/FieldDevice.h"
#include "text/engine/DeviceFonts.h"
#include "text/engine/DeviceGlyphRasterizer.h"

namespace lumio {

namespace {

// The bullet a secure control shows for each character.
constexpr char16_t kSecureBullet = u'\u2022';

}  // namespace

bool drawEditorText(const ::host::HostTextEditor& editor, text::DeviceTextSurface& surface, double width,
                    double height, double scale, const StageTextLook& look, int32_t contentVersion) {
    vexcore::ProcessDeviceFonts* fonts = vexcore::ProcessDeviceFonts::shared();
    if (fonts == nullptr || fonts->drawing() == nullptr) return false;
    classic::DeviceFontRequest request;
    request.name = look.fontFamily.empty() ? "_sans" : look.fontFamily;
    request.size = look.fontSize * scale;
    request.style = (look.bold ? text::DeviceFontStyleBits::kBold : 0) | (look.italic ? text::DeviceFontStyleBits::kItalic : 0);
    request.version = contentVersion;

    // The lines shown: the whole text on one line, or each paragraph of a multi-line control.
    std::u16string shown = editor.text();
    if (editor.secure()) shown.assign(shown.size(), kSecureBullet);
    std::vector<std::u16string_view> lines;
    if (editor.multiline()) {
        std::u16string_view rest = shown;
        for (;;) {
            const size_t end = rest.find_first_of(u"\r\n");
            lines.push_back(rest.substr(0, end));
            if (end == std::u16string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    } else {
        lines.push_back(shown);
    }

    DeviceTextDrawing& drawing = *fonts->drawing();
    std::lock_guard lock(fonts->drawingLock);
    const classic::DeviceFontMetrics metrics = drawing.fonts.metrics(request);
    const double lineHeight = metrics.ascent + metrics.descent;
    const double inset = kEditorTextInset * scale;
    // A single line sits in the middle of the place, lines of a multi-line control from its top.
    double baseline = editor.multiline() ? inset + metrics.ascent : (height - lineHeight) / 2 + metrics.ascent;
    for (std::u16string_view line : lines) {
        text::DeviceTextRun run = drawing.fonts.runFor(request);
        const int32_t lineWidth = run.layout(line.data(), static_cast<int32_t>(line.size()));
        double x = inset;
        if (look.align == 1 || look.align == 5) x = width - inset - lineWidth;
        if (look.align == 2) x = (width - lineWidth) / 2.0;
        drawing.rasterizer.drawRun(run, surface, x, baseline, look.color);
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
