// The lines of a lumio.text.engine::TextBlock: the paragraph made from the content, line creation
// over the paragraph composer, and the line chain (links, validity, the character ranges of lines).
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "api_glue.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmOwner.h"
#include "player/vm/PlayerVmCore.h"
#include "api/text/engine/GraphicElementObject.h"
#include "api/text/engine/GroupElementObject.h"
#include "api/text/engine/TabStopObject.h"
#include "api/text/engine/TextBlockLines.h"
#include "api/text/engine/TextBlockObject.h"
#include "api/text/engine/TextLineDump.h"
#include "api/text/engine/TextLineMirrorRegionObject.h"
#include "api/text/engine/TextElementObject.h"
#include "api/text/engine/TextEngineNatives.h"
#include "api/text/engine/TextLineObject.h"
#include "text/engine/ComposerStatus.h"
#include "text/engine/CompositionLock.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/JustifierRules.h"
#include "text/engine/ParagraphComposer.h"
#include "text/engine/TextRotation.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/unicode/Locale.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/CompatibilityFlags.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/StringUtf16Buffer.h"
#include "vm/runtime/Toplevel.h"
#include "player/vm/NativeBinding.h"

namespace vexcore {

namespace {

// The compatibility bit of content whose lines' embedded glyphs take the glyph images a platform
// makes of their face, not the anti-aliased renderer's (every version from the second).
constexpr uint16_t kPlatformLineGlyphImages = 0x0002;

using lumio::text::composerFixed;
using lumio::text::kComposerUnitsPerPixel;

// The id of the movie character composed lines stand on.
constexpr uint16_t kTextLineCharacterId = 0xFFF1;

Atom linesAtomOrNull(ScriptObject* object) { return object != nullptr ? object->toAtom() : kNullObjectAtom; }

lumio::PlayerVmCore& linesCore(MethodEnv* env) { return static_cast<lumio::PlayerVmCore&>(*env->core()); }

void raiseLayoutError(Toplevel& toplevel) {
    lumio::textengine::throwComposerStatus(toplevel, static_cast<int32_t>(lumio::fonts::FailureKind::InvalidData));
}

// The text of a block's content as the composer takes it, with the content index of each of its
// code units and of its end, the colour of each unit (its format's colour and alpha, ARGB), the
// format it is set in (an index into formats), the graphics among them and the elements set in a
// rotation of their own (each one unit of the text); whether a format sets any text.
struct FlatContent {
    // An element in a rotation of its own: the unit it stands at and its own content.
    struct Nested {
        int32_t textIndex;
        int32_t rotation;
        std::unique_ptr<FlatContent> content;
    };
    std::u16string text;
    std::vector<int32_t> contentIndex;
    int32_t end = 0;
    std::vector<uint32_t> colours;
    std::vector<uint32_t> unitFormats;
    std::vector<const ElementFormatObject*> formats;
    std::vector<bool> formatSetsText;
    std::vector<ParagraphGraphic> graphics;
    std::vector<Nested> nested;
};

// The format of an element that takes a place in the paragraph: IllegalOperationError 2175 when
// it has none.
const ElementFormatObject& requireFormat(Toplevel& toplevel, const ContentElementObject& element) {
    const ElementFormatObject* format = element.elementFormat.get();
    if (format == nullptr) {
        auto& core = static_cast<lumio::PlayerVmCore&>(*toplevel.core());
        core.throwFormattedError(*core.apiClasses().get(lumio::ApiClass::IllegalOperationError),
                                 static_cast<int32_t>(lumio::PlayerError::OneMoreElementsContent));
    }
    return *format;
}

void appendUnits(FlatContent& flat, const ElementFormatObject& format, int32_t begin, const char16_t* units,
                 int32_t count, bool text) {
    if (flat.formats.empty() || flat.formats.back() != &format) {
        flat.formats.push_back(&format);
        flat.formatSetsText.push_back(false);
    }
    if (text) flat.formatSetsText.back() = true;
    const auto formatIndex = static_cast<uint32_t>(flat.formats.size() - 1);
    const auto alpha = static_cast<uint32_t>(std::lround(std::clamp(format.alpha, 0.0, 1.0) * 255));
    const uint32_t colour = alpha << 24 | (format.color & 0xFFFFFFu);
    for (int32_t i = 0; i < count; ++i) {
        flat.text.push_back(units[i]);
        flat.contentIndex.push_back(begin + i);
        flat.colours.push_back(colour);
        flat.unitFormats.push_back(formatIndex);
    }
    flat.end = begin + count;
}

void flattenElement(Toplevel& toplevel, ContentElementObject* element, FlatContent& flat, bool turnable = true);

// The format of the largest text (the first of equal ones; graphics give no line metrics), or the
// first format when none sets text.
std::size_t largestTextFormat(const FlatContent& flat) {
    std::size_t largest = 0;
    for (std::size_t f = 0; f < flat.formats.size(); ++f) {
        if (flat.formatSetsText[f] &&
            (!flat.formatSetsText[largest] || flat.formats[f]->fontSize > flat.formats[largest]->fontSize)) {
            largest = f;
        }
    }
    return largest;
}

// A text or group element in a rotation of its own is one unit of the text, set in the format of its
// largest text (so the line's metrics reach into it; a group of graphics alone sets no text, as a
// graphic does not); its content is composed by itself. Answers whether the element was taken so.
bool flattenTurned(Toplevel& toplevel, ContentElementObject* element, FlatContent& flat) {
    if ((element->textRotation & 3) == 0 || dynamic_cast<GraphicElementObject*>(element) != nullptr) return false;
    auto inner = std::make_unique<FlatContent>();
    flattenElement(toplevel, element, *inner, false);
    if (inner->text.empty()) return true;
    const int32_t textIndex = static_cast<int32_t>(flat.text.size());
    const std::size_t largest = largestTextFormat(*inner);
    appendUnits(flat, *inner->formats[largest], element->textBlockBeginIndex(), &ContentElementObject::kGraphicCharacter,
                1, inner->formatSetsText[largest]);
    flat.end = inner->end;
    flat.nested.push_back({textIndex, element->textRotation & 3, std::move(inner)});
    return true;
}

void flattenElement(Toplevel& toplevel, ContentElementObject* element, FlatContent& flat, bool turnable) {
    if (turnable && flattenTurned(toplevel, element, flat)) return;
    if (auto* group = dynamic_cast<GroupElementObject*>(element)) {
        for (uint32_t i = 0; i < group->count(); ++i) {
            if (ContentElementObject* child = group->at(i)) flattenElement(toplevel, child, flat, turnable);
        }
        return;
    }
    // A graphic takes one place in the text, as wide as it is; one without a display object takes
    // only its index in the content.
    if (auto* graphic = dynamic_cast<GraphicElementObject*>(element)) {
        if (graphic->graphic.get() == nullptr) return;
        const ElementFormatObject& format = requireFormat(toplevel, *graphic);
        flat.graphics.emplace_back();
        flat.graphics.back().textIndex = static_cast<int32_t>(flat.text.size());
        flat.graphics.back().element = graphic;
        appendUnits(flat, format, graphic->textBlockBeginIndex(), &ContentElementObject::kGraphicCharacter, 1, false);
        return;
    }
    auto* text = dynamic_cast<TextElementObject*>(element);
    if (text == nullptr) return;
    String* raw = text->text.get();
    if (raw == nullptr || raw->length() == 0) return;
    const ElementFormatObject& format = requireFormat(toplevel, *text);
    const StringUtf16Buffer units(raw);
    appendUnits(flat, format, text->textBlockBeginIndex(), units.data(), units.length(), true);
}

// Whether two font descriptions choose the same face.
bool sameFace(const FontDescriptionObject* a, const FontDescriptionObject* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->renderingMode == b->renderingMode && a->embeddedLookup == b->embeddedLookup && a->bold == b->bold &&
           a->italic == b->italic && a->cffHinting == b->cffHinting &&
           String::equalsNullable(a->fontName.get(), b->fontName.get());
}

// The composer's size of a format (12 pixels for a size of 0), in composer units.
int32_t formatSize(const ElementFormatObject& format) {
    const double size = format.fontSize == 0 ? 12.0 : format.fontSize;
    return std::max(1, composerFixed(size));
}

// The values of a format that choose its glyphs' optional layout features and turns, and its
// locale. "auto" stands East Asian wide characters upright in lines turned by "rotate90"
// (wideRotation) and leaves the others along the line.
lumio::text::UnitFont formatFont(lumio::fonts::FontFace* face, const ElementFormatObject& format,
                                 uint8_t wideRotation) {
    const lumio::fonts::LocaleRow* locale = nullptr;
    if (format.locale.get() != nullptr) {
        const StringUtf8Buffer name(format.locale.get());
        locale = lumio::fonts::parseLocale(name.data(), name.length());
    }
    lumio::text::GlyphFeatures features;
    features.ligatureLevel = static_cast<uint8_t>(format.ligatureLevel);
    features.kerning = static_cast<uint8_t>(format.kerning);
    features.typographicCase = static_cast<uint8_t>(format.typographicCase);
    features.digitCase = static_cast<uint8_t>(format.digitCase);
    features.digitWidth = static_cast<uint8_t>(format.digitWidth);
    features.textRotation = static_cast<uint8_t>(format.textRotation);
    features.wideRotation = wideRotation;
    if (lumio::fonts::isTurkicLocale(locale)) features.flags |= lumio::text::kFeatureTurkicCasing;
    // A positive baseline shift moves the text down.
    lumio::text::UnitFont font{face, formatSize(format), features, locale, composerFixed(format.trackingLeft),
                               composerFixed(format.trackingRight)};
    font.rise = lumio::fonts::saturate(-int64_t{composerFixed(format.baselineShift)});
    return font;
}

void computeBaselineInfo(Toplevel& toplevel, TextBlockObject& block, lumio::text::DeviceFontProvider& provider,
                         const lumio::fonts::FontFace* face, int32_t size, bool vertical,
                         int32_t info[TextLineObject::kBaselineInfoSize]);

// A paragraph composed from flat content, with the face and size (composer units) of its largest
// text.
struct ComposedContent {
    lumio::text::ParagraphComposer* paragraph = nullptr;
    lumio::fonts::FontFace* face = nullptr;
    int32_t size = 0;
};

ComposedContent composeContent(Toplevel& toplevel, TextBlockObject& block, lumio::text::DeviceFontProvider& provider,
                               FlatContent& flat, int rotation, uint8_t wideRotation);

// The top and bottom of a graphic's box on its line (composer units, y up): its element's size
// turned by its own turns about its origin, then raised by rise so that the baseline its format
// aligns it by lies on the line's baseline for that position.
struct GraphicPlace {
    int32_t top, bottom;
    int32_t rise;
};
GraphicPlace placeGraphic(const GraphicElementObject& graphic, const int32_t info[TextLineObject::kBaselineInfoSize]) {
    const int32_t width = std::max(0, composerFixed(graphic.elementWidth));
    const int32_t height = std::max(0, composerFixed(graphic.elementHeight));
    // The box's corners are the origin and its far corner turned.
    const lumio::text::RotatedPoint corner = lumio::text::rotateOffset(0, 0, graphic.textRotation & 3, width, -height);
    GraphicPlace place{std::max(0, corner.y), std::min(0, corner.y), 0};
    const ElementFormatObject* format = graphic.elementFormat.get();
    const int32_t dominant = format != nullptr ? format->dominantBaseline : lumio::fonts::kRoman;
    int32_t alignment = format != nullptr ? format->alignmentBaseline : dominant;
    constexpr int32_t kUseDominantBaseline = 6;
    if (alignment == kUseDominantBaseline) alignment = dominant;
    int64_t rise = 0;
    switch (dominant) {
        case lumio::fonts::kRoman:
        case lumio::fonts::kIdeographicBottom: rise = -int64_t{place.bottom}; break;
        case lumio::fonts::kIdeographicCenter:
            rise = -(((int64_t{place.top} + place.bottom) * 1024 + 1024) >> 11);
            break;
        case lumio::fonts::kIdeographicTop: rise = -int64_t{place.top}; break;
        default: break;
    }
    if (format != nullptr) rise -= composerFixed(format->baselineShift);
    if (alignment >= 0 && alignment < lumio::fonts::kBaselineCount) rise += info[alignment];
    place.rise = lumio::fonts::saturate(rise);
    place.top = lumio::fonts::saturate(int64_t{place.top} + place.rise);
    place.bottom = lumio::fonts::saturate(int64_t{place.bottom} + place.rise);
    return place;
}

// Composes an element set in a rotation of its own by itself and gives its unit the width of its box
// along the line: across the line, its extents; along it, its text's width. Its origin lies before
// its box by the part of it before the run's start, and it is centred on the line's ideographic
// centre.
void composeNestedGroup(Toplevel& toplevel, TextBlockObject& block, lumio::text::DeviceFontProvider& provider,
                        FlatContent::Nested& nested, lumio::text::UnitFont& unit) {
    block.nestedGroups.push_back(std::make_unique<NestedGroupRun>());
    NestedGroupRun& run = *block.nestedGroups.back();
    const int rotation = lumio::text::combineRotation(block.lineRotation, nested.rotation);
    // "auto" leaves a nested group's characters along its run.
    const ComposedContent inner = composeContent(toplevel, block, provider, *nested.content, rotation, 0);
    run.paragraph = inner.paragraph;
    lumio::fonts::FontStatus status = 0;
    const int32_t width = run.paragraph->composeGroup(&status, run.group);
    run.width = width;
    if (lumio::fonts::failed(&status)) lumio::textengine::throwComposerStatus(toplevel, static_cast<int32_t>(status));
    int32_t* box = run.baselines;
    computeBaselineInfo(toplevel, block, provider, inner.face, inner.size, false, box);
    // The run's extents reach over its graphics as they are placed in it.
    run.graphics = std::move(nested.content->graphics);
    for (const ParagraphGraphic& graphic : run.graphics) {
        const GraphicPlace place = placeGraphic(*graphic.element, box);
        box[TextLineObject::kAscentSlot] = std::max(box[TextLineObject::kAscentSlot], place.top);
        box[TextLineObject::kDescentSlot] = std::min(box[TextLineObject::kDescentSlot], place.bottom);
    }
    lumio::text::LineGroup& group = run.group;
    group.ascent = box[TextLineObject::kAscentSlot];
    group.descent = box[TextLineObject::kDescentSlot];
    group.rotation = nested.rotation;
    group.value = nested.textIndex;
    int32_t before = 0, after = 0;
    switch (nested.rotation) {
        case 1: before = group.ascent, after = -group.descent, run.centreRise = -(width / 2); break;
        case 3: before = -group.descent, after = group.ascent, run.centreRise = width / 2; break;
        case 2: before = width, run.centreRise = box[lumio::fonts::kIdeographicCenter]; break;
        default: after = width, run.centreRise = -box[lumio::fonts::kIdeographicCenter]; break;
    }
    group.originX = before;
    unit.inlineWidth = std::max(0, lumio::fonts::saturate(int64_t{before} + after));
    unit.group = &group;
    run.contentIndex = std::move(nested.content->contentIndex);
    run.contentIndex.push_back(nested.content->end);
}

// Composes flat content: each element in its own face and size, the nested groups by themselves.
// rotation is the turns the content is read in on the block's lines; wideRotation the turns "auto"
// gives East Asian wide characters.
ComposedContent composeContent(Toplevel& toplevel, TextBlockObject& block, lumio::text::DeviceFontProvider& provider,
                               FlatContent& flat, int rotation, uint8_t wideRotation) {
    // The paragraph and its fonts live in the memory under the provider's allocator: a block may be
    // collected after the provider is gone. Each face is resolved once.
    lumio::fonts::FontAllocator& memory = provider.allocator().memory();
    std::vector<lumio::text::UnitFont> formatFonts;
    std::vector<const FontDescriptionObject*> resolved;
    const std::size_t largest = largestTextFormat(flat);
    for (std::size_t f = 0; f < flat.formats.size(); ++f) {
        const ElementFormatObject& format = *flat.formats[f];
        const FontDescriptionObject* description = format.fontDescription.get();
        const auto known = std::find_if(resolved.begin(), resolved.end(), [description](const FontDescriptionObject* d) {
            return sameFace(d, description);
        });
        lumio::fonts::FontFace* face = nullptr;
        if (known != resolved.end()) {
            face = formatFonts[static_cast<std::size_t>(known - resolved.begin())].face;
        } else {
            std::unique_ptr<lumio::EmbeddedFontOutlines> embedded;
            EmbeddedFontName name;
            face = lumio::textengine::resolveFace(toplevel, description, embedded, memory, &name);
            if (embedded != nullptr) block.paragraphFonts.push_back({std::move(embedded), std::move(name)});
        }
        if (face == nullptr) {
            lumio::textengine::throwComposerStatus(toplevel,
                                                   static_cast<int32_t>(lumio::fonts::FailureKind::Allocation));
        }
        resolved.push_back(description);
        formatFonts.push_back(formatFont(face, format, wideRotation));
    }
    std::vector<lumio::text::UnitFont> unitFonts(flat.text.size());
    for (std::size_t i = 0; i < unitFonts.size(); ++i) unitFonts[i] = formatFonts[flat.unitFormats[i]];
    for (const ParagraphGraphic& graphic : flat.graphics) {
        unitFonts[static_cast<std::size_t>(graphic.textIndex)].inlineWidth =
            std::max(0, composerFixed(graphic.element->elementWidth));
    }
    for (FlatContent::Nested& nested : flat.nested)
        composeNestedGroup(toplevel, block, provider, nested, unitFonts[static_cast<std::size_t>(nested.textIndex)]);
    lumio::fonts::FontStatus status = 0;
    const int level = block.bidiLevel % 2;
    const lumio::text::JustifierRules* rules =
        block.textJustifier.get() != nullptr ? block.textJustifier->engineJustifier(toplevel) : nullptr;
    ComposedContent composed{nullptr, formatFonts[largest].face, formatFonts[largest].size};
    composed.paragraph = lumio::text::ParagraphComposer::create(
        memory, &status, flat.text.data(), static_cast<int32_t>(flat.text.size()), *composed.face,
        std::max(1, composed.size / kComposerUnitsPerPixel), level, flat.colours.data(), unitFonts.data(), rules,
        lumio::text::isQuarterTurnOdd(rotation), &provider);
    if (composed.paragraph == nullptr) lumio::textengine::throwComposerStatus(toplevel, static_cast<int32_t>(status));
    return composed;
}

// Builds the block's paragraph from its content (none for content without text); the face and size
// of the element with the largest font size (the first of equal ones) give the line metrics.
void prepareParagraph(Toplevel& toplevel, TextBlockObject& block, lumio::text::DeviceFontProvider& provider) {
    block.releaseCreationData();
    if (block.content.get() == nullptr) lumio::display_errors::invalidParameter(toplevel);
    FlatContent flat;
    flattenElement(toplevel, block.content.get(), flat);
    flat.contentIndex.push_back(flat.end);
    if (flat.text.empty()) return;
    // Lines turned by "rotate90" stand wide characters upright.
    const ComposedContent composed =
        composeContent(toplevel, block, provider, flat, block.lineRotation & 3, block.lineRotation == 3 ? 1 : 0);
    block.paragraph = composed.paragraph;
    block.paragraphFace = composed.face;
    block.paragraphSize = composed.size;
    block.contentIndex = std::move(flat.contentIndex);
    block.paragraphGraphics = std::move(flat.graphics);
}

// The content index of a paragraph atom (the atom count gives the end of the text).
int32_t contentIndexOfAtom(const TextBlockObject& block, int32_t atom) {
    return block.contentIndex[static_cast<std::size_t>(block.paragraph->atomTextIndex(atom))];
}

// The six baseline positions relative to the block's baseline zero, then ascent and descent (y up,
// composer units): of the block's baseline font at its baseline size when it has one, else of the
// face at size. Without either they are all 0.
void computeBaselineInfo(Toplevel& toplevel, TextBlockObject& block, lumio::text::DeviceFontProvider& provider,
                         const lumio::fonts::FontFace* face, int32_t size, bool vertical,
                         int32_t info[TextLineObject::kBaselineInfoSize]) {
    std::fill(info, info + TextLineObject::kBaselineInfoSize, 0);
    std::unique_ptr<lumio::EmbeddedFontOutlines> baselineFont;
    double scaledSize = size;
    if (const FontDescriptionObject* description = block.baselineFontDescription.get()) {
        face = lumio::textengine::resolveFace(toplevel, description, baselineFont, provider.allocator());
        scaledSize = composerFixed(block.baselineFontSize);
    }
    if (face == nullptr) return;
    const double scale = scaledSize / static_cast<double>(lumio::fonts::unitsPerEm(face));
    const int32_t* row = face->baselines[vertical ? 1 : 0];
    for (int i = 0; i < lumio::fonts::kBaselineCount; ++i) {
        info[i] = static_cast<int32_t>(std::lround((row[i] - row[block.baselineZero]) * scale));
    }
    const bool ideographic = block.baselineZero <= lumio::fonts::kIdeographicBottom;
    info[TextLineObject::kAscentSlot] = info[ideographic ? lumio::fonts::kIdeographicTop : lumio::fonts::kAscent];
    info[TextLineObject::kDescentSlot] = info[ideographic ? lumio::fonts::kIdeographicBottom : lumio::fonts::kDescent];
}

// ---- The chain ---------------------------------------------------------------------------------

// The line holding a content index: null without content; out of range, null when silent, else
// RangeError 2006; past every line, null when silent, else the last line.
TextLineObject* lineAtCharIndex(Toplevel& toplevel, TextBlockObject& block, int32_t index, bool silent) {
    ContentElementObject* content = block.content.get();
    if (content == nullptr) return nullptr;
    if (index < 0 || index >= content->textLength()) {
        if (silent) return nullptr;
        toplevel.errorClassById(BuiltinClassId::RangeError).throwError(ErrorId::IndexOutOfBounds);
    }
    int64_t sum = 0;
    for (TextLineObject* line = block.firstLine.get(); line != nullptr; line = line->nextLine.get()) {
        sum += line->rawTextLength;
        if (sum > index) return line;
    }
    return silent ? nullptr : block.lastLine.get();
}

// Marks the lines from first on: "invalid" up to last (and all of them when the content changed),
// "possiblyInvalid" after it.
void invalidateLines(TextBlockObject& block, TextLineObject* first, TextLineObject* last, bool contentChanged) {
    if (first != nullptr && last != nullptr) {
        TextLineObject* line =
            contentChanged && first->previousLine.get() != nullptr ? first->previousLine.get() : first;
        bool pastLast = false;
        for (; line != nullptr; line = line->nextLine.get()) {
            TextLineObject::Validity value = TextLineObject::kInvalid;
            if (pastLast && !contentChanged &&
                (line->validity == TextLineObject::kValid || line->validity == TextLineObject::kPossiblyInvalid)) {
                value = TextLineObject::kPossiblyInvalid;
            }
            line->setValidity(value, false);
            if (line == last) pastLast = true;
        }
        block.markFirstInvalidLineStale();
    }
    if (contentChanged) {
        block.preparationState = 0;
        block.textLineCreationResult = TextBlockObject::kNoResult;
    }
}

void invalidateCharRange(Toplevel& toplevel, TextBlockObject& block, int32_t begin, int32_t length) {
    TextLineObject* first = lineAtCharIndex(toplevel, block, begin, true);
    TextLineObject* last = lineAtCharIndex(toplevel, block, length == 0 ? begin : begin + length - 1, true);
    if (last == nullptr) last = block.lastLine.get();
    invalidateLines(block, first, last, false);
}

// Takes the lines from one of first and last to the other out of the chain; they and the lines
// after them become "invalid".
void releaseLineRange(Toplevel& toplevel, TextBlockObject& block, TextLineObject* first, TextLineObject* last,
                      bool silent) {
    if (silent && (first == nullptr || last == nullptr)) return;
    lumio::native::checkNull(toplevel, first, "firstLine");
    lumio::native::checkNull(toplevel, last, "lastLine");
    TextLineObject* start = nullptr;
    TextLineObject* end = nullptr;
    for (TextLineObject* line = block.firstLine.get(); line != nullptr && end == nullptr; line = line->nextLine.get()) {
        if (line != first && line != last) continue;
        if (start == nullptr) {
            start = line;
            if (first == last) end = line;
        } else {
            end = line;
        }
    }
    if (end == nullptr) {
        if (silent) return;
        lumio::display_errors::invalidParameter(toplevel);
    }
    TextLineObject* before = start->previousLine.get();
    TextLineObject* after = end->nextLine.get();
    bool detaching = true;
    for (TextLineObject* line = start; line != nullptr;) {
        TextLineObject* next = line->nextLine.get();
        line->setValidity(TextLineObject::kInvalid, false);
        if (detaching) {
            line->textBlock = nullptr;
            line->nextLine = nullptr;
            line->previousLine = nullptr;
            if (line == end) detaching = false;
        }
        line = next;
    }
    if (before != nullptr)
        before->nextLine = after;
    else
        block.firstLine = after;
    if (after != nullptr)
        after->previousLine = before;
    else
        block.lastLine = before;
}

// ---- Line creation -----------------------------------------------------------------------------

// The block's tab stops for a line that lies originOffset pixels into the block: the first stop
// beyond the pen (null stops skipped), else the next of the default stops every 48 pixels from the
// block's origin.
class BlockTabStops final : public lumio::text::TabStopQuery {
public:
    BlockTabStops(ObjectVectorObject* stops, double originOffset) : stops_(stops), originOffset_(originOffset) {}

    [[nodiscard]] lumio::text::TabStop stopAfter(int32_t pen) const override {
        static constexpr lumio::text::TabAlignment kAlignments[] = {
            lumio::text::TabAlignment::start, lumio::text::TabAlignment::center, lumio::text::TabAlignment::end,
            lumio::text::TabAlignment::decimal};
        const int64_t origin = composerFixed(originOffset_);
        const uint32_t count = stops_ != nullptr ? stops_->getLength() : 0;
        for (uint32_t i = 0; i < count; ++i) {
            const Atom entry = stops_->atomAt(i);
            if (isNullAtom(entry) || !isObjectAtom(entry)) continue;
            const auto* stop = static_cast<const TabStopObject*>(atomObject(entry));
            const int64_t position = composerFixed(stop->position) - origin;
            if (position > pen) {
                return {static_cast<int32_t>(std::clamp<int64_t>(position, INT32_MIN, INT32_MAX)),
                        kAlignments[stop->alignment & 3]};
            }
        }
        constexpr double kDefaultStep = 48;
        const double block = static_cast<double>(pen) / kComposerUnitsPerPixel + originOffset_;
        return {composerFixed(std::floor(block / kDefaultStep) * kDefaultStep + kDefaultStep - originOffset_),
                lumio::text::TabAlignment::start};
    }

private:
    ObjectVectorObject* stops_;
    double originOffset_;
};

// The links one creation step changes, to put back when making the line fails half way.
struct ChainLinks {
    TextBlockObject& block;
    TextLineObject* previous;
    TextLineObject* following;
    TextLineObject* previousNext;
    TextLineObject* followingPrevious;
    pelgc::GCWeakRef* lastCreated;

    void restore(TextLineObject& line) const {
        if (previous != nullptr) previous->nextLine = previousNext;
        if (previousNext != nullptr) previousNext->previousLine = previous;
        if (following != nullptr) following->previousLine = followingPrevious;
        if (followingPrevious != nullptr) followingPrevious->nextLine = following;
        line.previousLine = nullptr;
        line.nextLine = nullptr;
        line.textBlock = nullptr;
        block.lastCreated = lastCreated;
        block.markFirstInvalidLineStale();
    }
};

// A new line's node stands on the movie's text-line character (made on first use, kind 14), so
// the rules of the display list take it for a text line; an entry of that id of another kind
// cannot carry it.
void showLineCharacter(Toplevel& toplevel, TextLineObject& line) {
    lumio::ScriptPlayer* movie = lumio::native::playerToplevel(toplevel).movie();
    if (movie == nullptr) return;
    lumio::CharacterRecord* record = movie->dictionary().find(kTextLineCharacterId);
    if (record == nullptr) {
        record = movie->dictionary().create(kTextLineCharacterId);
        if (record == nullptr) raiseLayoutError(toplevel);
        record->kind = lumio::CharacterKind::TextLine;
    }
    if (record->kind != lumio::CharacterKind::TextLine) raiseLayoutError(toplevel);
    if (lumio::SObject* node = line.node())
        node->setCharacter(record, static_cast<int32_t>(lumio::CharacterKind::TextLine));
}

// The ink box of a composed line: the box of each run's glyph origins (y up, composer units) grown
// by its face's font box at the run's size, in the frame of the line's rotation, then made whole
// pixels one pixel wider on the max sides (twips, y down). A run is one face at one size.
class LineInkBox {
public:
    explicit LineInkBox(int32_t rotation) : rotation_(rotation & 3) {}

    void addGlyph(const lumio::fonts::FontFace* face, int32_t size, int32_t glyphRotation, int32_t glyphX,
                  int32_t glyphY) {
        // Glyph positions are along the unturned line: turn them into the line's frame.
        const lumio::text::RotatedPoint at = lumio::text::rotateOffset(0, 0, rotation_, glyphX, glyphY);
        const int32_t x = at.x;
        const int32_t y = at.y;
        if (pending_ && (face != face_ || size != size_ || glyphRotation != glyphRotation_)) flush();
        if (!pending_) {
            pending_ = true;
            face_ = face;
            size_ = size;
            glyphRotation_ = glyphRotation;
            origins_ = {x, y, x, y};
            return;
        }
        origins_ = {std::min<int64_t>(origins_[0], x), std::min<int64_t>(origins_[1], y),
                    std::max<int64_t>(origins_[2], x), std::max<int64_t>(origins_[3], y)};
    }

    lumio::SRECT finish() {
        flush();
        lumio::SRECT box;
        if (!valid_) return box;
        const auto pixels = [](int64_t units) { return static_cast<double>(units) / kComposerUnitsPerPixel; };
        box.xmin = static_cast<int32_t>(std::floor(pixels(ink_[0]))) * 20;
        box.xmax = static_cast<int32_t>(std::ceil(pixels(ink_[2] + kComposerUnitsPerPixel))) * 20;
        box.ymin = static_cast<int32_t>(std::floor(pixels(-ink_[3]))) * 20;
        box.ymax = static_cast<int32_t>(std::ceil(pixels(kComposerUnitsPerPixel - ink_[1]))) * 20;
        return box;
    }

private:
    void flush() {
        if (!pending_) return;
        pending_ = false;
        const uint32_t em = lumio::fonts::unitsPerEm(face_);
        if (em == 0) return;
        const lumio::fonts::FontHeader& head = face_->head;
        int64_t xMin = head.xMin, yMin = head.yMin, xMax = head.xMax, yMax = head.yMax;
        // Synthetic styles widen the box: emboldening on both sides and upwards, a slant of
        // 410/2048 to the right above the baseline and to the left below it.
        const int64_t strength = lumio::fonts::emboldenStrength(*face_);
        xMin -= strength / 2;
        xMax += strength / 2;
        yMax += lumio::fonts::emboldenExtent(*face_);
        xMin *= 2048, yMin *= 2048, xMax *= 2048, yMax *= 2048;
        if (face_->syntheticItalic) {
            if (yMin < 0) xMin += static_cast<int64_t>(std::lround(static_cast<double>(yMin) * 410 / 2048));
            if (yMax > 0) xMax += static_cast<int64_t>(std::lround(static_cast<double>(yMax) * 410 / 2048));
        }
        const double scale = static_cast<double>(size_) / (static_cast<double>(em) * 2048);
        const auto scaled = [scale](int64_t v) { return static_cast<int64_t>(std::lround(static_cast<double>(v) * scale)); };
        const int64_t l = scaled(xMin), b = scaled(yMin), r = scaled(xMax), t = scaled(yMax);
        std::array<int64_t, 4> grow{};
        // The font box turns with the line and the run's glyphs.
        switch (lumio::text::combineRotation(rotation_, glyphRotation_)) {
            case 1: grow = {-t, l, -b, r}; break;
            case 2: grow = {-r, -t, -l, -b}; break;
            case 3: grow = {b, -r, t, -l}; break;
            default: grow = {l, b, r, t}; break;
        }
        const std::array<int64_t, 4> run{origins_[0] + grow[0], origins_[1] + grow[1], origins_[2] + grow[2],
                                         origins_[3] + grow[3]};
        ink_ = valid_ ? std::array<int64_t, 4>{std::min(ink_[0], run[0]), std::min(ink_[1], run[1]),
                                               std::max(ink_[2], run[2]), std::max(ink_[3], run[3])}
                      : run;
        valid_ = true;
    }

    int32_t rotation_;
    bool pending_ = false;
    bool valid_ = false;
    const lumio::fonts::FontFace* face_ = nullptr;
    int32_t size_ = 0;
    int32_t glyphRotation_ = 0;
    std::array<int64_t, 4> origins_{};  // min x, min y, max x, max y
    std::array<int64_t, 4> ink_{};
};

// The colour glyphs drawn with a fallback face take when the process settings mark them (opaque),
// else none.
std::optional<uint32_t> fallbackMarking(Toplevel& toplevel) {
    lumio::CorePlayer* player = static_cast<lumio::PlayerVmCore&>(*toplevel.core()).owner().player();
    if (player == nullptr) return std::nullopt;
    return lumio::fontFallbackMarking(player->globals().settings());
}

// A fitted line and, when it is justified, the widths of its content atoms and its width.
struct BrokenLine {
    lumio::text::FittedLine fitted;
    std::vector<int32_t> justifiedWidths;
    int32_t width;
};

// The atoms of the composed line in visual order, with boxes from the line's ascent and descent,
// and the line's ink box.
void composeAtoms(Toplevel& toplevel, TextBlockObject& block, TextLineObject& line, const BrokenLine& broken) {
    const lumio::text::FittedLine& fitted = broken.fitted;
    ++line.composition;
    line.atoms.clear();
    line.glyphs.clear();
    line.nestedRuns.clear();
    line.inlineGraphics.clear();
    line.inlineTop = line.inlineBottom = 0;
    line.embeddedFonts = block.paragraphFonts;
    line.inkBounds.setEmpty();
    if (fitted.lineEnd == line.startSlot) return;
    // Nested groups sit on the line's ideographic centre.
    for (const std::unique_ptr<NestedGroupRun>& run : block.nestedGroups) {
        run->group.y =
            lumio::fonts::saturate(int64_t{run->centreRise} + line.baselineInfo[lumio::fonts::kIdeographicCenter]);
    }
    lumio::fonts::FontStatus status = 0;
    lumio::text::LineGlyphStream* stream = block.paragraph->buildStream(
        &status, line.startSlot, fitted, broken.justifiedWidths.empty() ? nullptr : broken.justifiedWidths.data());
    if (stream == nullptr) lumio::textengine::throwComposerStatus(toplevel, static_cast<int32_t>(status));
    struct Collect {
        TextBlockObject* block;
        TextLineObject* line;
        LineInkBox ink;
        // The colour glyphs of fallback faces are marked with, when the process asks for it.
        std::optional<uint32_t> fallbackColour;
        // The graphic of the atom the stream gives next (its place in inlineGraphics), with its box.
        int32_t pendingGraphic = -1;
        int32_t pendingTop = 0, pendingBottom = 0;
        // The nested group being replayed, its origin and turns in the line's frame; the line's
        // atom for the whole group, which follows it, is not one of the line's atoms.
        const NestedGroupRun* group = nullptr;
        int32_t originX = 0, originY = 0, groupRotation = 0, groupAscent = 0, groupDescent = 0;
        bool skipAtom = false;
    } collect{&block, &line, LineInkBox{line.rotation}, fallbackMarking(toplevel)};
    lumio::text::LineGlyphVisitor visitor;
    visitor.context = &collect;
    visitor.glyph = [](void* context, const lumio::fonts::FontFace* face, uint32_t glyph, int32_t size, int32_t x,
                       int32_t y, uint32_t colour, uint32_t flags) {
        auto* into = static_cast<Collect*>(context);
        auto rotation = static_cast<int32_t>(flags & lumio::text::kLineGlyphRotationMask);
        if ((flags & lumio::text::kLineGlyphFallback) && into->fallbackColour) colour = *into->fallbackColour;
        if (into->group != nullptr) {
            const lumio::text::RotatedPoint at =
                lumio::text::rotateOffset(into->originX, into->originY, into->groupRotation, x, y);
            x = at.x;
            y = at.y;
            rotation = lumio::text::combineRotation(rotation, into->groupRotation);
        }
        into->ink.addGlyph(face, size, rotation, x, y);
        into->line->glyphs.push_back({face, glyph, size, x, y, colour, rotation});
    };
    visitor.graphic = [](void* context, int32_t textIndex, int32_t x) {
        auto* into = static_cast<Collect*>(context);
        const std::vector<ParagraphGraphic>& graphics =
            into->group != nullptr ? into->group->graphics : into->block->paragraphGraphics;
        // The graphics are in text order.
        const auto found = std::lower_bound(
            graphics.begin(), graphics.end(), textIndex,
            [](const ParagraphGraphic& g, int32_t index) { return g.textIndex < index; });
        if (found == graphics.end() || found->textIndex != textIndex || found->element.get() == nullptr) return;
        TextLineObject& line = *into->line;
        // A nested run's graphics sit by its own baselines, in its frame; its box already reaches
        // over them.
        const GraphicPlace place =
            placeGraphic(*found->element, into->group != nullptr ? into->group->baselines : line.baselineInfo);
        lumio::text::RotatedPoint at{x, place.rise};
        if (into->group != nullptr) {
            at = lumio::text::rotateOffset(into->originX, into->originY, into->groupRotation, x, place.rise);
        } else {
            line.inlineTop = std::max(line.inlineTop, place.top);
            line.inlineBottom = std::min(line.inlineBottom, place.bottom);
        }
        const ElementFormatObject* format = found->element->elementFormat.get();
        const double alpha = format != nullptr ? std::clamp(format->alpha, 0.0, 1.0) : 1.0;
        line.inlineGraphics.emplace_back();
        TextLineObject::InlineGraphic& shown = line.inlineGraphics.back();
        shown.element = found->element.get();
        shown.x = at.x;
        shown.y = at.y;
        shown.rotation = lumio::text::combineRotation(found->element->textRotation,
                                                      into->group != nullptr ? into->groupRotation : 0);
        shown.alpha = static_cast<uint32_t>(std::lround(alpha * 255));
        shown.glyphsBefore = line.glyphs.size();
        shown.nestedRun = into->group != nullptr ? static_cast<int32_t>(line.nestedRuns.size() - 1) : -1;
        into->pendingGraphic = static_cast<int32_t>(line.inlineGraphics.size() - 1);
        into->pendingTop = place.top;
        into->pendingBottom = place.bottom;
    };
    visitor.groupStart = [](void* context, int32_t value, int32_t x, int32_t y, int32_t rotation, int32_t ascent,
                            int32_t descent) {
        auto* into = static_cast<Collect*>(context);
        into->group = into->block->nestedGroupAt(value);
        into->originX = x;
        into->originY = y;
        into->groupRotation = rotation;
        into->groupAscent = ascent;
        into->groupDescent = descent;
        std::vector<TextLineObject::DrawnGlyph>& glyphs = into->line->glyphs;
        into->line->nestedRuns.push_back({x, y, rotation, ascent, descent, glyphs.size(), glyphs.size()});
    };
    visitor.groupEnd = [](void* context) {
        auto* into = static_cast<Collect*>(context);
        into->line->nestedRuns.back().glyphsEnd = into->line->glyphs.size();
        into->group = nullptr;
        into->skipAtom = true;
    };
    visitor.atom = [](void* context, int32_t left, int32_t center, int32_t right, int32_t begin, int32_t end,
                      uint32_t packed) {
        auto* into = static_cast<Collect*>(context);
        if (into->skipAtom) {
            into->skipAtom = false;
            return;
        }
        const std::vector<int32_t>& index =
            into->group != nullptr ? into->group->contentIndex : into->block->contentIndex;
        const int32_t first = index[static_cast<std::size_t>(begin)];
        const int32_t last = index[static_cast<std::size_t>(end)];
        const int32_t* info = into->line->baselineInfo;
        TextLineObject::LineAtom atom{left, -info[TextLineObject::kAscentSlot], right,
                                      -info[TextLineObject::kDescentSlot], center, std::min(first, last),
                                      std::max(first, last), static_cast<int32_t>(packed & 0xFF),
                                      ((packed >> 16) & 0xFF) != 0, ((packed >> 8) & 0xFF) != 0};
        if (into->group != nullptr) {
            atom.top = lumio::fonts::saturate(-int64_t{into->groupAscent});
            atom.bottom = lumio::fonts::saturate(-int64_t{into->groupDescent});
            atom.originX = into->originX;
            atom.originY = into->originY;
            atom.rotation = into->groupRotation;
        }
        // A graphic's atom reaches over its box too (atom boxes are y down).
        if (into->pendingGraphic >= 0) {
            atom.graphic = into->pendingGraphic;
            atom.top = std::min(atom.top, lumio::fonts::saturate(-int64_t{into->pendingTop}));
            atom.bottom = std::max(atom.bottom, lumio::fonts::saturate(-int64_t{into->pendingBottom}));
            into->pendingGraphic = -1;
        }
        into->line->atoms.push_back(atom);
    };
    lumio::text::replayLineGlyphStream(*stream, visitor);
    lumio::text::freeLineGlyphStream(stream);
    line.inkBounds = collect.ink.finish();
}

// The logical box of a line (twips, y down): along the line from its origin to its width, across it
// from the ascent above the baseline to the descent below, rounded outward and turned by the line's
// rotation code (0 none, 1 a quarter turn left, 2 a half turn, 3 a quarter turn right).
lumio::SRECT logicalLineBox(double textWidth, int32_t ascent, int32_t descent, int32_t rotation) {
    const auto twips = [](double pixels, bool up) {
        return lumio::saturatingTruncate(up ? std::ceil(pixels * 20) : std::floor(pixels * 20));
    };
    const int32_t w = twips(textWidth, true);
    const int32_t t = twips(-static_cast<double>(ascent) / kComposerUnitsPerPixel, false);
    const int32_t b = twips(-static_cast<double>(descent) / kComposerUnitsPerPixel, true);
    const auto span = [](int64_t a, int64_t c) {
        return std::pair{lumio::saturatingTruncate(static_cast<double>(std::min(a, c))),
                         lumio::saturatingTruncate(static_cast<double>(std::max(a, c)))};
    };
    std::pair<int32_t, int32_t> x, y;
    switch (rotation & 3) {
        case 1: x = span(t, b), y = span(0, -int64_t{w}); break;
        case 2: x = span(0, -int64_t{w}), y = span(-int64_t{t}, -int64_t{b}); break;
        case 3: x = span(-int64_t{t}, -int64_t{b}), y = span(0, w); break;
        default: x = span(0, w), y = span(t, b); break;
    }
    return lumio::SRECT{x.first, x.second, y.first, y.second};
}

// Widens a line's ascent and descent (info, y up) over the boxes of the nested groups among its atoms
// [start, end): a group turned a quarter stands its text's width across the line, centred on the
// line's ideographic centre, so a tall one reaches past the line's font.
void widenOverNestedGroups(const TextBlockObject& block, int32_t start, int32_t end,
                           int32_t info[TextLineObject::kBaselineInfoSize]) {
    const int32_t first = block.paragraph->atomTextIndex(start), last = block.paragraph->atomTextIndex(end);
    for (const std::unique_ptr<NestedGroupRun>& run : block.nestedGroups) {
        const lumio::text::LineGroup& group = run->group;
        if (group.value < first || group.value >= last) continue;
        const int32_t originY =
            lumio::fonts::saturate(int64_t{run->centreRise} + info[lumio::fonts::kIdeographicCenter]);
        for (const int32_t along : {0, run->width}) {
            for (const int32_t across : {group.ascent, group.descent}) {
                const int32_t y = lumio::text::rotateOffset(0, originY, group.rotation, along, across).y;
                info[TextLineObject::kAscentSlot] = std::max(info[TextLineObject::kAscentSlot], y);
                info[TextLineObject::kDescentSlot] = std::min(info[TextLineObject::kDescentSlot], y);
            }
        }
    }
}

// Fills a line from a finished break and links it between previous and following.
void initLine(Toplevel& toplevel, TextBlockObject& block, TextLineObject& line, TextLineObject* previous,
              TextLineObject* following, int32_t start, int32_t begin, int32_t end, double width,
              const int32_t info[TextLineObject::kBaselineInfoSize], const BrokenLine& broken, bool forceFit,
              bool recreated) {
    const lumio::text::FittedLine& fitted = broken.fitted;
    line.textBlock = &block;
    line.textBlockBeginIndex = begin;
    line.rawTextLength = end - begin;
    line.specifiedWidth = width;
    line.previousLine = previous;
    if (previous != nullptr) previous->nextLine = &line;
    line.nextLine = following;
    if (following != nullptr) following->previousLine = &line;
    line.startSlot = start;
    line.forceFit = forceFit;
    line.unjustifiedTextWidth = static_cast<double>(fitted.naturalWidth) / kComposerUnitsPerPixel;
    line.textWidth = static_cast<double>(broken.width) / kComposerUnitsPerPixel;
    line.nextStart = fitted.lineEnd;
    line.visibleEndSlot = fitted.contentEnd;
    line.hasTabs = fitted.hasTabs;
    std::copy(info, info + TextLineObject::kBaselineInfoSize, line.baselineInfo);
    line.rotation = block.lineRotation;
    // The creating content's version chooses its embedded glyphs' images.
    const CompatibilityFlags* compatibility = toplevel.core()->currentCompatibilityFlags();
    line.renderingSwitch = compatibility != nullptr && (compatibility->flags & kPlatformLineGlyphImages) == 0;
    line.logicalBounds = logicalLineBox(line.textWidth, info[TextLineObject::kAscentSlot],
                                        info[TextLineObject::kDescentSlot], line.rotation);
    line.recomposed = recreated;
    if (recreated)
        line.setValidity(TextLineObject::kValid, false);
    else
        showLineCharacter(toplevel, line);
    composeAtoms(toplevel, block, line, broken);
    collectLineMirrorRegions(toplevel, block, line, previous,
                             block.paragraph != nullptr ? contentIndexOfAtom(block, fitted.contentEnd) : begin);
    line.attachToNode();
}

// Whether a line is spread to its width under a line justification code: 1 "allButLast" spares the
// paragraph's last line, 2 "allIncludingLast" none, 3 "allButMandatoryBreak" lines that end at a
// mandatory break (the last one among them).
bool justifiesLine(int32_t justification, const lumio::text::FittedLine& fitted, int32_t count) {
    switch (justification) {
        case 1: return fitted.lineEnd < count;
        case 2: return true;
        case 3: return !fitted.mandatoryBreak;
        default: return false;
    }
}

// Breaks the next line from atom start and, when the block's justifier spreads it, justifies it to
// the width: a space justifier counts its spaces at their optimum and lets them shrink to fit more
// text; an East Asian justifier fits the line with its punctuation at half width and the gaps
// between its characters at their natural width, squeezes them by its style to take more text, and
// spreads those gaps. A line so fitted that is not to be justified (the last) is broken again at
// natural widths, and that line is justified when it is no longer the last. Under East Asian rules
// a line that is not justified still sets its gaps at their natural width (a comma or bracket takes
// back the half em its glyph gave up).
BrokenLine breakLine(Toplevel& toplevel, TextBlockObject& block, int32_t start, int32_t count, double width,
                     bool forceFit, const BlockTabStops& tabs) {
    using lumio::text::FitGaps;
    const lumio::text::JustifierRules* rules =
        block.textJustifier.get() != nullptr ? block.textJustifier->engineJustifier(toplevel) : nullptr;
    const int32_t limit = composerFixed(width);
    lumio::text::ParagraphComposer& paragraph = *block.paragraph;
    const bool spreads = rules != nullptr && rules->lineJustification() != 0;
    const bool eastAsian = rules != nullptr && rules->kind() == lumio::text::JustifierKind::EastAsian;
    const FitGaps naturalGaps = eastAsian ? FitGaps::Natural : FitGaps::None;
    lumio::text::FittedLine fitted = paragraph.composeLine(
        start, limit, forceFit, &tabs, spreads && !eastAsian ? &rules->ordinarySpace() : nullptr, naturalGaps);
    // An East Asian line to be spread may be squeezed to take more text: in "pushInKinsoku" only where
    // the line would else be followed by an opening bracket or the squeezed line ends in closing
    // punctuation, an iteration mark or small kana; in "prioritizeLeastAdjustment" always; never in
    // "pushOutOnly".
    if (spreads && eastAsian && fitted.lineEnd > start &&
        rules->justificationStyle() != lumio::text::JustifierRules::kPushOutOnlyStyle) {
        const lumio::text::FittedLine squeezed =
            paragraph.composeLine(start, limit, forceFit, &tabs, nullptr, FitGaps::Narrowest);
        const auto within = [](int c, int low, int high) { return c >= low && c <= high; };
        const bool kinsoku =
            (fitted.lineEnd < count && within(paragraph.atomJustifyClass(fitted.lineEnd), 5, 7)) ||
            (squeezed.contentEnd > start && (within(paragraph.atomJustifyClass(squeezed.contentEnd - 1), 5, 21) ||
                                            within(paragraph.atomJustifyClass(squeezed.contentEnd - 1), 25, 27)));
        if (squeezed.lineEnd > fitted.lineEnd &&
            (kinsoku || rules->justificationStyle() != lumio::text::JustifierRules::kPushInKinsokuStyle))
            fitted = squeezed;
    }
    if (spreads && fitted.lineEnd > start && !justifiesLine(rules->lineJustification(), fitted, count))
        fitted = paragraph.composeLine(start, limit, forceFit, &tabs, nullptr, naturalGaps);
    const bool justified =
        spreads && fitted.lineEnd != start && justifiesLine(rules->lineJustification(), fitted, count);
    if (fitted.lineEnd == start || !(justified || eastAsian)) return {fitted, {}, fitted.naturalWidth};
    BrokenLine broken{fitted, std::vector<int32_t>(static_cast<std::size_t>(fitted.contentEnd - start)), 0};
    if (eastAsian) {
        broken.width = paragraph.justifyEastAsian(start, fitted, justified ? limit : fitted.naturalWidth,
                                                  broken.justifiedWidths.data());
        return broken;
    }
    const lumio::text::LineSpacing spacing{rules->ordinarySpace(), rules->fixedSpace(), rules->frenchSpace(),
                                           rules->letterSpacing(), block.paragraphSize};
    broken.width = paragraph.justify(start, fitted, limit, spacing, broken.justifiedWidths.data());
    return broken;
}

TextLineObject* newTextLine(lumio::PlayerVmCore& core) {
    ScriptObject* made = core.apiClasses().get(lumio::ApiClass::TextLine)->constructEmpty();
    return static_cast<TextLineObject*>(made);
}

TextLineObject* createLine(lumio::PlayerVmCore& core, Toplevel& toplevel, TextBlockObject& block,
                           lumio::text::DeviceFontProvider& provider, TextLineObject* previous, double width,
                           double lineOffset, bool forceFit, TextLineObject* reuse) {
    if (block.preparationState == 0) {
        prepareParagraph(toplevel, block, provider);
        block.preparationState = 1;
    }
    // The composer lays the paragraph out as it builds it.
    block.preparationState = 2;
    const int32_t count = block.paragraph != nullptr ? block.paragraph->atomCount() : 0;
    const bool vertical = block.lineRotation == 1 || block.lineRotation == 3;
    int32_t info[TextLineObject::kBaselineInfoSize];
    if (reuse != nullptr && width == 0 && !forceFit) {
        computeBaselineInfo(toplevel, block, provider, block.paragraphFace, block.paragraphSize, vertical, info);
        initLine(toplevel, block, *reuse, nullptr, nullptr, 0, 0, 0, 0, info, BrokenLine{{0, 0, 0, false}, {}, 0}, false,
                 true);
        reuse->setValidity(TextLineObject::kInvalid, false);
        block.textLineCreationResult = TextBlockObject::kInsufficientWidth;
        return nullptr;
    }
    const int32_t start = previous != nullptr ? previous->nextStart : 0;
    if (start >= count) {
        block.textLineCreationResult = TextBlockObject::kComplete;
        return nullptr;
    }
    const BlockTabStops tabs(static_cast<ObjectVectorObject*>(block.tabStops.get()), lineOffset);
    const BrokenLine broken = breakLine(toplevel, block, start, count, width, forceFit, tabs);
    const lumio::text::FittedLine& fitted = broken.fitted;
    if (fitted.lineEnd == start) {
        block.textLineCreationResult = TextBlockObject::kInsufficientWidth;
        return nullptr;
    }
    computeBaselineInfo(toplevel, block, provider, block.paragraphFace, block.paragraphSize, vertical, info);
    widenOverNestedGroups(block, start, fitted.lineEnd, info);
    const int32_t begin = contentIndexOfAtom(block, start);
    const int32_t end = contentIndexOfAtom(block, fitted.lineEnd);
    TextLineObject* following = lineAtCharIndex(toplevel, block, end, true);
    if (following == reuse) following = nullptr;
    int64_t oldBegin = 0;
    if (following != nullptr) {
        for (TextLineObject* line = block.firstLine.get(); line != nullptr && line != following;
             line = line->nextLine.get()) {
            oldBegin += line->rawTextLength;
        }
    }
    invalidateCharRange(toplevel, block, begin, end - begin);

    TextLineObject* line = reuse != nullptr ? reuse : newTextLine(core);
    if (reuse != nullptr) {
        if (TextLineObject* next = reuse->nextLine.get()) next->previousLine = nullptr;
        if (TextLineObject* back = reuse->previousLine.get()) back->nextLine = nullptr;
    }
    const ChainLinks links{block,
                           previous,
                           following,
                           previous != nullptr ? previous->nextLine.get() : nullptr,
                           following != nullptr ? following->previousLine.get() : nullptr,
                           block.lastCreated};
    block.lastCreated = core.gc()->getWeakRef(line);
    if (links.previousNext != nullptr) links.previousNext->previousLine = nullptr;
    if (links.followingPrevious != nullptr) links.followingPrevious->nextLine = nullptr;
    // A failure while the line is made leaves the chain as it was before this step.
    (void)catchScriptException(
        core,
        [&] {
            initLine(toplevel, block, *line, previous, following, start, begin, end, width, info, broken, forceFit,
                     reuse != nullptr);
        },
        [&](ScriptException* exception) {
            links.restore(*line);
            core.throwException(exception);
        });

    if (previous == nullptr) block.firstLine = line;
    if (following == nullptr) {
        block.lastLine = line;
    } else {
        int64_t newEnd = 0;
        bool allValid = true;
        for (TextLineObject* at = block.firstLine.get(); at != nullptr && at != following; at = at->nextLine.get()) {
            newEnd += at->rawTextLength;
            allValid = allValid && at->validity == TextLineObject::kValid;
        }
        if (oldBegin != newEnd) {
            following->rawTextLength += static_cast<int32_t>(oldBegin - newEnd);
        } else if (allValid) {
            for (TextLineObject* at = following; at != nullptr && at->validity == TextLineObject::kPossiblyInvalid;
                 at = at->nextLine.get()) {
                at->setValidity(TextLineObject::kValid, false);
            }
        }
    }
    block.markFirstInvalidLineStale();
    block.textLineCreationResult = fitted.emergency ? TextBlockObject::kEmergency : TextBlockObject::kSuccess;
    return line;
}

}  // namespace

void invalidateContentFrom(Toplevel& toplevel, TextBlockObject& block, int32_t begin) {
    TextLineObject* first = lineAtCharIndex(toplevel, block, begin, true);
    invalidateLines(block, first != nullptr ? first : block.firstLine.get(), block.lastLine.get(), true);
}

void invalidateAllLines(TextBlockObject& block) {
    invalidateLines(block, block.firstLine.get(), block.lastLine.get(), true);
}

void invalidateBlockCharRange(Toplevel& toplevel, TextBlockObject& block, int32_t begin, int32_t length) {
    invalidateCharRange(toplevel, block, begin, length);
}

TextBlockObject::TextBlockObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

TextBlockObject::~TextBlockObject() { releaseCreationData(); }

void TextBlockObject::releaseCreationData() {
    if (paragraph != nullptr) paragraph->destroy();
    paragraph = nullptr;
    paragraphFonts.clear();
    paragraphFace = nullptr;
    paragraphSize = 0;
    contentIndex.clear();
    paragraphGraphics.clear();
    for (const std::unique_ptr<NestedGroupRun>& run : nestedGroups) {
        if (run->paragraph == nullptr) continue;
        run->paragraph->releaseGroup(run->group);
        run->paragraph->destroy();
    }
    nestedGroups.clear();
}

const NestedGroupRun* TextBlockObject::nestedGroupAt(int32_t textIndex) const {
    for (const std::unique_ptr<NestedGroupRun>& run : nestedGroups) {
        if (run->group.value == textIndex) return run.get();
    }
    return nullptr;
}

TextLineObject* TextBlockObject::lastCreatedLine() const {
    return lastCreated != nullptr ? lastCreated->get<TextLineObject>() : nullptr;
}

Atom TextBlock_get_firstLine(MethodEnv* /*env*/, TextBlockObject* self) {
    return linesAtomOrNull(self->firstLine.get());
}
Atom TextBlock_get_lastLine(MethodEnv* /*env*/, TextBlockObject* self) { return linesAtomOrNull(self->lastLine.get()); }

Atom TextBlock_get_firstInvalidLine(MethodEnv* /*env*/, TextBlockObject* self) {
    if (self->firstInvalidLineStale) {
        self->firstInvalidLineStale = false;
        TextLineObject* line = self->firstLine.get();
        while (line != nullptr && line->validity == TextLineObject::kValid) line = line->nextLine.get();
        self->firstInvalidLine = line;
    }
    return linesAtomOrNull(self->firstInvalidLine.get());
}

String* TextBlock_get_textLineCreationResult(MethodEnv* env, TextBlockObject* self) {
    static constexpr lumio::ConstantString kResults[] = {
        lumio::ConstantString::Success, lumio::ConstantString::Emergency, lumio::ConstantString::Complete,
        lumio::ConstantString::InsufficientWidth};
    if (self->textLineCreationResult == TextBlockObject::kNoResult) return nullptr;
    return linesCore(env).constantString(static_cast<int32_t>(kResults[self->textLineCreationResult]));
}

Atom TextBlock_getTextLineAtCharIndex(MethodEnv* env, TextBlockObject* self, int32_t index) {
    return linesAtomOrNull(lineAtCharIndex(*env->toplevel(), *self, index, false));
}

void TextBlock_releaseLines(MethodEnv* env, TextBlockObject* self, Atom first, Atom last) {
    releaseLineRange(*env->toplevel(), *self, TextLineObject::fromAtom(first), TextLineObject::fromAtom(last), false);
}

void TextBlock_releaseLineCreationData(MethodEnv* /*env*/, TextBlockObject* self) {
    self->releaseCreationData();
    self->preparationState = 0;
}

// A failure is reported as an uncaught error and gives null; the creation result keeps its value.
Atom TextBlock_DoCreateTextLine(MethodEnv* env, TextBlockObject* self, Atom previousLine, double width,
                                double lineOffset, bool forceFit, Atom reuseLine) {
    lumio::PlayerVmCore& core = linesCore(env);
    Toplevel& toplevel = *env->toplevel();
    TextLineObject* previous = TextLineObject::fromAtom(previousLine);
    TextLineObject* reuse = TextLineObject::fromAtom(reuseLine);
    if (reuse != nullptr && reuse->textBlock.get() != nullptr) {
        releaseLineRange(toplevel, *reuse->textBlock.get(), reuse, reuse, true);
    }
    TextLineObject* made = nullptr;
    (void)catchScriptException(
        core,
        [&] {
            lumio::fonts::FontStatus status = 0;
            lumio::text::DeviceFontProvider* provider = lumio::text::DeviceFontProvider::shared(&status);
            if (provider == nullptr) lumio::textengine::throwComposerStatus(toplevel, static_cast<int32_t>(status));
            {
                const lumio::text::CompositionScope hold(provider->compositionLock());
                made = createLine(core, toplevel, *self, *provider, previous, width, lineOffset, forceFit, reuse);
            }
            // The graphics' display events may run scripts that compose again.
            // A re-composed line places its graphics once its display state is reset.
            if (made != nullptr && reuse == nullptr) made->placeInlineGraphics();
        },
        [&](ScriptException* exception) { core.uncaughtException(exception, nullptr); });
    return linesAtomOrNull(made);
}

String* TextBlock_dump(MethodEnv* env, TextBlockObject* self) {
    const std::string text = dumpTextBlock(*self);
    return env->core()->newStringUTF8(text.c_str(), static_cast<int32_t>(text.size()));
}

}  // namespace vexcore
