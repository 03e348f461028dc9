#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

namespace classic {
class RichEdit;
}
class SObject;

// The rendering members of legacy text fields (TextField codes 300 to 309): grid fit and anti-alias
// types, thickness, sharpness and filters, over the node's text rendering settings (which the
// runtime's textFieldRenderSettings answers) and its filter list. False for another code.
bool runTextFieldRenderingMethod(NativeCallRecord& call, SObject& node, classic::RichEdit& field);

}  // namespace lumio
