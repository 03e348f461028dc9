/*
 * Answers the grid fit, anti-alias, thickness, sharpness and filter accessors of a text field. The
 * dispatcher sends filter codes straight to the clip filter functions and turns away codes outside
 * its range; the remaining ones read or write the node's render settings. Getters of the two named
 * types report the effective value, while setters compare with and write the stored one. A setter
 * that changes something ends by marking the node dirty, after a new layout where the setting
 * calls for one.
 */
#include "player/legacy/natives/LegacyTextFieldRendering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "api_constants.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/natives/LegacyClipFilters.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "text/classic/MovieTextRendering.h"
#include "text/classic/RichEdit.h"
#include "text/classic/TextRenderSettings.h"
#include "text/classic/Varnel.h"

namespace lumio {

namespace text_field_rendering {

// Getters are even and setters odd, which the dispatcher relies on to tell them apart by the
// lowest bit.
enum class Code : int32_t {
    kGetGridFitType = 300, kSetGridFitType = 301, kGetAntiAliasType = 302, kSetAntiAliasType = 303,
    kGetThickness = 304, kSetThickness = 305, kGetSharpness = 306, kSetSharpness = 307,
    kGetFilters = 308, kSetFilters = 309,
};

// The position of a name is the number kept in the settings, in both this list and the next, so
// reordering either would change what stored values mean.
constexpr const char* kGridFitNames[] = {vexcore::api_constants::GridFitType::NONE,
                                         vexcore::api_constants::GridFitType::PIXEL,
                                         vexcore::api_constants::GridFitType::SUBPIXEL};
constexpr const char* kAntiAliasNames[] = {vexcore::api_constants::AntiAliasType::NORMAL,
                                           vexcore::api_constants::AntiAliasType::ADVANCED};
// From this version thickness and sharpness keep to their ranges.
constexpr int32_t kFirstVersionClampingRenderValues = 9;

ScriptAtom textValue(LegacyRuntime& runtime, const char* text) {
    ScriptAtom value;
    value.makeString(runtime, text, runtime.contentVersion());
    return value;
}

// The index of an exact name in the list; -1 for another text.
template <size_t N>
int32_t nameIndex(const std::string& text, const char* const (&names)[N]) {
    // The comparison is exact, so a different case or a stray space counts as no match.
    for (size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<int32_t>(i);
    return -1;
}

// The movie's own switch, or the default setting when the node has no character or the character
// has no movie.
int32_t movieAntiAliasSwitch(const SObject& node) {
    const CharacterRecord* character = node.character();
    const ScriptPlayer* movie = character != nullptr ? character->movie : nullptr;
    return movie != nullptr ? movie->textRendering().antiAliasSwitch : classic::kTextSettingDefault;
}

// A script number as a float, beyond the float range at its limits.
float toFloat(double value) {
    // Narrowing a double beyond the float range is undefined in C++, so 1e300 becomes the largest
    // float first. NaN is passed on as it is.
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::isnan(value) ? value : std::clamp(value, -kLargest, kLargest));
}

void changed(SObject& node, classic::RichEdit& field, bool relayout) {
    if (relayout) field.relayoutAll();
    node.invalidate(bits(SObjectFlag::Dirty));
}

}  // namespace text_field_rendering

bool runTextFieldRenderingMethod(NativeCallRecord& call, SObject& node, classic::RichEdit& field) {
    using namespace text_field_rendering;
    LegacyRuntime& runtime = *call.runtime;
    const auto code = static_cast<Code>(call.methodIndex);
    // Filters need only the node, so they are handled before the render settings are fetched and
    // work even when there are none.
    if (code == Code::kGetFilters) {
        getClipFilters(call, node);
        return true;
    }
    if (code == Code::kSetFilters) {
        setClipFilters(call, node);
        return true;
    }
    if (call.methodIndex < static_cast<int64_t>(Code::kGetGridFitType) ||
        call.methodIndex > static_cast<int64_t>(Code::kSetSharpness))
        return false;
    classic::TextRenderSettings* settings = runtime.textFieldRenderSettings(node);
    // True here means that the code belongs to this function, not that it had an effect: the
    // result is left as it was.
    if (settings == nullptr) return true;
    // Code 301 has its lowest bit set and is a setter, 300 has not. A setter without an argument
    // is dropped here, so the cases below can read the first argument freely.
    const bool setter = (call.methodIndex & 1) != 0;
    if (setter && call.argc < 1) return true;
    const bool clamps = field.contentVersion() >= kFirstVersionClampingRenderValues;
    switch (code) {
        case Code::kGetGridFitType: {
            // The effective value may differ from the stored one, as the global default takes
            // part. The clamp keeps the index inside the three names.
            const int32_t gridFit = classic::effectiveGridFit(*settings, classic::Varnel::instance().defaultGridFit);
            call.result = textValue(runtime, kGridFitNames[std::clamp(gridFit, 0, 2)]);
            return true;
        }
        case Code::kSetGridFitType: {
            const int32_t gridFit = nameIndex(atomToText(runtime, call.args[0]), kGridFitNames);
            // An unknown name keeps the present setting, and setting the same value again skips
            // the layout.
            if (gridFit < 0 || gridFit == settings->gridFit) return true;
            settings->gridFit = gridFit;
            changed(node, field, true);
            return true;
        }
        case Code::kGetAntiAliasType: {
            // Depends on the movie's switch and the content version as well as on the field, so a
            // script may read back another name than it set.
            const bool advanced = classic::effectiveRenderer(*settings, movieAntiAliasSwitch(node),
                                                             field.contentVersion()) == classic::kTextRendererAdvanced;
            call.result = textValue(runtime, kAntiAliasNames[advanced ? 1 : 0]);
            return true;
        }
        case Code::kSetAntiAliasType: {
            const int32_t renderer = nameIndex(atomToText(runtime, call.args[0]), kAntiAliasNames);
            if (renderer < 0 || renderer == settings->renderer) return true;
            settings->renderer = renderer;
            changed(node, field, true);
            return true;
        }
        case Code::kGetThickness: call.result.makeNumber(runtime, settings->thickness); return true;
        case Code::kGetSharpness: call.result.makeNumber(runtime, settings->sharpness); return true;
        case Code::kSetThickness:
        case Code::kSetSharpness: {
            // The settings' own setters keep to the ranges; older content stores the value as it is.
            const bool thickness = code == Code::kSetThickness;
            const float value = toFloat(atomToNumber(runtime, call.args[0]));
            if (!clamps) {
                (thickness ? settings->thickness : settings->sharpness) = value;
            } else if (thickness) {
                settings->setThickness(value);
            } else {
                settings->setSharpness(value);
            }
            // These two ask only for a redraw, not for a new layout, and do so even when the value
            // is unchanged.
            changed(node, field, false);
            return true;
        }
        default: return false;
    }
}

}  // namespace lumio
