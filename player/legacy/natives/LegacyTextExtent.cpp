/*
 * Measures the room a text takes in a given format and answers an object of the figures. The
 * content version picks the way: before 7 a layout engine works on its own, from 7 on a temporary
 * text field is placed under the calling timeline, filled, laid out, read and removed. Both ways
 * return an Extent, and zeros in it mean nothing was measured, so an empty text or a missing
 * timeline still gets a result object.
 */
#include "player/legacy/natives/LegacyTextExtent.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <optional>
#include <string>

#include "base/geom/Twips.h"
#include "display/list/Placement.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyNativeArgumentReaders.h"
#include "player/legacy/natives/LegacyTextFieldCreation.h"
#include "player/legacy/natives/LegacyTextFieldUtilities.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/fonts/MovieFieldFonts.h"
#include "text/classic/RichEdit.h"
#include "text/classic/TextFormatRecord.h"

namespace lumio {

namespace text_extent {

using classic::RichEdit;
using classic::TextFormatRecord;

constexpr int32_t kFirstVersionWithFieldMeasures = 7;
// From this version fractions of a pixel are kept; below it the figures are cut to whole numbers.
constexpr int32_t kFirstVersionWithExactMeasures = 8;
// Where the temporary field of a measure lies, under everything scripts place.
constexpr int32_t kMeasureFieldDepth = 2130706416;
// 100 pixels. The measured height comes from the laid-out text, not from this frame.
constexpr int32_t kMeasureFieldHeightTwips = 2000;
// A text field shows its text inside a 2-pixel gutter on each side.
constexpr double kFieldGutters = 4;

// In pixels when measured on a field, in the engine's own units when measured alone, where ascent
// and descent stay 0.
struct Extent {
    double width = 0;
    double height = 0;
    double ascent = 0;
    double descent = 0;
};

ScriptPlayer* measuringMovie(NativeCallRecord& call) {
    if (call.thread != nullptr) return &call.thread->movie();
    return call.runtime->rootMovie();
}

// On an engine of the movie's fonts outside the display list, in the engine's own units.
Extent measureStandAlone(NativeCallRecord& call, const TextFormatRecord& format, const std::string& text) {
    ScriptPlayer* movie = measuringMovie(call);
    const int32_t version = call.runtime->contentVersion();
    // Declared before the engine, which holds a pointer to it, so that it is destroyed after the
    // engine. Without a movie the engine gets no movie fonts, only the device font provider.
    std::optional<MovieFieldFonts> fonts;
    if (movie != nullptr) fonts.emplace(*movie);
    RichEdit field(fonts ? &*fonts : nullptr, call.runtime->deviceFontProvider(), version);
    classic::ECharFormat charFormat;
    format.applyToCharFormat(charFormat, version);
    // Set before the text goes in, so that the text is laid out in this format.
    field.charFormat() = charFormat;
    (void)field.setText(text, false);
    return {static_cast<double>(field.textWidth()), static_cast<double>(field.textHeight()), 0, 0};
}

// Whether the root movie embeds a font of the format's name, which the temporary field then uses.
bool rootEmbedsFont(LegacyRuntime& runtime, const TextFormatRecord& format) {
    ScriptPlayer* root = runtime.rootMovie();
    if (root == nullptr || !format.has(TextFormatRecord::kFont)) return false;
    MovieFieldFonts fonts(*root);
    // Either match is enough: the plain style of the font or the style the format asks for.
    return fonts.find(format.font, false, false) != nullptr || fonts.find(format.font, format.bold, format.italic) != nullptr;
}

// On a temporary field under the calling timeline, in pixels through the field's device matrix.
Extent measureOnField(NativeCallRecord& call, const TextFormatRecord& format, const std::string& text, int32_t width) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptThread* timeline = call.thread;
    SObject* parent = timeline != nullptr ? clipNode(*timeline) : nullptr;
    // Without a timeline that has a node there is nowhere to place the field, and the extent stays
    // all zeros.
    if (parent == nullptr) return {};
    SObject* node = placeScriptTextField(runtime, *timeline, "tempMetrics", kMeasureFieldDepth);
    RichEdit* field = node != nullptr ? runtime.textFieldEngine(*node) : nullptr;
    Extent extent;
    if (field != nullptr) {
        const bool embedded = rootEmbedsFont(runtime, format);
        field->setFlag(RichEdit::kEmbedFonts, embedded);
        // The product is formed in 64 bits and capped below, since a width of 200000000 would pass
        // the 32-bit range in twips. A width of 150 gives 3000 twips; 0 or less gives the minimum
        // of one pixel.
        const int64_t right = std::max<int64_t>(kTwipsPerPixel, static_cast<int64_t>(width) * kTwipsPerPixel);
        field->setFrameRect(SRECT{0, static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX)), 0, kMeasureFieldHeightTwips});
        format.applyAsDefault(*field);
        // Lines wrap only when a width was asked for. Otherwise the one-pixel frame would break
        // the text everywhere.
        if (width > 0) field->setFlag(RichEdit::kWordWrap, true);
        (void)field->setText(text, false);
        (void)format.applyToRange(*field, 0, static_cast<int64_t>(text.size()));
        // The sizes below are read from the layout, so this has to follow the last change of text
        // or format.
        field->relayoutAll();
        MATRIX matrix;
        // The device matrix matters only for device fonts; embedded ones are measured without it.
        const bool transformed = !embedded && runtime.deviceMatrixOf(*node, &matrix);
        const int32_t version = runtime.contentVersion();
        const auto pixels = [&](double layout) {
            const double twips = field->toTwips(layout);
            // The clamp keeps the value inside the 32-bit range before the cast.
            const double length = scaledTextLength(version, transformed ? &matrix : nullptr,
                                                   static_cast<int32_t>(std::clamp(twips, -2e9, 2e9)));
            return version >= kFirstVersionWithExactMeasures ? length : std::trunc(length);
        };
        extent.width = pixels(field->textWidth());
        extent.height = pixels(field->textHeight());
        // Ascent and descent describe the first line only, however many lines the text has.
        if (field->lineCount() > 0) {
            const classic::ELine& first = field->lineMetrics(0);
            extent.ascent = pixels(first.ascent);
            extent.descent = pixels(first.descent);
        }
    }
    // The field placed goes again, unless a getter has taken it (or the timeline's node) meanwhile.
    if (SObject* still = node != nullptr ? node->parent() : nullptr)
        (void)Placement::removeObjectAtDepth(*still, node->depth);
    return extent;
}

}  // namespace text_extent

void measureTextExtent(NativeCallRecord& call, const classic::TextFormatRecord& format) {
    using namespace text_extent;
    LegacyRuntime& runtime = *call.runtime;
    // No text, null or undefined leaves the result undefined, unlike an empty text, which gives an
    // object of zeros.
    if (call.argc < 1 || native_arguments::isNullOrUndefined(call.args[0])) return;
    // The arguments are primitives already (the dispatcher converted them first).
    const std::string text = atomToText(runtime, call.args[0]);
    const int32_t width = native_arguments::intAt(call, 2, 0);
    const int32_t version = runtime.contentVersion();
    Extent extent;
    if (!text.empty()) {
        extent = version < kFirstVersionWithFieldMeasures ? measureStandAlone(call, format, text)
                                                          : measureOnField(call, format, text, width);
    }
    ScriptObject* result = runtime.newPlainObject();
    if (result == nullptr) return;
    (void)runtime.setClassByName(*result, "Object", 0);
    const bool exact = version >= kFirstVersionWithExactMeasures;
    // Needed for the stand-alone way, whose figures arrive uncut; in version 7 they are whole
    // already.
    const auto measure = [&](double value) { return exact ? value : std::trunc(value); };
    (void)result->setNumberVariable("width", measure(extent.width));
    (void)result->setNumberVariable("height", measure(extent.height));
    if (version >= kFirstVersionWithFieldMeasures) {
        // A width asked for is answered as it is; otherwise the gutters are added. In version 8 a
        // text 50.5 wide and 12.25 high gives a field of 54.5 by 16.25, or 150 wide if 150 was
        // asked for. A measure of 0 stays 0, without gutters.
        const double fieldWidth = extent.width == 0 ? 0 : width != 0 ? width : extent.width + kFieldGutters;
        const double fieldHeight = extent.height == 0 ? 0 : extent.height + kFieldGutters;
        (void)result->setNumberVariable("textFieldWidth", fieldWidth);
        (void)result->setNumberVariable("textFieldHeight", fieldHeight);
        (void)result->setNumberVariable("ascent", measure(extent.ascent));
        (void)result->setNumberVariable("descent", measure(extent.descent));
    }
    call.result.makeObject(result);
}

}  // namespace lumio
