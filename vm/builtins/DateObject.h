#pragma once

#include <limits>

#include "vm/core/ScriptObject.h"

namespace vexcore {

// An instance of Date: a script object holding one time value (milliseconds since 1970-01-01T00:00Z,
// or NaN for an invalid date). The calendar work is in DateTime, DateFields, DateFormatter and
// DateParser; this object only stores the value.
class DateObject final : public ScriptObject {
public:
    // A new date over its class's instance table and prototype; its time starts invalid.
    DateObject(DispatchTable* vtable, ScriptObject* prototype);

    [[nodiscard]] double time() const { return time_; }
    // Stores an already clipped time value.
    void setTime(double time) { time_ = time; }

    // "<" + the toString text + ">@" + the object's identity, for debugger output.
    void format(TextWriter& writer) override;

    // The date an atom holds, or null when it holds something else.
    [[nodiscard]] static DateObject* fromAtom(Atom value);

private:
    double time_ = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace vexcore
