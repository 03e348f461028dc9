#pragma once

#include <cstdint>

#include "api/text/engine/TextJustifierObject.h"

namespace vexcore {

// lumio.text.engine::EastAsianJustifier: the style code (0 "pushInKinsoku", 1 "pushOutOnly", 2
// "prioritizeLeastAdjustment") and whether trailing ideographic spaces are composed.
class EastAsianJustifierObject final : public TextJustifierObject {
public:
    EastAsianJustifierObject(DispatchTable* vtable, ScriptObject* delegate) : TextJustifierObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    [[nodiscard]] lumio::text::JustifierRules* engineJustifier(Toplevel& toplevel) override;

    int32_t justificationStyle = 0;
    bool composeTrailingIdeographicSpaces = false;
};

}  // namespace vexcore
