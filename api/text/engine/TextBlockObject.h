#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gc/GCMember.h"
#include "api/text/engine/ContentElementObject.h"
#include "api/text/engine/FontDescriptionObject.h"
#include "api/text/engine/GraphicElementObject.h"
#include "api/text/engine/TextJustifierObject.h"
#include "api/text/engine/TextLineObject.h"
#include "text/engine/LineGlyphStream.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"

namespace lumio {
class EmbeddedFontOutlines;
namespace fonts {
struct FontFace;
}  // namespace fonts
namespace text {
class ParagraphComposer;
}  // namespace text
}  // namespace lumio

namespace pelgc {
class GCWeakRef;
}  // namespace pelgc

namespace vexcore {

// A graphic of a paragraph: the code unit of the paragraph's text it stands at.
struct ParagraphGraphic {
    int32_t textIndex = 0;
    pelgc::GCMember<GraphicElementObject> element;
};

// An element set in a rotation of its own: its content composed by itself as one line, standing in
// the block's paragraph as one unit (at textIndex) as wide as its box along the line.
struct NestedGroupRun {
    lumio::text::ParagraphComposer* paragraph = nullptr;
    lumio::text::LineGroup group;
    // The content index of each code unit of the run's text, and of its end.
    std::vector<int32_t> contentIndex;
    // Where the run's origin lies above the line's ideographic centre, and its text's width along its
    // own run (composer units).
    int32_t centreRise = 0;
    int32_t width = 0;
    // The run's baselines and extents, which its graphics are placed by (widened to them).
    int32_t baselines[TextLineObject::kBaselineInfoSize] = {};
    // The graphics shown in the run, in the order of its text.
    std::vector<ParagraphGraphic> graphics;
};

// The native record of lumio.text.engine::TextBlock: one paragraph of content and the settings
// lines are made with. Rotations are quarter-turn codes (0 "rotate0", 1 "rotate270", 2
// "rotate180", 3 "rotate90"); the baseline zero is a baseline code (3 "roman" by default).
class TextBlockObject final : public ScriptObject {
public:
    // Line creation results; kNoResult reads as null.
    enum CreationResult : int32_t { kNoResult = -1, kSuccess = 0, kEmergency = 1, kComplete = 2, kInsufficientWidth = 3 };

    // Made and destroyed where the paragraph's font type is complete.
    TextBlockObject(DispatchTable* vtable, ScriptObject* delegate);
    ~TextBlockObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // Frees the paragraph and the fonts it was composed with.
    void releaseCreationData();
    // The cached first invalid line must be looked for again.
    void markFirstInvalidLineStale() {
        firstInvalidLineStale = true;
        firstInvalidLine = nullptr;
    }
    [[nodiscard]] TextLineObject* lastCreatedLine() const;

    int32_t lineRotation = 0;
    int32_t baselineZero = 3;
    bool applyNonLinearFontScaling = false;
    pelgc::GCMember<FontDescriptionObject> baselineFontDescription;
    double baselineFontSize = 12.0;
    pelgc::GCMember<ContentElementObject> content;
    int32_t bidiLevel = 0;
    pelgc::GCMember<TextJustifierObject> textJustifier;
    // The vector itself, checked when it was set.
    pelgc::GCMember<ScriptObject> tabStops;

    // The line chain.
    pelgc::GCMember<TextLineObject> firstLine;
    pelgc::GCMember<TextLineObject> lastLine;
    pelgc::GCMember<TextLineObject> firstInvalidLine;
    bool firstInvalidLineStale = false;
    // The line the last successful creation made (weak: the block does not keep it).
    pelgc::GCWeakRef* lastCreated = nullptr;
    int32_t textLineCreationResult = kNoResult;

    // 0 nothing prepared, 1 the paragraph is built from the content, 2 it is laid out for breaking.
    int32_t preparationState = 0;
    lumio::text::ParagraphComposer* paragraph = nullptr;
    // Keeps the embedded fonts the paragraph is composed in open (its lines draw with them).
    std::vector<ParagraphEmbeddedFont> paragraphFonts;
    // The face and size (composer units) of the paragraph's largest text, kept for the line metrics.
    const lumio::fonts::FontFace* paragraphFace = nullptr;
    int32_t paragraphSize = 0;
    // The content index of each code unit of the paragraph's text, and of its end.
    std::vector<int32_t> contentIndex;
    // The graphics shown in the paragraph, in text order.
    std::vector<ParagraphGraphic> paragraphGraphics;
    // The paragraph's nested groups, in text order (their places stay put: the paragraph points at them).
    std::vector<std::unique_ptr<NestedGroupRun>> nestedGroups;
    // The nested group standing at a code unit of the paragraph's text, or none.
    [[nodiscard]] const NestedGroupRun* nestedGroupAt(int32_t textIndex) const;
};

}  // namespace vexcore
