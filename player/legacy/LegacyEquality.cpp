// The legacy == operator over values of every kind.
#include <string>

#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptAtom.h"
#include "player/legacy/text/StringRep16.h"

namespace lumio {

namespace {

// The kinds == tells apart: integers and doubles are one kind, strings and names another.
enum class EqualityKind : uint8_t { kNumber, kText, kUndefined, kNull, kBoolean, kMovieClip, kObject };

EqualityKind equalityKind(ScriptAtom value) {
    switch (value.kind()) {
        case ScriptAtom::Kind::kInteger:
        case ScriptAtom::Kind::kNumber: return EqualityKind::kNumber;
        case ScriptAtom::Kind::kString:
        case ScriptAtom::Kind::kName: return EqualityKind::kText;
        case ScriptAtom::Kind::kUndefined: return EqualityKind::kUndefined;
        case ScriptAtom::Kind::kNull: return EqualityKind::kNull;
        case ScriptAtom::Kind::kBoolean: return EqualityKind::kBoolean;
        case ScriptAtom::Kind::kMovieClip: return EqualityKind::kMovieClip;
        case ScriptAtom::Kind::kObject: break;
    }
    return EqualityKind::kObject;
}

// The integer 1 or 0 of a boolean.
ScriptAtom booleanNumber(ScriptAtom value) { return ScriptAtom(uint64_t{value.booleanValue() ? 1u : 0u} << 3); }

bool isAbsent(EqualityKind kind) { return kind == EqualityKind::kUndefined || kind == EqualityKind::kNull; }

// Two texts of equal units; a value without text stands for the empty text.
bool textsEqual(ScriptAtom a, ScriptAtom b) {
    StringRep16* left = a.hasPayload() ? a.stringValue() : nullptr;
    StringRep16* right = b.hasPayload() ? b.stringValue() : nullptr;
    if (left == nullptr || right == nullptr) {
        const StringRep16* other = left != nullptr ? left : right;
        return other == nullptr || other->length() == 0;
    }
    return left->compare(right) == 0;
}

// Two values of one kind.
bool sameKindEqual(LegacyRuntime& runtime, EqualityKind kind, ScriptAtom a, ScriptAtom b) {
    switch (kind) {
        case EqualityKind::kNumber: return toNumberGeneral(runtime, a, false) == toNumberGeneral(runtime, b, false);
        case EqualityKind::kText: return textsEqual(a, b);
        case EqualityKind::kUndefined:
        case EqualityKind::kNull: return true;
        case EqualityKind::kBoolean: return a.booleanValue() == b.booleanValue();
        case EqualityKind::kMovieClip: {
            ScriptThread* left = a.toScriptThread();
            if (left != nullptr && left == b.toScriptThread()) return true;
            return atomToText(runtime, a) == atomToText(runtime, b);
        }
        case EqualityKind::kObject: return a.hasPayload() && a.objectValue() == b.objectValue();
    }
    return false;
}

}  // namespace

bool legacyEquals(LegacyRuntime& runtime, ScriptAtom a, ScriptAtom b) {
    // Each pass either answers or replaces a boolean or an object by a primitive, so that at most
    // four passes run.
    for (;;) {
        a = a.unwrapped();
        b = b.unwrapped();
        const EqualityKind left = equalityKind(a);
        const EqualityKind right = equalityKind(b);
        // One atom is equal to itself, except a number's: NaN equals nothing.
        if (a == b && left != EqualityKind::kNumber) return true;
        if (left == right) return sameKindEqual(runtime, left, a, b);
        if (isAbsent(left) && isAbsent(right)) return true;
        const bool numberAndText = (left == EqualityKind::kNumber && right == EqualityKind::kText) ||
                                   (left == EqualityKind::kText && right == EqualityKind::kNumber);
        if (numberAndText) return toNumberGeneral(runtime, a, false) == toNumberGeneral(runtime, b, false);
        if (left == EqualityKind::kBoolean || right == EqualityKind::kBoolean) {
            if (left == EqualityKind::kBoolean) a = booleanNumber(a);
            if (right == EqualityKind::kBoolean) b = booleanNumber(b);
            continue;
        }
        if (left != EqualityKind::kObject && right != EqualityKind::kObject) return false;
        ScriptAtom leftPrimitive;
        ScriptAtom rightPrimitive;
        if (!toPrimitive(runtime, a, &leftPrimitive, PrimitiveHint::kNumber) ||
            !toPrimitive(runtime, b, &rightPrimitive, PrimitiveHint::kNumber)) {
            return false;
        }
        a = leftPrimitive;
        b = rightPrimitive;
    }
}

}  // namespace lumio
