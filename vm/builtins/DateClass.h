#pragma once

#include "vm/core/ClassClosure.h"

namespace vexcore {

class DateObject;
class String;

// The class object of Date. `new Date(...)` makes a date from the clock, a text, a number or calendar
// components; calling `Date(...)` ignores its arguments and gives the current time as text.
class DateClass final : public ClassClosure {
public:
    // Its prototype is a date whose time is invalid.
    explicit DateClass(DispatchTable* classTable);

    Atom construct(int32_t argc, Atom* argv) override;
    Atom call(int32_t argc, Atom* argv) override;

    // The current time from the wall clock, read inside the core's timing jitter.
    [[nodiscard]] double now() const;

    // The time value a text names, not clipped (NaN when it names none).
    [[nodiscard]] static double parse(const String* text);

    // The creation procedure of Date and its subclasses.
    static ScriptObject* createDateInstance(ClassClosure* classObject);
};

}  // namespace vexcore
