#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"

namespace lumio::text {
class JustifierRules;
}

namespace vexcore {

class Toplevel;

// The native record of lumio.text.engine::TextJustifier: the locale, the line justification code
// (0 "unjustified", 1 "allButLast", 2 "allIncludingLast", 3 "allButMandatoryBreak") and the
// composer's rules, built from the settings on the first request and kept (later changes of the
// settings do not reach them) until the justifier is collected.
class TextJustifierObject : public ScriptObject {
public:
    TextJustifierObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    ~TextJustifierObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The composer's rules; none for the base class. Raises Error 1000 or 2161 when the composer
    // cannot make them, and keeps nothing then.
    [[nodiscard]] virtual lumio::text::JustifierRules* engineJustifier(Toplevel& toplevel);

    pelgc::GCMember<String> locale;
    int32_t lineJustification = 0;

protected:
    lumio::text::JustifierRules* rules_ = nullptr;
};

}  // namespace vexcore
