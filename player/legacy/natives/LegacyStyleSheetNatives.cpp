/*
 * Marks script objects as style sheets, has the fields that use a sheet refreshed, and turns CSS
 * text into script values. The dispatcher first makes text of an object argument for the three
 * readers, then hands it to the classic CSS parsers; the helpers wrap what those return. The
 * readers work from their argument alone and store nothing in the sheet, so a refresh is a call of
 * its own.
 */
#include "player/legacy/natives/LegacyStyleSheetNatives.h"

#include <optional>
#include <string>
#include <vector>

#include "display/list/SObject.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyTextFieldUtilities.h"
#include "text/classic/CssText.h"

namespace lumio {

namespace style_sheet_natives {

using Method = LegacyStyleSheetMethod;

// From this version comments may stand before a property name.
constexpr int32_t kFirstVersionSkippingCommentsInBlocks = 8;

// The version constant serves here only as one whose strings are UTF-8; its rule about comments
// plays no part.
ScriptAtom textValue(LegacyRuntime& runtime, const std::string& utf8) {
    ScriptAtom value;
    // The readers' texts are UTF-8 whatever the content version.
    value.makeString(runtime, utf8.c_str(), kFirstVersionSkippingCommentsInBlocks);
    return value;
}

// May return null, which callers check before they fill the object.
ScriptObject* newObjectOfClass(LegacyRuntime& runtime) {
    ScriptObject* object = runtime.newPlainObject();
    if (object != nullptr) (void)runtime.setClassByName(*object, "Object", 0);
    return object;
}

// Each selector of each rule names an object of the rule's declarations (raw value texts).
ScriptAtom parsedCss(LegacyRuntime& runtime, const std::string& css) {
    classic::CssReadRules rules;
    // Selectors become variable names below, so they keep the case they were written in.
    rules.lowerCaseSelectors = false;
    rules.commentsBeforeProperties = runtime.contentVersion() >= kFirstVersionSkippingCommentsInBlocks;
    const std::optional<std::vector<classic::CssRule>> parsed = classic::parseCssRules(css, rules);
    // Text that cannot be read gives null as a whole; no partial object is answered.
    if (!parsed) return ScriptAtom::null();
    ScriptObject* result = newObjectOfClass(runtime);
    if (result == nullptr) return ScriptAtom::null();
    for (const classic::CssRule& rule : *parsed) {
        for (const std::string& selector : rule.selectors) {
            // Made anew for each selector, so the two names in ".a, .b { color: red }" get
            // separate objects, and a script changing one leaves the other alone. If a selector
            // comes up again in a later rule, the later object takes the variable.
            ScriptObject* properties = newObjectOfClass(runtime);
            if (properties == nullptr) return ScriptAtom::null();
            for (const classic::CssDeclaration& declaration : rule.declarations)
                (void)properties->setVariable(runtime.internName(declaration.name.c_str()),
                                              textValue(runtime, declaration.value), 0);
            ScriptAtom value;
            value.makeObject(properties);
            (void)result->setVariable(runtime.internName(selector.c_str()), value, 0);
        }
    }
    ScriptAtom value;
    value.makeObject(result);
    return value;
}

}  // namespace style_sheet_natives

void legacyStyleSheetNative(NativeCallRecord* call) {
    using namespace style_sheet_natives;
    LegacyRuntime& runtime = *call->runtime;
    const auto method = static_cast<Method>(call->methodIndex);
    const bool readsText = method == Method::kParseCss || method == Method::kParseFontFamily ||
                           method == Method::kParseColor;
    if (readsText && call->argc >= 1) coerceObjectArgToString(runtime, &call->args[0]);
    ScriptObject* self = call->thisObject();
    switch (method) {
        case Method::kConstructor:
            // Only a plain object can become a sheet, so running the constructor again on a sheet
            // changes nothing.
            if (!call->constructing || self == nullptr || !self->isPlainGenericObject()) return;
            self->setKind(static_cast<uint8_t>(ScriptObjectKind::kStyleSheet));
            runtime.nativeInstanceCreated(*self);
            return;
        case Method::kRefreshFields:
            if (self == nullptr) return;
            // The search for users starts at the display list's root; without a root nothing is
            // refreshed.
            if (SObject* root = runtime.displayListRoot()) refreshStyleSheetUsers(runtime, *root, *self);
            return;
        case Method::kParseCss:
            call->result = call->argc >= 1 ? parsedCss(runtime, atomToText(runtime, call->args[0])) : ScriptAtom::null();
            return;
        case Method::kParseFontFamily: {
            if (call->argc < 1) {
                call->result = ScriptAtom::null();
                return;
            }
            const std::optional<std::string> faces = classic::parseCssFontFamily(atomToText(runtime, call->args[0]));
            // A list that cannot be read gives an empty text here, while a missing argument gives
            // null.
            call->result = textValue(runtime, faces.value_or(std::string()));
            return;
        }
        case Method::kParseColor: {
            const std::optional<uint32_t> color =
                call->argc >= 1 ? classic::parseCssSixDigitColor(atomToText(runtime, call->args[0])) : std::nullopt;
            // Tests whether a colour was read, not its value, so black answers the number 0 and
            // not null.
            if (color) {
                call->result.makeNumber(runtime, *color);
            } else {
                call->result = ScriptAtom::null();
            }
            return;
        }
        default: return;
    }
}

}  // namespace lumio
