#pragma once

#include <string>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The input method editor of the view the player shows its stage in, as the view's platform client
// answers: whether it is on, its conversion mode, and the requests to switch it, to change the mode, to
// show composition text and to convert it (each answering whether the platform took it).
class LegacyImeHost {
public:
    virtual ~LegacyImeHost() = default;
    [[nodiscard]] virtual bool enabled() = 0;
    virtual bool setEnabled(bool enabled) = 0;
    [[nodiscard]] virtual std::string conversionMode() = 0;
    virtual bool setConversionMode(const std::string& mode) = 0;
    virtual bool setCompositionText(const std::string& utf8) = 0;
    virtual bool convert() = 0;
};

// The IME controls (class 13): 0 enabled, 1 set enabled (a boolean argument), 2 the conversion mode
// ("UNKNOWN" without a view), 3 set the conversion mode (a string argument), 4 set the composition text
// (a string argument, only while an object has the keyboard focus), 5 convert. Results are booleans,
// false without a view or for an argument that does not fit.
void legacyImeNative(NativeCallRecord* call);

}  // namespace lumio
