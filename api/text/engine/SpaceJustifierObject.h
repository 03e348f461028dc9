#pragma once

#include "api/text/engine/TextJustifierObject.h"

namespace vexcore {

// lumio.text.engine::SpaceJustifier: spacings are fractions of a space's normal width, kept in the
// order 0 <= minimum <= optimum <= maximum by the setters.
class SpaceJustifierObject final : public TextJustifierObject {
public:
    SpaceJustifierObject(DispatchTable* vtable, ScriptObject* delegate) : TextJustifierObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    [[nodiscard]] lumio::text::JustifierRules* engineJustifier(Toplevel& toplevel) override;

    bool letterSpacing = false;
    double minimumSpacing = 0.5;
    double optimumSpacing = 1.0;
    double maximumSpacing = 1.5;
};

}  // namespace vexcore
