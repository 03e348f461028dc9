#pragma once

#include "platform/gc/RCObject.h"
#include "player/legacy/RCScriptAtom.h"

namespace lumio {

// The holder of a value bound to a text-field variable: a slot whose value a text field mirrors holds
// the holder (tag 7) instead of the value. The name is the full variable path under which the text
// field finds the value. A holder never holds another holder.
class ScriptBoundValue : public pelgc::RCObject {
public:
    // A new holder of name and value (the value unwrapped first), with no counted references yet.
    [[nodiscard]] static ScriptBoundValue* create(pelgc::GC* gc, ScriptAtom name, ScriptAtom value);
    ~ScriptBoundValue() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] ScriptAtom name() const { return name_; }
    [[nodiscard]] ScriptAtom value() const { return value_; }
    void setValue(ScriptAtom value);

private:
    ScriptBoundValue() = default;

    RCScriptAtom name_;
    RCScriptAtom value_;
};

}  // namespace lumio
