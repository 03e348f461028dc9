#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class SObject;

// The methods of the legacy TextField class (native class 104) beyond its property accessors, which
// are the codes 2i + 1 (getter) and 2i + 2 (setter) of the property at position i.
enum class LegacyTextFieldMethod : int32_t {
    kConstructor = 0,
    kReplaceSel = 100,
    kGetTextFormat = 101,
    kSetTextFormat = 102,
    kRemoveTextField = 103,
    kGetNewTextFormat = 104,
    kSetNewTextFormat = 105,
    kGetDepth = 106,
    kReplaceText = 107,
    kCreateTextField = 200,
    kGetFontList = 201,
    kSetGridFitType = 301,
    kSetAntiAliasType = 303,
    kSetThickness = 305,
    kSetSharpness = 307,
};

// The legacy object of a text field node: the one bound to the node, else (when the node shows a field
// with a text engine) a new TextField object bound to it. Null for other nodes.
[[nodiscard]] ScriptObject* legacyTextFieldObject(LegacyRuntime& runtime, SObject& node);

// The node a legacy text field object shows while it is on a display list; null otherwise.
[[nodiscard]] SObject* textFieldNodeOf(ScriptObject* object);

// The TextField class's dispatcher; createTextField (on a movie clip) and getFontList are its methods
// too. It raises no script errors: a missing argument or field makes a call do nothing.
void legacyTextFieldNative(NativeCallRecord* call);

}  // namespace lumio
