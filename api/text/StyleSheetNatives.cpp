// The native half of lumio.text::StyleSheet: CSS text, font-family lists and colours read by the
// classic text engine's CSS readers, and the restyling of a field that shows a sheet.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api_glue.h"
#include "api/text/TextFieldObject.h"
#include "text/classic/CssText.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The length is passed explicitly, so the view need not end in a zero.
String* styleSheetString(VmCore& core, std::string_view text) {
    return core.newStringUTF8(text.data(), static_cast<int32_t>(text.size()));
}

// Names used as property keys are interned first; declaration values go through styleSheetString
// alone.
Atom styleSheetNameAtom(VmCore& core, std::string_view name) {
    return stringAtom(core.internString(styleSheetString(core, name)));
}

}  // namespace

void StyleSheet_static__restyleField(MethodEnv* /*env*/, ClassClosure* /*cls*/, Atom field) {
    // The atom's kind is tested before atomObject unwraps it. Anything that is not a text field is
    // ignored without an error.
    auto* object = isObjectAtom(field) ? dynamic_cast<TextFieldObject*>(atomObject(field)) : nullptr;
    if (object == nullptr) return;
    object->engine().reapplyStyleSheet();
    object->changed();
}

// Null stands for both a null argument and text the parser gives no result for. A parse that
// succeeds with no rules gives an empty object instead.
Atom StyleSheet_static__parseCSSInternal(MethodEnv* env, ClassClosure* /*cls*/, String* css) {
    if (css == nullptr) return kNullObjectAtom;
    const StringUtf8Buffer utf8(css);
    const std::optional<std::vector<lumio::classic::CssRule>> rules =
        lumio::classic::parseCssRules(std::string_view(utf8.c_str(), static_cast<size_t>(utf8.length())));
    if (!rules) return kNullObjectAtom;
    VmCore& core = *env->core();
    ScriptObject* result = env->toplevel()->newObject();
    // Every selector of a rule gets an object of its own holding the rule's declarations.
    for (const lumio::classic::CssRule& rule : *rules) {
        for (const std::string& selector : rule.selectors) {
            // For "a, b { color: red }" the outer object gets the keys "a" and "b", each with its
            // own object holding color as the string "red". Changing one in script leaves the
            // other as it was.
            ScriptObject* properties = env->toplevel()->newObject();
            for (const lumio::classic::CssDeclaration& declaration : rule.declarations) {
                properties->setAtomProperty(styleSheetNameAtom(core, declaration.name),
                                            stringAtom(styleSheetString(core, declaration.value)));
            }
            // A selector that appears again in a later rule replaces the earlier object as a
            // whole; the declarations of the two are not merged.
            result->setAtomProperty(styleSheetNameAtom(core, selector), objectAtom(properties));
        }
    }
    return objectAtom(result);
}

// Null comes back for a null argument and also when the parser finds no result.
String* StyleSheet_static__parseCSSFontFamily(MethodEnv* env, ClassClosure* /*cls*/, String* text) {
    if (text == nullptr) return nullptr;
    const StringUtf8Buffer utf8(text);
    const std::optional<std::string> faces =
        lumio::classic::parseCssFontFamily(std::string_view(utf8.c_str(), static_cast<size_t>(utf8.length())));
    return faces ? styleSheetString(*env->core(), *faces) : nullptr;
}

uint32_t StyleSheet_static__parseColor(MethodEnv* /*env*/, ClassClosure* /*cls*/, String* text) {
    // Null reads as 0, the same number as black, so the caller cannot tell the two apart.
    if (text == nullptr) return 0;
    const StringUtf8Buffer utf8(text);
    return lumio::classic::parseCssColor(std::string_view(utf8.c_str(), static_cast<size_t>(utf8.length())));
}

}  // namespace vexcore
