#include "player/core/records/ScriptAtom.h"

namespace lumio {

const ScriptAtom& ScriptAtom::resolved() const {
    const ScriptAtom* value = this;
    while (value->kind == Kind::indirection && value->target != nullptr) value = value->target;
    return *value;
}

bool compareScriptAtomTargets(const ScriptAtom& a, const ScriptAtom& b, bool identityOnly) {
    const ScriptAtom& left = a.resolved();
    const ScriptAtom& right = b.resolved();
    if (&left == &right) return true;
    if (left.kind == right.kind && left.text == right.text && left.object == right.object &&
        left.kind != ScriptAtom::Kind::indirection) {
        return true;
    }
    return !identityOnly && left.object != nullptr && left.object == right.object;
}

}  // namespace lumio
