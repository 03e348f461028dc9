/*
 * Keeps a name and a value in one collected holder, writing both through assignInObject so that
 * counts and marking stay right.
 */
#include "player/legacy/ScriptBoundValue.h"

#include "platform/gc/GC.h"

namespace lumio {

ScriptBoundValue* ScriptBoundValue::create(pelgc::GC* gc, ScriptAtom name, ScriptAtom value) {
    auto* holder = new (gc) ScriptBoundValue();
    holder->setValue(value);
    ScriptAtom::assignInObject(gc, &holder->name_, name);
    return holder;
}

ScriptBoundValue::~ScriptBoundValue() {
    // When the whole heap goes, the values may be gone already.
    if (gc()->isDestroying()) return;
    value_.clearInObject(gc());
    name_.clearInObject(gc());
}

// Unwrapping here is what keeps holders from nesting, on creation as well as on later updates.
void ScriptBoundValue::setValue(ScriptAtom value) { ScriptAtom::assignInObject(gc(), &value_, value.unwrapped()); }

bool ScriptBoundValue::trace(pelgc::GC* gc, std::size_t) {
    name_.trace(gc);
    value_.trace(gc);
    return false;
}

}  // namespace lumio
